// Saves inside a round wait in memory for the next safe point; what is paid goes through at once.
#include <gtest/gtest.h>

#include <memory>

#include "FoundationTest.h"
#include "foundation/DataObject.h"
#include "foundation/SaveManager.h"
#include "foundation/SavePoints.h"
#include "platform/core/Scene.h"
#include "platform/os/AtomicFile.h"

namespace Brawler {
namespace {

struct Tally {
  int coins = 0;
  template <class V>
  void Fields(V& v) {
    v("coins", coins);
  }
};
class TallyRecord : public SavedFields<Tally> {};

class SavePointsTest : public test::FoundationTest {
 protected:
  int OnDisk() {
    TallyRecord read;
    read.coins = -1;
    SaveManager("Tally").Load(read);
    return read.coins;
  }
  bool Save(int coins) {
    record.coins = coins;
    return saver.Save(record);
  }

  std::unique_ptr<SavePoints> points = std::make_unique<SavePoints>();
  SaveManager saver{"Tally"};
  TallyRecord record;
};

TEST_F(SavePointsTest, ARoundsSavesWaitForItsEndAndOnlyTheNewestIsWritten) {
  ASSERT_TRUE(Save(1));
  SavePoints::RoundStarted();
  const long before = engine::AtomicFile::Writes();
  EXPECT_TRUE(Save(2));
  EXPECT_TRUE(Save(3));
  EXPECT_EQ(engine::AtomicFile::Writes(), before) << "nothing written inside the round";
  EXPECT_EQ(SavePoints::Held(), 1);
  SavePoints::RoundEnded();
  EXPECT_EQ(SavePoints::Held(), 0);
  EXPECT_GT(engine::AtomicFile::Writes(), before);
  EXPECT_EQ(OnDisk(), 3);
  const long after = engine::AtomicFile::Writes();
  ASSERT_TRUE(Save(4));  // between rounds a save goes through
  EXPECT_GT(engine::AtomicFile::Writes(), after);
  EXPECT_EQ(OnDisk(), 4);
}

TEST_F(SavePointsTest, EverySafePointWritesWhatIsHeld) {
  struct Case {
    const char* point;
    void (*reach)(SavePoints&);
  };
  const Case cases[] = {
      {"focus lost", [](SavePoints& p) { p.OnApplicationFocus(false); }},
      {"scene unloaded",
       [](SavePoints& p) {
         engine::Scene scene;
         p.OnSceneUnloading(scene);
       }},
      {"round ended", [](SavePoints&) { SavePoints::RoundEnded(); }},
  };
  int coins = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    SavePoints::RoundStarted();
    ASSERT_TRUE(Save(++coins));
    EXPECT_EQ(OnDisk(), coins) << "a load reads the held text";
    ASSERT_TRUE(Save(++coins));
    ASSERT_EQ(SavePoints::Held(), 1);
    c.reach(*points);
    EXPECT_EQ(SavePoints::Held(), 0);
    EXPECT_EQ(OnDisk(), coins);
    SavePoints::RoundEnded();
  }
  SavePoints::RoundStarted();
  ASSERT_TRUE(Save(++coins));
  points.reset();  // quit: the module goes away
  EXPECT_EQ(OnDisk(), coins);
  EXPECT_FALSE(SavePoints::Holding()) << "without the module every save goes through";
  SavePoints::RoundStarted();  // a round started where no module lives holds nothing, now or later
  EXPECT_FALSE(SavePoints::Holding());
  points = std::make_unique<SavePoints>();
  EXPECT_FALSE(SavePoints::Holding());
}

// The start-up holds what it sets up until it has chosen its way; a folder it clears takes what was
// held for it along; a start-up nobody ends (a scene without the start's choice) holds two frames.
TEST_F(SavePointsTest, TheStartUpHoldsItsSavesUntilItChoosesAndForgetsThoseOfAClearedFolder) {
  SavePoints::StartUpBegins();
  const long before = engine::AtomicFile::Writes();
  ASSERT_TRUE(Save(1));
  EXPECT_EQ(OnDisk(), 1) << "a read finds the held text";
  SavePoints::DropHeld();
  EXPECT_EQ(OnDisk(), -1) << "the cleared folder holds no record";
  ASSERT_TRUE(Save(2));
  ASSERT_TRUE(Save(3));
  EXPECT_EQ(engine::AtomicFile::Writes(), before) << "nothing written while starting up";
  SavePoints::StartUpDone();
  EXPECT_EQ(SavePoints::Held(), 0);
  EXPECT_EQ(OnDisk(), 3);
  EXPECT_FALSE(SavePoints::Holding());

  SavePoints::StartUpBegins();
  ASSERT_TRUE(Save(4));
  for (int frame = 1; frame <= 2; ++frame) {
    EXPECT_TRUE(SavePoints::Holding()) << "frame " << frame;
    engine.Frame(1.0f / 60);
    points->OnFrameStart();
  }
  EXPECT_FALSE(SavePoints::Holding());
  EXPECT_EQ(OnDisk(), 4);
}

TEST_F(SavePointsTest, APaymentGoesThroughAtOnceAndNoOlderHeldSaveFollowsIt) {
  SavePoints::RoundStarted();
  ASSERT_TRUE(Save(5));  // the round's counters, held
  {
    const SavePoints::AtOnce paid;
    ASSERT_TRUE(Save(105));  // and then a payment on top of them
  }
  EXPECT_EQ(SavePoints::Held(), 0);
  EXPECT_EQ(OnDisk(), 105);
  SavePoints::RoundEnded();
  EXPECT_EQ(OnDisk(), 105) << "the older held text did not overwrite the payment";
}

// The bot record's appearances, counted at each round's reload, wait for the match's end: neither the
// rounds' ends nor the reloads between them write them; leaving the match any way does.
TEST_F(SavePointsTest, TheMatchsCountersWaitThroughItsRoundsAndReloadsForItsEnd) {
  auto counter = [this](int coins) {
    const SavePoints::ForMatch match;
    return Save(coins);
  };
  auto nextRound = [this] {
    SavePoints::RoundEnded();
    SavePoints::NextRound();
    engine::Scene scene;
    points->OnSceneUnloading(scene);
    engine::SceneManager::sceneLoaded.Invoke(scene, engine::LoadSceneMode::Single);
  };
  struct Case {
    const char* end;
    void (*reach)(std::unique_ptr<SavePoints>&);
  };
  const Case cases[] = {
      {"the match's end", [](std::unique_ptr<SavePoints>&) { SavePoints::MatchEnded(); }},
      {"a scene unloaded that is no next round",
       [](std::unique_ptr<SavePoints>& p) {
         engine::Scene scene;
         p->OnSceneUnloading(scene);
       }},
      {"focus lost", [](std::unique_ptr<SavePoints>& p) { p->OnApplicationFocus(false); }},
      {"quit", [](std::unique_ptr<SavePoints>& p) { p.reset(); }},
  };
  int coins = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    if (!points) points = std::make_unique<SavePoints>();
    long writes = engine::AtomicFile::Writes();
    ASSERT_TRUE(counter(++coins));
    EXPECT_GT(engine::AtomicFile::Writes(), writes) << "before the match's first round it goes through";
    SavePoints::RoundStarted();
    nextRound();
    writes = engine::AtomicFile::Writes();
    ASSERT_TRUE(counter(++coins));  // the second round's reload
    EXPECT_EQ(OnDisk(), coins) << "a load reads the held text";
    SavePoints::RoundStarted();
    nextRound();
    ASSERT_TRUE(counter(++coins));  // the third round's
    SavePoints::RoundStarted();
    SavePoints::RoundEnded();
    EXPECT_EQ(engine::AtomicFile::Writes(), writes) << "nothing written from the first round to the last's end";
    EXPECT_EQ(SavePoints::HeldForMatch(), 1);
    c.reach(points);
    EXPECT_EQ(SavePoints::Held(), 0);
    EXPECT_GT(engine::AtomicFile::Writes(), writes);
    EXPECT_EQ(OnDisk(), coins);
    if (points) SavePoints::MatchEnded();
  }
  // A round's own save of the file and the match's counter on top of it: the newest text, which holds
  // the round's counters too, goes at the round's end.
  SavePoints::RoundStarted();
  ASSERT_TRUE(Save(++coins));
  ASSERT_TRUE(counter(++coins));
  EXPECT_EQ(SavePoints::HeldForMatch(), 0);
  SavePoints::RoundEnded();
  EXPECT_EQ(SavePoints::Held(), 0);
  EXPECT_EQ(OnDisk(), coins);
  SavePoints::MatchEnded();
}

}  // namespace
}  // namespace Brawler
