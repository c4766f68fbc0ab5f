#pragma once
// The hero store's share routes: a hero earned by sharing the game on a social network. A share is
// under way from the button's press until the post reports back (at once, see SocialShare) or, at
// the latest, until the game has the focus again after the player comes back from the network;
// then the hero is unlocked through the store's unlock event and counted as obtained.
#include <functional>
#include <optional>

#include "foundation/ApplicationInstaller.h"
#include "foundation/HeroType.h"
#include "platform/core/Object.h"
#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "progression/BuyHeroBase.h"

namespace Brawler {

class SocialShare;

class IShareMaker {
 public:
  virtual ~IShareMaker() = default;
  virtual void CreateShare(HeroType heroType) = 0;
};

class ShareBase : public IShareMaker, public engine::IInitializable, public engine::IDisposable {
 public:
  struct Share {
    HeroType heroType = HeroType::None;
  };

  void Construct(IOnApplicationFocusEvent* onApplicationFocusEvent, IHeroUnlockEventInvoker* heroUnlockEventInvoker);
  void Initialize() override;
  void Dispose() override;
  /// Starts the share, asks the network to post and reports where the hero came from.
  void CreateShare(HeroType heroType) override;

  bool isSharingStarted = false;
  std::optional<Share> currentShare;

 protected:
  /// The post on this route's network; `done` runs when it reports back.
  virtual void Post(SocialShare& share, const std::function<void()>& done) = 0;
  /// The source the analytics name for a hero got this way ("Share_FB", "Share_Inst").
  virtual int Source() const = 0;

 private:
  void DisposeShare();
  void OnChangeFocus(bool focus);

  IOnApplicationFocusEvent* focusEvent = nullptr;
  engine::Ref<engine::Component> focusOwner;  // the event's component, when it is one
  bool focusIsComponent = false;
  IHeroUnlockEventInvoker* unlockInvoker = nullptr;
  engine::Event<bool>::Id focusHandler = 0;
  bool subscribed = false;
};

class FacebookShare : public ShareBase {
 protected:
  void Post(SocialShare& share, const std::function<void()>& done) override;
  int Source() const override;
};

class InstagramShare : public ShareBase {
 protected:
  void Post(SocialShare& share, const std::function<void()>& done) override;
  int Source() const override;
};

}  // namespace Brawler
