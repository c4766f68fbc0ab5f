#pragma once
// The pack-offer overlay that the results screen creates over itself, as a match asks it. The
// packs' overlay template implements it.
namespace Brawler::Offers {

class IPackTransition {
 public:
  virtual ~IPackTransition() = default;
  /// Offers the master pack (nothing while it is on offer already); `SaveTime` also shows its banner.
  virtual void ShowMasterBanner(bool SaveTime) = 0;
};

}  // namespace Brawler::Offers
