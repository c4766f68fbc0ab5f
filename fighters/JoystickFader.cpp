/*
 * Switches a stick's images to their press colours at once and, after release, tweens them back to
 * the colours captured in Start.
 */
#include "fighters/JoystickFader.h"

#include "platform/ui/Tweens.h"

namespace Brawler {

void JoystickFader::Start() {
  length = static_cast<int>(images.size());
  startColors.clear();
  for (const auto& image : images) startColors.push_back(image ? image->color() : engine::Color{});
}

void JoystickFader::SetPressed() {
  for (size_t i = 0; i < images.size(); ++i) {
    engine::Graphic* image = images[i].get();
    if (!image) continue;
    // A fade still running from the last release would go on changing the colour set below.
    engine::Tweens::Kill(image);
    if (i < pressColor.size()) image->setColor(pressColor[i]);
  }
}

void JoystickFader::FadeIn() {
  for (size_t i = 0; i < images.size(); ++i) {
    engine::Graphic* image = images[i].get();
    if (!image) continue;
    engine::Tweens::Kill(image);
    // The fade starts from transparent white, whatever the press colour was.
    image->setColor({1, 1, 1, 0});
    if (i < startColors.size()) engine::Tweens::Color(image, startColors[i], fadeTime);
  }
}

}  // namespace Brawler
