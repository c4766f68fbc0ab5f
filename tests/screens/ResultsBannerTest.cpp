// The results banner of a real bot match: the chest shows first, and once it has faded the banner's
// top half still shows a picture (what the chest held) above the coin texts, instead of an empty
// panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Game.h"
#include "match/ResultsHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "tests/fighters/TestTuning.h"

namespace Brawler::Testing {
namespace {

/// The visible pictures under `root` (its own not counted) whose middle lies in its top half.
int PicturesInTopHalf(engine::GameObject& root) {
  auto* area = dynamic_cast<engine::RectTransform*>(root.transform());
  if (!area) return 0;
  const auto corners = area->GetWorldCorners();
  const float middle = (corners[0].y + corners[1].y) / 2, top = std::max(corners[0].y, corners[1].y);
  int count = 0;
  for (engine::UiImage* image : root.GetComponentsInChildren<engine::UiImage>()) {
    if (image->gameObject() == &root || !image->isActiveAndEnabled() || !image->sprite() || image->color().a < 0.5f)
      continue;
    auto* rect = dynamic_cast<engine::RectTransform*>(image->transform());
    const auto c = rect->GetWorldCorners();
    const float y = (c[0].y + c[1].y) / 2;
    if (y > middle && y < top) ++count;
  }
  return count;
}

TEST(ResultsBannerTest, OnceTheChestHasFadedTheBannersTopHalfShowsWhatItHeld) {
  ScopedDataFolder data;
  engine::Engine engine;
  StartHeadlessSession(engine, "PVEOneVSOne");
  Matches::ResultsHandler* results = nullptr;
  auto bannerShown = [&] {
    results = engine::FindObjectOfType<Matches::ResultsHandler>(true);
    return results && results->chestBanner && results->chestBanner->gameObject()->activeInHierarchy();
  };
  // The idle player loses the match; the results screen opens with the chest.
  for (int frame = 0; frame < 60 * 150 && !bannerShown(); ++frame) engine.Frame(1.0f / 60.0f);
  ASSERT_TRUE(bannerShown()) << "no results banner";
  engine::GameObject& banner = *results->chestBanner->gameObject();
  ASSERT_TRUE(results->chestBanChest);
  auto* chest = results->chestBanChest->GetComponent<engine::UiImage>();
  ASSERT_TRUE(chest && chest->sprite()) << "the chest is drawn as a picture";
  EXPECT_GE(PicturesInTopHalf(banner), 1) << "the chest";
  // The chest fades once its shock wave is over, the claims come.
  for (int frame = 0; frame < 60 * 10 && chest->color().a > 0.0f; ++frame) engine.Frame(1.0f / 60.0f);
  ASSERT_EQ(chest->color().a, 0.0f) << "the chest did not fade";
  EXPECT_GE(PicturesInTopHalf(banner), 1) << "the banner's top half is empty";
  EXPECT_TRUE(banner.activeInHierarchy());
}

}  // namespace
}  // namespace Brawler::Testing
