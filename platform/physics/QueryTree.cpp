/*
 * Sorts colliders into two kinds of entry: leaves in a box tree, or membership of a watch that
 * only records which layers its triggers use. Walkable builds or drops the leaves, Refresh moves
 * them after a step, and Covers decides whether a ray's layers are fully held, turning watched
 * triggers into leaves on demand. Proxy ids index leaves_ and entry.watch indexes watches_, so
 * slots are emptied and reused rather than erased.
 */
#include "platform/physics/QueryTree.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine::physics {

// The first fixture's sensor flag speaks for the whole collider; the empty test must come first
// because front() needs an element.
bool QueryTree::LeavesOut(const ColliderRecord& c) { return !c.fixtures.empty() && c.fixtures.front()->IsSensor(); }

const Transform* QueryTree::HolderOf(const ColliderRecord& c) {
  return c.owner ? c.owner->component->transform() : c.component->transform();
}

void QueryTree::Add(const ColliderRecord& c) {
  if (c.fixtures.empty()) return;
  if (!LeavesOut(c)) {
    // While the tree is not walked, it keeps nothing of the fixtures it would hold.
    if (walkable_) Hold(c, entries_[&c]);
    return;
  }
  Entry& entry = entries_[&c];
  if (!entry.proxies.empty() || entry.watch >= 0) return;  // already in
  const Transform* holder = HolderOf(c);
  // The -1 only marks a new key; the slot's index is filled in below, before it is read.
  auto [it, fresh] = watchOf_.try_emplace(holder, -1);
  if (fresh) {
    auto empty = std::find_if(watches_.begin(), watches_.end(), [](const Watch& w) { return w.holder == nullptr; });
    if (empty == watches_.end()) empty = watches_.insert(watches_.end(), Watch{});
    empty->holder = holder;
    empty->seen = holder->changesBelow();
    empty->layers = 0;
    it->second = static_cast<int32>(empty - watches_.begin());
  }
  Watch& watch = watches_[static_cast<size_t>(it->second)];
  // A watch that already existed keeps its old `seen`, so a change not read yet still leads to a
  // Reread.
  watch.members.push_back(&c);
  ++leftOut_;
  // One bit per layer, so layer 3 gives 8; the shift needs a layer from 0 to 31.
  const uint32_t layer = 1u << c.object->layer();
  watch.layers |= layer;
  leftOutLayers_ |= layer;
  entry.watch = it->second;
}

void QueryTree::Hold(const ColliderRecord& c, Entry& entry) {
  for (b2Fixture* f : c.fixtures) {
    const b2Body* body = f->GetBody();
    const int32 children = f->GetShape()->GetChildCount();
    for (int32 child = 0; child < children; ++child) {
      // A body that is switched off has no boxes yet: its leaf is set when it is switched on.
      b2AABB box;
      if (body->IsEnabled()) {
        box = f->GetAABB(child);
      } else {
        box.lowerBound = box.upperBound = body->GetPosition();
      }
      // No user data is stored: the proxy id itself leads back to the fixture through leaves_.
      const int32 proxy = tree_.CreateProxy(Grown(box), nullptr);
      if (leaves_.size() <= static_cast<size_t>(proxy)) leaves_.resize(static_cast<size_t>(proxy) + 1);
      Leaf& leaf = leaves_[static_cast<size_t>(proxy)];
      leaf.fixture = f;
      leaf.child = child;
      leaf.movingIndex = -1;
      if (c.owner) {
        leaf.movingIndex = static_cast<int32>(moving_.size());
        moving_.push_back(proxy);
      }
      entry.proxies.push_back(proxy);
    }
  }
}

bool QueryTree::Walkable(const std::vector<ColliderRecord*>& colliders) {
  // The two limits keep the tree from being built and dropped in turns: it is built at 128
  // left-out triggers and dropped at 63. Held triggers no longer count as left out, so HoldWanted
  // can also bring the number down.
  if (walkable_ && leftOut_ < kWorthWalking / 2) DropLeaves();
  if (walkable_ || leftOut_ < kWorthWalking) return walkable_;
  walkable_ = true;
  // No step has been refreshed for the new leaves, so the next Refresh must not return early.
  step_ = ~uint64_t{0};
  for (const ColliderRecord* c : colliders) {
    if (c->fixtures.empty()) continue;
    Entry& entry = entries_[c];
    if (entry.watch < 0 && entry.proxies.empty()) Hold(*c, entry);
  }
  return true;
}

