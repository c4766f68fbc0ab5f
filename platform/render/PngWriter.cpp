/*
 * Encodes to a sibling file first and moves it into place second; a failure in either step logs,
 * deletes the sibling and returns false.
 */
#include "platform/render/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "platform/core/Log.h"

namespace engine {

bool PngWriter::Save(SDL_Surface* surface, const std::string& path) {
  // An empty path or a null surface is refused without a log line.
  if (path.empty() || !surface) return false;
  std::string temp = path + ".tmp";
  if (IMG_SavePNG(surface, temp.c_str()) != 0) {
    Log::Error("Renderer: cannot write '" + path + "': " + IMG_GetError());
    std::remove(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    Log::Error("Renderer: cannot move the screenshot into '" + path + "'");
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
