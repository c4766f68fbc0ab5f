/*
 * Subscribes on waking and fetches the text again whenever the language event fires; `added`
 * guards the removal, so the callback holding `this` is taken out when the component is destroyed.
 */
#include "foundation/LocalizeText.h"

#include "foundation/LocalizationLoader.h"
#include "platform/core/GameObject.h"

namespace Brawler {

void LocalizeText::Awake() {
  if (!text) text = GetComponent<engine::Text>();
  subscription = LocalizationLoader::onLanguageChanged.Add([this] { Refresh(); });
  added = true;
}

void LocalizeText::OnDestroy() {
  if (added) LocalizationLoader::onLanguageChanged.Remove(subscription);
  added = false;
}

void LocalizeText::Refresh() {
  if (text) text->setText(LocalizationLoader::GetString(str));
}

}  // namespace Brawler
