// The online branches of the object pool, the scene fader and the local-player test, end to end:
// the real room server on loopback, this engine as one device (its network module) and a plain
// client as the other, since one process runs one engine.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FaderScene.h"
#include "FoundationTest.h"
#include "NetTestSupport.h"
#include "foundation/FaderToLevel.h"
#include "foundation/ObjectPooler.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkModule.h"
#include "platform/net/NetworkView.h"
#include "platform/ui/UiModule.h"
#include "startup/GlobalController.h"

namespace Brawler {
namespace {

using engine::nettest::ServerProcess;
using engine::nettest::TestClient;

constexpr float FadeTime = 0.2f;

class OnlineTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    engine.AddModule<engine::UiModule>();
    net = engine.AddModule<engine::NetworkModule>();
    a().SetSendRate(100);
    a().SetAutomaticallySyncScene(true);
    b.client.SetAutomaticallySyncScene(true);
    engine::GameObject* globalObject = engine::GameObject::Create("Global");
    engine::Object::DontDestroyOnLoad(globalObject);
    global = globalObject->AddComponent<GlobalController>();
    profile = PlayerGlobalSettings::Instance();

    engine::Prefabs::RegisterBuilder("Spark", [](engine::GameObject&) {});
    engine::Prefabs::RegisterBuilder("Smoke", [](engine::GameObject&) {});
    engine::Prefabs::RegisterBuilder("Bullet", [](engine::GameObject&) {});
    for (const char* networked : {"NetSpark", "NetBullet"})
      engine::Prefabs::RegisterBuilder(networked,
                                       [](engine::GameObject& root) { root.AddComponent<engine::NetworkView>(); });
    // A networked template whose view sits on a child.
    engine::Prefabs::RegisterBuilder("NetCrate", [](engine::GameObject& root) {
      engine::GameObject::Create("Body", root.transform())->AddComponent<engine::NetworkView>();
    });
    engine::SceneLibrary::RegisterBuilder("Arena", [this](engine::Scene&) { BuildPooler(); });
    for (const char* name : {"Level A", "Menu"})
      engine::SceneLibrary::RegisterBuilder(name, [](engine::Scene&) { test::BuildFader(FadeTime); });
    engine::SceneLibrary::RegisterBuilder("MultiReset", [](engine::Scene&) { test::BuildIntermediateFader(FadeTime); });
    loadedId = engine::SceneManager::sceneLoaded.Add(
        [this](engine::Scene& scene, engine::LoadSceneMode) { loaded.push_back(scene.name()); });
  }
  void TearDown() override {
    engine::SceneManager::sceneLoaded.Remove(loadedId);
    for (const char* name : {"Spark", "Smoke", "Bullet", "NetSpark", "NetBullet", "NetCrate"})
      engine::Prefabs::UnregisterBuilder(name);
    for (const char* name : {"Arena", "Level A", "Menu", "MultiReset"}) engine::SceneLibrary::UnregisterBuilder(name);
  }

  engine::NetworkClient& a() { return net->Client(); }