void QueryTree::DropLeaves() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    for (int32 proxy : it->second.proxies) tree_.DestroyProxy(proxy);
    if (it->second.watch >= 0) {
      it->second.proxies.clear();
      ++it;
    } else {
      // A trigger that was held loses its entry too; the next build makes it a leaf again, not a
      // watch member.
      it = entries_.erase(it);
    }
  }
  leaves_.clear();
  moving_.clear();
  walkable_ = false;
}

void QueryTree::Remove(const ColliderRecord& c) {
  auto it = entries_.find(&c);
  if (it == entries_.end()) return;
  Entry& entry = it->second;
  for (int32 proxy : entry.proxies) {
    Leaf& leaf = leaves_[static_cast<size_t>(proxy)];
    if (leaf.movingIndex >= 0) {
      // The last proxy takes the freed place, so removal needs no shifting. With moving_ {4, 7,
      // 9}, removing 4 gives {9, 7}, and leaf 9 must learn its new place 0.
      const int32 last = moving_.back();
      moving_[static_cast<size_t>(leaf.movingIndex)] = last;
      leaves_[static_cast<size_t>(last)].movingIndex = leaf.movingIndex;
      moving_.pop_back();
    }
    leaf = Leaf{};
    tree_.DestroyProxy(proxy);
  }
  // Must run before the entry is erased, since Unwatch looks the entry up again by its collider.
  if (entry.watch >= 0) {
    const Watch& watch = watches_[static_cast<size_t>(entry.watch)];
    Unwatch(entry.watch,
            static_cast<size_t>(std::find(watch.members.begin(), watch.members.end(), &c) - watch.members.begin()));
  }
  entries_.erase(it);
}

void QueryTree::Unwatch(int32 index, size_t member) {
  Watch& watch = watches_[static_cast<size_t>(index)];
  entries_[watch.members[member]].watch = -1;
  watch.members.erase(watch.members.begin() + static_cast<std::ptrdiff_t>(member));
  --leftOut_;
  layersStale_ = true;  // the layer may have been this member's alone
  if (!watch.members.empty()) return;
  watchOf_.erase(watch.holder);
  // The slot stays, so the indices other entries hold remain right. Callers that go on using the
  // watch must first check whether its last member went.
  watch = Watch{};
}

void QueryTree::Moved(const ColliderRecord& c) {
  auto it = entries_.find(&c);
  if (it == entries_.end()) return;
  for (int32 proxy : it->second.proxies) MoveLeaf(proxy, b2Vec2_zero);
}

void QueryTree::MoveLeaf(int32 proxy, const b2Vec2& displacement) {
  const Leaf& leaf = leaves_[static_cast<size_t>(proxy)];
  if (!leaf.fixture->GetBody()->IsEnabled()) return;
  const b2AABB& box = leaf.fixture->GetAABB(leaf.child);
  const b2AABB& fat = tree_.GetFatAABB(proxy);
  if (fat.Contains(box)) {
    // Still inside its fat box; a box grown far too big while the body was fast is made again.
    const float slack = 5.0f * (kMargin + b2_aabbExtension);
    const b2Vec2 reach(slack + 4.0f * std::abs(displacement.x), slack + 4.0f * std::abs(displacement.y));
    b2AABB limit;
    limit.lowerBound = box.lowerBound - reach;
    limit.upperBound = box.upperBound + reach;
    if (limit.Contains(fat)) return;
  }
  tree_.MoveProxy(proxy, Grown(box), displacement);
}

b2AABB QueryTree::Grown(const b2AABB& box) {
  const b2Vec2 margin(kMargin, kMargin);
  b2AABB grown;
  grown.lowerBound = box.lowerBound - margin;
  grown.upperBound = box.upperBound + margin;
  return grown;
}

