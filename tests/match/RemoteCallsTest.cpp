// The wire vocabulary of an online match.
#include <gtest/gtest.h>

#include <set>

#include "foundation/RemoteCalls.h"
#include "match/Launcher.h"

namespace Brawler::Matches {
namespace {

using engine::NetValues;

// Fire is the one name with two entries, so 41 names make 42 calls. A new call must raise both
// counts, while an overload of an existing name raises only the second.
TEST(RemoteCalls, FortyOneNamesAndFireTwice) {
  EXPECT_EQ(RemoteCalls::NameCount(), 41);
  EXPECT_EQ(RemoteCalls::All().size(), 42u);
  EXPECT_EQ(RemoteCalls::Named("Fire").size(), 2u);
  // With two entries under one name, Match has to choose by the arguments: a vector and an integer
  // give the first, an empty list the second. The two have different deciders, so a wrong choice
  // would hand the decision to the wrong side.
  const RemoteCallEntry* gunFire = RemoteCalls::Match("Fire", NetValues{engine::NetVector2{1, 0}, 3});
  const RemoteCallEntry* turretFire = RemoteCalls::Match("Fire", NetValues{});
  ASSERT_TRUE(gunFire && turretFire);
  EXPECT_EQ(gunFire->decider, Decider::Owner);
  EXPECT_EQ(turretFire->decider, Decider::Master);
}

// Each row is a call as a sender would make it. Match needs the sample arguments to find the
// entry, so a row checks the argument kinds as well as the target.
TEST(RemoteCalls, TargetsAndArgumentsOfTheMatchCalls) {
  struct Case {
    const char* name;
    engine::RpcTarget target;
    NetValues args;
  } cases[] = {
      {"SetAvatar", engine::RpcTarget::AllBuffered, {1, std::string("Man")}},
      {"SetUpgradeSettings", engine::RpcTarget::AllBuffered, {std::string("{}"), 2}},
      {"SetReceived", engine::RpcTarget::AllBuffered, {}},
      {"Loaded", engine::RpcTarget::All, {1, 1001}},
      {"StartGame", engine::RpcTarget::AllViaServer, {}},
      {"AddWinCount", engine::RpcTarget::AllViaServer, {2, true}},
      {"SetSuddenDeath", engine::RpcTarget::All, {0}},
      {"UpdateDamageAmountNetwork", engine::RpcTarget::All, {-2, 1001, 12.5f}},
      {"TakeDamageNetwork", engine::RpcTarget::All, {10.0f, engine::NetVector2{}, engine::NetVector2{}, 5.0f, -1}},
  };
  for (const Case& c : cases) {
    const RemoteCallEntry* call = RemoteCalls::Match(c.name, c.args);
    // Stops at the first row without an entry, since the next line reads through the pointer; the
    // name tells which row it was.
    ASSERT_NE(call, nullptr) << c.name;
    EXPECT_EQ(call->target, c.target) << c.name;
  }
  // An empty position fits (an explosion's hit leaves both vectors empty).
  EXPECT_NE(RemoteCalls::Match("TakeDamageNetwork", NetValues{10.0f, std::monostate{}, std::monostate{}, 5.0f, -1}),
            nullptr);
}

// Match answers null for a missing argument, for text where a number belongs, and for a name it
// does not know.
TEST(RemoteCalls, CallsOutsideTheVocabularyAreNotSent) {
  EXPECT_EQ(RemoteCalls::Match("AddWinCount", NetValues{1}), nullptr);
  EXPECT_EQ(RemoteCalls::Match("AddWinCount", NetValues{std::string("1"), true}), nullptr);
  EXPECT_EQ(RemoteCalls::Match("Quit", NetValues{}), nullptr);
  EXPECT_FALSE(RemoteCalls::Send(nullptr, RemoteCalls::StartGame));  // no view: offline
}

// The content is the actor, then the arena, and the 3 is the number of arenas. Arenas 0 to 2 fit,
// -1 is accepted as well, while 3 and -2 fall just outside at either end.
TEST(RemoteCalls, RematchEventIsChecked) {
  int actor = 0, arena = 0;
  const auto event = [](NetValues content, std::uint8_t code = 0) {
    return engine::EventData{code, std::move(content), 2};
  };
  EXPECT_TRUE(RemoteCalls::ReadRematch(event({2, 1}), 3, actor, arena));
  EXPECT_EQ(actor, 2);
  EXPECT_EQ(arena, 1);
  EXPECT_TRUE(RemoteCalls::ReadRematch(event({1, -1}), 3, actor, arena));
  EXPECT_EQ(arena, -1);
  EXPECT_FALSE(RemoteCalls::ReadRematch(event({1, 3}), 3, actor, arena));  // no such arena
  EXPECT_FALSE(RemoteCalls::ReadRematch(event({1, -2}), 3, actor, arena));
  EXPECT_FALSE(RemoteCalls::ReadRematch(event({1}), 3, actor, arena));
  // 0.5 lies within the range, so it is the kind of the value that gets it refused.
  EXPECT_FALSE(RemoteCalls::ReadRematch(event({1, 0.5f}), 3, actor, arena));
  EXPECT_FALSE(RemoteCalls::ReadRematch(event({1, 0}, 7), 3, actor, arena));  // another code
}

TEST(Launcher, PeerUpgradesAreReadSafely) {
  EXPECT_FALSE(Launcher::ReadUpgrades("not json"));
  EXPECT_FALSE(Launcher::ReadUpgrades("[1, 2]"));
  EXPECT_FALSE(Launcher::ReadUpgrades(std::string(Launcher::kMaxUpgradesJson + 1, ' ')));
  EXPECT_FALSE(Launcher::ReadUpgrades(R"({"weaponUpgrades": [{"type": 0, "damage": 1e30}]})"));
  EXPECT_FALSE(Launcher::ReadUpgrades(R"({"weaponUpgrades": "many"})"));
  // Level 99 is cut to 3 and tier -4 raised to 0. The second record of type 1 is dropped rather
  // than merged: had it won, the level would read 1.
  auto list = Launcher::ReadUpgrades(
      R"({"weaponUpgrades": [{"type": 1, "level": 99, "currentTier": -4}, {"type": 1, "level": 1}, {"type": 9999}]})");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->weaponUpgrades.size(), 1u);  // one record per kind, unknown kinds dropped
  EXPECT_EQ(list->weaponUpgrades[0].level, 3);
  EXPECT_EQ(list->weaponUpgrades[0].currentTier, 0);
  // A missing list is accepted, unlike a list of the wrong kind such as "many" above.
  EXPECT_TRUE(Launcher::ReadUpgrades("{}"));
}

}  // namespace
}  // namespace Brawler::Matches
