/*
 * Runs an Engine frame by frame and checks which component callbacks come, and in what order.
 * Components write a line for a callback into a journal reached through gJournal; a test acts,
 * runs frames, and compares what Take returns with the lines it expects. In a frame Start comes
 * first, then the fixed steps, Update and LateUpdate, and destroyed objects go at the end. Many
 * tests set fixedDeltaTime to 1 second so that their short frames hold no fixed step. The others
 * cover references, exceptions and searches by name, tag and type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

using namespace engine;

namespace {

// Global because the components are made by AddComponent and know nothing of the fixture. While it
// is null, callbacks write nothing.
std::vector<std::string>* gJournal = nullptr;

// Writes "<object>.<callback>" for each callback it gets.
class Recorder : public Component {
 public:
  explicit Recorder(std::string label = "") : label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) {
    if (gJournal) gJournal->push_back((label_.empty() ? gameObject()->name() : label_) + "." + what);
  }
  // Empty means the lines carry the object's name. A label replaces that name, so lines of two
  // components with the same label read alike.
  std::string label_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gJournal = &journal; }
  // Members are destroyed in reverse order, so the journal goes before the engine. With the
  // pointer already null, a callback that comes while the engine is torn down can't write into a
  // dead vector.
  void TearDown() override { gJournal = nullptr; }
  // Empties the journal as well, so an expectation covers just what happened since the last call.
  std::vector<std::string> Take() {
    auto out = journal;
    journal.clear();
    return out;
  }
  Engine engine;
  std::vector<std::string> journal;
};

using Lines = std::vector<std::string>;

// Awake and OnEnable come inside AddComponent, before a frame has run. Start waits for the next
// frame, and a phase runs over all objects before the next phase begins: both Starts, then both
// Updates.
TEST_F(LifecycleTest, AwakeAndEnableAtOnceThenStartBeforeFirstUpdate) {
  engine.time().fixedDeltaTime = 1.0f;  // no fixed step in these frames
  GameObject* a = GameObject::Create("A");
  a->AddComponent<Recorder>();
  GameObject* b = GameObject::Create("B");
  b->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (Lines{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
  engine.Frame(0.1f);
  EXPECT_EQ(Take(), (Lines{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
  engine.Frame(0.1f);
  EXPECT_EQ(Take(), (Lines{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

// The first frame also shows that Start comes before the first FixedUpdate, not just before
// Update.
TEST_F(LifecycleTest, FixedStepsRunBeforeUpdateAndFollowScaledTime) {
  engine.time().fixedDeltaTime = 0.02f;
  GameObject::Create("A")->AddComponent<Recorder>();
  Take();
  engine.Frame(0.05f);  // two steps, 0.01 s left over
  EXPECT_EQ(Take(), (Lines{"A.Start", "A.FixedUpdate", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
  engine.Frame(0.01f);  // the left-over makes one more
  EXPECT_EQ(Take(), (Lines{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationCascadesAndInactiveObjectsWaitForAwake) {
  engine.time().fixedDeltaTime = 1.0f;
  GameObject* parent = GameObject::Create("P");
  parent->AddComponent<Recorder>();
  GameObject* child = GameObject::Create("C", parent->transform());
  child->AddComponent<Recorder>();
  engine.Frame(0.1f);
  Take();

  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own switch is untouched; it is off through its parent. That is why it comes back
  // by itself when the parent does.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(Take(), (Lines{"P.OnDisable", "C.OnDisable"}));
  engine.Frame(0.1f);
  EXPECT_TRUE(Take().empty());

  // A child made under an inactive parent gets Awake only when the parent comes back.
  GameObject* late = GameObject::Create("L", parent->transform());
  late->AddComponent<Recorder>();
  EXPECT_TRUE(Take().empty());
  parent->SetActive(true);
  // All of this happens inside SetActive. P and C had their Awake before and get OnEnable alone,
  // while L gets both.
  EXPECT_EQ(Take(), (Lines{"P.OnEnable", "C.OnEnable", "L.Awake", "L.OnEnable"}));
  // Start comes once in a component's life, so after the return L alone gets it.
  engine.Frame(0.1f);
  EXPECT_EQ(Take(),
            (Lines{"L.Start", "P.Update", "C.Update", "L.Update", "P.LateUpdate", "C.LateUpdate", "L.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsAwakeButNoOtherCallbacks) {
  engine.time().fixedDeltaTime = 1.0f;
  GameObject* go = GameObject::Create("G", nullptr);
  // Off before the component is added, or AddComponent would call Awake and OnEnable at once and
  // leave no moment to disable it first.
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  r->setEnabled(false);
  go->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"G.Awake"}));
  engine.RunFrames(3, 0.1f);
  EXPECT_TRUE(Take().empty());
  // Start was held back, not lost: it comes in the first frame after the component is enabled.
  r->setEnabled(true);
  engine.Frame(0.1f);
  EXPECT_EQ(Take(), (Lines{"G.OnEnable", "G.Start", "G.Update", "G.LateUpdate"}));
}

// Destroy marks the object, which still goes through the whole next frame. Then OnDisable comes
// for parent and child before OnDestroy comes for either, and the reference to the child turns
// null although the child was never passed to Destroy.
TEST_F(LifecycleTest, DestroyHappensAtTheEndOfTheFrameChildrenIncluded) {
  engine.time().fixedDeltaTime = 1.0f;
  GameObject* parent = GameObject::Create("P");
  parent->AddComponent<Recorder>();
  GameObject* child = GameObject::Create("C", parent->transform());
  child->AddComponent<Recorder>();
  Ref<GameObject> childRef = child;
  engine.Frame(0.1f);
  Take();

  Object::Destroy(parent);
  EXPECT_TRUE(childRef);  // still there until the frame ends
  engine.Frame(0.1f);
  EXPECT_EQ(Take(), (Lines{"P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate", "P.OnDisable", "C.OnDisable",
                           "P.OnDestroy", "C.OnDestroy"}));
  EXPECT_FALSE(childRef);
  EXPECT_TRUE(engine.objects().empty());
}

// After four frames 0.4 s have passed and after six 0.6 s. The moment of 0.5 s lies between the
// two checks, so rounding in the summed time can't change the result.
TEST_F(LifecycleTest, DestroyWithDelayWaitsForGameTime) {
  GameObject* go = GameObject::Create("G");
  Ref<GameObject> ref = go;
  Object::Destroy(go, 0.5f);
  engine.RunFrames(4, 0.1f);
  EXPECT_TRUE(ref);
  engine.RunFrames(2, 0.1f);
  EXPECT_FALSE(ref);
}

// The handles of freed objects are made again for new ones: a reference kept to a freed object stays
// null whatever is made after it, and a reference to a new one sees that one alone.
TEST_F(LifecycleTest, ReferencesStayTrueToTheirObjectWhileNewOnesAreMade) {
  std::vector<Ref<GameObject>> gone;
  std::vector<Ref<Recorder>> goneParts;
  for (int round = 0; round < 3; ++round) {
    std::vector<GameObject*> made;
    std::vector<Ref<GameObject>> refs;
    std::vector<Ref<Recorder>> parts;
    for (int i = 0; i < 40; ++i) {
      GameObject* go = GameObject::Create("R" + std::to_string(round) + "-" + std::to_string(i));
      parts.emplace_back(go->AddComponent<Recorder>());
      made.push_back(go);
      refs.emplace_back(go);
    }
    // Checked while the new objects are alive, when a handle in use again could make an old
    // reference look valid. In the second round 20 old references stand against 40 new objects.
    for (const Ref<GameObject>& ref : gone) EXPECT_FALSE(ref);
    for (const Ref<Recorder>& ref : goneParts) EXPECT_FALSE(ref);
    for (size_t i = 0; i < made.size(); ++i) {
      ASSERT_EQ(refs[i].get(), made[i]);
      EXPECT_EQ(refs[i]->name(), made[i]->name());
      ASSERT_NE(parts[i].get(), nullptr);
      EXPECT_EQ(parts[i]->gameObject(), made[i]);
    }
    // Every other reference outlives its object; the others' handles go with their objects.
    for (size_t i = 0; i < made.size(); i += 2) {
      gone.push_back(refs[i]);
      goneParts.push_back(parts[i]);
    }
    refs.clear();
    parts.clear();
    // The objects are freed when the frame below ends. The references in `gone` were copied before
    // that and must turn null with it.
    for (GameObject* go : made) Object::Destroy(go);
    engine.Frame(0.1f);
    for (const Ref<GameObject>& ref : gone) EXPECT_FALSE(ref);
    for (const Ref<Recorder>& ref : goneParts) EXPECT_FALSE(ref);
  }
  EXPECT_TRUE(engine.objects().empty());
}

class Thrower : public Component {
 public:
  int updates = 0;
  void Update() override {
    // Counted before the throw, so the number tells how often Update was called, not how often it
    // finished.
    ++updates;
    throw std::runtime_error("boom");
  }
};

TEST_F(LifecycleTest, AnExceptionIsLoggedWithItsPlaceAndTheGameGoesOn) {
  GameObject* go = GameObject::Create("Bomb");
  auto* t = go->AddComponent<Thrower>();
  // Made after the bomb, so its Update comes later in the same phase: if the exception ended the
  // phase, Calm would get none.
  GameObject::Create("Calm")->AddComponent<Recorder>();
  LogCapture log;
  engine.RunFrames(2, 0.1f);
  // Two calls in two frames: a component that throws stays enabled and is called again.
  EXPECT_EQ(t->updates, 2);
  EXPECT_TRUE(log.Contains("Exception in Update of"));
  EXPECT_TRUE(log.Contains("on 'Bomb': boom"));
  int calmUpdates = 0;
  // Counts just the Update lines, as the journal holds Calm's other callbacks too. The comparison
  // adds 1 for a match and 0 otherwise.
  for (auto& l : journal) calmUpdates += l == "Calm.Update";
  EXPECT_EQ(calmUpdates, 2);
}

// Its order of -100 puts it before plain components, whose order is 0. Its lines begin with
// "Early" whatever its object is called.
class Early : public Recorder {
 public:
  Early() : Recorder("Early") {}
  int ExecutionOrder() const override { return -100; }
};

// The early component is made second and still comes first in Start, Update and LateUpdate alike.
TEST_F(LifecycleTest, ExecutionOrderPutsEarlyTypesFirst) {
  engine.time().fixedDeltaTime = 1.0f;
  GameObject::Create("A")->AddComponent<Recorder>();
  GameObject::Create("B")->AddComponent<Early>();
  Take();
  engine.Frame(0.1f);
  EXPECT_EQ(Take(), (Lines{"Early.Start", "A.Start", "Early.Update", "A.Update", "Early.LateUpdate", "A.LateUpdate"}));
}

// Types that fill in only some per-frame callbacks.
void Write(Component* c, const char* what) {
  if (gJournal) gJournal->push_back(c->gameObject()->name() + "." + what);
}
class UpdateOnly : public Component {
 public:
  void Update() override { Write(this, "Update"); }
};
class LateOnly : public Component {
  void LateUpdate() override { Write(this, "LateUpdate"); }  // private: still called
};
// Has FixedUpdate of its own and Update from its base; both must be found.
class FixedAndInherited : public UpdateOnly {
 public:
  void FixedUpdate() override { Write(this, "FixedUpdate"); }
};
// In its first Update, switches `off` off and adds an UpdateOnly to a new object.
class Switcher : public Component {
 public:
  Component* off = nullptr;
  // Acts once for each time `off` is set, as it clears the pointer after use. While `off` is null
  // it just writes its line.
  void Update() override {
    Write(this, "Update");
    if (!off) return;
    off->setEnabled(false);
    off = nullptr;
    GameObject::Create("New")->AddComponent<UpdateOnly>();
  }
};
// The phases of a type are worked out at compile time from the callbacks it or a base overrides. A
// private override counts, as LateOnly shows, and so does an inherited one.
static_assert(detail::UpdatePhasesOf<Component>() == 0);
static_assert(detail::UpdatePhasesOf<UpdateOnly>() == kUpdatePhase);
static_assert(detail::UpdatePhasesOf<LateOnly>() == kLateUpdatePhase);
static_assert(detail::UpdatePhasesOf<FixedAndInherited>() == (kFixedUpdatePhase | kUpdatePhase));
static_assert(detail::UpdatePhasesOf<Recorder>() == kAllUpdatePhases);

TEST_F(LifecycleTest, EachTypeGetsTheCallbacksItFillsInInTheOneUpdateOrder) {
  // As long as the frames below, so a frame holds one fixed step.
  engine.time().fixedDeltaTime = 0.1f;
  GameObject::Create("A")->AddComponent<Recorder>();
  auto* switcher = GameObject::Create("B")->AddComponent<Switcher>();
  GameObject::Create("C")->AddComponent<LateOnly>();
  auto* d = GameObject::Create("D")->AddComponent<FixedAndInherited>();
  GameObject::Create("E")->AddComponent<Recorder>();
  GameObject::Create("F")->AddComponent<Early>();
  engine.Frame(0.1f);
  Take();
  // Set after the first frame, so the Starts are over and the next frame shows the switch alone.
  switcher->off = d;
  engine.Frame(0.1f);
  // D had its FixedUpdate before B switched it off, and misses the Update that would have followed
  // in the same frame. The object made in that Update gets no Update of its own until the next
  // frame.
  EXPECT_EQ(Take(), (Lines{"Early.FixedUpdate", "A.FixedUpdate", "D.FixedUpdate", "E.FixedUpdate",  //
                           "Early.Update", "A.Update", "B.Update", "E.Update",                      // D off
                           "Early.LateUpdate", "A.LateUpdate", "C.LateUpdate", "E.LateUpdate"}));
  d->setEnabled(true);
  engine.Frame(0.1f);
  // D is back between B and E, its place by age, and not at the end of the list. New was made last
  // and comes last.
  EXPECT_EQ(Take(), (Lines{"Early.FixedUpdate", "A.FixedUpdate", "D.FixedUpdate", "E.FixedUpdate",        //
                           "Early.Update", "A.Update", "B.Update", "D.Update", "E.Update", "New.Update",  //
                           "Early.LateUpdate", "A.LateUpdate", "C.LateUpdate", "E.LateUpdate"}));
}

// Has no label, unlike Early, so its lines carry the name of its object.
class Late : public Recorder {
 public:
  int ExecutionOrder() const override { return 50; }
};

// Components switched on in any order, a few each frame, take their place by execution order, then
// by when they were made.
TEST_F(LifecycleTest, ComponentsSwitchedOnInAnyOrderTakeTheirPlaceInTheUpdateOrder) {
  engine.time().fixedDeltaTime = 1.0f;
  std::vector<Recorder*> all;  // in the order made
  for (int i = 0; i < 24; ++i) {
    GameObject* go = GameObject::Create("R" + std::to_string(i));
    Recorder* r = i % 3 == 0   ? go->AddComponent<Early>()
                  : i % 3 == 1 ? go->AddComponent<Late>()
                               : go->AddComponent<Recorder>();
    r->setEnabled(false);
    all.push_back(r);
  }
  // Works out the order the plain way: the three execution orders from low to high, and within one
  // of them the enabled components as they were made.
  auto expectedUpdates = [&] {
    Lines out;
    for (int order : {-100, 0, 50})
      for (Recorder* r : all)
        if (r->enabled() && r->ExecutionOrder() == order)
          out.push_back((order == -100 ? std::string("Early") : r->gameObject()->name()) + ".Update");
    return out;
  };
  // The numbers 0 to 23, mixed. Five are switched on before a frame, and four before the last one.
  const int switchOn[] = {17, 3, 22, 0, 9, 14, 5, 20, 1, 11, 8, 23, 6, 15, 2, 19, 12, 4, 21, 7, 16, 10, 18, 13};
  for (size_t k = 0; k < std::size(switchOn); k += 5) {
    for (size_t j = k; j < std::min(k + 5, std::size(switchOn)); ++j) all[switchOn[j]]->setEnabled(true);
    // In the third round component 22 goes off, on since the first round. It leaves a gap among
    // components that have already run.
    if (k == 10) all[switchOn[2]]->setEnabled(false);  // one goes off again
    Take();
    engine.Frame(0.1f);
    Lines updates;
    // Components new in this frame also write Start, and all that are on write LateUpdate; the
    // order of the Updates is what counts here.
    for (const std::string& line : Take())
      if (line.ends_with(".Update")) updates.push_back(line);
    EXPECT_EQ(updates, expectedUpdates()) << "after switching on " << k + 5;
  }
}

// Writes "<object>.Update" and "<object>.Focus" only.
class Focused : public Component {
 public:
  explicit Focused(int order = 0) : order_(order) {}
  int ExecutionOrder() const override { return order_; }
  void Update() override { Write(this, "Update"); }
  void OnApplicationFocus(bool) override { Write(this, "Focus"); }

 private:
  int order_;
};

// Components going off leave gaps the phases skip until the list is made again; many off at once,
// a few, and some on again in the same frame: every frame's updates, and a focus change's calls,
// follow the one update order of the components that are on.
TEST_F(LifecycleTest, ComponentsGoingOffAndOnAgainKeepTheUpdateOrder) {
  engine.time().fixedDeltaTime = 1.0f;
  std::vector<Focused*> all;  // in the order made
  // Of four neighbours one has order 10, one -10 and two 0, so components made side by side stand
  // far apart in the update order.
  for (int i = 0; i < 40; ++i)
    all.push_back(GameObject::Create("F" + std::to_string(i))
                      ->AddComponent<Focused>(i % 4 == 0   ? 10
                                              : i % 4 == 1 ? -10
                                                           : 0));
  auto expected = [&](const char* what) {
    Lines out;
    for (int order : {-10, 0, 10})
      for (Focused* f : all)
        if (f->enabled() && f->ExecutionOrder() == order) out.push_back(f->gameObject()->name() + "." + what);
    return out;
  };
  // `off` is applied before `on`, so a number in both ends up on, as 20 does in the fifth step.
  struct Step {
    std::vector<int> off, on;
  };
  // The steps build on each other. The third switches off 12 of the 40 at once, with 7 and 30
  // still off from the second. After the last one 22, 23, 24 and 25 remain off.
  const Step steps[] = {
      {{5}, {}},                                       // one gap
      {{7, 30}, {5}},                                  // two more, the first back
      {{0, 1, 2, 3, 4, 6, 8, 9, 10, 11, 12, 13}, {}},  // past a quarter at once
      {{14}, {3, 11, 0}},                              // back in another order
      {{20, 21, 22, 23, 24, 25}, {20}},                // off and on before the frame
      {{}, {1, 2, 4, 6, 7, 8, 9, 10, 12, 13, 14, 21, 30}},
  };
  for (size_t k = 0; k < std::size(steps); ++k) {
    for (int i : steps[k].off) all[i]->setEnabled(false);
    for (int i : steps[k].on) all[i]->setEnabled(true);
    Take();
    engine.Frame(0.1f);
    EXPECT_EQ(Take(), expected("Update")) << "step " << k;
    // False in the first step and then by turns, so a call differs from the one before it and is a
    // real change of focus.
    engine.SetApplicationFocus(k % 2 != 0);
    EXPECT_EQ(Take(), expected("Focus")) << "step " << k;
  }
}

TEST_F(LifecycleTest, FindByTypeNameAndTag) {
  GameObject* a = GameObject::Create("Alpha");
  a->setTag("Player");
  a->AddComponent<Recorder>();
  GameObject* b = GameObject::Create("Beta", a->transform());
  b->AddComponent<Early>();
  EXPECT_EQ(GameObject::Find("Alpha"), a);
  EXPECT_EQ(GameObject::Find("Alpha/Beta"), b);
  EXPECT_EQ(GameObject::FindWithTag("Player"), a);
  // A search by type also finds derived types: the Early on Beta is a Recorder too.
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u);
  EXPECT_NE(FindObjectOfType<Early>(), nullptr);
  // Beta goes out of reach with its parent. The searches then skip both objects, unless the
  // argument `true` asks for inactive ones as well.
  a->SetActive(false);
  EXPECT_EQ(GameObject::Find("Alpha"), nullptr);
  EXPECT_EQ(FindObjectOfType<Early>(), nullptr);
  EXPECT_NE(FindObjectOfType<Early>(true), nullptr);
}

/// A second base beside Component, as an interface a search may ask for.
struct Labelled {
  virtual ~Labelled() = default;
  virtual std::string Label() const = 0;
};
// Labelled is the second base, so a Labelled pointer to this object has another address than the
// Tagged pointer. A search has to convert the pointer and can't just hand on the component's
// address.
class Tagged : public Recorder, public Labelled {
 public:
  std::string Label() const override { return "tagged"; }
};

TEST_F(LifecycleTest, SearchesByTypeGiveTheRightPointerEveryTime) {
  GameObject::Create("Plain")->AddComponent<Recorder>();
  Tagged* tagged = GameObject::Create("Tagged")->AddComponent<Tagged>();
  for (int round = 0; round < 3; ++round) {  // the same answers once the types are known
    const auto labelled = FindObjectsOfType<Labelled>();
    ASSERT_EQ(labelled.size(), 1u);
    // static_cast gives the converted address to compare with. The call of Label below would go
    // through the wrong table of functions if the pointer had not been converted.
    EXPECT_EQ(labelled[0], static_cast<Labelled*>(tagged));
    EXPECT_EQ(labelled[0]->Label(), "tagged");
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u);
    EXPECT_EQ(FindObjectOfType<Tagged>(), tagged);
    // No Early exists here, and the answer has to stay null in the later rounds too.
    EXPECT_EQ(FindObjectOfType<Early>(), nullptr);
    // The same on one object's own components.
    GameObject* go = tagged->gameObject();
    // GetComponent must convert the pointer to the second base in the same way as the search over
    // the whole scene.
    EXPECT_EQ(go->GetComponent<Labelled>(), static_cast<Labelled*>(tagged));
    EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);
    EXPECT_EQ(go->GetComponent<Early>(), nullptr);
  }
}

}  // namespace
