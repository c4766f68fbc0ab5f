#pragma once
// The practice arena, run in-process with a fixed frame length in the game's own engine (built as
// the executable builds it), driven by input scripts and checked through the run report's section.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/Game.h"
#include "fighters/FighterReport.h"
#include "fighters/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/InputModule.h"
#include "platform/input/InputScript.h"
#include "tests/fighters/TestTuning.h"

namespace Brawler::Testing {

class ArenaTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  /// How the engine is built: headless, drawing only the frames a test asks for.
  virtual GameOptions Options() const {
    GameOptions options;
    options.headless = true;
    options.drawOnlyWhenAsked = true;
    return options;
  }

  void SetUp() override {
    RegisterGame(engine, Options());
    input = engine.GetModule<engine::InputModule>();
    engine::SceneManager::LoadScene("PracticeArena");
    engine.Frame(0.0f);
    player = FindFighter("Player");
    dummy = FindFighter("Dummy");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(dummy, nullptr);
  }

  static Person::Player* FindFighter(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go ? go->GetComponent<Person::Player>() : nullptr;
  }

  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }

  /// Starts an input script (JSON text, times from now).
  void Play(const std::string& script) {
    std::string error;
    auto parsed = engine::InputScript::Parse(script, &error);
    ASSERT_TRUE(parsed) << error;
    input->PlayScript(*parsed);
  }

  /// This fighter's entry of the report's "fighters" section.
  static nlohmann::ordered_json Entry(const std::string& name) {
    for (const auto& e : FighterReport::Describe())
      if (e["name"] == name) return e;
    ADD_FAILURE() << "no fighter named " << name << " in the report";
    return {};
  }
  static float X(const std::string& name) { return Entry(name)["position"][0].get<float>(); }
  static float Y(const std::string& name) { return Entry(name)["position"][1].get<float>(); }
  static float Tilt(const std::string& name) { return Entry(name)["torsoAngle"].get<float>(); }

  engine::Engine engine;
  ScopedTuning tuning;
  engine::InputModule* input = nullptr;
  Person::Player* player = nullptr;
  Person::Player* dummy = nullptr;
};

}  // namespace Brawler::Testing
