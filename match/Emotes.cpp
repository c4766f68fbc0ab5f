/*
 * Runs the emote panel and the bubbles over the fighters. A press goes through CallEmote, then
 * either over the network to ReceivedEmote or straight to CallEmoteRPC, and both end in SetIcon,
 * which sets the picture and switches that side's bubble off and on. Switching on starts the
 * bubble's Pop routine, which grows, holds, shrinks and switches the bubble off again. Awake must
 * build the button list before Start wires it, and Update keeps trying until the bubbles have
 * fighters to follow.
 */
#include "match/Emotes.h"

#include <algorithm>

#include "fighters/Player.h"
#include "foundation/Online.h"
#include "foundation/RemoteCalls.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkClient.h"
#include "platform/ui/RectTransform.h"
#include "progression/AchievementStats.h"
#include "rewards/DailyQuestData.h"

namespace Brawler::Matches {

// --- Bubble ---

void EmoteIcon::OnEnable() {
  // Shrunk to nothing and moved to the fighter before Pop starts, so the bubble does not show at
  // full size or where it last stood.
  transform()->setLocalScale({0, 0});
  Follow();
  StartCoroutine(Pop());
}

void EmoteIcon::OnDisable() {
  // A bubble switched off halfway drops its routine, so the next showing has only one Pop setting
  // the scale.
  StopAllCoroutines();
  transform()->setLocalScale({0, 0});
}

void EmoteIcon::Follow() {
  // With its fighter gone the bubble stays where it was.
  if (engine::Transform* followed = player.get()) transform()->setPosition(followed->position() + offset);
}

void EmoteIcon::LateUpdate() { Follow(); }

engine::Routine EmoteIcon::Pop() {
  // The floor keeps the division sound when animTime is 0: the first frame with any time in it
  // then completes the growth. At the default 0.2 s a frame of 0.02 s adds a tenth, so growing
  // takes about ten frames and the whole showing about 1.9 s.
  const float grow = std::max(animTime, 0.0001f);
  for (float p = 0; p < 1;) {
    p += engine::Time::deltaTime() / grow;
    const float s = std::min(p, 1.0f);
    transform()->setLocalScale({s, s});
    co_await engine::NextFrame();
  }
  co_await engine::Seconds(emoteLiveTime);
  for (float p = 0; p < 1;) {
    p += engine::Time::deltaTime() / grow;
    const float s = 1 - std::min(p, 1.0f);
    transform()->setLocalScale({s, s});
    co_await engine::NextFrame();
  }
  // Leaves object and component both off, as Start does, ready for SetIcon to switch them on.
  gameObject()->SetActive(false);
  setEnabled(false);
}

// --- Panel ---

void Emotes::Awake() {
  if (!networkView) networkView = GetComponent<engine::NetworkView>();
  buttons.clear();
  if (!buttonRow) return;
  for (engine::Transform* child : buttonRow->children()) {
    EmoteButton button;
    engine::GameObject* go = child->gameObject();
    button.im = go->GetComponent<engine::UiImage>();
    button.trigger = go->GetComponent<engine::EventTrigger>();
    if (!button.trigger) button.trigger = go->AddComponent<engine::EventTrigger>();
    button.sl = go->GetComponent<engine::AnimatedLayout>();
    if (!button.sl) button.sl = go->AddComponent<engine::AnimatedLayout>();
    // The list's size is this button's own index, as it is appended only below. With three icons a
    // fourth button gets an empty name, and SetIcon then leaves the bubble's picture alone.
    if (buttons.size() < icons.size()) button.icon = icons[buttons.size()];
    buttons.push_back(button);
  }
}

void Emotes::Start() {
  for (size_t i = 0; i < buttons.size(); ++i) AddButton(buttons[i], static_cast<int>(i));
  if (toggle)
    toggle->onClick.SetListener([this] {
      if (open_)
        CloseAll();
      else
        OpenAll();
    });
  for (EmoteIcon* icon : {iconLeft.get(), iconRight.get()})
    if (icon) {
      icon->gameObject()->SetActive(false);
      icon->setEnabled(false);
    }
}

void Emotes::Update() {
  if (playersBound_) return;
  if (!Online::InRoom()) {
    if (engine::GameObject* local = Person::Player::LocalPlayerInstance) {
      SetLocalPlayer(local->transform());
      playersBound_ = true;
    }
    // Offline the local fighter may not exist yet, so the next frame asks again.
    return;
  }
  // Online the bubbles are bound once both fighters stand.
  int networked = 0;
  // Players without a network view are not counted.
  for (Person::Player* player : engine::FindObjectsOfType<Person::Player>())
    if (player->GetComponent<engine::NetworkView>()) ++networked;
  if (networked < 2) return;
  UpdatePlayers();
  playersBound_ = true;
}

void Emotes::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  // Remote calls enter through ReceivedEmote rather than CallEmoteRPC, because only the former is
  // given the sender.
  rpcs.Add(RemoteCalls::CallEmoteRPC, this, &Emotes::ReceivedEmote);
}

