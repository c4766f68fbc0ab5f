#pragma once
// The cross-promotion strip: buttons for the studio's other games, each with a picture and a link
// fetched from the file server (the services settings' "crossPromotion") and cached in the data
// folder. A button shows only when both its picture and its link are in place; the strip's
// background turns opaque once one shows within `timeOut`.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"

namespace Brawler {

class QuorrelNativeAdButtonCustomization : public engine::Component {
 public:
  engine::Ref<engine::Button> btn;
  engine::Ref<engine::UiImage> btnImage;
  std::string buttonImagePath;
  std::string buttonStringPath;
  std::string remoteFileText;
  std::string remoteFileImage;
  int index = 0;
  bool isLoaded = false;
  bool download = true;

  /// A link is opened only when it is http or https, at most this long, with no control characters.
  static constexpr size_t MaxLinkBytes = 2048;
  /// A picture is decoded only when it is a PNG no larger than this many pixels a side.
  static constexpr int MaxPictureSide = 4096;

  /// The link the button opens ("" while none).
  const std::string& link() const { return link_; }
  /// Opens a link through the platform's link opener (http and https only).
  static void OpenURL(const std::string& url);
  /// The app id is a package id ("com.studio.game": letters, digits and underscores in dotted parts).
  static bool IsPackageId(const std::string& id);
  /// A link file's text made fit to open: trimmed; "" when too long or not http(s).
  static std::string CleanLink(const std::string& text);
  /// Whether a cached picture may be decoded (a PNG of sane size, within `maxBytes`).
  static bool PictureFits(const std::string& path, long long maxBytes, std::string* why);

  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Load();
  void ShowCached();
  std::string link_;
};

class QuorrelNativeAdHolder : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> buttons;
  float timeOut = 5;
  engine::Ref<engine::UiImage> holder;
  bool download = true;

  void Start() override;
  const std::vector<QuorrelNativeAdButtonCustomization*>& Buttons() const { return customizations; }

  template <class V>
  void Fields(V& v) {
    v("buttons", buttons);
    v("timeOut", timeOut);
    v("holder", holder);
    v("download", download);
  }

 private:
  engine::Routine WaitForLoaded();
  std::vector<QuorrelNativeAdButtonCustomization*> customizations;
};

}  // namespace Brawler
