// A bot match started as a session from the command line, by a returning player: the match counts
// on top of the achievements the player has saved and books them with the saved ones kept.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "match/MatchReport.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "progression/AchievementStats.h"
#include "tests/fighters/TestTuning.h"

namespace Brawler::Testing {
namespace {

// One run of the game as `brawler --session PVEOneVSOne` starts it.
class SessionRun {
 public:
  SessionRun() { StartHeadlessSession(*engine_, "PVEOneVSOne"); }
  // Runs frames until `done` holds (ten minutes of game time at most); true when it held.
  bool RunUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < 60 * 600; ++frame) {
      if (done()) return true;
      engine_->Frame(1.0f / 60.0f);
    }
    return done();
  }

 private:
  std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
};

bool RoundStarted() { return Matches::MatchReport::Section()["round"].get<int>() >= 1; }
bool MatchEnded() { return !Matches::MatchReport::Section()["result"].is_null(); }

TEST(SessionAchievementsTest, ASessionCountsOnTopOfTheSavedAchievementsAndKeepsThem) {
  ScopedDataFolder data;
  Matches::MatchReport::SessionStarted("");  // a match played before in this process is forgotten
  {
    // The first run makes the player a returning one with three kills saved (the achievements
    // are read once the session starts).
    SessionRun first;
    ASSERT_TRUE(first.RunUntil(RoundStarted)) << "the first match never started";
    PlayerGlobalSettings::Instance()->tutorialsFinished = 2;
    PlayerGlobalSettings::Instance()->customMenu = 5;  // past the guide: deeds count
    PlayerGlobalSettings::Instance()->SaveToDefaultPath();
    AchievementStats* stats = AchievementStats::instance;
    stats->IncrementLocalStat(StatName::kill, 3 - stats->GetStatistic(StatName::kill), false);
    stats->UploadAllStats();
    ASSERT_TRUE(first.RunUntil(MatchEnded)) << "the first match never ended";
  }

  // The second run, as the player starts the game again: its match begins where the saves left off.
  Matches::MatchReport::SessionStarted("");
  SessionRun second;
  ASSERT_TRUE(second.RunUntil(RoundStarted)) << "the second match never started";
  ASSERT_NE(AchievementStats::instance, nullptr);
  const int before = AchievementStats::instance->GetStatistic(StatName::kill);
  EXPECT_GE(before, 3) << "the session counts on top of what the player saved";
  ASSERT_TRUE(second.RunUntil(MatchEnded)) << "the second match never ended";
  EXPECT_GE(AchievementStats::instance->GetStatistic(StatName::kill), before);
  const SaveFile* save = SaveFile::Instance();
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(save->achievementsSave.statistics.has_value());
  EXPECT_NE(save->achievementsSave.statistics->find("\"kill\":"), std::string::npos);
  const auto saved = nlohmann::json::parse(*save->achievementsSave.statistics);
  EXPECT_GE(saved.value("kill", 0), before) << *save->achievementsSave.statistics;
}

}  // namespace
}  // namespace Brawler::Testing
