#pragma once
// Pointer events as listeners: screens bind code to an element's pointer down, up, click and drag
// events without writing a handler component (a stick's button binds its down and up states this
// way). Like any drag handler, a trigger takes the drags that start on it.
#include <array>

#include "platform/core/Component.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  enum class EventType { PointerDown, PointerUp, PointerClick, InitializePotentialDrag, BeginDrag, Drag, EndDrag };

  /// The listeners of one kind of event.
  UiEvent<PointerEventData&>& Get(EventType type) { return events_[static_cast<size_t>(type)]; }
  UiEvent<PointerEventData&>::Id AddListener(EventType type, UiEvent<PointerEventData&>::Listener listener) {
    return Get(type).AddListener(std::move(listener));
  }

  void OnPointerDown(PointerEventData& e) override { Raise(EventType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Raise(EventType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Raise(EventType::PointerClick, e); }
  void OnInitializePotentialDrag(PointerEventData& e) override { Raise(EventType::InitializePotentialDrag, e); }
  void OnBeginDrag(PointerEventData& e) override { Raise(EventType::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Raise(EventType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Raise(EventType::EndDrag, e); }

  template <class V>
  void Fields(V&) {}

 private:
  void Raise(EventType type, PointerEventData& e) { Get(type).Invoke(e); }
  std::array<UiEvent<PointerEventData&>, 7> events_;
};

}  // namespace engine