void Emotes::OpenAll() {
  open_ = true;
  if (center) {
    center->CancelAnimations();
    // Targets are reckoned from the stored start, not from where the part is now, so a panel
    // reopened while closing does not drift. With a start of 0 and a height of 300 it goes to -300
    // and grows to 301.
    center->MoveTo({center->rectTransform()->anchoredPosition().x, centerStartY - height}, animTime);
    const engine::Vector2 size = center->rectTransform()->sizeDelta();
    center->SizeTo({size.x, height + 1}, animTime);
  }
  if (down) {
    down->CancelAnimations();
    down->MoveTo({down->rectTransform()->anchoredPosition().x, downStartY - height}, animTime);
  }
  for (EmoteButton& button : buttons) {
    if (button.sl) {
      button.sl->CancelAnimations();
      button.sl->ColorTo({1, 1, 1, 1}, animTime);
    }
    if (button.im) button.im->setRaycastTarget(true);
  }
}

void Emotes::CloseAll() {
  open_ = false;
  if (center) {
    center->CancelAnimations();
    center->MoveTo({center->rectTransform()->anchoredPosition().x, centerStartY}, animTime);
    center->SizeTo({center->rectTransform()->sizeDelta().x, 1}, animTime);
  }
  if (down) {
    down->CancelAnimations();
    down->MoveTo({down->rectTransform()->anchoredPosition().x, downStartY}, animTime);
  }
  for (EmoteButton& button : buttons) {
    if (button.sl) {
      button.sl->CancelAnimations();
      // Fades in half the slide's time, so the buttons are gone before the panel has closed.
      button.sl->ColorTo({1, 1, 1, 0}, animTime / 2);
    }
    // Deaf at once rather than after the fade, so a second tap during the slide sends nothing.
    if (button.im) button.im->setRaycastTarget(false);
  }
}

void Emotes::Hide() {
  // Closed first, so `open_` and the buttons' touch state are right even though the parts are then
  // switched off.
  if (open_) CloseAll();
  if (toggle) toggle->gameObject()->SetActive(false);
  for (engine::AnimatedLayout* part : {center.get(), down.get()})
    if (part) part->gameObject()->SetActive(false);
}

void Emotes::AddButton(EmoteButton& button, int i) {
  if (button.sl) button.sl->setColor({1, 1, 1, 0});
  // The button given goes deaf until the panel opens (not whichever button stands at `i`).
  if (button.im) button.im->setRaycastTarget(false);
  button.index = i;
  if (!button.trigger) return;
  // The index is captured by value, while the master is asked for at the press, since that role
  // can pass to another client during a match.
  button.trigger->AddListener(engine::EventTrigger::EventType::PointerDown,
                              [this, i](engine::PointerEventData&) { CallEmote(Online::IsMasterClient(), i); });
}