void QueryTree::Refresh(uint64_t step, float dt) {
  if (step == step_) return;
  step_ = step;
  for (int32 proxy : moving_) {
    const b2Body* body = leaves_[static_cast<size_t>(proxy)].fixture->GetBody();
    // A Rigidbody2D's body may itself be static; its leaves are then left to Moved. The
    // displacement is a guess at the next step: speed 10 with dt 0.02 stretches the box for a move
    // of 0.2.
    if (body->GetType() != b2_staticBody) MoveLeaf(proxy, dt * body->GetLinearVelocity());
  }
}

void QueryTree::Reread(int32 index) {
  Watch& watch = watches_[static_cast<size_t>(index)];
  watch.seen = watch.holder->changesBelow();
  watch.layers = 0;
  watch.crowded = 0;
  layersStale_ = true;
  for (size_t i = 0; i < watch.members.size();) {
    const ColliderRecord* c = watch.members[i];
    const Transform* t = c->component->transform();
    if (t != watch.holder && !t->IsChildOf(watch.holder)) {
      // Moved out from under its holder: its layer is no longer watched there, so it is held.
      const bool last = watch.members.size() == 1;
      // Unwatch closes the gap at i, so i is not advanced; after the last member the watch is an
      // empty slot and the loop must stop.
      Unwatch(index, i);
      Hold(*c, entries_[c]);
      if (last) return;
      continue;
    }
    watch.layers |= 1u << c->object->layer();
    ++i;
  }
}

void QueryTree::HoldWanted(int32 index, uint32_t layers) {
  Watch& watch = watches_[static_cast<size_t>(index)];
  std::array<size_t, 32> counts{};
  for (const ColliderRecord* c : watch.members)
    if (layers & (1u << c->object->layer())) ++counts[static_cast<size_t>(c->object->layer())];
  uint32_t held = 0;
  for (size_t layer = 0; layer < counts.size(); ++layer) {
    // The limit is all or nothing per layer: with 40 triggers on layer 8 and 5 on layer 9, the 5
    // are held and layer 8 is marked crowded with none of its 40 held.
    if (counts[layer] > kCrowd)
      watch.crowded |= 1u << layer;
    else if (counts[layer] > 0)
      held |= 1u << layer;
  }
  layersStale_ = true;
  // Backwards, because Unwatch erases at i and only shifts members already visited.
  for (size_t i = watch.members.size(); i-- > 0;) {
    const ColliderRecord* c = watch.members[i];
    if ((held & (1u << c->object->layer())) == 0) continue;
    const bool last = watch.members.size() == 1;
    Unwatch(index, i);
    Hold(*c, entries_[c]);
    if (last) return;
  }
  watch.layers &= ~held;
}

void QueryTree::SumLayers() {
  leftOutLayers_ = crowdedLayers_ = 0;
  for (const Watch& watch : watches_) {
    leftOutLayers_ |= watch.layers;
    crowdedLayers_ |= watch.crowded;
  }
  layersStale_ = false;
}

bool QueryTree::Covers(uint32_t layers) {
  // Holders are compared first, since a trigger may have changed layer since the last ray and the
  // masks below would be out of date.
  for (size_t i = 0; i < watches_.size(); ++i) {
    const Watch& watch = watches_[i];
    if (watch.holder && watch.holder->changesBelow() != watch.seen) Reread(static_cast<int32>(i));
  }
  if (layersStale_) SumLayers();
  const uint32_t wanted = layers & leftOutLayers_;
  if (wanted == 0) return true;
  // Known crowded layers are refused here without counting members again for every ray.
  if (wanted & crowdedLayers_) return false;
  for (size_t i = 0; i < watches_.size(); ++i)
    if (watches_[i].layers & wanted) HoldWanted(static_cast<int32>(i), wanted);
  // Counting may have found new crowded layers, so the masks are summed again before the answer.
  SumLayers();
  return (wanted & crowdedLayers_) == 0;
}

}  // namespace engine::physics
