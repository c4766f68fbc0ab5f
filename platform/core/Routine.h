#pragma once
// Resumable routines: C++20 coroutines that wait for game time, real time, frames, physics steps,
// the end of the frame, a condition, or another routine. A routine is started on a component
// (Component::StartCoroutine) and runs at once up to its first wait.
//
//   engine::Routine Blink() {
//     co_await engine::Seconds(0.5f);
//     co_await engine::Until([&] { return ready; });
//     co_await Fade();           // runs another routine to its end
//   }
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Component;
struct CoroutineState;

/// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, Seconds, RealSeconds, FixedStep, EndOfFrame, Until };

/// The coroutine type of every routine.
class Routine {
 public:
  struct promise_type {
    CoroutineState* state = nullptr;  // the started routine this frame belongs to
    std::coroutine_handle<> parent;   // the routine that awaits this one, if nested
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

  // Awaiting a routine runs it inside the caller until it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting);
  void await_resume();

 private:
  Handle handle_;
};

/// The record of one started routine, kept by the engine's scheduler.
struct CoroutineState {
  Routine::Handle root;
  std::coroutine_handle<> current;  // innermost frame to resume
  Component* owner = nullptr;
  WaitKind wait = WaitKind::None;
  double until = 0.0;               // deadline (game or real seconds) or step/frame counter
  long setFrame = 0;                // frame in which the wait began
  std::function<bool()> condition;  // for Until
  bool running = false;             // inside resume right now
  bool finished = false;
  bool stopRequested = false;
};

/// A started routine, as returned by StartCoroutine; it can be stopped or awaited.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(std::weak_ptr<CoroutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopRequested;
  }
  explicit operator bool() const { return IsRunning(); }
  const std::weak_ptr<CoroutineState>& state() const { return state_; }

  // Awaiting a started routine waits until it has ended (or was stopped).
  bool await_ready() const noexcept { return !IsRunning(); }
  void await_suspend(Routine::Handle awaiting) const;
  void await_resume() const noexcept {}

 private:
  std::weak_ptr<CoroutineState> state_;
};

/// Base of the simple waits: records what the routine waits for.
struct WaitAwaiter {
  WaitKind kind;
  double value = 0.0;
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

/// Waits `seconds` of scaled game time (never ends while the time scale is 0).
WaitAwaiter Seconds(float seconds);
/// Waits `seconds` of real time, whatever the time scale.
WaitAwaiter RealSeconds(float seconds);
/// Waits until the next frame's routine phase.
WaitAwaiter NextFrame();
/// Waits until after the next physics step.
WaitAwaiter NextFixedStep();
/// Waits until the frame has been drawn.
WaitAwaiter EndOfFrame();
/// Waits until `condition` is true (checked once per frame, after Update).
WaitAwaiter Until(std::function<bool()> condition);
/// Waits while `condition` is true.
WaitAwaiter While(std::function<bool()> condition);

}  // namespace engine
