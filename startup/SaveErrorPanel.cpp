/*
 * Gathers save failures into one message and decides whether a new one opens the panel. A failure
 * of the kind on screen joins its list, while another kind takes the panel over once and starts a
 * new list. SetMessage rebuilds the whole text from the open kind and the list, so both have to be
 * set before it runs.
 */
#include "startup/SaveErrorPanel.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RunReport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Brawler {

void SaveErrorPanel::Awake() {
  if (closeButton) closeButton->onClick.AddListener([this] { Close(); });
}

void SaveErrorPanel::Show(const SaveFailure& failure) {
  const std::string what = failure.WhatWasNotSaved();
  const bool open = gameObject()->activeSelf();
  if (open && failure.kind == openKind) {
    if (std::find(unsaved.begin(), unsaved.end(), what) == unsaved.end()) unsaved.push_back(what);
    SetMessage();
    return;
  }
  // The insert both tests and records the kind; a closed panel stays closed for a kind seen
  // earlier.
  if (!shownKinds.insert(failure.kind).second) return;  // told once this session
  if (open) engine::Log::Warning("SaveErrorPanel: another kind of save failure follows: " + failure.reason);
  openKind = failure.kind;
  unsaved = {what};
  SetMessage();
  gameObject()->SetActive(true);
  const std::string text = message ? message->text() : std::string();
  engine::RunReport::AddSection("saveError", [text, count = shownKinds.size()] {
    return nlohmann::ordered_json{{"shown", count}, {"message", text}};
  });
}

void SaveErrorPanel::Close() { gameObject()->SetActive(false); }

void SaveErrorPanel::SetMessage() {
  if (!message) return;
  std::string list;
  // Three entries A, B and C become "A, B and C"; two become "A and B".
  for (size_t i = 0; i < unsaved.size(); ++i)
    list += (i == 0 ? "" : i + 1 == unsaved.size() ? " and " : ", ") + unsaved[i];
  std::string text = openKind == SaveFailure::Kind::DiskFull   ? diskFullText
                     : openKind == SaveFailure::Kind::ReadOnly ? readOnlyText
                                                               : otherText;
  if (const auto at = text.find("{what}"); at != std::string::npos) text.replace(at, 6, list);
  message->setText(text);
}

}  // namespace Brawler
