#include "foundation/PlayerGlobalSettings.h"

#include <algorithm>
#include <string>

#include "foundation/SaveFile.h"
#include "platform/core/Log.h"

namespace Brawler {

// A profile that could not be read keeps its values, and the rest of the load waits for a readable one.
void PlayerGlobalSettings::AfterLoad(const LoadResult& result) {
  // A file may hold a negative energy or coin count; the profile never keeps less than 0.
  SetEnergy(energy);
  if (points < 0) points = 0;
  ClampProgress();
  if (result.status == LoadStatus::Unreadable) return;
  // Consent is stored only by the player's accepting it: a returning player without it is asked
  // again by the start scene, never given it here.
  LoadSelectedCharacter();
}

void PlayerGlobalSettings::ClampProgress() {
  auto clamp = [](int& value, int lo, int hi, const char* name) {
    const int kept = std::clamp(value, lo, hi);
    if (kept == value) return;
    engine::Log::Warning(std::string("PlayerGlobalSettings: ") + name + " " + std::to_string(value) + " lies outside " +
                         std::to_string(lo) + " to " + std::to_string(hi) + "; it is read as " + std::to_string(kept));
    value = kept;
  };
  clamp(tutorialsFinished, 0, kTutorialsFinishedMax, "tutorialsFinished");
  clamp(customMenu, 0, kCustomMenuMax, "customMenu");
}

void PlayerGlobalSettings::LoadSelectedCharacter() {
  currentData = SaveFile::Instance()->heroSaveSettings.selectedHero;
}

HeroType PlayerGlobalSettings::GetCurrentType() {
  if (currentData == HeroType::None) currentData = HeroType::Man;
  return currentData;
}

engine::DateTime PlayerGlobalSettings::TimeEnergy() {
  if (timeEnergy == engine::DateTime::MinValue) {
    timeEnergy = engine::DateTime::Now();
    SaveToDefaultPath();
  }
  return timeEnergy;
}

std::vector<int>& PlayerGlobalSettings::OpenedPacks() {
  if (!openedPacks) openedPacks.emplace();
  return *openedPacks;
}

InputType PlayerGlobalSettings::ControlsType() const {
  if (controlsType == 0) return InputType::fixedJoysticks;
  if (controlsType == 1) return InputType::floatJoysticks;
  return InputType::joystJump;
}

}  // namespace Brawler
