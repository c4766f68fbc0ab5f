#pragma once
// The background picture of a scene by the session it runs: the story ladder's first ten levels
// have one picture, the later ones another, every other session the normal one.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/UiImage.h"

namespace Brawler {

enum class BackgroundType : int { Normal = 0, StoryModeBanana = 1, StoryModeOnePunch = 2 };

struct Background {
  BackgroundType type = BackgroundType::Normal;
  std::string sprite;  // asset path
  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("sprite", sprite);
  }
};

class BackgroundPlacer : public engine::Component {
 public:
  /// Played story levels from which the later story picture shows.
  static constexpr size_t kOnePunchLevels = 10;

  engine::Ref<engine::UiImage> background;
  std::vector<Background> backgrounds;

  /// The kind of background the main save's session asks for.
  static BackgroundType CurrentType();
  void PlaceBackgound(const std::string& sprite);
  void Awake() override;

  template <class V>
  void Fields(V& v) {
    v("background", background);
    v("backgrounds", backgrounds);
  }
};

}  // namespace Brawler
