#include "match/CameraThumbRoom.h"

#include <algorithm>
#include <limits>

#include "match/CameraFloorAnchor.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/VirtualCamera.h"

namespace Brawler::Matches {

namespace {

// The active objects of a tree, parents first.
void ActiveNodes(const engine::Transform* t, std::vector<const engine::Transform*>& out) {
  if (!t->gameObject()->activeInHierarchy()) return;
  out.push_back(t);
  for (const engine::Transform* child : t->children()) ActiveNodes(child, out);
}

}  // namespace

void CameraThumbRoom::ForgetChangedPictures() const {
  engine::Engine& engine = engine::Engine::Get();
  const unsigned long version = engine.searchVersionOf<engine::SpriteRenderer>();
  const unsigned long anchors = engine.searchVersionOf<CameraFloorAnchor>();
  const unsigned long parents = engine.parentChanges();
  if (version != picturesVersion_ || anchors != anchorsVersion_ || parents != parentsVersion_) {
    anchorsMoved_ = anchors != anchorsVersion_;
    forgotten_.swap(pictures_);
    pictures_.clear();
    picturesVersion_ = version;
    anchorsVersion_ = anchors;
    parentsVersion_ = parents;
  }
}

CameraThumbRoom::Pictures& CameraThumbRoom::PicturesOf(const engine::GameObject* fighter) const {
  auto kept = std::find_if(pictures_.begin(), pictures_.end(), [&](const Pictures& p) { return p.fighter == fighter; });
  if (kept != pictures_.end()) return *kept;
  // The pictures are gathered into lists kept for every gathering (a new list for each grew a
  // little at a time, most of a gathering's cost after the walk).
  const int fighterId = fighter->GetInstanceID();
  gathered_.clear();
  gatheredIds_.clear();
  nodes_.clear();
  ActiveNodes(fighter->transform(), nodes_);
  // The components looked at in place: most nodes hold no picture, and a list made for each was
  // most of a gathering (gatherings are frequent in a deathmatch, where bullets' pictures come and go).
  for (const engine::Transform* node : nodes_)
    for (const auto& c : node->gameObject()->components()) {
      if (c->destroyed()) continue;  // as the component searches pass over it
      if (engine::SpriteRenderer* r = AsPicture(c.get())) {
        gathered_.push_back({r, node});
        gatheredIds_.push_back(r->GetInstanceID());
      }
    }
  // The same pictures under the same fighter as before the change (ids are never given twice, so
  // the same ids are the same renderers on the same objects): the gathering before is taken whole,
  // with its box.
  auto before = std::find_if(forgotten_.begin(), forgotten_.end(), [&](const Pictures& p) {
    return p.fighterId == fighterId && p.rendererIds == gatheredIds_;
  });
  // Whether it is the floor anchor is asked again unless the gathering before is taken and no
  // anchor came, went or was switched since it was asked.
  bool askAnchor = anchorsMoved_;
  if (before != forgotten_.end()) {
    pictures_.push_back(std::move(*before));
    before->fighterId = 0;  // taken (no object has id 0)
  } else {
    pictures_.push_back(Pictures{});
    pictures_.back().fighterId = fighterId;
    pictures_.back().renderers = gathered_;
    pictures_.back().rendererIds = gatheredIds_;
    askAnchor = true;
  }
  Pictures& fresh = pictures_.back();
  fresh.fighter = fighter;
  if (askAnchor) fresh.anchor = fighter->GetComponent<CameraFloorAnchor>() != nullptr;
  return fresh;
}

engine::SpriteRenderer* CameraThumbRoom::AsPicture(engine::Component* c) const {
  const std::type_info* type = &typeid(*c);
  for (const auto& [known, picture] : pictureTypes_)
    if (known == type) return picture ? static_cast<engine::SpriteRenderer*>(c) : nullptr;
  auto* renderer = dynamic_cast<engine::SpriteRenderer*>(c);
  pictureTypes_.emplace_back(type, renderer != nullptr);
  return renderer;
}

void CameraThumbRoom::MeasurePictures(Pictures& pictures, const engine::Transform& fighter) const {
  Pictures::Box& box = pictures.box;
  // A picture's world box moves with its own transform and every one between it and the fighter
  // (the fighter's count of changes below it) and with the fighter and its parents (its version).
  // The pictures' own counts are summed only when the transforms stayed: a fighter that moved is
  // measured at once, and the sum made on the way.
  const unsigned long version = fighter.version(), below = fighter.changesBelow();
  if (box.measured && box.version == version && box.changesBelow == below) {
    unsigned long rectangles = 0;
    for (const Picture& p : pictures.renderers) rectangles += p.renderer->localBoundsChanges();
    if (rectangles == box.rectangles) return;
  }
  box.measured = true;
  box.version = version;
  box.changesBelow = below;
  box.drawn = false;
  unsigned long rectangles = 0;
  for (const Picture& p : pictures.renderers) {
    const engine::Rect b =
        engine::SpriteRenderer::BoundsUnder(p.renderer->localBounds(), p.transform->localToWorldMatrix());
    rectangles += p.renderer->localBoundsChanges();
    if (!(b.width > 0.0f || b.height > 0.0f)) continue;
    const bool first = !box.drawn;
    box.lo = first ? engine::Vector2{b.x, b.y} : engine::Vector2::Min(box.lo, {b.x, b.y});
    box.hi = first ? engine::Vector2{b.xMax(), b.yMax()} : engine::Vector2::Max(box.hi, {b.xMax(), b.yMax()});
    box.drawn = true;
  }
  box.rectangles = rectangles;
}

CameraThumbRoom::Room CameraThumbRoom::Needed(engine::Vector2 centre, float size, float aspect, int width,
                                              int height) const {
  Room room;
  const engine::TargetGroup* g = group.get();
  if (!g || width <= 0 || height <= 0 || !(size > 0.0f) || !(aspect > 0.0f)) return room;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  if (width != scaledWidth_ || height != scaledHeight_) {
    scale_ = TouchControls::ScaleFor({w, h});
    scaledWidth_ = width;
    scaledHeight_ = height;
  }
  const float scale = scale_;
  // The zones as shares of the screen: across (left zone; the right one is its mirror) and up.
  const float zoneFrom = (zoneInsetX - zoneHalfSize) * scale / w, zoneTo = (zoneInsetX + zoneHalfSize) * scale / w;
  const float zoneTop = (zoneInsetY + zoneHalfSize + clearance) * scale / h, roof = 1.0f - topBand * scale / h;
  if (!(roof > zoneTop)) return room;
  // Each framed fighter as drawn: every picture of it, however it stands, lies or flies.
  boxes_.clear();
  ForgetChangedPictures();
  for (const auto& m : g->members()) {
    if (!m.target || m.weight <= 0.0f) continue;
    Pictures& pictures = PicturesOf(m.target->gameObject());
    if (pictures.anchor) continue;
    MeasurePictures(pictures, *m.target);
    engine::Vector2 lo = pictures.box.lo, hi = pictures.box.hi;
    if (!pictures.box.drawn) {
      const engine::Vector2 p = m.target->position();
      lo = {p.x, p.y - feetBelow}, hi = {p.x, p.y + headAbove};
    }
    boxes_.push_back({{lo.x - stepAhead - centre.x, lo.y}, {hi.x + stepAhead - centre.x, hi.y}});
  }
  // First the view widens about its middle (at most maxSpread) until the fighters between the sticks
  // stand clear of the zones' columns: a fighter just over a zone's inner edge costs a little zoom
  // instead of a view lowered by half a screen.
  float spread = 1.0f;
  const float halfW = size * aspect, inner = 0.5f - zoneTo;
  if (inner > 0.0f) {
    for (const auto& [lo, hi] : boxes_) {
      if (lo.x < 0.0f && 0.5f + hi.x / (2.0f * halfW) > zoneFrom)
        spread = std::max(spread, -lo.x / (2.0f * halfW * inner));
      if (hi.x > 0.0f && 0.5f + lo.x / (2.0f * halfW) < 1.0f - zoneFrom)
        spread = std::max(spread, hi.x / (2.0f * halfW * inner));
    }
  }
  spread = std::min(spread, std::max(1.0f, maxSpread));
  const float spreadSize = size * spread, viewW = 2.0f * spreadSize * aspect, viewH = 2.0f * spreadSize;
  // Then the feet to raise over a zone (the lowest among the fighters still over one) and the highest head.
  float lowestFeet = std::numeric_limits<float>::infinity(), highestHead = -lowestFeet;
  for (const auto& [lo, hi] : boxes_) {
    highestHead = std::max(highestHead, hi.y);
    const float left = 0.5f + lo.x / viewW, right = 0.5f + hi.x / viewW;
    const bool overZone = (right > zoneFrom && left < zoneTo) || (left < 1.0f - zoneFrom && right > 1.0f - zoneTo);
    if (overZone) lowestFeet = std::min(lowestFeet, lo.y);
  }
  room.widen = spread;
  if (lowestFeet == std::numeric_limits<float>::infinity()) return room;
  // The view's bottom that puts those feet on the zones' top, widened when the highest head would
  // then stand under the top bar.
  float s = spreadSize;
  if (highestHead - lowestFeet > (roof - zoneTop) * viewH) {
    s = std::max(spreadSize, std::min(size * maxWiden, (highestHead - lowestFeet) / (2.0f * (roof - zoneTop))));
  }
  room.widen = s / size;
  const float bottom = lowestFeet - zoneTop * 2.0f * s;
  room.lower = std::max(0.0f, centre.y - s - bottom);
  return room;
}

void CameraThumbRoom::PostPipelineStageCallback(engine::VirtualCamera& camera, engine::CameraStage stage,
                                                engine::CameraState& state, float deltaTime) {
  if (stage != engine::CameraStage::Body) return;
  State& extra = GetExtraState<State>(camera);
  const Room wanted = Needed(state.finalPosition(), state.lens.orthographicSize, state.aspect, engine::Screen::width(),
                             engine::Screen::height());
  if (deltaTime < 0.0f) {
    extra.room = wanted;
  } else {
    extra.room.lower += engine::Damper::Damp(wanted.lower - extra.room.lower, damping, deltaTime);
    extra.room.widen += engine::Damper::Damp(wanted.widen - extra.room.widen, damping, deltaTime);
  }
  state.positionCorrection.y -= extra.room.lower;
  state.lens.orthographicSize *= extra.room.widen;
}

}  // namespace Brawler::Matches
