#pragma once
// The base of the game's screen presenters (the match's results screen derives from it): links to
// the store pages and the studio's policy page for the screens' buttons, a throw-away sound, and an
// "Anchor" object that survives scene loads. The store host, the studio's id, the app's package
// identifier and the policy site are configuration (fields), never built from outside input.
#include <string>

#include "foundation/AudioFiles.h"
#include "platform/core/Component.h"
#include "platform/net/NetworkCallbackTarget.h"

namespace Brawler {

class BaseViewPresenter : public engine::Component, public engine::NetworkCallbackTarget {
 public:
  static constexpr const char* kAnchorName = "Anchor";
  static constexpr const char* kTempSoundName = "TempSound";

  std::string storeHost = "https://play.google.com";
  std::string developerId = "Norvane+Games";
  std::string packageIdentifier = "com.norvane.brawlerdevur";
  std::string policySite = "https://norvane.example";

  /// The store's page of the studio's games, of this app, the studio's policy page.
  std::string MoreGamesLink() const { return storeHost + "/store/apps/developer?id=" + developerId; }
  std::string RateLink() const { return storeHost + "/store/apps/details?id=" + packageIdentifier; }
  std::string InfoLink() const { return policySite + "/policies/"; }

  virtual void PressMoreGames();
  virtual void RateThisGame();
  virtual void PressInfo();
  virtual void PressForInterstitial() {}
  virtual void DropAnchor();
  virtual bool IsAnchorExists();
  void ShowBanner(bool /*show*/) {}
  void SetBannerPosition(bool /*top*/) {}

  /// Plays a clip on an object of its own, which goes when the clip ends.
  static void PlayTempSound(const Clip& clip);

  template <class V>
  void PresenterFields(V& v) {
    v("storeHost", storeHost);
    v("developerId", developerId);
    v("packageIdentifier", packageIdentifier);
    v("policySite", policySite);
  }
  template <class V>
  void Fields(V& v) {
    PresenterFields(v);
  }
};

}  // namespace Brawler