  // Engine frames of a fixed length, the other device serviced between them, until `done` holds. The
  // bound only ends a test that would hang: a loaded machine may take seconds over a scene's fade.
  bool RunUntil(const std::function<bool()>& done, double seconds = 60.0) {
    return engine::nettest::RunEngineUntil(engine, b.client, done, seconds);
  }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      engine.Frame(1.0f / 60);
      b.client.Service();
    }
  }

  void ConnectA() {
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(a().Connect("127.0.0.1", server.Port(), "1.0"));
    ASSERT_TRUE(RunUntil([&] { return a().State() == engine::ClientState::ConnectedToMaster; }));
  }
  // This device makes the room (actor 1, the master); the other joins it (actor 2).
  void MeetAsMaster() {
    ConnectA();
    ASSERT_TRUE(a().CreateRoom(engine::RoomOptions{}));
    ASSERT_TRUE(RunUntil([&] { return a().InRoom(); }));
    ASSERT_TRUE(b.ConnectTo(server));
    ASSERT_TRUE(b.client.JoinRandomRoom());
    ASSERT_TRUE(RunUntil([&] { return b.client.InRoom() && a().CurrentRoom()->PlayerCount() == 2; }));
  }
  // The other device makes the room and is the master; this one joins it.
  void MeetAsOther() {
    ASSERT_TRUE(b.ConnectTo(server));
    ASSERT_TRUE(b.client.CreateRoom(engine::RoomOptions{}));
    ASSERT_TRUE(engine::nettest::PumpUntil({&b.client}, [&] { return b.client.InRoom(); }));
    ConnectA();
    ASSERT_TRUE(a().JoinRandomRoom());
    ASSERT_TRUE(RunUntil([&] { return a().InRoom() && b.client.CurrentRoom()->PlayerCount() == 2; }));
  }
  void Open(const std::string& scene) {
    engine::SceneManager::LoadScene(scene);
    engine.Frame(1.0f / 60);
    engine.Frame(1.0f / 60);
    loaded.clear();
  }
  // The other device follows the master's loads: it finishes each load it was asked for.
  bool OtherLoaded(const std::vector<std::string>& scenes) {
    return RunUntil([&] {
      if (b.loader.Pending()) b.loader.Finish();
      return b.loader.requested == scenes && !b.loader.Pending();
    });
  }

  // The master (the other device) loads the intermediate scene and then "Menu"; this device follows
  // both loads, starts none of its own and needs no level of its own to do so.
  void FollowTheMasterToTheMenu() {
    engine::LogCapture log;
    ASSERT_TRUE(b.client.LoadLevel("MultiReset"));
    b.loader.Finish();
    ASSERT_TRUE(RunUntil([&] { return loaded.size() == 1; }));
    RunFrames(30);
    EXPECT_EQ(loaded, std::vector<std::string>{"MultiReset"});
    ASSERT_TRUE(b.client.LoadLevel("Menu"));
    b.loader.Finish();
    ASSERT_TRUE(RunUntil([&] { return loaded.size() == 2; }));
    EXPECT_EQ(loaded, (std::vector<std::string>{"MultiReset", "Menu"}));
    EXPECT_FALSE(log.Contains("no level to load"));
  }

  // Entries in list order: a local effect, a networked one, a local one after it; a local bullet,
  // a networked bullet, and a networked template whose view is on a child.
  void BuildPooler() {
    engine::GameObject* go = engine::GameObject::Create("Pool");
    ObjectPooler* pooler = go->AddComponent<ObjectPooler>();
    pooler->pooledObjectParent = engine::GameObject::Create("Objects")->transform();
    pooler->BulletParent = engine::GameObject::Create("Bullets")->transform();
    for (auto [name, networked] :
         {std::pair{"Spark", false}, {"NetSpark", true}, {"Smoke", false}, {"NetCrate", true}}) {
      ObjectPoolItem item;
      item.pooledObject = {name};
      item.hasNetworkView = networked;
      pooler->itemsToPool.push_back(item);
    }
    for (auto [name, networked] : {std::pair{"Bullet", false}, {"NetBullet", true}}) {
      BulletsPoolItem item;
      item.pooledBullet = {name};
      item.pooledAmount = 2;
      item.hasNetworkView = networked;
      pooler->BulletsToPool.push_back(item);
    }
  }
  ObjectPooler* OpenArena() {
    Open("Arena");
    return ObjectPooler::instance;
  }
  static std::int32_t ViewOf(engine::GameObject* go) {
    engine::NetworkView* view = go ? go->GetComponentInChildren<engine::NetworkView>(true) : nullptr;
    return view ? view->ViewId() : 0;
  }

  ServerProcess server;
  TestClient b{"B"};
  engine::NetworkModule* net = nullptr;
  GlobalController* global = nullptr;
  PlayerGlobalSettings* profile = nullptr;
  std::vector<std::string> loaded;
  engine::Event<engine::Scene&, engine::LoadSceneMode>::Id loadedId = 0;
};

TEST_F(OnlineTest, TheLocalPlayerIsTheLocalActorOnlineAndZeroOffline) {
  EXPECT_TRUE(global->IsLocal(0));
  EXPECT_FALSE(global->IsLocal(1));
  MeetAsMaster();
  EXPECT_TRUE(global->IsLocal(1));
  EXPECT_FALSE(global->IsLocal(2));
  EXPECT_FALSE(global->IsLocal(0));
  a().Disconnect();
  ASSERT_TRUE(RunUntil([&] { return a().State() == engine::ClientState::Disconnected; }));
  EXPECT_TRUE(global->IsLocal(0));
  EXPECT_FALSE(global->IsLocal(1));
}

TEST_F(OnlineTest, TheSecondPlayerIsTheLocalActorOnItsDevice) {
  MeetAsOther();
  EXPECT_TRUE(global->IsLocal(2));
  EXPECT_FALSE(global->IsLocal(1));
  EXPECT_FALSE(global->IsLocal(0));
}

