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
  return indices_.empty() || (texture == texture_ && blend == blend_ && vertices_.size() <= kBatchVertexLimit);
}

void DrawBatch::Flush(RenderTarget& target) {
  if (!indices_.empty()) {
    target.DrawTriangles(vertices_, indices_, texture_, blend_);
    triangles_ += static_cast<long>(indices_.size() / 3);
    batches_ += 1;
  }
  vertices_.clear();
  indices_.clear();
}

}  // namespace engine
