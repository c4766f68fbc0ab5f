#pragma once
// Scene components that send analytics from the editor's scenes.
#include "platform/core/Component.h"

namespace Brawler {

/// Does nothing when it starts.
class AnalyticEvent : public engine::Component {
 public:
  void Start() override {}
};

/// Sends "Fight:Start:League:1" when it starts.
class AnalyticEventLeagueFirstLevel : public engine::Component {
 public:
  void Start() override;
};

}  // namespace Brawler
