/*
 * Steps an Engine by hand, frame by frame, to check how coroutines and named delayed calls start,
 * wait, nest, stop and fail. A test hands a Routine to StartCoroutine, which runs the body at once
 * up to its first wait, then advances frames and compares flags, counters or lists the body wrote
 * through captured references. Time comes from the dt given to each frame, so durations turn into
 * frame counts. The lambdas that make routines must outlive them, because a coroutine reads its
 * captures from the lambda object and not from its own frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {

class Host : public Component {};

// `engine` is declared before `host` so that it exists when the constructor creates the object,
// since Create is given no engine. `host` is a raw pointer; a test that destroys its object must
// not use it after that.
class RoutineTest : public ::testing::Test {
 protected:
  RoutineTest() {
    // Matches the 0.02 s frames used below, so that each such frame carries one fixed step; the
    // tests that count steps depend on it.
    engine.time().fixedDeltaTime = 0.02f;
    host = GameObject::Create("Host")->AddComponent<Host>();
  }
  // Runs frames of `dt` until `done` or `maxFrames`; returns the frames run.
  int RunUntil(const bool& done, float dt, int maxFrames = 10000) {
    // `done` is a reference, so the loop sees the routine set it during a frame. The cap ends the
    // loop when a wait never finishes.
    int n = 0;
    while (!done && n < maxFrames) {
      engine.Frame(dt);
      ++n;
    }
    return n;
  }
  Engine engine;
  Host* host;
};

// The wait comes as a function so that it is built inside the running routine. `wait` and `real`
// are copied into the coroutine's frame, but `done` and `at` stay references and must outlive it.
Routine WaitThenMark(std::function<WaitAwaiter()> wait, bool& done, double& at, bool real = false) {
  co_await wait();
  at = real ? Time::realtimeSinceStartup() : Time::time();
  done = true;
}

// One wait to time: `real` picks both the kind of wait and the clock it is measured on. When
// `ends` is false the expected time is not looked at.
struct WaitCase {
  const char* name;
  float timeScale;
  float seconds;
  bool real;
  double expectedGameTime;  // when it should end, in game time (or real time when `real`)
  bool ends;
};

TEST_F(RoutineTest, SecondsFollowTheTimeScaleAndRealSecondsDoNot) {
  const WaitCase cases[] = {
      {"scaled, normal time", 1.0f, 1.0f, false, 1.0, true},
      {"scaled, slow motion", 0.2f, 0.2f, false, 0.2, true},  // 0.2 game s = 1 real s
      {"scaled, paused", 0.0f, 0.5f, false, 0.0, false},
      {"real, paused", 0.0f, 0.5f, true, 0.5, true},
      {"real, slow motion", 0.2f, 0.5f, true, 0.5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's engine is still alive here. The static Create and Time calls must reach this
    // newer one, or e.Frame would not advance the routine of `h`.
    Engine e;
    e.time().timeScale = c.timeScale;
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    bool done = false;
    double at = -1;
    double startReal = e.time().realtime, startGame = e.time().time;
    float s = c.seconds;
    bool real = c.real;
    h->StartCoroutine(WaitThenMark([s, real] { return real ? RealSeconds(s) : Seconds(s); }, done, at, real));
    int frames = 0;
    while (!done && frames < 600) {
      e.Frame(0.01f);
      ++frames;
    }
    EXPECT_EQ(done, c.ends);
    if (c.ends) {
      // A wait ends on a frame boundary, so it may be late by up to one 0.01 s frame; the
      // tolerance is just above that.
      EXPECT_NEAR(at - (c.real ? startReal : startGame), c.expectedGameTime, 0.011);
    }
  }
}

// Pins the order inside a frame: fixed step, step waits, Update, next-frame waits, LateUpdate,
// end-of-frame waits. The routine asks for a step after Update of frame 1, when that frame's step
// has passed, so the step of frame 2 wakes it.
TEST_F(RoutineTest, NextFrameFixedStepAndEndOfFrameWaits) {
  std::vector<std::string> seen;
  struct Probe : Component {
    std::vector<std::string>* seen;
    void Update() override { seen->push_back("Update"); }
    void FixedUpdate() override { seen->push_back("FixedUpdate"); }
    void LateUpdate() override { seen->push_back("LateUpdate"); }
  };
  auto* probe = GameObject::Create("Probe")->AddComponent<Probe>();
  probe->seen = &seen;
  auto routine = [&]() -> Routine {
    seen.push_back("started");
    co_await NextFrame();
    seen.push_back("next frame");
    co_await NextFixedStep();
    seen.push_back("after step");
    co_await EndOfFrame();
    seen.push_back("end of frame");
  };
  host->StartCoroutine(routine());
  EXPECT_EQ(seen, (std::vector<std::string>{"started"}));
  seen.clear();
  engine.Frame(0.02f);  // frame 1: one step; the next-frame wait ends after Update
  engine.Frame(0.02f);  // frame 2: the step wakes it, then it waits for the end of this frame
  EXPECT_EQ(seen, (std::vector<std::string>{"FixedUpdate", "Update", "next frame", "LateUpdate", "FixedUpdate",
                                            "after step", "Update", "LateUpdate", "end of frame"}));
}

// Awaiting an unstarted Routine runs it at once inside the outer one, hence {1, 2} before any
// frame. The outer handle keeps running through the inner routine and while the gate is closed.
TEST_F(RoutineTest, UntilAndNestedRoutinesRunInOrder) {
  bool gate = false;
  std::vector<int> order;
  auto inner = [&]() -> Routine {
    order.push_back(2);
    co_await NextFrame();
    order.push_back(3);
  };
  auto outer = [&]() -> Routine {
    order.push_back(1);
    co_await inner();
    order.push_back(4);
    co_await Until([&] { return gate; });
    order.push_back(5);
  };
  Coroutine c = host->StartCoroutine(outer());
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  engine.RunFrames(3, 0.02f);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(c.IsRunning());
  gate = true;
  engine.Frame(0.02f);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_FALSE(c.IsRunning());
}

// Awaiting a Coroutine handle joins a routine that is already running. Three frames make 0.06 s,
// short of the child's 0.1 s, so the parent must still be waiting then.
TEST_F(RoutineTest, AwaitingAStartedRoutineWaitsForItsEnd) {
  bool childDone = false, parentDone = false;
  auto child = [&]() -> Routine {
    co_await Seconds(0.1f);
    childDone = true;
  };
  Coroutine started = host->StartCoroutine(child());
  auto parent = [&, started]() -> Routine {
    co_await started;
    parentDone = true;
  };
  host->StartCoroutine(parent());
  engine.RunFrames(3, 0.02f);
  EXPECT_FALSE(parentDone);
  RunUntil(parentDone, 0.02f, 100);
  EXPECT_TRUE(childDone);
  EXPECT_TRUE(parentDone);
}

// As a local of a coroutine it is destroyed together with the coroutine's frame, so the count
// shows when a frame is freed. The pointed-to counter must still exist at that moment.
struct Guard {
  int* destroyed;
  ~Guard() { ++*destroyed; }
};

// The body never returns, so only a stop can run its Guard. The counts are checked with no frame
// in between: stopping must free at once.
TEST_F(RoutineTest, StoppingEndsRoutinesAndFreesTheirFrames) {
  int destroyed = 0;
  int ticks = 0;
  auto forever = [&]() -> Routine {
    Guard g{&destroyed};
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  };
  Coroutine a = host->StartCoroutine(forever());
  Coroutine b = host->StartCoroutine(forever());
  engine.RunFrames(2, 0.02f);
  host->StopCoroutine(a);
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(a.IsRunning());
  EXPECT_TRUE(b.IsRunning());
  host->StopAllCoroutines();
  EXPECT_EQ(destroyed, 2);
  // Two routines tick once at their start and once in each of two frames, which makes 6; the later
  // frames must add nothing.
  int before = ticks;
  engine.RunFrames(2, 0.02f);
  EXPECT_EQ(ticks, before);
}

// The single tick is the one made by StartCoroutine itself. Stopped routines do not come back when
// the owner is enabled again, so each part starts a new one.
TEST_F(RoutineTest, DisablingOrDestroyingTheOwnerStopsItsRoutines) {
  int ticks = 0;
  auto forever = [&]() -> Routine {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  };
  host->StartCoroutine(forever());
  host->setEnabled(false);
  engine.RunFrames(2, 0.02f);
  EXPECT_EQ(ticks, 1);

  host->setEnabled(true);
  Coroutine c = host->StartCoroutine(forever());
  host->gameObject()->SetActive(false);
  EXPECT_FALSE(c.IsRunning());
  host->gameObject()->SetActive(true);

  c = host->StartCoroutine(forever());
  Object::Destroy(host->gameObject());
  // Destroy is carried out by the frame, so the handle and the engine's count are read after it.
  engine.Frame(0.02f);
  EXPECT_FALSE(c.IsRunning());
  EXPECT_EQ(engine.routineCount(), 0u);
}

// The stop comes from inside the routine, whose frame is in use and cannot be freed there. Frame 1
// brings `after` to 1; the three frames left would reach the second increment if the wait still
// resumed.
TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextWait) {
  int after = 0;
  auto selfStopping = [&]() -> Routine {
    co_await NextFrame();
    host->StopAllCoroutines();
    ++after;  // still runs up to the next wait
    co_await NextFrame();
    ++after;
  };
  host->StartCoroutine(selfStopping());
  engine.RunFrames(4, 0.02f);
  EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, ARoutineThatStartsManyOthersAsItResumesGoesOnWhereItWas) {
  // Starting routines while one resumes makes the engine's list of routines grow and move; the
  // resumed routine, those after it in the list and the new ones each run as they should.
  std::vector<std::string> seen;
  int childSteps = 0;
  auto child = [&]() -> Routine {
    co_await NextFixedStep();
    ++childSteps;
  };
  auto later = [&]() -> Routine {
    co_await NextFrame();
    seen.push_back("later resumed");
  };
  auto spawner = [&]() -> Routine {
    co_await NextFrame();
    // The step of frame 1 has already run when these start, so all 200 sleep until the step of
    // frame 2.
    for (int i = 0; i < 200; ++i) host->StartCoroutine(child());
    seen.push_back("spawned");
    co_await NextFrame();
    seen.push_back("spawner resumed");
  };
  Coroutine c = host->StartCoroutine(spawner());
  host->StartCoroutine(later());
  engine.Frame(0.02f);
  EXPECT_EQ(seen, (std::vector<std::string>{"spawned", "later resumed"}));
  EXPECT_EQ(childSteps, 0);  // they wait for a step after the one they started after
  engine.Frame(0.02f);
  EXPECT_EQ(seen, (std::vector<std::string>{"spawned", "later resumed", "spawner resumed"}));
  EXPECT_EQ(childSteps, 200);
  EXPECT_FALSE(c.IsRunning());
  // The spawner, `later` and 200 children, 202 routines in all, have ended by now and must have
  // left the engine's list.
  engine.Frame(0.02f);
  EXPECT_EQ(engine.routineCount(), 0u);
}

// The throw happens in frame 1. The other routine needs 0.05 s, three frames of 0.02 s, so it
// finishes only if the frames go on normally after the exception.
TEST_F(RoutineTest, AnExceptionInARoutineIsLoggedAndEndsOnlyThatRoutine) {
  LogCapture log;
  bool otherDone = false;
  auto bad = [&]() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("routine failed");
  };
  auto good = [&]() -> Routine {
    co_await Seconds(0.05f);
    otherDone = true;
  };
  host->StartCoroutine(bad());
  host->StartCoroutine(good());
  engine.RunFrames(5, 0.02f);
  EXPECT_TRUE(log.Contains("routine failed"));
  EXPECT_TRUE(otherDone);
}

TEST_F(RoutineTest, DelayedCallsFireCancelAndRepeat) {
  int once = 0, repeated = 0;
  host->Invoke("Once", 0.1f, [&] { ++once; });
  host->InvokeRepeating("Tick", 0.0f, 0.05f, [&] { ++repeated; });
  EXPECT_TRUE(host->IsInvoking("Once"));
  EXPECT_TRUE(host->IsInvoking());
  // The total lies halfway between the repeats due at 0.10 and 0.15 s, so rounding in the summed
  // time cannot change the count.
  engine.RunFrames(10, 0.0125f);  // 0.125 s
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(host->IsInvoking("Once"));
  EXPECT_EQ(repeated, 3);  // at 0, 0.05, 0.10
  host->CancelInvoke("Tick");
  EXPECT_FALSE(host->IsInvoking());
  engine.RunFrames(10, 0.0125f);
  EXPECT_EQ(repeated, 3);

  host->Invoke("Later", 0.1f, [&] { ++once; });
  // The pending call goes with its owner: 20 frames make 0.25 s, well past the 0.1 s delay, and
  // `once` stays at 1.
  Object::Destroy(host->gameObject());
  engine.RunFrames(20, 0.0125f);
  EXPECT_EQ(once, 1);
}

// Delays count game time: 60 paused frames, 1.2 real seconds, bring the call no nearer. At normal
// speed 6 frames make 0.12 s and pass the 0.1 s delay.
TEST_F(RoutineTest, DelayedCallsWaitWhileTheGameIsPaused) {
  int fired = 0;
  engine.time().timeScale = 0.0f;
  host->Invoke("Paused", 0.1f, [&] { ++fired; });
  engine.RunFrames(60, 0.02f);
  EXPECT_EQ(fired, 0);
  engine.time().timeScale = 1.0f;
  engine.RunFrames(6, 0.02f);
  EXPECT_EQ(fired, 1);
}

class StartsInAwake : public Component {
 public:
  int ticks = 0;
  void Awake() override { StartCoroutine(Tick()); }
  Routine Tick() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
};

// Awake makes the first tick and two frames add one each, hence 3. On the inactive object the log
// line is what shows the refusal, as this routine would be finished at once anyway.
TEST_F(RoutineTest, ARoutineStartedInAwakeRunsButAnInactiveObjectStartsNone) {
  auto* early = GameObject::Create("Early")->AddComponent<StartsInAwake>();
  engine.RunFrames(2, 0.02f);
  EXPECT_EQ(early->ticks, 3);

  GameObject* off = GameObject::Create("Off");
  off->SetActive(false);
  auto* host2 = off->AddComponent<Host>();
  LogCapture log;
  auto once = [&]() -> Routine { co_return; };
  EXPECT_FALSE(host2->StartCoroutine(once()).IsRunning());
  EXPECT_TRUE(log.Contains("is inactive"));
}

}  // namespace
