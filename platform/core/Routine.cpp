/*
 * Hands control between nested coroutines and records what a suspended one waits for. Awaiting a
 * Routine links it to its caller and jumps into it; its final awaiter jumps back. The nested
 * frames share one CoroutineState, whose current is the frame to resume next, and timing is left
 * to the engine.
 */
#include "platform/core/Routine.h"

#include "platform/core/Engine.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    if (p.state) p.state->current = p.parent;
    return p.parent;
  }
  // An outermost routine has no caller to go on with, so control returns to whoever resumed it.
  return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) {
  promise_type& child = handle_.promise();
  // The state must be passed down before the child runs, because its own waits are recorded there.
  child.state = awaiting.promise().state;
  child.parent = awaiting;
  if (child.state) child.state->current = handle_;
  return handle_;  // run the inner routine now
}

void Routine::await_resume() {
  // An exception that ended the inner routine surfaces at the caller's co_await.
  if (handle_ && handle_.promise().exception) std::rethrow_exception(handle_.promise().exception);
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  CoroutineState* s = h.promise().state;
  if (!s) return;
  s->current = h;
  s->condition = condition;
  if (Engine* e = Engine::Current())
    e->PrepareWait(*s, kind, value);
  else
    s->wait = kind;
}

void Coroutine::await_suspend(Routine::Handle awaiting) const {
  CoroutineState* s = awaiting.promise().state;
  if (!s) return;
  s->current = awaiting;
  // Held weakly, so waiting does not keep the watched routine's state alive; a state that is gone
  // counts as ended.
  auto watched = state_;
  s->condition = [watched] {
    auto w = watched.lock();
    return !w || w->finished || w->stopRequested;
  };
  if (Engine* e = Engine::Current()) e->PrepareWait(*s, WaitKind::Until, 0.0);
}

WaitAwaiter Seconds(float seconds) { return {WaitKind::Seconds, seconds, {}}; }
WaitAwaiter RealSeconds(float seconds) { return {WaitKind::RealSeconds, seconds, {}}; }
WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0.0, {}}; }
WaitAwaiter NextFixedStep() { return {WaitKind::FixedStep, 0.0, {}}; }
WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0.0, {}}; }
WaitAwaiter Until(std::function<bool()> condition) { return {WaitKind::Until, 0.0, std::move(condition)}; }
WaitAwaiter While(std::function<bool()> condition) {
  return {WaitKind::Until, 0.0, [c = std::move(condition)] { return !c(); }};
}

}  // namespace engine