// The online branch draws no bubble itself but leaves that to ReceivedEmote. Only emotes sent this
// way are counted; offline, or without a network view, the emote is shown here uncounted.
void Emotes::CallEmote(bool isMaster, int index) {
  if (Online::InRoom() && networkView) {
    SetEmoteStatistic();
    RemoteCalls::Send(networkView.get(), RemoteCalls::CallEmoteRPC, isMaster, index);
  } else {
    CallEmoteRPC(isMaster, index);
  }
  CloseAll();
}

void Emotes::SetEmoteStatistic() {
  ++counted;
  if (AchievementStats* stats = AchievementStats::instance) stats->IncrementLocalStat(StatName::taunt, 1, true);
  if (DailyQuestData* quests = DailyQuestData::Instance()) quests->AddStatistic(DailyStatName::useTaunt, 1);
}

void Emotes::ReceivedEmote(bool isMaster, int index, const engine::RpcInfo& info) {
  // The side is the real sender's, whatever the call says of itself.
  const engine::NetworkClient* client = Online::Client();
  // Without a client this is false and the right bubble is used. If the master is 1 and player 2
  // calls itself master, the warning is logged and the right bubble shows.
  const bool fromMaster = client && info.sender == client->MasterClientActorNumber();
  if (isMaster != fromMaster)
    engine::Log::Warning("Emotes: a call from player " + std::to_string(info.sender) + " calls itself " +
                         (isMaster ? "the master" : "not the master") + "; its sender decides the side");
  SetIcon(fromMaster, index);
}

// Offline the left bubble is used whatever `isMaster` says, as it is the one SetLocalPlayer binds.
void Emotes::CallEmoteRPC(bool isMaster, int index) { SetIcon(!Online::InRoom() || isMaster, index); }

const EmoteButton* Emotes::ButtonFor(int index) const {
  for (const EmoteButton& button : buttons)
    if (button.index == index) return &button;
  return nullptr;
}

void Emotes::SetIcon(bool left, int index) {
  const EmoteButton* button = ButtonFor(index);
  // The index may come from another device, so one that matches no button is dropped.
  if (!button) return;
  engine::GameObject* bubble = (left ? emoteLeft : emoteRight).get();
  EmoteIcon* icon = (left ? iconLeft : iconRight).get();
  engine::SpriteRenderer* picture = (left ? leftRend : rightRend).get();
  // Off, new picture, then on: the bubble restarts from nothing even when the last emote is still
  // showing, and the old picture does not pop up first.
  if (bubble) bubble->SetActive(false);
  if (icon) icon->setEnabled(false);
  if (picture && !button->icon.empty()) picture->setSpriteName(button->icon);
  if (bubble) bubble->SetActive(true);
  if (icon) icon->setEnabled(true);
  ++(left ? shownLeft : shownRight);
}

void Emotes::SetLeftIcon(int index) { SetIcon(true, index); }
void Emotes::SetRightIcon(int index) { SetIcon(false, index); }

void Emotes::UpdatePlayers() {
  if (Online::InRoom()) {
    const engine::NetworkClient* client = Online::Client();
    const std::int32_t master = client ? client->MasterClientActorNumber() : 0;
    for (Person::Player* player : engine::FindObjectsOfType<Person::Player>()) {
      const engine::NetworkView* view = player->GetComponent<engine::NetworkView>();
      if (!view) continue;
      EmoteIcon* icon = (view->OwnerActorNumber() == master ? iconLeft : iconRight).get();
      if (icon) icon->player = player->transform();
    }
  }
  // Done offline too: the panel's offset replaces the one each bubble was loaded with.
  for (EmoteIcon* icon : {iconLeft.get(), iconRight.get()})
    if (icon) icon->offset = bodyOffset;
}

void Emotes::SetLocalPlayer(engine::Transform* tr) {
  if (!iconLeft) return;
  iconLeft->player = tr;
  iconLeft->offset = bodyOffset;
}

}  // namespace Brawler::Matches
