#pragma once
// The store and ad identifiers of the build, from "Settings/PublishReferences.json".
#include <string>

namespace Brawler {

class PublishReferences {
 public:
  static constexpr const char* AssetPath = "Settings/PublishReferences.json";
  enum class Positions : int { Top = 0, Bottom = 1 };

  std::string otherAdNetworkID;
  std::string iOSAppID;
  std::string fallbackAdsID_Android;
  std::string fallbackAdsID_iOS;
  std::string androidBannerID;
  std::string iOSBannerID;
  bool isTest = false;
  Positions BannerStartPosition = Positions::Bottom;

  template <class V>
  void Fields(V& v) {
    v("otherAdNetworkID", otherAdNetworkID);
    v("iOSAppID", iOSAppID);
    v("fallbackAdsID_Android", fallbackAdsID_Android);
    v("fallbackAdsID_iOS", fallbackAdsID_iOS);
    v("androidBannerID", androidBannerID);
    v("iOSBannerID", iOSBannerID);
    v("isTest", isTest);
    v("BannerStartPosition", BannerStartPosition);
  }

  static constexpr const char* TestBannerID = "test-banner";
  std::string GetBannerID() const { return isTest ? TestBannerID : androidBannerID; }
  std::string GetFallbackAdsID() const { return fallbackAdsID_Android; }
  std::string androidAppID() const;

  /// The asset, read once; defaults when it is missing or broken (with a log line).
  static const PublishReferences& Get();
};

}  // namespace Brawler
