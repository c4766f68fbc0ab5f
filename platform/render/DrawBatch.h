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
  /// A stretch of the batch in the order it was added: a fan (corners firstVertex.. of one convex
  /// polygon, around it) or a list of triangles (three indices each, from firstIndex).
  struct Run {
    bool fan = false;
    int firstVertex = 0, vertexCount = 0;
    int firstIndex = 0, indexCount = 0;
  };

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
  /// Adds an index of a list of triangles.
  void AddIndex(int index) {
    if (runs_.empty() || runs_.back().fan) runs_.push_back({false, 0, 0, static_cast<int>(indices_.size()), 0});
    indices_.push_back(index);
    ++runs_.back().indexCount;
  }
  /// Makes the last `count` corners added one convex polygon (at least three, in order around it).
  void AddFan(int count);
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  std::span<const BatchVertex> vertices() const { return vertices_; }
  std::span<const int> indices() const { return indices_; }
  std::span<const Run> runs() const { return runs_; }
  const Texture* texture() const { return texture_; }
  BlendMode blend() const { return blend_; }
  /// Draws what is gathered into the target.
  void Flush(RenderTarget& target);

  /// Counted since the last ResetCounts: triangles and draw calls.
  long triangles() const { return triangles_; }
  long batches() const { return batches_; }
  void ResetCounts() { triangles_ = batches_ = 0; }

 private:
  std::vector<BatchVertex> vertices_;
  std::vector<int> indices_;
  std::vector<Run> runs_;
  const Texture* texture_ = nullptr;
  BlendMode blend_ = BlendMode::Alpha;
  long triangles_ = 0;
  long batches_ = 0;
};

}  // namespace engine
