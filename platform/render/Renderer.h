#pragma once
// Immediate drawing into a window (SDL2's renderer, accelerated where the machine has one) or an
// off-screen surface (the engine's own software rasterizer).
//
// Every primitive is given in the current *space*: a matrix from that space to window pixels
// (origin top-left, y down) and whether the space's y axis points up. Screen space is the
// identity (pixels, y down); the world is drawn through a camera's matrix (y up). Shapes are
// tessellated into triangles and drawn in batches (one per run of the same texture and blend
// mode); textured quads, images and text work under any space, rotation and scale included.
// Shapes wholly outside the clip are dropped before they are tessellated, and laid-out texts and
// their rendered lines are kept until they change or go unused.
//
// Colours are multiplied by the current tint. Clipping rectangles nest (each one is the
// intersection with the one below). The renderer knows nothing of the scene: draw lists and
// the render module decide what is drawn when.
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/render/DrawBatch.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextLayout.h"

struct SDL_Renderer;

namespace engine {

class FontCache;
class RenderTexture;
struct Texture;

/// Texture coordinates of a quad's corners (0..1 across the image; values outside repeat it).
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class Renderer {
 public:
  /// A renderer drawing into an off-screen software surface (needs no display).
  static std::unique_ptr<Renderer> CreateOffscreen(int width, int height);
  /// A renderer for a resizable window; null with a log line when no window can be made.
  static std::unique_ptr<Renderer> CreateWindowed(const std::string& title, int width, int height);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  bool offscreen() const { return target_->offscreen(); }
  /// The size of the drawing target in pixels (a window's may change between frames).
  int width() const { return width_; }
  int height() const { return height_; }
  Vector2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  /// A window's SDL renderer (null off-screen).
  SDL_Renderer* sdl() const;

  /// Starts a frame: reads the window size, resets space, clip, tint and blend mode.
  void BeginFrame();
  /// Draws what is batched and shows the frame (in a window).
  void EndFrame();
  /// Fills the whole target (ignores the clip) with a colour.
  void Clear(Color color);
  /// Fills the current clip rectangle (or the whole target) with a colour, without blending.
  void ClearClip(Color color);

  // --- Space, tint, blend, clip ---
  /// Sets the matrix from the drawing space to pixels and whether its y axis points up.
  void SetSpace(const Matrix2D& toPixels, bool yUp);
  /// Pixels, y down (the default).
  void SetScreenSpace() { SetSpace(Matrix2D{}, false); }
  const Matrix2D& space() const { return space_; }
  bool spaceYUp() const { return yUp_; }
  /// Pixels per unit of the current space (the square root of the matrix's area scale).
  float spaceScale() const;
  Vector2 ToPixels(Vector2 p) const { return space_.MultiplyPoint(p); }

  void SetTint(Color tint) { tint_ = tint; }
  Color tint() const { return tint_; }
  void SetBlendMode(BlendMode mode);
  BlendMode blendMode() const { return blend_; }

  /// Narrows drawing to a rectangle of the current space (its bounding box in pixels).
  void PushClip(Rect rect);
  /// Narrows drawing to a rectangle given in pixels (y down).
  void PushClipPixels(Rect pixels);
  void PopClip();
  /// The current clip in pixels (the whole target when none is set).
  Rect clipPixels() const;
  bool hasClip() const { return !clips_.empty(); }
  /// How many clips are pushed; PopClipsTo restores an earlier depth.
  size_t clipDepth() const { return clips_.size(); }
  void PopClipsTo(size_t depth);

  // --- Shapes (in the current space) ---
  void FillRect(Rect rect, Color color);
  void DrawRect(Rect rect, Color color, float thickness);
  void FillRoundedRect(Rect rect, float radius, Color color);
  void DrawRoundedRect(Rect rect, float radius, Color color, float thickness);
  void FillCircle(Vector2 center, float radius, Color color);
  void DrawCircle(Vector2 center, float radius, Color color, float thickness);
  /// A stadium: the segment a-b swept by a circle of `radius`.
  void FillCapsule(Vector2 a, Vector2 b, float radius, Color color);
  /// A convex polygon (either winding).
  void FillPolygon(std::span<const Vector2> points, Color color);
  void FillPolygon(std::span<const Vector2> points, std::span<const Color> colors);
  /// A quad with a colour per corner (in order around it).
  void FillQuad(const Vector2 corners[4], const Color colors[4]);
  void DrawLine(Vector2 a, Vector2 b, float width, Color color);
  /// A polyline of a width with round joins; `colors` is one per point, or one for all.
  void DrawPolyline(std::span<const Vector2> points, std::span<const float> widths, std::span<const Color> colors,
                    bool closed = false);
  /// Triangles with a colour per vertex (three vertices each).
  void FillTriangles(std::span<const Vector2> points, std::span<const Color> colors);

  // --- Images ---
  /// An image on a quad whose corners are given in order top-left, top-right, bottom-right,
  /// bottom-left as the image should appear; uv may run outside 0..1 to repeat the image.
  void DrawImageQuad(const std::shared_ptr<Image>& image, const Vector2 corners[4], UvRect uv, Color color);
  /// An image filling a rectangle of the current space (its visual top is the top of the rect).
  void DrawImage(const std::shared_ptr<Image>& image, Rect rect, Color color, UvRect uv = {});
  /// Triangles of an image: three points (in the current space) and three texture coordinates each
  /// (x is u, y is v, 0..1 across the image with v down; values outside are held at its edge). Any
  /// mapping shows as given, mirrored, turned or sheared. Counts that are not a whole number of
  /// triangles, or differ between the two lists, draw only the whole triangles both lists hold.
  void DrawImageTriangles(const std::shared_ptr<Image>& image, std::span<const Vector2> points,
                          std::span<const Vector2> uvs, Color color);

  // --- Text ---
  /// Lays out a text for a box width (in units of the current space; <= 0 or no wrap: unbounded).
  TextLayout LayoutText(std::string_view text, const TextStyle& style, float maxWidth) const;
  /// The size a text takes when drawn at `pixelsPerUnit`, in its units, whatever the current space
  /// (which stays as it is): wrapped at maxWidth units when the style wraps and maxWidth > 0.
  Vector2 MeasureText(std::string_view text, const TextStyle& style, float pixelsPerUnit, float maxWidth = 0) const;
  /// Draws a text in a box, aligned inside it (lines may overflow the box).
  void DrawText(std::string_view text, Rect box, const TextStyle& style);

  // --- Reading the frame ---
  /// The colour of a pixel of the last drawn frame (after EndFrame or a flush), in bytes.
  using Pixel = Rgba8;
  Pixel ReadPixel(int x, int y);
  /// Saves the current frame as PNG (written to a temporary file and renamed). False + log on failure.
  /// A window's frame can only be read before it is shown: use SavePngAtEndOfFrame for windows.
  bool SavePng(const std::string& path);
  /// Saves the frame being drawn when it ends, just before it is shown (each path asked for).
  void SavePngAtEndOfFrame(const std::string& path) { pendingPngs_.push_back(path); }
  /// Copies the frame being drawn into a render texture when it ends, just before it is shown
  /// (skipped when the texture is gone by then).
  void CaptureAtEndOfFrame(const std::shared_ptr<RenderTexture>& texture) { pendingCaptures_.push_back(texture); }
  /// Copies the current frame into a render texture now; false (logged) when it cannot be read.
  bool Capture(RenderTexture& texture);

  /// Draws everything batched so far.
  void Flush();

  /// Counters for the last frame (tests and benchmarks).
  struct Stats {
    long triangles = 0;
    long batches = 0;
    long textTexturesMade = 0;
  };
  const Stats& stats() const { return stats_; }
  size_t cachedTextCount() const { return text_.lineCount(); }

 private:
  struct ImageTexture {
    std::weak_ptr<Image> image;
    std::unique_ptr<Texture> texture;
  };

  Renderer();
  static std::unique_ptr<Renderer> Make(std::unique_ptr<RenderTarget> target);
  void PushVertex(Vector2 pixel, Color color, float u, float v);
  /// Opens (or continues) the batch for a texture; false when nothing would show.
  bool BeginBatch(const Texture* texture);
  void AddFan(std::span<const Vector2> pixels, std::span<const Color> colors);
  void AddStrokeQuad(Vector2 a, Vector2 b, float widthA, float widthB, Color ca, Color cb);
  void AddQuadPixels(const Vector2 px[4], const float u[4], const float v[4], Color color, const Texture* texture);
  /// True when a disc of `radiusPx` around a point of the current space shows nowhere in the clip.
  bool DiscOutsideClip(Vector2 center, float radiusPx) const;
  const Texture* TextureFor(const std::shared_ptr<Image>& image);
  int FontPixels(float size, float pixelsPerUnit) const;
  TextLayout LayoutAt(std::string_view text, const TextStyle& style, float maxWidth, float pixelsPerUnit) const;
  void SavePendingPngs();
  void ApplyClip();
  void EvictCaches();
  int SegmentsFor(float radiusPx) const;
  void RoundedRectOutline(Rect rect, float radius, std::vector<Vector2>& out) const;

  std::unique_ptr<RenderTarget> target_;  // first made, last freed: textures go before it
  std::unique_ptr<FontCache> fonts_;
  int width_ = 0;
  int height_ = 0;

  Matrix2D space_{};
  bool yUp_ = false;
  Color tint_ = Color::white();
  BlendMode blend_ = BlendMode::Alpha;
  std::vector<Rect> clips_;
  PixelRect clipRect_;       // the current clip in whole pixels
  bool clippedOut_ = false;  // the clip is empty: nothing is drawn

  DrawBatch batch_;
  std::vector<std::string> pendingPngs_;                       // where to save the frame being drawn before it is shown
  std::vector<std::weak_ptr<RenderTexture>> pendingCaptures_;  // where to copy it
  std::map<const Image*, ImageTexture> imageTextures_;
  mutable TextCache text_;
  std::vector<Vector2> outline_, pixels_;  // reused by the shapes
  long frame_ = 0;
  Stats stats_;
};

}  // namespace engine
