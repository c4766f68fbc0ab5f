/*
 * Builds a controller from JSON in three steps: parse the text, fill the fields, then check the
 * names that states, transitions and layers use against what was read. A failure in the first two
 * steps is logged and gives null, while a bad name found by Prepare costs only the piece that uses
 * it. Loading by asset path ends in the same route as loading from text, so both results have been
 * through Prepare.
 */
#include "platform/render/AnimatorController.h"

#include <algorithm>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"

namespace engine {

std::shared_ptr<AnimatorController> AnimatorController::FromJsonText(const std::string& text,
                                                                     const std::string& source) {
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // check catches together with valid JSON that is not an object.
  auto json = nlohmann::ordered_json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    Log::Error("AnimatorController: '" + source + "' is not a JSON object");
    return nullptr;
  }
  auto controller = std::make_shared<AnimatorController>();
  std::string error;
  if (!TryPopulateFromJson(*controller, json, &error)) {
    Log::Error("AnimatorController: '" + source + "': " + error);
    return nullptr;
  }
  controller->Prepare(source);
  return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& assetPath) {
  if (assetPath.find("..") != std::string::npos) {
    Log::Error("AnimatorController: '" + assetPath + "' leaves the assets folder");
    return nullptr;
  }
  auto text = Assets::ReadText(assetPath);
  if (!text) return nullptr;
  return FromJsonText(*text, assetPath);
}

// With duplicate names the first clip wins. The pointer leads into `clips`, so it must not be kept
// across a change to that vector.
const AnimationClip* AnimatorController::FindClip(const std::string& clipName) const {
  for (const auto& c : clips) {
    if (c.name == clipName) return &c;
  }
  return nullptr;
}

void AnimatorController::Prepare(const std::string& source) {
  auto warn = [&](const std::string& what) { Log::Warning("AnimatorController: '" + source + "': " + what); };
  for (auto& clip : clips) clip.Prepare();
  auto hasParameter = [&](const std::string& p) {
    return std::any_of(parameters.begin(), parameters.end(), [&](const auto& x) { return x.name == p; });
  };
  for (auto& layer : layers) {
    for (auto& state : layer.states) {
      if (!state.clip.empty() && !FindClip(state.clip)) {
        warn("state '" + state.name + "' plays unknown clip '" + state.clip + "'");
        // The state itself stays, so transitions that name it still pass the checks below.
        state.clip.clear();
      }
    }
    auto hasState = [&](const std::string& s) {
      return std::any_of(layer.states.begin(), layer.states.end(), [&](const auto& x) { return x.name == s; });
    };
    // The source is checked only when the transition names one. A single unknown parameter removes
    // the whole transition, not just that condition.
    std::erase_if(layer.transitions, [&](AnimatorTransition& t) {
      if (!hasState(t.to) || (!t.fromAny() && !hasState(t.from))) {
        warn("transition '" + t.from + "' -> '" + t.to + "' names an unknown state");
        return true;
      }
      for (const AnimatorCondition& c : t.conditions) {
        if (hasParameter(c.parameter)) continue;
        warn("transition '" + t.from + "' -> '" + t.to + "' tests unknown parameter '" + c.parameter + "'");
        return true;
      }
      return false;
    });
    if (!layer.defaultState.empty() && !hasState(layer.defaultState)) {
      warn("layer '" + layer.name + "' starts in unknown state '" + layer.defaultState + "'");
      layer.defaultState.clear();
    }
  }
}

}  // namespace engine
