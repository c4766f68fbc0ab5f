/*
 * Turns anchors, pivot, size delta and anchored position into a local position, and works the
 * anchored position back when the local position is set from outside. Setters that alter the
 * rectangle sync the whole subtree at once, while changes arriving through OnTransformChanged or
 * NoteFieldsRead only mark the element and its ancestors for the later SyncChangedSubtree walk.
 * Both walks go from the top down and hand each child its parent's rectangle. The syncing_ flag
 * keeps the two directions from feeding each other.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiModule.h"

namespace engine {

RectTransform::RectTransform() {
  if (UiModule* ui = UiModule::Find()) ui->NoteRectTransformMade();
}

RectTransform* RectTransform::Create(const std::string& name, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  auto* rt = go->ReplaceTransform<RectTransform>();
  rt->SyncSelf();
  return rt;
}

namespace {
bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
}  // namespace

void RectTransform::setAnchorMin(Vector2 v) {
  if (Same(v, anchorMin_)) return;
  anchorMin_ = v;
  RectChanged();
}
void RectTransform::setAnchorMax(Vector2 v) {
  if (Same(v, anchorMax_)) return;
  anchorMax_ = v;
  RectChanged();
}
void RectTransform::setAnchors(Vector2 min, Vector2 max) {
  if (Same(min, anchorMin_) && Same(max, anchorMax_)) return;
  anchorMin_ = min;
  anchorMax_ = max;
  RectChanged();
}
void RectTransform::setPivot(Vector2 v) {
  if (Same(v, pivot_)) return;
  pivot_ = v;
  RectChanged();
}
// Only this element is synced: moving it leaves its own rectangle as it was, so the children's
// local positions stay valid. An unchanged value still runs the sync.
void RectTransform::setAnchoredPosition(Vector2 v) {
  if (!Same(v, anchoredPosition_) && PlacedByGroup()) UiModule::NoteLayoutInputChange();
  anchoredPosition_ = v;
  SyncSelf();
}
void RectTransform::setSizeDelta(Vector2 v) {
  if (Same(v, sizeDelta_)) return;
  sizeDelta_ = v;
  RectChanged();
}
// Moves the lower-left corner while the upper-right one stays. With pivot 0.5, size 100 and
// position 0 the offset is -50; setting -30 gives size 80 and position 10, and the upper offset is
// still 50.
void RectTransform::setOffsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
  RectChanged();
}
void RectTransform::setOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += Vector2::Scale(offset, pivot_);
  RectChanged();
}

// Recurses with rect() up the chain until a parent is no rect transform; the empty rectangle there
// leaves sizeDelta alone as the size.
Rect RectTransform::parentRect() const {
  const RectTransform* p = Of(parent());
  return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const { return RectIn(parentRect()); }

Rect RectTransform::RectIn(const Rect& p) const {
  Vector2 size = Vector2::Scale(p.size(), anchorMax_ - anchorMin_) + sizeDelta_;
  Vector2 corner = -Vector2::Scale(pivot_, size);
  return {corner.x, corner.y, size.x, size.y};
}

// The pivot picks the point between the anchors. For a parent from x = -100, 200 wide, with
// anchors 0.25 and 0.75, pivot 0 gives -50 and pivot 0.5 gives 0.
Vector2 RectTransform::AnchorReferenceIn(const Rect& p) const {
  Vector2 anchor = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
  return Vector2{p.x, p.y} + Vector2::Scale(p.size(), anchor);
}

std::array<Vector2, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {Vector2{r.xMin(), r.yMin()}, Vector2{r.xMin(), r.yMax()}, Vector2{r.xMax(), r.yMax()},
          Vector2{r.xMax(), r.yMin()}};
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
  auto corners = GetLocalCorners();
  Matrix2D m = localToWorldMatrix();
  for (auto& c : corners) c = m.MultiplyPoint(c);
  return corners;
}

Rect RectTransform::worldRect() const {
  auto c = GetWorldCorners();
  Vector2 lo = c[0], hi = c[0];
  for (const auto& p : c) {
    lo = Vector2::Min(lo, p);
    hi = Vector2::Max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// In a parent 200 wide with anchors 0 to 1, asking for 150 stores a sizeDelta of -50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  Vector2 parentSize = parentRect().size();
  Vector2 sd = sizeDelta_;
  float span = i == 0 ? parentSize.x * (anchorMax_.x - anchorMin_.x) : parentSize.y * (anchorMax_.y - anchorMin_.y);
  (i == 0 ? sd.x : sd.y) = size - span;
  setSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  SetInsetAndSizeFromParentEdge(edge, inset, size, parentRect());
}

// Both anchors go to the edge, so size is stored as it is. For the right edge with inset 10, size
// 40 and pivot 0.5 the position is -30, which puts the element's right side 10 inside the parent.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size, const Rect& parent) {
  const bool horizontal = edge == Edge::Left || edge == Edge::Right;
  const bool fromEnd = edge == Edge::Right || edge == Edge::Top;  // the top edge is at y = 1
  const float anchor = fromEnd ? 1.0f : 0.0f;
  Vector2 amin = anchorMin_, amax = anchorMax_, sd = sizeDelta_, ap = anchoredPosition_;
  // The references alias one axis of the local copies; the other axis keeps its values, and the
  // fields stay untouched for the comparison below.
  float& minA = horizontal ? amin.x : amin.y;
  float& maxA = horizontal ? amax.x : amax.y;
  float& s = horizontal ? sd.x : sd.y;
  float& pos = horizontal ? ap.x : ap.y;
  const float piv = horizontal ? pivot_.x : pivot_.y;
  minA = anchor;
  maxA = anchor;
  s = size;
  pos = fromEnd ? -inset - size * (1.0f - piv) : inset + size * piv;
  // Layout groups repeat this call on every pass, so only a real difference may count as a layout
  // input change.
  if (!Same(amin, anchorMin_) || !Same(amax, anchorMax_) || !Same(sd, sizeDelta_) || !Same(ap, anchoredPosition_))
    UiModule::NoteLayoutInputChange();
  anchorMin_ = amin;
  anchorMax_ = amax;
  sizeDelta_ = sd;
  anchoredPosition_ = ap;
  // The children are anchored to this element's rectangle, not its position, so a pure move needs
  // no walk below.
  if (ChildrenInStep(RectIn(parent))) {
    SyncSelfIn(parent);
    return;
  }
  SyncSubtreeIn(parent);
}

// The comparison is exact, so a rectangle holding a NaN never matches and leads to the full walk,
// as does a missing interface module.
bool RectTransform::ChildrenInStep(const Rect& own) const {
  if (!childrenKnown_ || outOfStep_ || outOfStepBelow_) return false;
  const UiModule* ui = UiModule::Find();
  return ui && ui->rectTransformsMade() == childrenMade_ && ui->rectTransformsMoved() == childrenMoved_ &&
         own.x == childrenIn_.x && own.y == childrenIn_.y && own.width == childrenIn_.width &&
         own.height == childrenIn_.height;
}

void RectTransform::NoteChildrenInStep(const Rect& own) {
  const UiModule* ui = UiModule::Find();
  // Without the interface module there are no counts to compare later, so the record stays
  // unknown.
  childrenKnown_ = ui != nullptr;
  if (!ui) return;
  childrenIn_ = own;
  childrenMade_ = ui->rectTransformsMade();
  childrenMoved_ = ui->rectTransformsMoved();
}

void RectTransform::SyncSelfIn(const Rect& parent) {
  Vector2 wanted = AnchorReferenceIn(parent) + anchoredPosition_;
  if (Same(wanted, localPosition())) return;
  // The flag makes OnTransformChanged stop before it works the anchored position back from this
  // write and marks the element out of step.
  syncing_ = true;
  setLocalPosition(wanted);
  syncing_ = false;
}

void RectTransform::SyncSubtree() { SyncSubtreeIn(parentRect()); }

void RectTransform::SyncSubtreeIn(const Rect& parent) {
  SyncSelfIn(parent);
  const Rect own = RectIn(parent);
  // A child that is no rect transform ends the walk on its branch; rect transforms under it see an
  // empty parent rectangle, which does not depend on this one.
  for (Transform* child : children()) {
    if (RectTransform* rt = Of(child)) rt->SyncSubtreeIn(own);
  }
  NoteChildrenInStep(own);
}

// Returns whether a mark remains here or below, so that the parent keeps its own mark and the next
// walk comes this way again.
bool RectTransform::SyncChangedSubtreeIn(const Rect& parent, bool all) {
  all = all || outOfStep_;
  if (!all && !outOfStepBelow_) return false;
  // A position that is not a number never compares equal: such an element stays marked, so that
  // it is set again on every walk like any element the walk visits.
  bool unsettled = false;
  if (all) {
    SyncSelfIn(parent);
    unsettled = !Same(localPosition(), localPosition());
  }
  const Rect own = RectIn(parent);
  bool below = false;
  for (Transform* child : children()) {
    // The call stands before the ||, so the remaining siblings are still walked once one of them
    // has reported a mark.
    if (RectTransform* rt = Of(child)) below = rt->SyncChangedSubtreeIn(own, all) || below;
  }
  outOfStep_ = unsettled;
  outOfStepBelow_ = below;
  return unsettled || below;
}

void RectTransform::SyncChangedSubtree(bool all) {
  // Nothing marked (a frame where the interface stood still): no parent's rectangle to work out.
  if (!all && !outOfStep_ && !outOfStepBelow_) return;
  SyncChangedSubtreeIn(parentRect(), all);
}

void RectTransform::RectChanged() {
  UiModule::NoteLayoutInputChange();
  SyncSubtree();
}

// Runs before the fields are handed out, so it can only leave marks; the later walk picks up
// whatever values were written.
void RectTransform::NoteFieldsRead() {
  MarkOutOfStep();
  UiModule::NoteLayoutInputChange();
}

bool RectTransform::PlacedByGroup() const {
  const RectTransform* p = Of(parent());
  return p && p->gameObject()->GetComponent<LayoutGroup>() != nullptr;
}

void RectTransform::MarkOutOfStep() {
  outOfStep_ = true;
  // The climb stops at the first ancestor already marked, counting on the earlier climb to have
  // marked those above it.
  for (RectTransform* p = Of(parent()); p && !p->outOfStepBelow_; p = Of(p->parent())) p->outOfStepBelow_ = true;
}

void RectTransform::OnTransformChanged() {
  UiModule* ui = UiModule::Find();
  if (ui) ui->NoteRectTransformTouched();
  // A new parent is counted apart from other changes because that count voids the ChildrenInStep
  // records.
  if (parent() != knownParent_) {
    knownParent_ = parent();
    if (ui) ui->NoteRectTransformMoved();
  }
  // A scale changes the pixels a text is measured at; the children's order is what a group on this
  // element lays out (a sibling moved touches its parent).
  if (!Same(localScale(), knownScale_)) {
    knownScale_ = localScale();
    UiModule::NoteLayoutInputChange();
  } else if (!syncing_ && gameObject()->GetComponent<LayoutGroup>()) {
    UiModule::NoteLayoutInputChange();
  }
  // The local position was set from outside (or the parent changed): keep the anchored position in step.
  if (syncing_) return;
  // The reverse of SyncSelfIn: with the anchor reference at 50, a local position of 80 gives an
  // anchored position of 30.
  const Vector2 anchored = localPosition() - AnchorReference();
  if (!Same(anchored, anchoredPosition_) && PlacedByGroup()) UiModule::NoteLayoutInputChange();
  anchoredPosition_ = anchored;
  MarkOutOfStep();
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              Vector2& local) {
  local = Vector2::zero();
  if (!rect) return false;
  Matrix2D m = rect->localToWorldMatrix();
  // A matrix that flattens the element, such as a scale of 0 on one axis, has no inverse; local is
  // then left at zero.
  if (std::abs(m.Determinant()) < 1e-12f) return false;
  local = m.Inverse().MultiplyPoint(screenPoint);
  return true;
}

// Works in local space, so rotation and scale are taken into account. All four edges count as
// inside, so a point on an edge shared by two neighbours hits both.
bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
  Rect r = rect->rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine
