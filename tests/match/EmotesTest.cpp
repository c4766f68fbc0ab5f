// The emote panel offline: it opens and closes its column, its buttons stay deaf while it is closed,
// a bubble grows, holds and shrinks over the fighter it follows, a picture no button carries shows
// nothing, and offline emotes are not counted.
#include <gtest/gtest.h>

#include <string>

#include "FoundationTest.h"
#include "match/Emotes.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"

namespace Brawler::test {
namespace {

using Matches::EmoteIcon;
using Matches::Emotes;
// Animations are stepped at a fixed 60 frames a second, so the timings below do not depend on the
// machine.
constexpr float kFrame = 1.0f / 60.0f;

class EmotesTest : public FoundationTest {
 protected:
  // Builds the panel by hand: a column with three buttons, a foot below it, and two bubbles that
  // stand outside the panel's own tree.
  void SetUp() override {
    engine.AddModule<engine::UiModule>();
    engine::GameObject* root = engine::RectTransform::Create("Emotes")->gameObject();
    engine::RectTransform* column = engine::RectTransform::Create("Column", root->transform());
    column->setAnchoredPosition({0, -80});
    column->setSizeDelta({76, 1});
    for (int i = 0; i < 3; ++i) {
      engine::RectTransform* b = engine::RectTransform::Create("Button" + std::to_string(i), column);
      b->gameObject()->AddComponent<engine::UiImage>();
    }
    engine::RectTransform* foot = engine::RectTransform::Create("Foot", root->transform());
    foot->setAnchoredPosition({0, -80});
    root->SetActive(false);  // woken once its fields are set, as a scene does
    emotes = root->AddComponent<Emotes>();
    emotes->buttonRow = column;
    // One picture for each button, in the same order; the index passed to CallEmote picks from
    // this list.
    emotes->icons = {"sprites/Emotes/Smile.png", "sprites/Emotes/Sad.png", "sprites/Emotes/Heart.png"};
    emotes->center = column->gameObject()->AddComponent<engine::AnimatedLayout>();
    emotes->down = foot->gameObject()->AddComponent<engine::AnimatedLayout>();
    emotes->height = 200;
    emotes->centerStartY = -80;
    emotes->downStartY = -80;
    // The tests wait 0.25 seconds after opening or closing, a little longer than this.
    emotes->animTime = 0.2f;
    emotes->bodyOffset = {0, 1.5f};
    // Makes one bubble with its picture as a child and fills the panel's three references to it,
    // so both sides get the same timings.
    auto bubble = [&](const char* name, engine::Ref<engine::GameObject>& object, engine::Ref<EmoteIcon>& icon,
                      engine::Ref<engine::SpriteRenderer>& picture) {
      engine::GameObject* go = engine::GameObject::Create(name);
      icon = go->AddComponent<EmoteIcon>();
      icon->animTime = 0.25f;
      icon->emoteLiveTime = 1.0f;
      picture = engine::GameObject::Create("Picture", go->transform())->AddComponent<engine::SpriteRenderer>();
      object = go;
    };
    bubble("Left", emotes->emoteLeft, emotes->iconLeft, emotes->leftRend);
    bubble("Right", emotes->emoteRight, emotes->iconRight, emotes->rightRend);
    root->SetActive(true);
    fighter = engine::GameObject::Create("Fighter");
    fighter->transform()->setPosition({2, 1});
    // One frame lets the woken panel set itself up before a test looks at it.
    engine.Frame(kFrame);
  }
  // Rounds to the nearest frame: 0.2 seconds is 12 frames. Without the added half, a quotient just
  // under 12 would be cut to 11.
  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
  // Reads the left bubble only, the one these tests show emotes in.
  float Scale() const { return emotes->emoteLeft->transform()->localScale().x; }

