// The packs' overlay in a real match: the results screen of a bot match creates it and finds its
// pack transition, through which a won match forces the master pack (its lifetime starts, and the
// menu's gift corner offers it from then on).
#include <gtest/gtest.h>

#include "app/Game.h"
#include "foundation/PlayerGlobalSettings.h"
#include "match/ResultsHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "screens/PackScreens.h"
#include "tests/fighters/TestTuning.h"

namespace Brawler::Testing {
namespace {

TEST(PackOverlayTest, ABotMatchsResultsScreenCreatesThePacksOverlayThatForcesTheMasterPack) {
  ScopedDataFolder data;
  engine::Engine engine;
  StartHeadlessSession(engine, "PVEOneVSOne");
  Matches::ResultsHandler* results = nullptr;
  for (int frame = 0; frame < 60 * 60 && !(results && results->transition); ++frame) {
    engine.Frame(1.0f / 60.0f);
    results = engine::FindObjectOfType<Matches::ResultsHandler>(true);
  }
  ASSERT_TRUE(results && results->transition) << "the results screen made no pack overlay";
  auto* packs = dynamic_cast<Offers::PackTransition*>(results->transition);
  ASSERT_TRUE(packs && packs->master && packs->starter);
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  ASSERT_TRUE(profile);
  ASSERT_FALSE(profile->isMasterShowed);
  packs->ShowMasterBanner(true);
  EXPECT_TRUE(profile->isMasterShowed);
  EXPECT_TRUE(packs->IsMaster());
  EXPECT_FALSE(packs->IsStarter());
  // The overlay's packs hold the shipped contents.
  EXPECT_FALSE(packs->master->Heroes().empty());
  EXPECT_GT(packs->master->GetTimeAsset().lifeTime, 0.0f);
}

}  // namespace
}  // namespace Brawler::Testing
