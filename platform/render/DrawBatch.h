#pragma once
// Triangles gathered for one draw call: every triangle of a batch shares its texture (or none)
// and its blend mode. The renderer adds to the open batch and draws it into the target when
// the texture or blend mode changes, when it is full, or when anything else must be drawn first.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

enum class BlendMode { Alpha, Add, Multiply };

struct Texture;
class RenderTarget;

/// One corner: a pixel position, a colour in bytes and texture coordinates (0..1 across the
/// texture). Laid out like SDL_Vertex (checked where the two meet).
struct BatchVertex {
  float x, y;
  uint8_t r, g, b, a;
  float u, v;
};

class DrawBatch {
 public:
  DrawBatch();
  /// Whether triangles of this texture and blend mode may join the open batch (else it must be
  /// drawn first).
  bool Accepts(const Texture* texture, BlendMode blend) const;
  /// Sets the texture and blend mode of the triangles that follow (the batch must be empty or accept them).
  void Open(const Texture* texture, BlendMode blend) {
    texture_ = texture;
    blend_ = blend;
  }
  /// Adds a corner; its index in the batch.
  int AddVertex(const BatchVertex& vertex) {
    vertices_.push_back(vertex);
    return static_cast<int>(vertices_.size()) - 1;
  }
  void AddIndex(int index) { indices_.push_back(index); }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  /// Draws what is gathered into the target.
  void Flush(RenderTarget& target);

  /// Counted since the last ResetCounts: triangles and draw calls.
  long triangles() const { return triangles_; }
  long batches() const { return batches_; }
  void ResetCounts() { triangles_ = batches_ = 0; }

 private:
  std::vector<BatchVertex> vertices_;
  std::vector<int> indices_;
  const Texture* texture_ = nullptr;
  BlendMode blend_ = BlendMode::Alpha;
  long triangles_ = 0;
  long batches_ = 0;
};

}  // namespace engine
