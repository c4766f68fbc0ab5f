/*
 * Gathers corners and indices until Flush hands them to the target as one draw, then empties the
 * buffers for the next batch.
 */
#include "platform/render/DrawBatch.h"

#include "platform/render/RenderTarget.h"

namespace engine {

namespace {
constexpr size_t kBatchVertexLimit = 60000;
}

DrawBatch::DrawBatch() {
  vertices_.reserve(4096);
  indices_.reserve(8192);
}

bool DrawBatch::Accepts(const Texture* texture, BlendMode blend) const {
  // The limit is tested before new corners join, so a batch can end above 60000.
  return indices_.empty() || (texture == texture_ && blend == blend_ && vertices_.size() <= kBatchVertexLimit);
}

void DrawBatch::AddFan(int count) {
  // The corners must already be added: with 10 vertices and count 4, first is 6, giving triangles
  // 6,7,8 and 6,8,9.
  const int first = static_cast<int>(vertices_.size()) - count;
  if (count < 3 || first < 0) return;
  runs_.push_back({true, first, count, static_cast<int>(indices_.size()), 3 * (count - 2)});
  for (int i = 1; i + 1 < count; ++i) {
    indices_.push_back(first);
    indices_.push_back(first + i);
    indices_.push_back(first + i + 1);
  }
}

void DrawBatch::Flush(RenderTarget& target) {
  if (!indices_.empty()) {
    target.Draw(*this);
    triangles_ += static_cast<long>(indices_.size() / 3);
    batches_ += 1;
  }
  vertices_.clear();
  indices_.clear();
  runs_.clear();
}

}  // namespace engine
