/*
 * Builds an emote panel in code and sums up its state as one line of text. AddEmotePanel hangs six
 * images under a column, puts the view and the Emotes component on an inactive root, and makes the
 * two bubbles as objects of their own. The root is activated last, when the component's references
 * are complete. EmotesReport only reads the panel.
 */
#include "tests/match/online/EmotePanel.h"

#include "platform/core/GameObject.h"
#include "platform/net/NetworkView.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace Brawler::Testing {

Matches::Emotes* AddEmotePanel() {
  engine::GameObject* root = engine::RectTransform::Create("Emotes")->gameObject();
  engine::RectTransform* column = engine::RectTransform::Create("Column", root->transform());
  static const char* const kIcons[] = {"Smile", "Sad", "Angry", "Laugh", "Heart", "Cool"};
  for (const char* name : kIcons)
    engine::RectTransform::Create(name, column)->gameObject()->AddComponent<engine::UiImage>();
  root->SetActive(false);  // woken once its fields are set, as a scene does
  root->AddComponent<engine::NetworkView>()->viewId = kEmotesView;
  auto* emotes = root->AddComponent<Matches::Emotes>();
  emotes->buttonRow = column;
  // Same order as the children of the column, so one index means the same emote in both.
  for (const char* name : kIcons) emotes->icons.push_back(std::string("sprites/Emotes/") + name + ".png");
  // Takes the panel's fields by reference and fills them, so one helper serves both sides.
  auto bubble = [](const char* name, engine::Ref<engine::GameObject>& object, engine::Ref<Matches::EmoteIcon>& icon,
                   engine::Ref<engine::SpriteRenderer>& picture) {
    engine::GameObject* go = engine::GameObject::Create(name);
    icon = go->AddComponent<Matches::EmoteIcon>();
    picture = engine::GameObject::Create("Picture", go->transform())->AddComponent<engine::SpriteRenderer>();
    object = go;
  };
  bubble("EmoteLeft", emotes->emoteLeft, emotes->iconLeft, emotes->leftRend);
  bubble("EmoteRight", emotes->emoteRight, emotes->iconRight, emotes->rightRend);
  root->SetActive(true);
  return emotes;
}

std::string EmotesReport(const Matches::Emotes& emotes) {
  // A bubble that is not set counts as hidden.
  auto shown = [](const engine::Ref<engine::GameObject>& bubble) { return bubble && bubble->activeSelf() ? "1" : "0"; };
  return "left=" + std::to_string(emotes.shownLeft) + " right=" + std::to_string(emotes.shownRight) +
         " counted=" + std::to_string(emotes.counted) + " leftShown=" + shown(emotes.emoteLeft) +
         " rightShown=" + shown(emotes.emoteRight);
}

}  // namespace Brawler::Testing