  Emotes* emotes = nullptr;
  engine::GameObject* fighter = nullptr;
};

TEST_F(EmotesTest, ThePanelOpensItsColumnAndItsButtonsHearOnlyWhileOpen) {
  ASSERT_EQ(emotes->buttons.size(), 3u);
  for (size_t i = 0; i < emotes->buttons.size(); ++i) {
    EXPECT_EQ(emotes->buttons[i].index, static_cast<int>(i));
    // A closed panel's buttons are transparent and must not catch touches meant for what lies
    // behind them.
    EXPECT_FALSE(emotes->buttons[i].im->raycastTarget());
    EXPECT_FLOAT_EQ(emotes->buttons[i].sl->color().a, 0.0f);
  }
  emotes->OpenAll();
  Run(0.25f);
  // The column moves down by the height, -80 - 200 = -280, while its own height grows from 1 to
  // 201. The foot moves by the same amount.
  EXPECT_FLOAT_EQ(emotes->center->rectTransform()->anchoredPosition().y, -280);
  EXPECT_FLOAT_EQ(emotes->center->rectTransform()->sizeDelta().y, 201);
  EXPECT_FLOAT_EQ(emotes->down->rectTransform()->anchoredPosition().y, -280);
  for (const auto& b : emotes->buttons) {
    EXPECT_TRUE(b.im->raycastTarget());
    EXPECT_FLOAT_EQ(b.sl->color().a, 1.0f);
  }
  emotes->CloseAll();
  Run(0.25f);
  EXPECT_FLOAT_EQ(emotes->center->rectTransform()->anchoredPosition().y, -80);
  EXPECT_FLOAT_EQ(emotes->center->rectTransform()->sizeDelta().y, 1);
  for (const auto& b : emotes->buttons) EXPECT_FALSE(b.im->raycastTarget());
}

TEST_F(EmotesTest, AnOfflineEmoteGrowsHoldsAndShrinksOverThePlayerAndIsNotCounted) {
  emotes->SetLocalPlayer(fighter->transform());
  emotes->OpenAll();
  emotes->CallEmote(false, 1);
  // Choosing an emote also closes the panel.
  EXPECT_FALSE(emotes->IsOpen());
  EXPECT_EQ(emotes->shownLeft, 1);
  EXPECT_EQ(emotes->counted, 0);
  EXPECT_TRUE(emotes->emoteLeft->activeSelf());
  // Half of the 0.25 second growth, so about half size. One frame is worth roughly 0.07, which the
  // tolerance covers.
  Run(0.125f);
  EXPECT_NEAR(Scale(), 0.5f, 0.1f);
  Run(0.2f);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  // The fighter's y of 1 plus the body offset of 1.5.
  EXPECT_NEAR(emotes->emoteLeft->transform()->position().y, 2.5f, 1e-4f);
  // Moving the fighter during the hold shows that the bubble follows it and does not just start
  // there.
  fighter->transform()->setPosition({4, 1});
  Run(0.5f);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_NEAR(emotes->emoteLeft->transform()->position().x, 4.0f, 1e-4f);
  // 1.525 seconds have now passed, more than the growth of 0.25 and the live time of 1 together,
  // so the bubble is shrinking.
  Run(0.7f);
  EXPECT_LT(Scale(), 1.0f);
  Run(0.3f);
  EXPECT_FALSE(emotes->emoteLeft->activeSelf());
  EXPECT_FALSE(emotes->iconLeft->enabled());
  // The other side's bubble stays hidden throughout.
  EXPECT_FALSE(emotes->emoteRight->activeSelf());
}

TEST_F(EmotesTest, ASecondEmoteRestartsTheBubbleAndAnUnknownOneShowsNothing) {
  emotes->CallEmoteRPC(false, 0);
  Run(0.5f);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  // Comes while the first bubble is at full size, so a small scale one frame later means the
  // growth began again from the start.
  emotes->CallEmoteRPC(false, 2);
  engine.Frame(kFrame);
  EXPECT_LT(Scale(), 0.2f);
  EXPECT_EQ(emotes->shownLeft, 2);
  // With three pictures the valid indexes are 0 to 2, so 7 and -1 fall off either end. Neither may
  // raise a side's count.
  emotes->CallEmoteRPC(false, 7);
  emotes->CallEmoteRPC(true, -1);
  EXPECT_EQ(emotes->shownLeft, 2);
  EXPECT_EQ(emotes->shownRight, 0);
}

}  // namespace
}  // namespace Brawler::test
