// The internet check: the flag follows reachability in "Menu" and "Load", idles elsewhere.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "platform/core/Scene.h"
#include "services/InetChecker.h"

namespace Brawler {
namespace {

// The tests fake the network's state with an override, run frames, and read the outcome from
// global->hasInet. The fixture puts the checker on the global object, whose settings give it its
// times, and registers empty scenes so that a change of scene can switch its periodic check on and
// off. Two tests at the end use no fixture and cover the override and the service event queue.
class InetCheckerTest : public test::ServicesTest {
 protected:
  InetCheckerTest() {
    for (const char* name : {"Menu", "Load", "Level"})
      engine::SceneLibrary::RegisterBuilder(name, [](engine::Scene&) {});
    checker = global->gameObject()->AddComponent<InetChecker>();
    // The checker sits on this object and has to survive the scene changes made by Load.
    engine::Object::DontDestroyOnLoad(global->gameObject());
    global->inet = checker;
    global->gameSettings->inetCheckTime = 5;
    global->gameSettings->timeOutTime = 10;
  }
  ~InetCheckerTest() override {
    for (const char* name : {"Menu", "Load", "Level"}) engine::SceneLibrary::UnregisterBuilder(name);
  }
  // The frame after the request lets the scene change take effect before a test looks at the
  // checker.
  void Load(const char* scene) {
    engine::SceneManager::LoadScene(scene);
    engine.Frame(1.0f / 60);
  }
  InetChecker* checker = nullptr;
};

TEST_F(InetCheckerTest, InTheMenuTheFlagFollowsReachabilityFrameByFrame) {
  Load("Menu");
  EXPECT_TRUE(checker->check);
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(global->hasInet);
  EXPECT_TRUE(checker->checking);

  engine::NetworkReachability::SetOverride(false);
  engine.Frame(1.0f / 60);
  EXPECT_FALSE(global->hasInet) << "lost on the next frame";

  // Back after a failed check: at the next periodic check, at most 5 s later.
  checker->CheckConnection();
  EXPECT_FALSE(checker->checking);
  engine::NetworkReachability::SetOverride(true);
  // The period is 5 s: nothing changes by 4.9 s, and 5.1 s is past the next check.
  Seconds(4.9f);
  EXPECT_FALSE(global->hasInet);
  Seconds(0.2f);
  EXPECT_TRUE(global->hasInet);
}

TEST_F(InetCheckerTest, InALevelOnlyExplicitChecksChangeTheFlag) {
  Load("Load");
  EXPECT_TRUE(checker->check);
  Load("Level");
  EXPECT_FALSE(checker->check);
  engine::NetworkReachability::SetOverride(false);
  // Set against the override, so a periodic check within the 6 s would turn it false.
  global->hasInet = true;
  Seconds(6);
  EXPECT_TRUE(global->hasInet) << "the periodic checker idles";
  checker->CheckConnection();
  EXPECT_FALSE(global->hasInet);
}

TEST(ReachabilityTest, TheOverrideReplacesTheInterfaces) {
  engine::NetworkReachability::SetOverride(false);
  EXPECT_FALSE(engine::NetworkReachability::IsReachable());
  engine::NetworkReachability::SetOverride(true);
  EXPECT_TRUE(engine::NetworkReachability::IsReachable());
  // Removes the override, which also keeps it from reaching later tests.
  engine::NetworkReachability::SetOverride(std::nullopt);
  EXPECT_EQ(engine::NetworkReachability::IsReachable(), engine::NetworkReachability::InterfacesReachable());
}

TEST(ServiceEventQueueTest, EventsRunInOrderAndThosePostedWhileDrainingWaitAFrame) {
  engine::ServiceEventQueue queue;
  std::vector<int> ran;
  queue.Post([&] {
    ran.push_back(1);
    queue.Post([&] { ran.push_back(3); });
  });
  queue.Post([&] { throw std::runtime_error("broken"); });
  queue.Post([&] { ran.push_back(2); });
  // The event that throws counts as run and does not stop the one after it. The event posted
  // during the drain is left pending.
  EXPECT_EQ(queue.Drain(), 3u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(queue.Pending(), 1u);
  queue.Drain();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace Brawler
