#pragma once
// A text of the interface, drawn with the game's text font (or its display font) inside the element's rectangle:
// a size in canvas units, one of nine alignments, wrapped at the rectangle's width or running on in
// one line, and the graphic's colour. Lines that do not fit overflow the rectangle (a mask clips them).
#include <string>

#include "platform/ui/Alignment.h"
#include "platform/ui/Graphic.h"

namespace engine {

struct TextStyle;

class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string text);
  float fontSize() const { return fontSize_; }
  /// Sizes below 1 are raised to 1.
  void setFontSize(float size);
  Alignment alignment() const { return alignment_; }
  void setAlignment(Alignment a) { Set(alignment_, a); }
  /// Break lines at the rectangle's width (else one line per line of the text).
  bool wrap() const { return wrap_; }
  void setWrap(bool value) { Set(wrap_, value); }
  bool bold() const { return bold_; }
  void setBold(bool value) { Set(bold_, value); }
  /// Drawn with the display font of titles and big buttons (then `bold` does not matter).
  bool display() const { return display_; }
  void setDisplay(bool value) { Set(display_, value); }
  /// A multiple of the font's line height.
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float value) { Set(lineSpacing_, value); }

  /// The text's natural width (one line per line of the text) or, for the height, the height it
  /// takes at the rectangle's width; negative when nothing can measure text (no renderer).
  float PreferredSize(int axis) const override;
  void Draw(Renderer& renderer, Color color) const override;

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("text", text_);
    v("fontSize", fontSize_);
    v("alignment", alignment_);
    v("wrap", wrap_);
    v("bold", bold_);
    v("display", display_);
    v("lineSpacing", lineSpacing_);
  }

 private:
  /// How the renderer draws this text, in a colour.
  TextStyle Style(Color color) const;
  /// Sets a field that the text's measure depends on, telling the layout when it changed.
  template <class T>
  void Set(T& field, T value) {
    if (field == value) return;
    field = value;
    NoteMeasureChanged();
  }
  static void NoteMeasureChanged();

  std::string text_;
  float fontSize_ = 14.0f;
  Alignment alignment_ = Alignment::UpperLeft;
  bool wrap_ = true;
  bool bold_ = false;
  bool display_ = false;
  float lineSpacing_ = 1.0f;
};

}  // namespace engine
