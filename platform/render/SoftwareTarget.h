#pragma once
// The off-screen target: a 32-bit surface in memory drawn by the software rasterizer. Needs no
// display; headless runs, screenshots and tests draw here. Fills and batches wait in the
// rasterizer until Finish (or until the pixels are read), so that what a later opaque picture
// covers is not drawn first.
#include <memory>

#include "platform/render/RenderTarget.h"
#include "platform/render/SoftwareRasterizer.h"

namespace engine {

class SoftwareTarget : public RenderTarget {
 public:
  /// Null with a log line when the surface cannot be made.
  static std::unique_ptr<SoftwareTarget> Create(int width, int height);
  ~SoftwareTarget() override;

  bool offscreen() const override { return true; }
  bool ReadSize(int& width, int& height) override;
  std::unique_ptr<Texture> MakeTexture(SDL_Surface* surface) override;
  void Fill(const PixelRect* rect, Rgba8 color) override;
  void SetClip(const PixelRect* rect) override { rasterizer_.SetClip(rect); }
  void Draw(const DrawBatch& batch) override { rasterizer_.Draw(batch); }
  void Finish() override { rasterizer_.Finish(); }
  void Present() override {}
  Rgba8 ReadPixel(int x, int y) override;
  bool ReadPixels(std::span<Rgba8> out, int width, int height) override;
  bool SavePng(const std::string& path) override;

 private:
  SoftwareTarget() = default;
  SDL_Surface* surface_ = nullptr;  // ARGB8888
  SoftwareRasterizer rasterizer_;
};

}  // namespace engine
