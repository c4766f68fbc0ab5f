#pragma once
// The game's typefaces opened once per pixel size, and the font library's lifetime. Each face has a
// list of font files, the first that opens wins; DejaVu Sans (always installed) comes last, so a
// machine without the game's fonts still draws every text.
// Glyphs the game's fonts lack (Chinese, Japanese, Korean) are drawn with a fallback font opened beside
// each face: a line is measured and rendered in pieces, each with the font that has its glyphs.
#include <map>
#include <string>
#include <utility>

#include "platform/render/TextLayout.h"

struct _TTF_Font;
struct SDL_Surface;

namespace engine {

class FontCache {
 public:
  static constexpr int kMaxPixels = 400;

  FontCache();  // starts the font library (ready() says whether it could)
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  bool ready() const { return ready_; }
  /// The font of a face at a pixel size (1..kMaxPixels), opened on first use; null (logged) when
  /// none of the face's files can be.
  _TTF_Font* Font(int pixelSize, FontFace face);
  /// The file a face is drawn from (the first of its list that exists), for logs and tests.
  static std::string FileOf(FontFace face);
  /// Distance between baselines of a font, in pixels.
  static float LineSkip(_TTF_Font* font);
  /// Width of one line of text in pixels (0 for an empty or unmeasurable one).
  static float Width(_TTF_Font* font, const std::string& line);
  /// One line rendered white on transparent; null when it cannot be. The caller frees it.
  static SDL_Surface* Render(_TTF_Font* font, const std::string& line);
  /// The fallback font opened beside a main font (null when there is none).
  static _TTF_Font* FallbackOf(_TTF_Font* font);

 private:
  static std::map<_TTF_Font*, _TTF_Font*>& Fallbacks();
  bool ready_ = false;
  std::map<std::pair<int, FontFace>, _TTF_Font*> fonts_;
};

}  // namespace engine
