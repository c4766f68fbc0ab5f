/*
 * Carries path requests to the search and its results back to the callers. RequestPath starts the
 * search on the current instance, FinishedProcessingPath queues the outcome, and Update calls the
 * callbacks.
 */
#include "bots/PathRequestManager.h"

#include "bots/Pathfinding.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace Brawler::ArtificialIntelligence::Path {

namespace {
// Requests dropped since the last manager woke: the first of a level without path finding is
// logged, then one in a hundred.
int droppedRequests = 0;
}  // namespace

void PathRequestManager::Awake() {
  instance = this;
  droppedRequests = 0;
  if (!pathfinding) pathfinding = GetComponent<Pathfinding>();
}

void PathRequestManager::OnDestroy() {
  // A newer manager may already have taken the slot, and it must stay.
  if (instance == this) instance = nullptr;
}

void PathRequestManager::RequestPath(PathRequest request) {
  PathRequestManager* manager = instance;
  Pathfinding* search = manager ? manager->pathfinding.get() : nullptr;
  if (!search) {
    // Logs drops 1, 101, 201 and so on, since bots may ask every second.
    if (droppedRequests++ % 100 == 0)
      engine::Log::Warning("A path was asked for in a level without path finding; ignored");
    return;
  }
  search->FindPath(request, [manager](PathResult result) { manager->FinishedProcessingPath(std::move(result)); });
}

void PathRequestManager::FinishedProcessingPath(PathResult result) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  results_.push_back(std::move(result));
}

size_t PathRequestManager::Pending() const {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  return results_.size();
}

void PathRequestManager::Update() {
  // The count is fixed beforehand, so results queued by callbacks wait for the next frame instead
  // of prolonging this loop.
  const size_t count = Pending();
  if (count == 0) return;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  for (size_t i = 0; i < count && !results_.empty(); ++i) {
    // Taken off the queue before the call, because the callback may append to it.
    PathResult result = std::move(results_.front());
    results_.pop_front();
    if (result.callback) result.callback(result.path, result.success);
  }
}

}  // namespace Brawler::ArtificialIntelligence::Path
