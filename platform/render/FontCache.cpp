#include "platform/render/FontCache.h"

#include <SDL_ttf.h>

#include "platform/core/Log.h"

namespace engine {

namespace {
constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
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

_TTF_Font* FontCache::Font(int pixelSize, bool bold) {
  if (!ready_) return nullptr;
  auto key = std::make_pair(pixelSize, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(bold ? kFontBold : kFontRegular, pixelSize);
  if (!font) Log::Error(std::string("Renderer: cannot open the font: ") + TTF_GetError());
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
