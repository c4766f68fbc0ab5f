#include "foundation/SaveFile.h"

#include <algorithm>

#include "foundation/LoadManager.h"

namespace Brawler {

SaveFile* SaveFile::Instance() {
  if (SaveFile* found = Find()) return found;
  return CreateInstance();
}

void SaveFile::Save() { saveLoadDataHandler->Save(*this); }

void SaveFile::BeforeLoad(SaveFileData& copy) {
  copy.storySaveSettings.loosesPerLevel.clear();
  copy.storySaveSettings.rewardRecieved.clear();
  copy.storySaveSettings.ClearBeforLoad();
  copy.heroSaveSettings.ClearHeroesListBeforeLoad();
}

LoadResult SaveFile::Load() {
  lastLoad = saveLoadDataHandler->Load(*this);
  heroSaveSettings.DropUnknownHeroes();
  if (lastLoad.HasData() && !storySaveSettings.ShowBannerAtStartGame()) storySaveSettings.ShowBanner = false;
  return lastLoad;
}

void SaveFile::DataReSet() {
  for (size_t i = 1; i < EnumCount<HeroType>(); ++i) {
    CharacterObject query;
    query.characterType = static_cast<HeroType>(i);
    const CharacterObject old = LoadManager::LoadCharacterData(query);
    if (old.isSelected) heroSaveSettings.selectedHero = query.characterType;
    auto& unlocked = heroSaveSettings.unlockedHeroes;
    if (old.isUnlocked && std::find(unlocked.begin(), unlocked.end(), query.characterType) == unlocked.end())
      unlocked.push_back(query.characterType);
  }
  Save();
}

void SaveFile::Awake() {
  DataObject<SaveFile>::Awake();
  // A main save with only its last good copy, or a copy set aside earlier, left is recovered by Load,
  // not imported afresh; nor is one in a folder that cannot be looked into.
  auto* saver = dynamic_cast<SaveManager*>(saveLoadDataHandler.get());
  const bool hasFile = saver ? SaveManager::MayHoldData(saver->FilePath()) : true;
  foundOnDisk = hasFile;
  if (!hasFile) {
    heroSaveSettings.unlockedHeroes.clear();
    DataReSet();
  }
  Load();
}

void SaveFile::OnDestroy() {
  Save();
  DataObject<SaveFile>::OnDestroy();
}

}  // namespace Brawler
