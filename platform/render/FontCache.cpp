/*
 * Opens fonts on demand, keeps them by pixel size and face, and uses them to measure and render
 * single lines. A line is decoded into code points and cut into runs, one run for each stretch
 * that stays with the same font. Width and Render cut lines through the same helper, so the
 * measured pieces are the ones drawn. The pairing of main and fallback fonts sits in one static
 * map, because those static methods are given nothing but a font pointer.
 */
#include "platform/render/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/core/Log.h"

namespace engine {

namespace {
// The text font is Lato (fonts-lato), the display font Bebas Neue (fonts-bebas-neue); docs/style.md.
constexpr const char* kRegular[] = {"/usr/share/fonts/truetype/lato/Lato-Semibold.ttf",
                                    "/usr/share/fonts/truetype/lato/Lato-Regular.ttf",
                                    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
constexpr const char* kBold[] = {"/usr/share/fonts/truetype/lato/Lato-Black.ttf",
                                 "/usr/share/fonts/truetype/lato/Lato-Bold.ttf",
                                 "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
constexpr const char* kDisplay[] = {"/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf",
                                    "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Regular.otf",
                                    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

std::span<const char* const> FilesOf(FontFace face) {
  switch (face) {
    case FontFace::Bold:
      return kBold;
    case FontFace::Display:
      return kDisplay;
    default:
      return kRegular;
  }
}

bool Exists(const char* path) { return std::filesystem::exists(path); }

// Glyphs the game's fonts lack (Chinese, Japanese, Korean) come from this one (fonts-wqy-microhei).
constexpr const char* kFontFallback = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

/// The code points of a UTF-8 line with where each starts; a broken byte stands for itself.
struct CodePoint {
  Uint32 value;
  size_t begin, end;
};

std::vector<CodePoint> Decode(const std::string& s) {
  std::vector<CodePoint> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte tells the length of the sequence; a stray continuation byte or an invalid lead
    // counts as one, so the loop still advances.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A sequence cut off by the end of the string is taken byte by byte, which keeps the loop
    // below from reading past it.
    if (i + n > s.size()) n = 1;
    // The mask strips the length bits: for the bytes C3 A9, C3 & 1F is 3, and 3 shifted by six
    // with 29 added gives E9.
    Uint32 value = n == 1 ? c : c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) value = (value << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back({value, i, i + n});
    i += n;
  }
  return out;
}

/// A line cut into pieces, each for the main font or for the fallback.
struct Run {
  std::string text;
  bool fallback;
};

std::vector<Run> Runs(TTF_Font* font, TTF_Font* fallback, const std::string& line) {
  std::vector<Run> runs;
  for (const CodePoint& cp : Decode(line)) {
    // ASCII stays with the main font, and so does a glyph that neither font has, so switching
    // happens just where the fallback can help.
    const bool useFallback = fallback && cp.value > 0x7F && !TTF_GlyphIsProvided32(font, cp.value) &&
                             TTF_GlyphIsProvided32(fallback, cp.value);
    // A new run starts when the font changes: two Latin letters, two Chinese characters and
    // another Latin letter make three runs.
    if (runs.empty() || runs.back().fallback != useFallback) runs.push_back({std::string(), useFallback});
    runs.back().text.append(line, cp.begin, cp.end - cp.begin);
  }
  return runs;
}

}  // namespace

FontCache::FontCache() {
  ready_ = TTF_Init() == 0;
  if (!ready_) Log::Error(std::string("Renderer: cannot start the font library: ") + TTF_GetError());
}

FontCache::~FontCache() {
  // The order matters: the fallback is found through the main font's pointer, so it is closed
  // before the entry goes, and all fonts are closed before the library quits. Erasing the entry
  // keeps a later font at the same address from finding a closed fallback.
  for (auto& [key, font] : fonts_) {
    if (!font) continue;
    if (TTF_Font* fallback = FallbackOf(font)) TTF_CloseFont(fallback);
    Fallbacks().erase(font);
    TTF_CloseFont(font);
  }
  if (ready_) TTF_Quit();
}

std::map<_TTF_Font*, _TTF_Font*>& FontCache::Fallbacks() {
  static std::map<_TTF_Font*, _TTF_Font*> fallbacks;
  return fallbacks;
}

std::string FontCache::FileOf(FontFace face) {
  // This checks for existence without opening, so when a file exists but cannot be opened, Font
  // may end up using a later one.
  for (const char* path : FilesOf(face)) {
    if (Exists(path)) return path;
  }
  return {};
}

_TTF_Font* FontCache::Font(int pixelSize, FontFace face) {
  if (!ready_) return nullptr;
  auto key = std::make_pair(pixelSize, face);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = nullptr;
  for (const char* path : FilesOf(face)) {
    if (!Exists(path)) continue;
    font = TTF_OpenFont(path, pixelSize);
    if (font) break;
    Log::Error(std::string("Renderer: cannot open the font ") + path + ": " + TTF_GetError());
  }
  if (!font) Log::Error("Renderer: no font file of this face can be opened");
  // A failure is stored as null too, so later requests for this size and face return at once
  // without trying the files or logging again.
  fonts_[key] = font;
  if (font) {
    TTF_Font* fallback = TTF_OpenFont(kFontFallback, pixelSize);
    // Static, so the warning appears once per process rather than once for each size and face
    // opened.
    static bool warned = false;
    if (!fallback && !warned) {
      warned = true;
      Log::Warning(std::string("Renderer: no font for the glyphs the main font lacks (") + kFontFallback +
                   "): they draw as boxes");
    }
    if (fallback) Fallbacks()[font] = fallback;
  }
  return font;
}

_TTF_Font* FontCache::FallbackOf(_TTF_Font* font) {
  auto it = Fallbacks().find(font);
  return it == Fallbacks().end() ? nullptr : it->second;
}

float FontCache::LineSkip(_TTF_Font* font) { return static_cast<float>(TTF_FontLineSkip(font)); }

float FontCache::Width(_TTF_Font* font, const std::string& line) {
  if (line.empty()) return 0.0f;
  float total = 0.0f;
  for (const Run& run : Runs(font, FallbackOf(font), line)) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(run.fallback ? FallbackOf(font) : font, run.text.c_str(), &w, &h) != 0) return 0.0f;
    total += static_cast<float>(w);
  }
  return total;
}

SDL_Surface* FontCache::Render(_TTF_Font* font, const std::string& line) {
  const SDL_Color white{255, 255, 255, 255};
  TTF_Font* fallback = FallbackOf(font);
  const std::vector<Run> runs = Runs(font, fallback, line);
  // An empty line, or one that needs just the main font, is rendered directly without any joining.
  if (runs.size() <= 1 && (runs.empty() || !runs.front().fallback))
    return TTF_RenderUTF8_Blended(font, line.c_str(), white);
  // Pieces from both fonts, side by side on one baseline.
  std::vector<std::pair<SDL_Surface*, TTF_Font*>> pieces;
  // Ascent and descent are tracked apart so that the baselines can meet. With ascents 20 and 18
  // and heights 26 and 28, the descents are 6 and 10, the surface is 30 high and the second piece
  // starts at y 2.
  int width = 0, ascent = 0, descent = 0;
  for (const Run& run : runs) {
    TTF_Font* f = run.fallback ? fallback : font;
    SDL_Surface* piece = TTF_RenderUTF8_Blended(f, run.text.c_str(), white);
    if (!piece) continue;
    pieces.emplace_back(piece, f);
    width += piece->w;
    ascent = std::max(ascent, TTF_FontAscent(f));
    descent = std::max(descent, piece->h - TTF_FontAscent(f));
  }
  SDL_Surface* out =
      width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, ascent + descent, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  int x = 0;
  for (auto& [piece, f] : pieces) {
    if (out) {
      // Without blending, the blit copies the glyphs' alpha as it is; blending would leave the new
      // surface's alpha at zero.
      SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_NONE);
      SDL_Rect at{x, ascent - TTF_FontAscent(f), piece->w, piece->h};
      SDL_BlitSurface(piece, nullptr, out, &at);
    }
    x += piece->w;
    // Pieces are freed here even when the joined surface could not be made.
    SDL_FreeSurface(piece);
  }
  return out;
}

}  // namespace engine
