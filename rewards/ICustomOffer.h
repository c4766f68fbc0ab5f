#pragma once
// The offers controller (one more chance, hero rent, rate the game) as a match asks it. The offers
// component of the scene implements it; a scene without one makes no offer.
namespace Brawler::Offers {

class ICustomOffer {
 public:
  virtual ~ICustomOffer() = default;
  /// The one-more-chance offer runs: it may hold a killing hit back and book it again later.
  virtual bool IsRunOneMoreOffer() const = 0;
  /// A hero is rented through the offer.
  virtual bool IsCharacterRented() const = 0;
  /// The rent is over: the hero selected before it is given back.
  virtual void OnRentingEnd() = 0;
  /// A free bot fight ended: counts a game and the losses in a row (a win resets them).
  virtual void LoosesCounting(bool isLoose) = 0;
  /// The one-more-chance, rate-the-game or hero-rent banner is showing (the back key is theirs).
  virtual bool BannerShowing() const { return false; }
};

}  // namespace Brawler::Offers
