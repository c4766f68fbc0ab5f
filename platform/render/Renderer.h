#pragma once
// Immediate drawing on an SDL2 renderer, in a window or on an off-screen software surface.
//
// Every primitive is given in the current *space*: a matrix from that space to window pixels
// (origin top-left, y down) and whether the space's y axis points up. Screen space is the
// identity (pixels, y down); the world is drawn through a camera's matrix (y up). Shapes are
// tessellated into triangles and drawn with SDL_RenderGeometry in batches; textured quads,
// images and text work under any space, rotation and scale included.
//
// Colours are multiplied by the current tint. Clipping rectangles nest (each one is the
// intersection with the one below). The renderer knows nothing of the scene: draw lists and
// the render module decide what is drawn when.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;
struct _TTF_Font;

namespace engine {

/// A pixel's colour in bytes.
struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};

/// A picture decoded from a PNG (or made from pixels), kept in memory; the renderer uploads it
/// as a texture the first time it is drawn and frees the texture once the image is gone.
class Image {
 public:
  /// Loads a PNG (or any format SDL2_image reads) from a full path; null with a log line on failure.
  static std::shared_ptr<Image> Load(const std::string& path);
  /// An image from straight RGBA bytes (width * height * 4); null when the sizes do not fit.
  static std::shared_ptr<Image> FromRgba(int width, int height, std::span<const uint8_t> rgba);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Surface* surface() const { return surface_; }
  const std::string& path() const { return path_; }
  /// One pixel (transparent black outside the image).
  Rgba8 PixelAt(int x, int y) const;

 private:
  Image() = default;
  SDL_Surface* surface_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  std::string path_;
};

/// Texture coordinates of a quad's corners (0..1 across the image; values outside repeat it).
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

enum class TextAlign {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

struct TextStyle {
  float size = 16.0f;          // font size in units of the current space
  Color color = Color::white();
  TextAlign align = TextAlign::UpperLeft;
  bool wrap = true;            // break lines at the box width
  bool bold = false;
  float lineSpacing = 1.0f;    // multiple of the font's line height
};

/// Lines of a text laid out for a width, in pixels of the font size it was measured at.
struct TextLayout {
  struct Line {
    std::string text;
    float width = 0;
  };
  std::vector<Line> lines;
  float lineHeight = 0;  // distance between baselines
  float width = 0;       // widest line
  float height = 0;      // lines * lineHeight
};

enum class BlendMode { Alpha, Add, Multiply };

class Renderer {
 public:
  /// A renderer drawing into an off-screen software surface (needs no display).
  static std::unique_ptr<Renderer> CreateOffscreen(int width, int height);
  /// A renderer for a resizable window; null with a log line when no window can be made.
  static std::unique_ptr<Renderer> CreateWindowed(const std::string& title, int width, int height);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  bool offscreen() const { return surface_ != nullptr; }
  /// The size of the drawing target in pixels (a window's may change between frames).
  int width() const { return width_; }
  int height() const { return height_; }
  Vector2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  SDL_Renderer* sdl() const { return renderer_; }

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
  void DrawPolyline(std::span<const Vector2> points, std::span<const float> widths,
                    std::span<const Color> colors, bool closed = false);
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

  /// Draws everything batched so far.
  void Flush();

  /// Counters for the last frame (tests and benchmarks).
  struct Stats {
    long triangles = 0;
    long batches = 0;
    long textTexturesMade = 0;
  };
  const Stats& stats() const { return stats_; }
  size_t cachedTextCount() const { return textCache_.size(); }

 private:
  // Laid out like SDL_Vertex (checked in the source) so that batches go to SDL as they are.
  struct Vertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
  };
  struct TextEntry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    long lastUsed = 0;
  };
  struct ImageTexture {
    std::weak_ptr<Image> image;
    SDL_Texture* texture = nullptr;
  };

  Renderer() = default;
  bool Init();
  void PushVertex(Vector2 pixel, Color color, float u, float v);
  /// Opens (or continues) the batch for a texture; false when nothing would show.
  bool BeginBatch(SDL_Texture* texture);
  void AddFan(std::span<const Vector2> pixels, std::span<const Color> colors);
  void AddStrokeQuad(Vector2 a, Vector2 b, float widthA, float widthB, Color ca, Color cb);
  void AddDisc(Vector2 centerPx, float radiusPx, Color color);
  void AddQuadPixels(const Vector2 px[4], const float u[4], const float v[4], Color color, SDL_Texture* texture);
  SDL_Texture* TextureFor(const std::shared_ptr<Image>& image);
  _TTF_Font* FontFor(int pixelSize, bool bold) const;
  int FontPixels(float size, float pixelsPerUnit) const;
  TextLayout LayoutAt(std::string_view text, const TextStyle& style, float maxWidth, float pixelsPerUnit) const;
  TextLayout LayoutPixels(std::string_view text, int pixelSize, bool bold, float maxPx, float lineSpacing) const;
  bool SaveSurfacePng(SDL_Surface* surface, const std::string& path);
  void SavePendingPngs();
  const TextEntry* TextTexture(const std::string& line, int pixelSize, bool bold);
  void ApplyClip();
  void EvictCaches();
  int SegmentsFor(float radiusPx) const;
  void RoundedRectOutline(Rect rect, float radius, std::vector<Vector2>& out) const;

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool ttfReady_ = false;
  int width_ = 0;
  int height_ = 0;

  Matrix2D space_{};
  bool yUp_ = false;
  Color tint_ = Color::white();
  BlendMode blend_ = BlendMode::Alpha;
  std::vector<Rect> clips_;

  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  SDL_Texture* batchTexture_ = nullptr;
  BlendMode batchBlend_ = BlendMode::Alpha;
  bool clippedOut_ = false;  // the clip is empty: nothing is drawn
  std::vector<std::string> pendingPngs_;  // where to save the frame being drawn before it is shown

  std::map<const Image*, ImageTexture> imageTextures_;
  mutable std::map<std::pair<int, bool>, _TTF_Font*> fonts_;
  std::unordered_map<std::string, TextEntry> textCache_;
  long frame_ = 0;
  Stats stats_;
};

}  // namespace engine
