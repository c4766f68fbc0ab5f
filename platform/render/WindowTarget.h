#pragma once
// The target of a windowed game: a resizable window and its SDL renderer.
#include <memory>
#include <string>

#include "platform/render/RenderTarget.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

/// A window and its SDL renderer.
class WindowTarget : public RenderTarget {
 public:
  /// Null with a log line when no window or renderer can be made.
  static std::unique_ptr<WindowTarget> Create(const std::string& title, int width, int height);
  ~WindowTarget() override;

  bool offscreen() const override { return false; }
  bool ReadSize(int& width, int& height) override;
  std::unique_ptr<Texture> MakeTexture(SDL_Surface* surface) override;
  void Fill(const PixelRect* rect, Rgba8 color) override;
  void SetClip(const PixelRect* rect) override;
  void Draw(const DrawBatch& batch) override;
  void Finish() override;
  void Present() override;
  Rgba8 ReadPixel(int x, int y) override;
  bool ReadPixels(std::span<Rgba8> out, int width, int height) override;
  bool SavePng(const std::string& path) override;

  SDL_Renderer* sdl() const { return renderer_; }

 private:
  WindowTarget() = default;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool videoStarted_ = false;
};

}  // namespace engine
