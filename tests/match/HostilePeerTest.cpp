// The match's side of the remote calls against an opponent that plays foul: repeated upgrade
// lists, a "Loaded" naming a fighter that cannot be the sender's, and creations of objects a peer
// may not make. Each is refused with a log line and changes nothing else.
#include <gtest/gtest.h>

#include <string>

#include "FoundationTest.h"
#include "match/Launcher.h"
#include "match/MultiplayerManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkClient.h"

namespace Brawler::test {
namespace {

using Matches::Launcher;
using Matches::MultiplayerManager;

int Occurrences(const std::string& text, const std::string& fragment) {
  int n = 0;
  for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
  return n;
}

class HostilePeerTest : public FoundationTest {};

// Every answer is a buffered call of this device's: an opponent repeating its list hundreds of
// times a second must not make this device spend its own share of the server's rate.
TEST_F(HostilePeerTest, EachPlayersUpgradeListIsAnsweredOnceAndRepeatsAreDroppedWithOneLine) {
  auto* launcher = engine::GameObject::Create("Launcher")->AddComponent<Launcher>();
  engine::LogCapture log;
  for (int i = 0; i < 50; ++i) launcher->SetUpgradeSettings("{}", 2, engine::RpcInfo{2, Launcher::kViewId});
  // Not in a room here, so the one answer is refused for want of a view, which shows it was made.
  EXPECT_EQ(Occurrences(log.text(), "SetReceived"), 1) << log.text();
  EXPECT_EQ(Occurrences(log.text(), "repeated; dropped from now on"), 1) << log.text();
  // The other player's list is answered too, once.
  launcher->SetUpgradeSettings("{}", 1, engine::RpcInfo{1, Launcher::kViewId});
  EXPECT_EQ(Occurrences(log.text(), "SetReceived"), 2) << log.text();
}

TEST_F(HostilePeerTest, ALoadedWhoseViewIdCannotBeTheSendersIsIgnored) {
  auto* manager = engine::GameObject::Create("Manager")->AddComponent<MultiplayerManager>();
  engine::LogCapture log;
  for (int viewId : {999999, 1001, 0, -5}) {
    manager->Loaded(2, viewId, engine::RpcInfo{2, MultiplayerManager::kViewId});
    EXPECT_FALSE(manager->p2Loaded) << viewId;
  }
  EXPECT_EQ(Occurrences(log.text(), "is not the sender's"), 4) << log.text();
  manager->Loaded(2, 2001, engine::RpcInfo{2, MultiplayerManager::kViewId});
  EXPECT_TRUE(manager->p2Loaded);
}

TEST_F(HostilePeerTest, APeerMayCreateOnlyItsOwnFighterAndRoomObjectsAreNoFighters) {
  engine::NetworkClient client;
  struct Case {
    const char* templateName;
    std::int32_t owner;
    bool allowed;
  };
  const Case cases[] = {
      {"Fighter", 2, true}, {"Man", 2, true},      {"Pistol", 2, false},
      {"Bomb", 2, false},   {"Fighter", 0, false}, {"Bomb", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templateName + std::string(" owned by ") + std::to_string(c.owner));
    std::string why;
    const engine::NetworkSpawn spawn{c.templateName, {}, 0.0f, {c.owner * 1000 + 1}, c.owner, 2};
    EXPECT_EQ(MultiplayerManager::MayPeerCreate(client, spawn, why), c.allowed);
    EXPECT_EQ(why.empty(), c.allowed) << why;
  }
}

}  // namespace
}  // namespace Brawler::test
