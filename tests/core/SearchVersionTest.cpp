// The per-type search version: a caller that keeps FindObjectsOfType<T>()'s answer while
// searchVersionOf<T>() stays the same must never miss a change, and changes that touch no T leave
// the number alone.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/KeptSearch.h"

using namespace engine;

namespace {

// DerivedWatched must count as a Watched in both searches and versions, while Other shares nothing
// with it but Component.
class Watched : public Component {};
class DerivedWatched : public Watched {};
class Other : public Component {};

// Each number makes a distinct component type, which gives a test as many watches as it wants.
template <int N>
class Numbered : public Component {};

// Asks for each type's version and drops the answer, since the first question is what starts the
// watch. The comma fold runs left to right, so on a new engine the watches are taken in the order
// of N.
template <int... N>
void WatchNumbered(Engine& engine, std::integer_sequence<int, N...>) {
  (engine.searchVersionOf<Numbered<N>>(), ...);
}

class SearchVersionTest : public ::testing::Test {
 protected:
  Engine engine;
};

// The plain object goes through adding, disabling, deactivating, activating and destroying, with a
// frame to carry the destruction out. None of it involves a Watched, so the number must hold.
TEST_F(SearchVersionTest, ChangesThatTouchNoWatchedComponentLeaveTheNumberAlone) {
  GameObject* holder = GameObject::Create("Holder");
  holder->AddComponent<Watched>();
  const unsigned long start = engine.searchVersionOf<Watched>();
  GameObject* plain = GameObject::Create("Plain");
  Other* other = plain->AddComponent<Other>();
  other->setEnabled(false);
  plain->SetActive(false);
  plain->SetActive(true);
  Object::Destroy(plain);
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(engine.searchVersionOf<Watched>(), start);
  // Other has changed several times by now, yet its first look reads 0 because nothing was counted
  // before it.
  EXPECT_EQ(engine.searchVersionOf<Other>(), 0u) << "a type is counted from its first look";
  GameObject::Create("Child", holder->transform())->AddComponent<DerivedWatched>();
  EXPECT_NE(engine.searchVersionOf<Watched>(), start) << "a derived type is a watched type";
}

// What a type falls under is worked out when it is first met: a watch taken later still counts it.
TEST_F(SearchVersionTest, AWatchTakenAfterATypeWasMetCountsThatType) {
  GameObject* go = GameObject::Create("Holder");
  // With this watch in place DerivedWatched is first met while Watched is still unwatched, which
  // is the order under test.
  engine.searchVersionOf<Other>();
  go->AddComponent<DerivedWatched>();
  const unsigned long start = engine.searchVersionOf<Watched>();
  go->AddComponent<DerivedWatched>();
  EXPECT_NE(engine.searchVersionOf<Watched>(), start);
  const unsigned long other = engine.searchVersionOf<Other>();
  go->AddComponent<DerivedWatched>();
  EXPECT_EQ(engine.searchVersionOf<Other>(), other);
}

// Past the watches a type's mask holds, each watch still counts its own type and no other.
TEST_F(SearchVersionTest, ManyWatchesEachCountTheirOwnType) {
  // Numbers 63 and 64 lie on either side of the 64th watch, and 69 is the last one.
  constexpr int kWatches = 70;
  WatchNumbered(engine, std::make_integer_sequence<int, kWatches>{});
  GameObject* go = GameObject::Create("Holder");
  // The order of this list must match `moved` below, as the two are compared by position.
  auto versions = [&] {
    return std::vector<unsigned long>{engine.searchVersionOf<Numbered<0>>(), engine.searchVersionOf<Numbered<3>>(),
                                      engine.searchVersionOf<Numbered<63>>(), engine.searchVersionOf<Numbered<64>>(),
                                      engine.searchVersionOf<Numbered<69>>()};
  };
  const std::vector<unsigned long> before = versions();
  go->AddComponent<Numbered<3>>();
  go->AddComponent<Numbered<64>>();
  const std::vector<unsigned long> after = versions();
  const std::vector<bool> moved{false, true, false, true, false};  // Numbered 0, 3, 63, 64, 69
  for (size_t i = 0; i < moved.size(); ++i) EXPECT_EQ(after[i] != before[i], moved[i]) << "watch " << i;
}

// Random changes of every kind to a small forest of objects: whenever the number did not move, the
// searches (of enabled components on active objects, and of all) answer exactly as before.
TEST_F(SearchVersionTest, AnUnchangedNumberMeansAnUnchangedAnswer) {
  // The seed is fixed and the generator's sequence is set by the standard, so a failing step
  // number can be reached again.
  std::mt19937 random(1234);
  // `n` must not be 0, as it is the divisor; callers check for an empty list first.
  auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  auto liveObjects = [&] {
    std::vector<GameObject*> out;
    for (const auto& go : engine.objects())
      if (!go->IsDestroyRequested()) out.push_back(go.get());
    return out;
  };
  // Leaves out the transform, so no step disables or destroys it apart from its object.
  auto components = [&](GameObject* go) {
    std::vector<Component*> out;
    for (const auto& c : go->components())
      if (c.get() != go->transform() && !c->IsDestroyRequested()) out.push_back(c.get());
    return out;
  };
  // About one in three adds an Other, which gives changes that should leave the number alone.
  auto addSome = [&](GameObject* go) {
    switch (pick(3)) {
      case 0:
        go->AddComponent<Watched>();
        break;
      case 1:
        go->AddComponent<DerivedWatched>();
        break;
      default:
        go->AddComponent<Other>();
        break;
    }
  };
  for (int i = 0; i < 6; ++i) addSome(GameObject::Create("Root" + std::to_string(i)));

  int unchanged = 0, changed = 0;
  for (int step = 0; step < 3000; ++step) {
    // The number and both answers are taken before the change, so that they describe the same
    // state.
    const unsigned long before = engine.searchVersionOf<Watched>();
    const auto found = engine.FindObjectsOfType<Watched>();
    const auto all = engine.FindObjectsOfType<Watched>(true);
    auto objects = liveObjects();
    GameObject* go = objects.empty() ? nullptr : objects[pick(objects.size())];
    // With no live object left the only possible change is to create one. Otherwise 0 to 8 pick a
    // case below and 9 runs a frame, which carries out pending destructions.
    const size_t kind = go ? pick(10) : 0;
    switch (kind) {
      case 0: {  // a new object, maybe under another, maybe built as a template
        const bool loading = pick(2) == 0;
        GameObject* made = engine.CreateObject("Made", go && pick(2) ? go->transform() : nullptr, loading);
        addSome(made);
        // An object created as loading may get children and be switched off before FinishLoading,
        // as a template is built.
        if (loading) {
          GameObject* child = engine.CreateObject("MadeChild", made->transform(), true);
          addSome(child);
          if (pick(2)) made->SetActive(false);
          engine.FinishLoading(made);
        }
        break;
      }
      case 1:
        addSome(go);
        break;
      case 2:
        go->SetActive(!go->activeSelf());
        break;
      case 3: {
        auto cs = components(go);
        if (!cs.empty()) {
          Component* c = cs[pick(cs.size())];
          c->setEnabled(!c->enabled());
        }
        break;
      }
      case 4: {  // a new parent, maybe none
        GameObject* parent = objects[pick(objects.size())];
        // An object cannot hang under itself or one of its descendants. Two times in three it
        // moves to the new parent, otherwise it becomes a root.
        if (parent != go && !parent->transform()->IsChildOf(go->transform()))
          go->transform()->SetParent(pick(3) ? parent->transform() : nullptr);
        break;
      }
      case 5:
        Object::Destroy(go);
        break;
      case 6: {
        auto cs = components(go);
        if (!cs.empty()) Object::Destroy(cs[pick(cs.size())]);
        break;
      }
      case 7: {
        auto cs = components(go);
        if (!cs.empty() && pick(2))
          Object::DestroyImmediate(cs[pick(cs.size())]);
        else
          Object::DestroyImmediate(go);
        break;
      }
      case 8:
        // The delay is about three frames of 1/60 s, so other changes can fall between the request
        // and the destruction.
        Object::Destroy(go, 0.05f);
        break;
      default:
        engine.Frame(1.0f / 60.0f);
        break;
    }
    // Works one way only: the number may move while the answers stay equal, but not the reverse.
    // `go` may have been freed by the change, so it is not used from here on.
    if (engine.searchVersionOf<Watched>() == before) {
      ++unchanged;
      ASSERT_EQ(engine.FindObjectsOfType<Watched>(), found) << "step " << step << ", change " << kind;
      ASSERT_EQ(engine.FindObjectsOfType<Watched>(true), all) << "step " << step << ", change " << kind;
    } else {
      ++changed;
    }
    if (liveObjects().size() > 40) {  // keep the forest small
      // Drops about half of the roots. Destroy only marks them, so the pointers in this list stay
      // valid through the loop.
      for (GameObject* g : liveObjects())
        if (!g->transform()->parent() && pick(2)) Object::Destroy(g);
    }
  }
  // Both outcomes must occur often, or the check above would pass without having tested much.
  EXPECT_GT(unchanged, 100);
  EXPECT_GT(changed, 100);
}

// One kept answer serves two objects in turn, so it must notice a change of object as well as a
// change of components.
TEST_F(SearchVersionTest, AKeptComponentAnswersAsGetComponentDoesAtEveryStep) {
  // Each step changes the object's components; the kept answer must equal the search's after each.
  GameObject* go = GameObject::Create("Fighter");
  GameObject* other = GameObject::Create("Other");
  KeptComponent<Watched> kept;
  auto same = [&](const char* step, GameObject* on) {
    SCOPED_TRACE(step);
    EXPECT_EQ(kept.Get(on), on->GetComponent<Watched>());
  };
  same("none yet", go);
  Watched* first = go->AddComponent<Watched>();
  same("one added", go);
  EXPECT_EQ(kept.Get(go), first);
  go->AddComponent<DerivedWatched>();
  same("a second after it", go);
  first->setEnabled(false);
  same("the first switched off", go);
  Object::Destroy(first);
  same("the first marked for destruction", go);
  engine.Frame(0.02f);
  same("the first destroyed", go);
  // The DerivedWatched added second is still there and has to take the place of the destroyed
  // first.
  EXPECT_NE(kept.Get(go), nullptr);
  other->AddComponent<Watched>();
  same("asked of another object", other);
  same("and back", go);
  // Freed with no frame in between: the kept pointer would dangle here if the change went
  // unnoticed.
  Object::DestroyImmediate(go->GetComponent<Watched>());
  same("the last freed", go);
  EXPECT_EQ(kept.Get(go), nullptr);
  EXPECT_EQ(kept.Get(nullptr), nullptr);
}

}  // namespace