TEST_F(OnlineTest, OnlineThePoolMakesNoLocalCopiesFromTheFirstNetworkedEntryOn) {
  MeetAsMaster();
  ObjectPooler* pooler = OpenArena();
  ASSERT_NE(pooler, nullptr);
  EXPECT_EQ(pooler->itemsToPool[0].pooledObjects.size(), 5u);
  for (size_t i = 1; i < pooler->itemsToPool.size(); ++i)
    EXPECT_TRUE(pooler->itemsToPool[i].pooledObjects.empty()) << i;
  EXPECT_EQ(pooler->BulletsToPool[0].pooledBullets.size(), 2u);
  EXPECT_TRUE(pooler->BulletsToPool[1].pooledBullets.empty());
  EXPECT_EQ(pooler->hasNetwork, (std::vector<std::string>{"NetBullet", "NetSpark", "NetCrate"}));

  // A local entry behind the networked one gets its copies one at a time, on demand.
  engine::GameObject* smoke = pooler->GetPooledObject({"Smoke"}, {1, 1}, 0);
  ASSERT_NE(smoke, nullptr);
  EXPECT_EQ(pooler->itemsToPool[2].pooledObjects.size(), 1u);
  EXPECT_EQ(ViewOf(smoke), 0);
}

TEST_F(OnlineTest, TheMastersNetworkedCopiesComeFromTheRoomServiceAndAreReused) {
  MeetAsMaster();
  ObjectPooler* pooler = OpenArena();
  ASSERT_NE(pooler, nullptr);
  b.factory.templates["NetSpark"] = 1;

  engine::GameObject* first = pooler->GetPooledObject({"NetSpark"}, {2, 3}, 30);
  ASSERT_NE(first, nullptr);
  const std::int32_t firstId = ViewOf(first);
  EXPECT_GT(firstId, 1000);  // a view of this device's block, made for the room
  EXPECT_EQ(first->GetComponent<engine::NetworkView>()->OwnerActorNumber(), 0);  // a room object
  EXPECT_EQ(first->transform()->position(), (engine::Vector2{2, 3}));
  EXPECT_FLOAT_EQ(first->transform()->rotation(), 30);
  EXPECT_TRUE(pooler->itemsToPool[1].pooledObjects.empty());
  ASSERT_EQ(pooler->itemsToPool[1].networkPool.size(), 1u);
  // The other device sees the same object.
  ASSERT_TRUE(RunUntil([&] { return b.factory.live.count(firstId) == 1; }));
  EXPECT_EQ(b.factory.live.at(firstId).templateName, "NetSpark");
  EXPECT_EQ(b.factory.live.at(firstId).position.x, 2);

  // A copy in use is not handed out again; a switched-off one is, placed anew.
  engine::GameObject* second = pooler->GetPooledObject({"NetSpark"}, {0, 0}, 0);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  first->SetActive(false);
  EXPECT_EQ(pooler->GetPooledObject({"NetSpark"}, {5, 6}, 90), first);
  EXPECT_EQ(first->transform()->position(), (engine::Vector2{5, 6}));
  first->SetActive(true);
  EXPECT_EQ(pooler->itemsToPool[1].networkPool.size(), 2u);

  // A copy that the room service removed is skipped, and a new one is made in its place.
  second->SetActive(false);
  ASSERT_TRUE(a().Destroy(ViewOf(second)));
  engine.Frame(1.0f / 60);
  ASSERT_TRUE(RunUntil([&] { return b.factory.despawned.size() == 1; }));
  engine::GameObject* third = pooler->GetPooledObject({"NetSpark"}, {0, 0}, 0);
  ASSERT_NE(third, nullptr);
  EXPECT_NE(third, first);
  EXPECT_GT(ViewOf(third), 1000);
  EXPECT_EQ(pooler->itemsToPool[1].networkPool.size(), 3u);

  // Networked bullets say so.
  b.factory.templates["NetBullet"] = 1;
  auto [bullet, networked] = pooler->GetPooledBullet({"NetBullet"}, {1, 0}, 0);
  ASSERT_NE(bullet, nullptr);
  EXPECT_TRUE(networked);
  EXPECT_GT(ViewOf(bullet), 1000);
  EXPECT_EQ(pooler->BulletsToPool[1].networkPool.size(), 1u);
  auto [local, localNetworked] = pooler->GetPooledBullet({"Bullet"}, {1, 0}, 0);
  ASSERT_NE(local, nullptr);
  EXPECT_FALSE(localNetworked);
}

