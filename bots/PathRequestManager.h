#pragma once
// The entry point of path finding: a request is searched at once, and its result reaches the
// request's callback during the manager's next frame step, in request order.
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace Brawler::ArtificialIntelligence::Path {

class Pathfinding;

using PathCallback = std::function<void(const std::vector<engine::Vector2>& waypoints, bool success)>;

struct PathRequest {
  engine::Vector2 pathStart;
  engine::Vector2 pathEnd;
  PathCallback callback;
};

struct PathResult {
  std::vector<engine::Vector2> path;
  bool success = false;
  PathCallback callback;
};

class PathRequestManager : public engine::Component {
 public:
  engine::Ref<Pathfinding> pathfinding;
  static inline PathRequestManager* instance = nullptr;

  template <class V>
  void Fields(V& v) {
    v("pathfinding", pathfinding);
  }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Searches now; the answer comes on the manager's next frame step. Without a manager in the
  /// level the request is dropped with a log line.
  static void RequestPath(PathRequest request);
  /// Queues a finished search's result.
  void FinishedProcessingPath(PathResult result);
  /// Results waiting for the next frame step.
  size_t Pending() const;

 private:
  // A callback may ask for a new path while results are being handed out; that search queues its
  // result under the same lock on the same thread, so the lock must allow re-entry.
  mutable std::recursive_mutex lock_;
  std::deque<PathResult> results_;
};

}  // namespace Brawler::ArtificialIntelligence::Path
