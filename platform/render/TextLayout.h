#pragma once
// How a text is drawn (its style) and how it falls into lines for a width (its layout).
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

enum class TextAlign {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

struct TextStyle {
  float size = 16.0f;          // font size in units of the current space
  Color color = Color::white();
  TextAlign align = TextAlign::UpperLeft;
  bool wrap = true;            // break lines at the box width
  bool bold = false;
  float lineSpacing = 1.0f;    // multiple of the font's line height
};

/// Lines of a text laid out for a width, in pixels of the font size it was measured at.
struct TextLayout {
  struct Line {
    std::string text;
    float width = 0;
  };
  std::vector<Line> lines;
  float lineHeight = 0;  // distance between baselines
  float width = 0;       // widest line
  float height = 0;      // lines * lineHeight
};

}  // namespace engine
