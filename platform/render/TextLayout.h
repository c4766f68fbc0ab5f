#pragma once
// How a text is drawn (its style) and how it falls into lines for a width (its layout).
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

/// The game's typefaces: the text font in its regular and bold weights, and the display font of
/// titles, big buttons and numbers.
enum class FontFace : unsigned char { Regular = 0, Bold = 1, Display = 2 };

struct TextStyle {
  float size = 16.0f;  // font size in units of the current space
  Color color = Color::white();
  TextAlign align = TextAlign::UpperLeft;
  bool wrap = true;  // break lines at the box width
  bool bold = false;
  bool display = false;      // the display font (bold is then ignored)
  float lineSpacing = 1.0f;  // multiple of the font's line height

  FontFace face() const { return display ? FontFace::Display : bold ? FontFace::Bold : FontFace::Regular; }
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
