/*
 * Turns pointer samples into press, drag and click calls on interface handlers. Update translates
 * the input module's samples for ProcessPointer, which keeps one Pointer per id from down to up
 * and passes it to Press, Move or Release. Handlers may disable the event system in the middle of
 * a call, which releases every pointer; hence the tests of `released` after handler calls, and the
 * shared pointers that keep the state alive meanwhile.
 */
#include "platform/ui/EventSystem.h"

#include <cmath>

#include "platform/input/InputModule.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/UiModule.h"

namespace engine {
namespace {

bool HasRaycaster(const Canvas* c) {
  for (const GraphicRaycaster* r : c->gameObject()->GetComponents<GraphicRaycaster>())
    if (r->enabled()) return true;
  return false;
}

}  // namespace

EventSystem* EventSystem::current() {
  UiModule* m = UiModule::Find();
  return m ? m->currentEventSystem() : nullptr;
}

void EventSystem::OnEnable() { UiModule::Get().SetCurrentEventSystem(this); }

void EventSystem::OnDisable() {
  // Held presses get their pointer-up and end-of-drag calls now, since a disabled system ignores
  // the samples that would have ended them.
  ReleaseAllPointers();
  if (UiModule* m = UiModule::Find()) m->ClearEventSystem(this);
}

void EventSystem::Update() {
  // Only the current system reads input, so two enabled ones do not both deliver the same press.
  if (!readInput || current() != this) return;
  InputModule* input = Engine::Get().GetModule<InputModule>();
  if (!input) return;
  // A copy, so the loop does not depend on the module's list while handlers run.
  const std::vector<PointerSample> samples = input->pointerEvents();
  for (const PointerSample& s : samples) {
    PointerPhase phase = PointerPhase::Move;
    switch (s.phase) {
      case TouchPhase::Began:
        phase = PointerPhase::Down;
        break;
      case TouchPhase::Moved:
        phase = PointerPhase::Move;
        break;
      case TouchPhase::Ended:
        phase = PointerPhase::Up;
        break;
      case TouchPhase::Canceled:
        phase = PointerPhase::Cancel;
        break;
      // The continue belongs to the for loop: a finger that rests sends nothing, so a drag held
      // still gets no OnDrag.
      case TouchPhase::Stationary:
        continue;
    }
    ProcessPointer(s.fingerId, phase, s.position);
    if (!isActiveAndEnabled()) break;  // a handler blocked input
  }
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
  std::vector<RaycastResult> hits;
  UiModule* m = UiModule::Find();
  if (!m) return hits;
  const auto canvases = m->SortedCanvases();
  // Canvases and their graphics both come back to front, so both are walked in reverse. Hit relies
  // on this order when it takes the first result as the top-most.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    if (!HasRaycaster(*it)) continue;
    const auto items = (*it)->CollectGraphics();
    for (auto g = items.rbegin(); g != items.rend(); ++g) {
      if (!g->graphic->raycastTarget() || !g->blocksRaycasts) continue;
      if (g->clip && !g->clip->Contains(screenPosition)) continue;
      if (!g->graphic->Raycast(screenPosition)) continue;
      hits.push_back({g->graphic->gameObject(), g->graphic, screenPosition});
    }
  }
  return hits;
}

void EventSystem::Hit(PointerEventData& data) const {
  const auto hits = RaycastAll(data.position);
  // With nothing hit the result is emptied, so the target of an earlier test does not linger.
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  data.pointerEnter = data.pointerCurrentRaycast.gameObject;
}

void EventSystem::ProcessPointer(int pointerId, PointerPhase phase, Vector2 screenPosition, InputButton button) {
  if (!isActiveAndEnabled()) return;
  // A NaN or infinite position would spoil the delta and the drag threshold test.
  if (!std::isfinite(screenPosition.x) || !std::isfinite(screenPosition.y)) return;
  // Positions that layout groups decide must be current before hit-testing.
  UiModule::Get().UpdateLayout();
  auto found = pointers_.find(pointerId);
  std::shared_ptr<Pointer> p = found == pointers_.end() ? nullptr : found->second;
  switch (phase) {
    case PointerPhase::Down: {
      if (p) Release(p, false);  // a lost "up": end the old press first
      // Release calls handlers, and one of them may have disabled this system; no new press may
      // start then.
      if (!isActiveAndEnabled()) return;
      p = std::make_shared<Pointer>();
      p->data.pointerId = pointerId;
      p->data.button = button;
      p->data.position = p->data.pressPosition = screenPosition;
      pointers_[pointerId] = p;
      Press(p);
      break;
    }
    case PointerPhase::Move:
      if (!p) return;  // no hover without a press
      // Measured from the previous position, so it must come before the position is replaced.
      p->data.delta = screenPosition - p->data.position;
      p->data.position = screenPosition;
      Move(p);
      break;
    case PointerPhase::Up:
    case PointerPhase::Cancel:
      if (!p) return;
      p->data.delta = screenPosition - p->data.position;
      p->data.position = screenPosition;
      Release(p, phase == PointerPhase::Up);
      break;
  }
}

