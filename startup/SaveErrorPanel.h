#pragma once

#include <set>
#include <string>
#include <vector>

#include "foundation/SaveManager.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Brawler {

/// The save-error panel of the start scene (a child of the lasting global controller): a failed save
/// says what kind of failure it was and what was not saved. Each kind is shown once a session; a
/// failure of a kind already shown while the panel is open adds what it could not save to the list.
/// The game goes on playing with the values in memory.
class SaveErrorPanel : public engine::Component {
 public:
  engine::Ref<engine::Text> message;
  engine::Ref<engine::Button> closeButton;
  /// The texts of the three kinds; "{what}" becomes the list of what was not saved.
  std::string diskFullText =
      "The disk is full, so {what} could not be saved. Free some space: the game "
      "keeps your progress in memory and saves it again at the next chance.";
  std::string readOnlyText =
      "The game's data folder cannot be written, so {what} could not be saved. "
      "Make the folder writable: the game keeps your progress in memory and saves "
      "it again at the next chance.";
  std::string otherText =
      "Saving failed, so {what} could not be saved. The game keeps your progress in "
      "memory and saves it again at the next chance.";

  /// Shows the failure unless its kind was shown already this session.
  void Show(const SaveFailure& failure);
  void Close();
  /// What the open panel lists as not saved.
  const std::vector<std::string>& Unsaved() const { return unsaved; }

  void Awake() override;

  template <class V>
  void Fields(V& v) {
    v("message", message);
    v("closeButton", closeButton);
    v("diskFullText", diskFullText);
    v("readOnlyText", readOnlyText);
    v("otherText", otherText);
  }

 private:
  void SetMessage();

  std::set<SaveFailure::Kind> shownKinds;
  SaveFailure::Kind openKind = SaveFailure::Kind::Other;
  std::vector<std::string> unsaved;
};

}  // namespace Brawler
