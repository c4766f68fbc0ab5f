/*
 * Turns a level's width and the screen's shape into orthographic sizes, which are half the height
 * of the view. CameraSize writes a minimum and maximum into the camera's group framing on Awake or
 * whenever Apply is called, and its getters report sizes from the screen, the main camera or those
 * limits. CameraSizeChanger instead picks one of two fixed sizes at Start.
 */
#include "match/CameraSize.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Screen.h"

namespace Brawler::Matches {

bool CameraSize::ComputeLimits(float levelWidth, float minMaxDelta, int width, int height, Limits& out) {
  if (width <= 0 || height <= 0) return false;
  // A width of 10 on 1920 x 1080 gives a maximum of 5.625 and, with no delta, a minimum of 2.8125.
  const float maximum = levelWidth * static_cast<float>(height) / static_cast<float>(width);
  out.maximum = std::max(maximum, kSmallestSize);
  // The maximum is settled first because clamp needs its upper bound to be no lower than
  // kSmallestSize.
  out.minimum = std::clamp(maximum * 0.5f - minMaxDelta, kSmallestSize, out.maximum);
  return true;
}

void CameraSize::Awake() {
  if (!cam) cam = GetComponent<engine::VirtualCamera>();
  if (!mainCam) mainCam = engine::Camera::main();
  Apply(engine::Screen::width(), engine::Screen::height());
}

void CameraSize::Apply(int width, int height) {
  engine::GroupFraming* fr = Framing();
  if (!fr) return;
  Limits limits;
  if (!ComputeLimits(levelWidth, minMaxDelta, width, height, limits)) {
    engine::Log::Warning("CameraSize: the screen is empty; the camera keeps its zoom limits");
    return;
  }
  fr->maximumOrthoSize = limits.maximum;
  fr->minimumOrthoSize = limits.minimum;
}

float CameraSize::GetMinSize() const {
  const int w = engine::Screen::width(), h = engine::Screen::height();
  if (w <= 0 || h <= 0) return kSmallestSize;
  return std::max(levelWidth * static_cast<float>(h) / static_cast<float>(w) - minMaxDelta, kSmallestSize);
}

float CameraSize::GetCurrentSize() const { return mainCam ? mainCam->orthographicSize() : 0.0f; }

// This is half the visible width, measured from the centre: size 5 at aspect 1.6 gives 8.
float CameraSize::GetCurrentWidth() const { return mainCam ? mainCam->orthographicSize() * mainCam->aspect() : 0.0f; }

float CameraSize::GetAvgSize() const {
  const engine::GroupFraming* fr = Framing();
  return fr ? (fr->maximumOrthoSize + fr->minimumOrthoSize) / 2.0f : 0.0f;
}

void CameraSizeChanger::Start() {
  if (!virtCam) virtCam = GetComponent<engine::VirtualCamera>();
  if (!virtCam) return;
  const engine::Camera* main = engine::Camera::main();
  const int w = engine::Screen::width(), h = engine::Screen::height();
  // The main camera's aspect is preferred; the screen's is the fallback, and 1 stands in when the
  // height is 0.
  const float aspect = main ? main->aspect() : (h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f);
  virtCam->lens().orthographicSize = SizeFor(aspect, iPadSize, otherSize, iPadRatio);
}

}  // namespace Brawler::Matches
