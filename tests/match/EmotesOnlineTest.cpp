// Emotes online, two devices in one room of the real room server on loopback, each with the match's
// emote panel: the master's emote pops up in the left bubble and the other player's in the right one
// on both screens, and only its sender counts it; a call that claims to come from the master shows
// on the side of its real sender and counts nowhere.
#include "foundation/Online.h"
#include "tests/fighters/online/OnlineFightFixture.h"
#include "tests/match/online/EmotePanel.h"

namespace Brawler::Testing {
namespace {

class EmotesOnlineTest : public OnlineFightFixture {
 protected:
  std::string PeerPath() const override { return BRAWLER_EMOTE_NET_PEER_PATH; }

  void SetUp() override {
    OnlineFightFixture::SetUp();
    if (HasFatalFailure()) return;
    emotes = AddEmotePanel();
    ASSERT_EQ(Ask("emotes-panel", "panel"), "panel") << Lines();
    RunFrames(10);
  }

  Report Here() const { return Parse(EmotesReport(*emotes)); }
  Report There() { return Parse(Ask("emotes", "emotes")); }
  /// Runs until both devices report these numbers of emotes shown on each side.
  bool BothShow(int left, int right) {
    auto shows = [&](const Report& r) { return Number(r, "left") == left && Number(r, "right") == right; };
    bool there = false;
    return RunUntil([&] {
      if (!there) there = shows(There());
      return there && shows(Here());
    });
  }

  Matches::Emotes* emotes = nullptr;
};

TEST_F(EmotesOnlineTest, EachPlayersEmoteShowsOnBothScreensOnItsSideAndOnlyItsSenderCountsIt) {
  ASSERT_TRUE(Online::IsMasterClient());
  // Once both fighters stand, the left bubble follows the master's fighter and the right one the other.
  ASSERT_NE(emotes->iconLeft->player.get(), nullptr);
  EXPECT_EQ(emotes->iconLeft->player.get(), a.Fighter(ours)->transform());
  EXPECT_EQ(emotes->iconRight->player.get(), a.Fighter(theirs)->transform());
  emotes->CallEmote(Online::IsMasterClient(), 2);
  ASSERT_TRUE(BothShow(1, 0)) << "here: " << EmotesReport(*emotes) << "\n" << Lines();
  EXPECT_EQ(Number(Here(), "leftShown"), 1) << "the master's bubble shows here";
  EXPECT_EQ(Number(There(), "leftShown"), 1) << "and there";
  EXPECT_EQ(Number(Here(), "counted"), 1);
  EXPECT_EQ(Number(There(), "counted"), 0);

  ASSERT_EQ(Ask("emote 4", "sent"), "sent") << Lines();
  ASSERT_TRUE(BothShow(1, 1)) << "here: " << EmotesReport(*emotes) << "\n" << Lines();
  EXPECT_EQ(Number(Here(), "rightShown"), 1) << "the other player's bubble shows here";
  EXPECT_EQ(Number(There(), "rightShown"), 1) << "and there";
  EXPECT_EQ(Number(Here(), "counted"), 1) << "each emote is counted once, by its sender";
  EXPECT_EQ(Number(There(), "counted"), 1);
}

TEST_F(EmotesOnlineTest, ACallClaimingToComeFromTheMasterShowsOnItsRealSendersSide) {
  ASSERT_EQ(Ask("forge-emote 1 3", "forged-emote"), "forged-emote 1") << Lines();
  ASSERT_TRUE(BothShow(0, 1)) << "here: " << EmotesReport(*emotes) << "\n" << Lines();
  RunFrames(30);
  EXPECT_EQ(Number(Here(), "left"), 0) << "the master's bubble never moved";
  EXPECT_EQ(Number(There(), "left"), 0);
  EXPECT_EQ(Number(Here(), "counted"), 0) << "a forged call counts nowhere";
  EXPECT_EQ(Number(There(), "counted"), 0);
}

}  // namespace
}  // namespace Brawler::Testing
