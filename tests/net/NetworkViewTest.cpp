// The room service inside the engine: scene views with fixed ids, objects created from
// templates with their views numbered in template order, handlers on the object's
// components, streamed components, and scene loads followed from the master. The other
// player is a plain NetworkClient, since one process runs one engine.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "NetTestSupport.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/net/NetworkModule.h"
#include "platform/net/NetworkView.h"

namespace engine::nettest {
namespace {

// The calls of these tests, declared once as the game declares its own.
constexpr RemoteCall<int, std::string> SetAvatarCall{"SetAvatar", RpcTarget::AllBuffered};
constexpr RemoteCall<bool> UseLimitsCall{"UseLimits", RpcTarget::All};
constexpr RemoteCall<Vector2, int> FireCall{"Fire", RpcTarget::All};
constexpr RemoteCall<int, int> LoadedCall{"Loaded", RpcTarget::All};

// A declared call is sent and handled with its own argument types only, and never by a bare name:
// anything else does not compile.
template <class Call, class... Given>
constexpr bool Sendable = requires(NetworkView& view, const Call& call, Given... given) {
  view.Send(call, given...);
};
template <class Call, class Handler>
constexpr bool Handles = requires(NetworkRpcs& rpcs, const Call& call, Handler handler) {
  rpcs.Add(call, handler);
};
using SetAvatarType = decltype(SetAvatarCall);
static_assert(Sendable<SetAvatarType, int, std::string> && Sendable<SetAvatarType, int, const char*>);
static_assert(!Sendable<SetAvatarType, float, std::string> && !Sendable<SetAvatarType, int, int>);
static_assert(!Sendable<SetAvatarType, int> && !Sendable<SetAvatarType, int, std::string, int>);
static_assert(!Sendable<const char*, int, std::string> && !Sendable<std::string, int, std::string>);
static_assert(Sendable<decltype(FireCall), Vector2, int> && !Sendable<decltype(FireCall), Vector2, float>);
using UseLimitsType = decltype(UseLimitsCall);
static_assert(Handles<UseLimitsType, decltype([](bool) {})> &&
              Handles<UseLimitsType, decltype([](bool, const RpcInfo&) {})>);
static_assert(!Handles<UseLimitsType, decltype([](int) {})> && !Handles<UseLimitsType, decltype([] {})>);
static_assert(!Handles<const char*, decltype([](bool) {})> && !Handles<UseLimitsType, void (*)(bool)>);

std::vector<std::string>* journal = nullptr;
void Note(const std::string& line) {
  if (journal) journal->push_back(line);
}

class AvatarScreen : public Component, public NetworkRpcReceiver {
 public:
  void RegisterRpcs(NetworkRpcs& rpcs) override { rpcs.Add(SetAvatarCall, this, &AvatarScreen::SetAvatar); }
  void SetAvatar(int id, std::string type, const RpcInfo& info) {
    Note("SetAvatar " + std::to_string(id) + " " + type + " from " + std::to_string(info.sender));
  }
};

// The fighter's root: streams its aim and remembers what its view said at Awake.
class AimHolder : public Component, public NetworkRpcReceiver, public NetworkObservable {
 public:
  Vector2 aim;
  std::int32_t idAtAwake = -1;
  bool mineAtAwake = false;
  void Awake() override {
    auto* view = GetComponent<NetworkView>();
    idAtAwake = view->ViewId();
    mineAtAwake = view->IsMine();
  }
  void RegisterRpcs(NetworkRpcs& rpcs) override {
    rpcs.Add(UseLimitsCall, [this](bool on, const RpcInfo& info) {
      Note(std::string("UseLimits ") + (on ? "on" : "off") + " from " + std::to_string(info.sender));
    });
  }
  void OnSerializeNetworkView(NetworkStream& stream, const RpcInfo&) override {
    if (stream.IsWriting())
      stream.SendNext(aim);
    else
      aim = stream.ReceiveNext<Vector2>();
  }
};

class GunPart : public Component, public NetworkRpcReceiver {
 public:
  void RegisterRpcs(NetworkRpcs& rpcs) override { rpcs.Add(FireCall, this, &GunPart::Fire); }
  void Fire(Vector2 joystick, int seed, const RpcInfo& info) {
    Note("Fire " + std::to_string(joystick.x) + " " + std::to_string(seed) + " from " + std::to_string(info.sender));
  }
};

class Manager : public Component, public NetworkRpcReceiver {
 public:
  void RegisterRpcs(NetworkRpcs& rpcs) override { rpcs.Add(LoadedCall, this, &Manager::Loaded); }
  void Loaded(int actor, int view, const RpcInfo& info) {
    Note("Loaded " + std::to_string(actor) + " " + std::to_string(view) + " from " + std::to_string(info.sender));
  }
};

class NetworkViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal = &lines;
    Prefabs::RegisterBuilder("Man", [](GameObject& root) {
      root.AddComponent<NetworkView>();
      root.AddComponent<AimHolder>();
      GameObject* gun = GameObject::Create("Gun", root.transform());
      gun->AddComponent<NetworkView>();
      gun->AddComponent<GunPart>();
    });
    SceneLibrary::RegisterBuilder("Lobby", [](Scene&) {
      GameObject* versus = GameObject::Create("Versus");
      versus->AddComponent<NetworkView>()->viewId = 1;
      versus->AddComponent<AvatarScreen>();
    });
    SceneLibrary::RegisterBuilder("Arena", [](Scene&) {
      GameObject* manager = GameObject::Create("Manager");
      manager->AddComponent<NetworkView>()->viewId = 5;
      manager->AddComponent<Manager>();
    });
    net = engine.AddModule<NetworkModule>();
    net->Client().SetSendRate(100);
    net->Client().SetSerializationRate(50);
    net->Client().SetAutomaticallySyncScene(true);
    net->Client().AddCallbackTarget(&recorder);
    SceneManager::LoadScene("Lobby");
    engine.Frame(1.0f / 60);
  }
  void TearDown() override {
    Prefabs::UnregisterBuilder("Man");
    SceneLibrary::UnregisterBuilder("Lobby");
    SceneLibrary::UnregisterBuilder("Arena");
    journal = nullptr;
  }
  // Runs engine frames and services the plain client until `done` holds.
  bool RunUntil(const std::function<bool()>& done, double seconds = 5.0) {
    return engine::nettest::RunEngineUntil(engine, b.client, done, seconds);
  }
  bool Noted(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  AimHolder* FighterWithView(std::int32_t id) {
    for (AimHolder* a : FindObjectsOfType<AimHolder>()) {
      if (a->GetComponent<NetworkView>()->ViewId() == id) return a;
    }
    return nullptr;
  }

  std::vector<std::string> lines;
  Engine engine;
  NetworkModule* net = nullptr;
  Recorder recorder;
  ServerProcess server;
  TestClient b{"B"};
};

TEST_F(NetworkViewTest, ViewsObjectsStreamsAndScenesThroughTheEngine) {
  ASSERT_TRUE(server.Running());
  NetworkClient& a = net->Client();
  ASSERT_TRUE(a.Connect("127.0.0.1", server.Port(), "1.0"));
  ASSERT_TRUE(RunUntil([&] { return a.IsConnected(); }));
  ASSERT_TRUE(a.CreateRoom(RoomOptions{2, true, true}));
  ASSERT_TRUE(RunUntil([&] { return a.InRoom(); }));
  ASSERT_TRUE(b.ConnectTo(server));
  ASSERT_TRUE(b.client.JoinRandomRoom());
  ASSERT_TRUE(RunUntil([&] { return b.client.InRoom(); }));

  // The scene view placed in "Lobby" has its fixed id; calls reach its object's component.
  NetworkView* versus = GameObject::Find("Versus")->GetComponent<NetworkView>();
  EXPECT_EQ(versus->ViewId(), 1);
  EXPECT_TRUE(versus->IsSceneView());
  EXPECT_TRUE(versus->IsMine());  // the master controls scene views
  ASSERT_TRUE(b.client.Views().Register(1, 0));
  std::vector<std::string> seenByB;
  b.client.Views().AddRpc(1, "SetAvatar", [&](int id, std::string type, const RpcInfo& info) {
    seenByB.push_back(std::to_string(id) + " " + type + " from " + std::to_string(info.sender));
  });
  ASSERT_TRUE(versus->Send(SetAvatarCall, 1, std::string("Man")));
  EXPECT_TRUE(Noted("SetAvatar 1 Man from 1"));  // at once, on the sender
  ASSERT_TRUE(b.client.Rpc(1, "SetAvatar", RpcTarget::AllBuffered, {2, std::string("Rick")}));
  ASSERT_TRUE(RunUntil([&] { return Noted("SetAvatar 2 Rick from 2") && seenByB.size() == 2; }));
  EXPECT_NE(std::find(seenByB.begin(), seenByB.end(), "1 Man from 1"), seenByB.end());

  // The other player's fighter: made from the template, views numbered in template order,
  // known to its components from their Awake on.
  b.factory.templates["Man"] = 2;
  Vector2 aimOnB;
  b.factory.onSpawn = [&](const NetworkSpawn& spawn) {
    if (spawn.owner == 2) {
      b.client.Views().SetStream(spawn.viewIds[0], [](NetworkStream& s) { s.SendNext(Vector2{-1, 0.5f}); }, {});
    } else {
      b.client.Views().SetStream(spawn.viewIds[0], {},
                                 [&](NetworkStream& s, const RpcInfo&) { aimOnB = s.ReceiveNext<Vector2>(); });
    }
  };
  ASSERT_EQ(b.client.Instantiate("Man", {5, 6}, 0.0f), 2001);
  ASSERT_TRUE(RunUntil([&] { return FighterWithView(2001) != nullptr; }));
  AimHolder* theirs = FighterWithView(2001);
  EXPECT_EQ(theirs->idAtAwake, 2001);
  EXPECT_FALSE(theirs->mineAtAwake);
  EXPECT_EQ(theirs->transform()->position(), (Vector2{5, 6}));
  EXPECT_EQ(theirs->GetComponentInChildren<GunPart>()->GetComponent<NetworkView>()->ViewId(), 2002);
  EXPECT_EQ(theirs->GetComponent<NetworkView>()->OwnerActorNumber(), 2);

  // Ours: created here at once, on the other device through the room service.
  ASSERT_EQ(a.Instantiate("Man", {3, 4}, 90.0f), 1001);
  AimHolder* ours = FighterWithView(1001);
  ASSERT_NE(ours, nullptr);
  EXPECT_TRUE(ours->mineAtAwake);
  ours->aim = {0.25f, 0.75f};
  ASSERT_TRUE(RunUntil([&] { return b.factory.live.count(1001) == 1; }));
  EXPECT_EQ(b.factory.live.at(1001).viewIds, (std::vector<std::int32_t>{1001, 1002}));

  // Streams both ways, each from its owner.
  ASSERT_TRUE(RunUntil([&] { return aimOnB == Vector2{0.25f, 0.75f} && theirs->aim == Vector2{-1, 0.5f}; }));

  // Calls on a child object's view, and on the root's, with the sender stamped.
  ASSERT_TRUE(b.client.Rpc(2002, "Fire", RpcTarget::Others, {NetVector2{0.5f, 0}, 77}));
  ASSERT_TRUE(b.client.Rpc(2001, "UseLimits", RpcTarget::Others, {true}));
  ASSERT_TRUE(RunUntil([&] { return Noted("Fire 0.500000 77 from 2") && Noted("UseLimits on from 2"); }));

  // A destroy from the owner removes the engine object.
  ASSERT_TRUE(b.client.Destroy(2001));
  ASSERT_TRUE(RunUntil([&] { return FighterWithView(2001) == nullptr && FindObjectsOfType<GunPart>().size() == 1; }));

  // The master loads the arena for both; the other device's first call waits for it.
  b.client.SetAutomaticallySyncScene(true);
  ASSERT_TRUE(a.LoadLevel("Arena"));
  ASSERT_TRUE(PumpUntil({&b.client}, [&] { return !b.loader.requested.empty(); }));
  b.loader.Finish([&] {
    b.client.Views().Register(5, 0);
    b.client.Views().AddRpc(5, "Loaded", [](int, int) {});
  });
  PumpUntil({&b.client}, [&] { return !b.client.IsLevelLoading(); });
  ASSERT_TRUE(b.client.Rpc(5, "Loaded", RpcTarget::All, {2, 2001}));
  PumpFor({&b.client}, 0.05);  // in A's socket before A's next frame
  ASSERT_TRUE(RunUntil([&] { return Noted("Loaded 2 2001 from 2"); }));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Arena");
  EXPECT_TRUE(FindObjectsOfType<AimHolder>().empty());  // the old scene's fighters are gone
  EXPECT_FLOAT_EQ(a.LevelLoadingProgress(), 1.0f);
}

TEST_F(NetworkViewTest, AViewOutsideARoomHasNoIdAndSendsNothing) {
  GameObject* go = Prefabs::Instantiate("Man");
  auto* view = go->GetComponent<NetworkView>();
  EXPECT_EQ(view->ViewId(), 0);
  EXPECT_FALSE(view->IsMine());
  EXPECT_FALSE(view->Send(UseLimitsCall, true));
  EXPECT_EQ(net->ViewCount("Man"), 2);
  EXPECT_EQ(net->ViewCount("NoSuchTemplate"), 0);
}

TEST_F(NetworkViewTest, AskingForAViewsIdOnlyReadsIt) {
  // A second view with the scene view's id wakes while the id is taken: it gets none.
  GameObject* versus = GameObject::Find("Versus");
  ASSERT_NE(versus, nullptr);
  GameObject* copy = GameObject::Create("VersusCopy");
  copy->SetActive(false);
  auto* view = copy->AddComponent<NetworkView>();
  view->viewId = 1;
  copy->SetActive(true);  // wakes with the scene view's id
  EXPECT_FALSE(view->Attached());
  // Once the id is free, reading the copy's id, owner or control leaves the registry as it is.
  Object::Destroy(versus);
  engine.Frame(1.0f / 60);
  ASSERT_FALSE(net->Client().Views().Contains(1));
  EXPECT_EQ(view->ViewId(), 0);
  EXPECT_EQ(view->OwnerActorNumber(), 0);
  EXPECT_FALSE(view->IsMine());
  EXPECT_FALSE(view->IsSceneView());
  EXPECT_FALSE(net->Client().Views().Contains(1));
  EXPECT_EQ(net->FindView(1), nullptr);
}

}  // namespace
}  // namespace engine::nettest
