/*
 * Two maps, one for layouts and one for line textures, are looked up by a byte string built from
 * everything that affects the result. Each hit or insertion stamps the entry with the current
 * frame number, and EndFrame frees entries by that stamp before moving the number on. Layouts are
 * also trimmed on insertion, since they may be asked for when no frame ends.
 */
#include "platform/render/TextCache.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/render/FontCache.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Texture.h"
#include "platform/render/WordWrapper.h"

namespace engine {

namespace {

constexpr long kUnusedFrames = 90;  // entries not used for this many frames are freed
constexpr size_t kLimit = 4096;     // more entries than this: keep only the last two frames'

template <class Map>
void Evict(Map& map, long frame) {
  // At frame 200 the limit is 110: an entry last used at 110 stays, one from 109 goes. Over kLimit
  // entries it becomes 199, which keeps frames 199 and 200 even if they alone exceed kLimit.
  long limit = frame - kUnusedFrames;
  if (map.size() > kLimit) limit = frame - 1;
  std::erase_if(map, [&](const auto& entry) { return entry.second.lastUsed < limit; });
}

template <class T>
void AppendBytes(std::string& out, const T& value) {
  // The raw bytes give each number a fixed length and an exact match, with no formatting; T must
  // be trivially copyable.
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

}  // namespace

TextCache::TextCache() = default;
TextCache::~TextCache() = default;

// The fixed-length fields come before the text, so no text can be mistaken for part of them and
// two different requests never share a key.
void TextCache::KeyOf(std::string_view text, int pixelSize, FontFace face, float maxPixels, float lineSpacing) {
  key_.clear();
  AppendBytes(key_, pixelSize);
  AppendBytes(key_, maxPixels);
  AppendBytes(key_, lineSpacing);
  key_.push_back(static_cast<char>('0' + static_cast<int>(face)));
  key_.append(text);
}

// The reference stays valid while the map grows, but not once its entry is erased: a later Layout
// call that finds the cache full, EndFrame or Clear may do that.
const TextLayout& TextCache::Layout(std::string_view text, int pixelSize, FontFace face, float maxPixels,
                                    float lineSpacing, FontCache& fonts) {
  KeyOf(text, pixelSize, face, maxPixels, lineSpacing);
  auto it = layouts_.find(key_);
  if (it != layouts_.end()) {
    it->second.lastUsed = frame_;
    return it->second.layout;
  }
  // Texts are measured on frames that are not drawn too (interface layout): with nothing ending
  // frames, a cache that fills up starts again.
  if (layouts_.size() >= kLimit) {
    std::erase_if(layouts_, [&](const auto& entry) { return entry.second.lastUsed < frame_; });
    // Reached when the entries were all used in this very frame, so dropping the older ones freed
    // too little.
    if (layouts_.size() >= kLimit) layouts_.clear();
  }
  CachedLayout entry;
  entry.lastUsed = frame_;
  TextLayout& out = entry.layout;
  // Without a font the layout stays empty with zero sizes, and that empty result is cached like
  // any other.
  if (_TTF_Font* font = fonts.Font(pixelSize, face)) {
    out.lineHeight = FontCache::LineSkip(font) * std::max(0.0f, lineSpacing);
    WordWrapper::Wrap(
        text, maxPixels, [font](const std::string& s) { return FontCache::Width(font, s); }, out.lines);
    for (const auto& line : out.lines) out.width = std::max(out.width, line.width);
    out.height = out.lineHeight * static_cast<float>(out.lines.size());
  }
  return layouts_.emplace(key_, std::move(entry)).first->second.layout;
}

// Failures are not cached, so the next call for the same line tries again. A returned pointer
// holds until EndFrame or Clear erases the entry.
const TextCache::LineTexture* TextCache::Line(const std::string& line, int pixelSize, FontFace face, FontCache& fonts,
                                              RenderTarget& target, bool& made) {
  made = false;
  key_.clear();
  AppendBytes(key_, pixelSize);
  key_.push_back(static_cast<char>('0' + static_cast<int>(face)));
  key_.append(line);
  auto it = lines_.find(key_);
  if (it != lines_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  _TTF_Font* font = fonts.Font(pixelSize, face);
  if (!font) return nullptr;
  SDL_Surface* surface = FontCache::Render(font, line);
  if (!surface) return nullptr;
  LineTexture entry;
  entry.texture = target.MakeTexture(surface);
  // The size is read while the surface still exists; it is freed before the texture check so that
  // the failing path releases it too.
  entry.width = surface->w;
  entry.height = surface->h;
  entry.lastUsed = frame_;
  SDL_FreeSurface(surface);
  if (!entry.texture) return nullptr;
  made = true;
  return &lines_.emplace(key_, std::move(entry)).first->second;
}

void TextCache::EndFrame() {
  // Eviction comes before the increment, so entries used in the frame now ending carry exactly
  // frame_.
  Evict(lines_, frame_);
  Evict(layouts_, frame_);
  ++frame_;
}

void TextCache::Clear() {
  lines_.clear();
  layouts_.clear();
}

}  // namespace engine
