#pragma once
// What the renderer keeps of the texts it draws: their layouts (by text, font size, wrap width
// and line spacing) and a texture per rendered line (by text and font), so that a text that does
// not change costs a look-up per frame. Entries not used for a while are freed; so is everything
// but the current frame's when there are too many.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/TextLayout.h"

namespace engine {

class FontCache;
class RenderTarget;
struct Texture;

class TextCache {
 public:
  TextCache();
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct LineTexture {
    std::unique_ptr<Texture> texture;
    int width = 0, height = 0;
    long lastUsed = 0;
  };

  /// The lines of a text in pixels of a font size, wrapped at maxPixels (<= 0: only at line breaks).
  const TextLayout& Layout(std::string_view text, int pixelSize, FontFace face, float maxPixels, float lineSpacing,
                           FontCache& fonts);
  /// The texture of one line at a font size, rendered on first use (`made` tells); null when it
  /// cannot be made.
  const LineTexture* Line(const std::string& line, int pixelSize, FontFace face, FontCache& fonts, RenderTarget& target,
                          bool& made);
  /// Ends a frame: frees what was not used for a while.
  void EndFrame();
  size_t lineCount() const { return lines_.size(); }
  void Clear();

 private:
  struct CachedLayout {
    TextLayout layout;
    long lastUsed = 0;
  };
  void KeyOf(std::string_view text, int pixelSize, FontFace face, float maxPixels, float lineSpacing);

  std::unordered_map<std::string, CachedLayout> layouts_;
  std::unordered_map<std::string, LineTexture> lines_;
  std::string key_;  // reused for look-ups
  long frame_ = 0;
};

}  // namespace engine
