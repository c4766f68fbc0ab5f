/*
 * Chooses the background sprite for the current game session when the component awakes.
 */
#include "foundation/BackgroundPlacer.h"

#include "foundation/SaveFile.h"

namespace Brawler {

BackgroundType BackgroundPlacer::CurrentType() {
  const SaveFile* save = SaveFile::Instance();
  // A missing save or any session other than StoryMode1 gives the normal background, so the story
  // progress below is read only in story mode.
  if (!save || save->sessionSettings.sessionType != GameSessionType::StoryMode1) return BackgroundType::Normal;
  return save->storySaveSettings.lastPlayedStory.size() >= kOnePunchLevels ? BackgroundType::StoryModeOnePunch
                                                                           : BackgroundType::StoryModeBanana;
}

void BackgroundPlacer::PlaceBackgound(const std::string& sprite) {
  if (background) background->setSpritePath(sprite);
}

void BackgroundPlacer::Awake() {
  const BackgroundType type = CurrentType();
  // The first entry of the type wins; with no match the background keeps its sprite.
  for (const Background& b : backgrounds)
    if (b.type == type) {
      PlaceBackgound(b.sprite);
      return;
    }
}

}  // namespace Brawler
