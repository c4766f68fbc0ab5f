#pragma once

#include "foundation/LevelSettings.h"
#include "platform/core/Component.h"

namespace Brawler {

/// Names the arena setting of a level scene (the results screen and the achievements count the
/// settings played).
class LevelSettingInfo : public engine::Component {
 public:
  LevelSetting levelSetting = LevelSetting::asia;

  template <class V>
  void Fields(V& v) {
    v("levelSetting", levelSetting);
  }
};

}  // namespace Brawler