TEST_F(OnlineTest, ANetworkedCopyIsTheWholeObjectEvenWhenItsViewIsOnAChild) {
  MeetAsMaster();
  ObjectPooler* pooler = OpenArena();
  ASSERT_NE(pooler, nullptr);
  engine::GameObject* crate = pooler->GetPooledObject({"NetCrate"}, {4, 0}, 0);
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->name(), "NetCrate");
  EXPECT_EQ(crate->transform()->parent(), nullptr);
  EXPECT_EQ(crate->transform()->position(), (engine::Vector2{4, 0}));
}

TEST_F(OnlineTest, TheOtherDeviceGetsNoNetworkedCopiesOfItsOwn) {
  MeetAsOther();
  ObjectPooler* pooler = OpenArena();
  ASSERT_NE(pooler, nullptr);
  engine::LogCapture log;
  EXPECT_EQ(pooler->GetPooledObject({"NetSpark"}, {1, 1}, 0), nullptr);
  EXPECT_EQ(pooler->GetPooledBullet({"NetBullet"}, {1, 1}, 0),
            std::make_pair(static_cast<engine::GameObject*>(nullptr), false));
  EXPECT_TRUE(pooler->itemsToPool[1].networkPool.empty());
  // Its local templates still come from the pool.
  EXPECT_NE(pooler->GetPooledObject({"Spark"}, {1, 1}, 0), nullptr);

  // The master's copies reach this device through the room service.
  b.factory.templates["NetSpark"] = 1;
  const std::int32_t id = b.client.InstantiateRoomObject("NetSpark", {7, 8}, 0);
  ASSERT_GT(id, 0);
  ASSERT_TRUE(RunUntil([&] { return net->FindView(id) != nullptr; }));
  EXPECT_EQ(net->FindView(id)->transform()->position(), (engine::Vector2{7, 8}));
}

TEST_F(OnlineTest, ConnectedButInNoRoomThePoolServesLocalCopies) {
  ConnectA();
  ObjectPooler* pooler = OpenArena();
  ASSERT_NE(pooler, nullptr);
  EXPECT_EQ(pooler->itemsToPool[1].pooledObjects.size(), 5u);
  engine::GameObject* spark = pooler->GetPooledObject({"NetSpark"}, {1, 1}, 0);
  ASSERT_NE(spark, nullptr);
  EXPECT_EQ(ViewOf(spark), 0);
  auto [bullet, networked] = pooler->GetPooledBullet({"NetBullet"}, {1, 1}, 0);
  EXPECT_NE(bullet, nullptr);
  EXPECT_FALSE(networked);
}

TEST_F(OnlineTest, TheMasterLoadsBothDevicesThroughTheIntermediateScene) {
  MeetAsMaster();
  Open("Level A");
  engine::FindObjectOfType<FaderToLevel>()->FadeToLevel("Menu");
  ASSERT_TRUE(OtherLoaded({"MultiReset", "Menu"}));
  ASSERT_TRUE(RunUntil([&] { return loaded.size() == 2; }));
  EXPECT_EQ(loaded, (std::vector<std::string>{"MultiReset", "Menu"}));
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Menu");
}

TEST_F(OnlineTest, TheOtherDeviceCoversTheScreenAndWaitsForTheMaster) {
  MeetAsOther();
  Open("Level A");
  auto* fader = engine::FindObjectOfType<FaderToLevel>();
  fader->FadeToLevel("Menu");
  RunFrames(60);  // well past the fade
  EXPECT_TRUE(loaded.empty());
  EXPECT_TRUE(fader->fading);
  EXPECT_TRUE(fader->raycaster->enabled());
  EXPECT_TRUE(fader->image->activeSelf());

  // The master's loads, through the intermediate scene, are followed here.
  FollowTheMasterToTheMenu();
}

TEST_F(OnlineTest, ADeviceThatNeverAskedForALevelFollowsTheMasterQuietly) {
  MeetAsOther();
  Open("Level A");
  profile->levelToLoad.clear();
  FollowTheMasterToTheMenu();
}

TEST_F(OnlineTest, ConnectedButInNoRoomTheFaderLoadsHere) {
  ConnectA();
  Open("Level A");
  engine::FindObjectOfType<FaderToLevel>()->FadeToLevel("Menu");
  ASSERT_TRUE(RunUntil([&] { return loaded.size() == 2; }));
  EXPECT_EQ(loaded, (std::vector<std::string>{"MultiReset", "Menu"}));
}

}  // namespace
}  // namespace Brawler
