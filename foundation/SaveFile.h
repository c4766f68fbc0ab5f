#pragma once

#include <memory>

#include "foundation/AchievementsSave.h"
#include "foundation/Consumable.h"
#include "foundation/DataObject.h"
#include "foundation/HeroSaveSettings.h"
#include "foundation/RouletteModificationsAsset.h"
#include "foundation/SaveManager.h"
#include "foundation/SessionSettings.h"
#include "foundation/StorySave.h"

namespace Brawler {

/// The saved sections of the main save, in file order.
struct SaveFileData {
  Consumable consumableData;
  SessionSettings sessionSettings;
  HeroSaveSettings heroSaveSettings;
  RouletteModificationsAsset rouletteModificationsAsset;
  StorySave storySaveSettings;
  AchievementsSave achievementsSave;

  template <class V>
  void Fields(V& v) {
    v("consumableData", consumableData);
    v("sessionSettings", sessionSettings);
    v("heroSaveSettings", heroSaveSettings);
    v("rouletteModificationsAsset", rouletteModificationsAsset);
    v("storySaveSettings", storySaveSettings);
    v("achievementsSave", achievementsSave);
  }
};

/// The main save, "/Save/Settings.asset": sections owned by other parts of the game. Made on first
/// use; it saves itself when it is destroyed (at the latest when the game ends).
class SaveFile : public DataObject<SaveFile>, public SavedFields<SaveFileData> {
 public:
  static constexpr const char* DataObjectName = "SaveFile";

  /// The main save; made (and loaded, or imported on a first start) when there is none.
  static SaveFile* Instance();

  void Save();
  /// Reads the file into the main save; the story lists and the unlocked heroes are replaced.
  LoadResult Load();
  /// The one-time import of the selected and unlocked heroes from the older per-hero records.
  void DataReSet();

  /// How the last load went.
  const LoadResult& LastLoad() const { return lastLoad; }
  /// Whether the main save (or a copy of it) was in the folder when it was made, rather than begun
  /// by the import.
  bool FoundOnDisk() const { return foundOnDisk; }

  void Awake() override;
  void OnDestroy() override;

  std::shared_ptr<ISaveLoadDataHandler> saveLoadDataHandler = std::make_shared<SaveManager>();

 protected:
  void BeforeLoad(SaveFileData& copy) override;

 private:
  LoadResult lastLoad;
  bool foundOnDisk = false;
};

}  // namespace Brawler
