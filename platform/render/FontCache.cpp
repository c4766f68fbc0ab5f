#include "platform/render/FontCache.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <span>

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
}  // namespace

FontCache::FontCache() {
  ready_ = TTF_Init() == 0;
  if (!ready_) Log::Error(std::string("Renderer: cannot start the font library: ") + TTF_GetError());
}

FontCache::~FontCache() {
  for (auto& [key, font] : fonts_) {
    if (font) TTF_CloseFont(font);
  }
  if (ready_) TTF_Quit();
}

std::string FontCache::FileOf(FontFace face) {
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
  fonts_[key] = font;
  return font;
}

float FontCache::LineSkip(_TTF_Font* font) { return static_cast<float>(TTF_FontLineSkip(font)); }

float FontCache::Width(_TTF_Font* font, const std::string& line) {
  if (line.empty()) return 0.0f;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0.0f;
  return static_cast<float>(w);
}

SDL_Surface* FontCache::Render(_TTF_Font* font, const std::string& line) {
  return TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
}

}  // namespace engine
