#pragma once
// A flip-book on an interface image: shows `sprites` in turn, `await` seconds each (scaled time),
// forward (0, 1, 2, 0, ...) or in `reverse` (2, 1, 0, 2, ...), with a pause of `newLoopAwait`
// seconds before each new loop when it is above 0. It runs while the component is enabled.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/UiImage.h"

namespace engine {

class AnimationText : public Component {
 public:
  static constexpr const char* kTooltip = "Положи меня на выключаемый объект!";

  bool autoName = true;
  std::string Name;  // the image object's name, for the editor
  std::string Tooltip = kTooltip;
  Ref<UiImage> img;
  std::vector<std::string> sprites;  // asset paths
  float await = 0.1f;
  float newLoopAwait = 0.0f;
  bool reverse = false;

  void Enable();
  void Disable();
  /// The frame shown now (-1 before the first).
  int frame() const { return frame_; }

  void OnEnable() override { Enable(); }
  void OnDisable() override { Disable(); }
  /// The editor's validation step: names the entry after the image's object.
  void OnValidate();

  template <class V>
  void Fields(V& v) {
    v("autoName", autoName);
    v("Name", Name);
    v("img", img);
    v("sprites", sprites);
    v("await", await);
    v("newLoopAwait", newLoopAwait);
    v("reverse", reverse);
  }

 private:
  Routine Play();
  void Show(int index);
  Coroutine routine_;
  int frame_ = -1;
};

}  // namespace engine
