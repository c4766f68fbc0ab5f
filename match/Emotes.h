#pragma once
// Emotes: a panel of buttons on the match screen that slides open and closed and sends the chosen
// picture to both screens (the remote call "CallEmoteRPC" online), where it pops up in a bubble over
// its fighter, stays a moment and shrinks away. Online the master client's fighter always uses the
// left bubble and the other player's the right one; offline the left bubble follows the player.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/net/NetworkView.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/UiImage.h"

namespace Brawler::Matches {

/// One bubble: it follows its fighter and grows, holds and shrinks each time it is switched on.
class EmoteIcon : public engine::Component {
 public:
  engine::Ref<engine::Transform> player;
  engine::Vector2 offset{0, 1.6f};
  float animTime = 0.2f;
  float emoteLiveTime = 1.5f;

  template <class V>
  void Fields(V& v) {
    v("offset", offset);
    v("animTime", animTime);
    v("emoteLiveTime", emoteLiveTime);
  }
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  engine::Routine Pop();
  void Follow();
};

/// One button of the panel.
struct EmoteButton {
  int index = 0;
  engine::Ref<engine::UiImage> im;
  engine::Ref<engine::EventTrigger> trigger;
  std::string icon;  // the picture shown in the bubble
  engine::Ref<engine::AnimatedLayout> sl;
};

class Emotes : public engine::Component, public engine::NetworkRpcReceiver {
 public:
  std::vector<EmoteButton> buttons;
  engine::Ref<engine::GameObject> emoteLeft, emoteRight;
  engine::Vector2 bodyOffset{0, 1.6f};
  float animTime = 0.2f;
  engine::Ref<engine::AnimatedLayout> center, down;
  float height = 300;
  float centerStartY = 0, downStartY = 0;
  engine::Ref<engine::SpriteRenderer> leftRend, rightRend;
  engine::Ref<EmoteIcon> iconLeft, iconRight;
  engine::Ref<engine::NetworkView> networkView;
  /// The head-up button that opens and closes the panel.
  engine::Ref<engine::Button> toggle;

  /// The buttons are the children of `buttonRow`, in order, showing `icons` (sprite paths) in turn.
  engine::Ref<engine::Transform> buttonRow;
  std::vector<std::string> icons;

  template <class V>
  void Fields(V& v) {
    v("buttonRow", buttonRow);
    v("icons", icons);
    v("emoteLeft", emoteLeft);
    v("emoteRight", emoteRight);
    v("bodyOffset", bodyOffset);
    v("animTime", animTime);
    v("center", center);
    v("down", down);
    v("height", height);
    v("centerStartY", centerStartY);
    v("downStartY", downStartY);
    v("leftRend", leftRend);
    v("rightRend", rightRend);
    v("iconLeft", iconLeft);
    v("iconRight", iconRight);
    v("networkView", networkView);
    v("toggle", toggle);
  }

  void Awake() override;
  void Start() override;
  void Update() override;
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;

  void OpenAll();
  void CloseAll();
  /// Closes the panel and hides it with its button (the results screen takes the screen).
  void Hide();
  bool IsOpen() const { return open_; }
  /// Prepares button `i`: transparent and deaf until the panel opens, sending its emote when pressed.
  void AddButton(EmoteButton& button, int i);
  /// Sends emote `index`: online to both screens (counted here), offline at once.
  void CallEmote(bool isMaster, int index);
  /// Shows emote `index` in the bubble of its side.
  void CallEmoteRPC(bool isMaster, int index);
  void SetLeftIcon(int index);
  void SetRightIcon(int index);
  /// Online: the master client's fighter gets the left bubble, the other the right one.
  void UpdatePlayers();
  /// Offline: the left bubble follows this fighter.
  void SetLocalPlayer(engine::Transform* tr);
  void SetEmoteStatistic();

  /// Emotes shown so far on each side (for the report and tests).
  int shownLeft = 0, shownRight = 0;
  /// Emotes this device sent and counted.
  int counted = 0;

 private:
  void ReceivedEmote(bool isMaster, int index, const engine::RpcInfo& info);
  void SetIcon(bool left, int index);
  const EmoteButton* ButtonFor(int index) const;
  bool open_ = false;
  bool playersBound_ = false;
};

}  // namespace Brawler::Matches