void EventSystem::Press(const std::shared_ptr<Pointer>& p) {
  PointerEventData& d = p->data;
  d.eligibleForClick = true;
  d.dragging = false;
  d.useDragThreshold = true;
  Hit(d);
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  GameObject* hit = d.pointerCurrentRaycast.gameObject.get();
  GameObject* press =
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  // A handler that disabled the system has already had this pointer released; going on would set
  // press and drag targets that nothing clears any more.
  if (p->released) return;
  // Release compares this object with the click handler under the finger, so a press on a button's
  // label still counts for the button.
  if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  d.pointerPress = press;
  d.rawPointerPress = hit;
  d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
  if (d.pointerDrag) {
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        d.pointerDrag.get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
  }
}

void EventSystem::Move(const std::shared_ptr<Pointer>& p) {
  PointerEventData& d = p->data;
  Hit(d);
  GameObject* drag = d.pointerDrag.get();
  if (!drag) return;
  if (!d.dragging) {
    const float threshold = static_cast<float>(pixelDragThreshold);
    // Squared lengths are compared, which spares a root. With a threshold of 10, a move of (6, 7)
    // gives 85 < 100 and waits; (6, 8) gives 100 and begins the drag.
    if (d.useDragThreshold && (d.position - d.pressPosition).sqrMagnitude() < threshold * threshold) return;
    ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    if (p->released) return;
    d.dragging = true;
    d.eligibleForClick = false;  // a drag is no click, even when released where it began
  }
  // Dragging something other than what was pressed cancels the press (a list scrolled by a button).
  if (d.pointerPress && d.pointerPress.get() != d.pointerDrag.get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    if (p->released) return;
    d.eligibleForClick = false;
    // Cleared so that Release does not send this object a second pointer-up.
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
  }
  // Read again from the event data, since a handler called above may have changed or destroyed the
  // target.
  if (d.pointerDrag) ExecuteEvents::Execute<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(const std::shared_ptr<Pointer>& p, bool click) {
  if (p->released) return;
  p->released = true;  // handlers below may disable the event system: this press is over either way
  auto it = pointers_.find(p->data.pointerId);
  // Erases only its own entry: a handler may have begun a newer press under the same id.
  if (it != pointers_.end() && it->second == p) pointers_.erase(it);
  PointerEventData& d = p->data;
  // Tested anew, because a click depends on what lies under the finger now, not at the last move.
  Hit(d);
  if (GameObject* press = d.pointerPress.get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickHandler =
        ExecuteEvents::GetEventHandler<IPointerClickHandler>(d.pointerCurrentRaycast.gameObject.get());
    // pointerPress is read again because the pointer-up handler may have destroyed the object.
    // Pressing one button and lifting over another gives a pointer-up but no click.
    if (click && d.eligibleForClick && d.pointerPress && d.pointerPress.get() == clickHandler) {
      ExecuteEvents::Execute<IPointerClickHandler>(clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
  }
  if (d.dragging && d.pointerDrag) {
    ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  }
  d.eligibleForClick = false;
  d.dragging = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  d.pointerDrag = nullptr;
}

void EventSystem::ReleaseAllPointers() {
  // Release erases from pointers_, which would break a loop over the map itself, so a copy is
  // walked.
  auto all = pointers_;
  for (auto& [id, p] : all) Release(p, false);
  pointers_.clear();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  for (const auto& [id, p] : pointers_) {
    if (pointerId != -1 && id != pointerId) continue;
    // Answers from the pointer's last hit test; nothing is cast again here.
    if (p->data.pointerCurrentRaycast.isValid()) return true;
  }
  return false;
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  // The address lies inside the shared Pointer and holds only while that press lives, so it must
  // not be kept beyond the release.
  return it == pointers_.end() ? nullptr : &it->second->data;
}

}  // namespace engine
