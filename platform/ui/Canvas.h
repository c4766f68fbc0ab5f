#pragma once
// A screen-space canvas: the root of a tree of interface elements, drawn over the world. Its rect
// transform covers the whole screen in canvas units (screen pixels divided by the scale factor, which
// a CanvasScaler on the same object computes from a reference resolution). Canvases are drawn and
// hit by pointers in order of sorting layer, then sorting order (higher is in front).
//
// Under a canvas, elements are drawn in hierarchy order: a parent before its children, earlier
// siblings before later ones, so the last drawn is the top-most.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/LayoutRebuilder.h"

namespace engine {

class CanvasScaler;
class Engine;
class UiModule;
class LayoutElement;

class Graphic;
class RectTransform;

/// One graphic of a canvas as it is drawn: with the alpha of its canvas groups, whether those let
/// pointers hit it, and the screen rectangle its masks clip it to.
struct CanvasItem {
  Graphic* graphic = nullptr;
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  std::optional<Rect> clip;
};

class Canvas : public Component {
 public:
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void setSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }

  /// Canvas units to screen pixels (of the root canvas).
  float scaleFactor() const;
  /// The factor used when no CanvasScaler is on the canvas.
  void setScaleFactor(float factor);

  bool isRootCanvas() const;
  /// The top-most canvas above (or this one).
  Canvas* rootCanvas() const;
  RectTransform* rectTransform() const;

  /// Fits a root canvas to the screen and lays out everything under it.
  void UpdateLayout();
  /// What every canvas's layout reads of the engine and the interface module alike: the screen and
  /// the searches' counts of the types a layout depends on. The module takes it once for all its
  /// canvases, and again after a canvas changed something.
  struct LayoutPass {
    Vector2 screen;
    unsigned long stepsSearch = 0;   // fitters, groups and layout elements
    unsigned long inputsSearch = 0;  // rect transforms and graphics
    unsigned long scalerSearch = 0;  // canvas scalers
    static LayoutPass Now(Engine& engine, const UiModule& ui);
    /// The count of rect transforms and graphics switched, made or destroyed.
    static unsigned long InputsSearch(Engine& engine);
  };
  /// The same for a root canvas (the module's, which has made sure it is one) with the pass taken
  /// already; true when it fitted the canvas or laid it out again (the pass may be out of date then).
  bool UpdateRootLayout(Engine& engine, UiModule& ui, const LayoutPass& pass) { return LayOut(engine, ui, pass, true); }
  /// Asked after a root canvas's pass that did nothing: whether the next does nothing either while the
  /// screen, the searches' counts, the transforms' parents and the interface module's counts stay,
  /// `scaler` (null: none is on) gives the factor `scale` (its bits) again and, when `settings` comes
  /// back true, SettingsStay() says so. Only a canvas with no parent (whose moves nothing counts) and
  /// nothing out of step below says so.
  bool Quiet(const CanvasScaler*& scaler, unsigned& scale, bool& settings) const;
  /// Whether the layout steps' and elements' settings are those of the last pass (a change is kept
  /// for the next pass, which lays the canvas out again).
  bool SettingsStay();
  /// Lays out every canvas now (before reading positions that layout groups decide).
  static void ForceUpdateCanvases();

  /// The graphics under this canvas in drawing order (back to front).
  std::vector<CanvasItem> CollectGraphics() const;

  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    NoteFieldsRead();  // a reader may write the factor directly
    v("sortingOrder", sortingOrder_);
    v("sortingLayerName", sortingLayerName_);
    v("scaleFactor", scaleFactor_);
  }

 private:
  int sortingOrder_ = 0;
  std::string sortingLayerName_ = "Default";
  float scaleFactor_ = 1.0f;
  // The object's scaler, asked for at every layout: looked up again when a scaler came, went or was
  // switched anywhere.
  /// A root canvas's factor for a screen of that size (its scaler's, or its own).
  float OwnScaleFactor(Vector2 screen) const;
  float OwnScaleFactor(Vector2 screen, unsigned long scalerSearch) const;
  static void NoteFieldsRead();
  bool LayOut(Engine& engine, UiModule& ui, const LayoutPass& pass, bool root);
  mutable Ref<CanvasScaler> scaler_;
  mutable unsigned long scalerSearch_ = 0;
  mutable bool scalerKnown_ = false;
  // What the last fit of a root canvas to the screen left: its rectangle, the screen, the factor,
  // the module's count of rectangle changes and the rectangle's version.
  struct RootFit {
    const RectTransform* rect = nullptr;
    unsigned screenX = 0, screenY = 0, scale = 0;
    unsigned long changes = 0, version = 0;
    bool operator==(const RootFit&) const = default;
  };
  RootFit lastFit_;
  bool fitted_ = false;
  unsigned long rectTransformsSeen_ = ~0ul;  // the interface module's count at the last layout
  // The layout steps of the tree, kept while nothing they depend on changed: the searches' counts of
  // fitters, groups and layout elements (made, switched or destroyed, or an object above one switched)
  // and the rect transforms made or given a new parent, as they stood when the steps were listed.
  LayoutRebuilder::Steps steps_;
  std::vector<const LayoutElement*> elements_;  // the layout elements the steps read
  bool stepsKnown_ = false;
  unsigned long stepsSearch_ = 0, stepsMade_ = 0, stepsMoved_ = 0;
  // What a layout pass reads besides the steps' and elements' settings: any element's rectangle,
  // scale, placed position or sibling order and any text or picture's measure (the interface
  // module's count), elements and graphics switched, the tree's shape and this canvas's own place.
  struct LayoutInputs {
    unsigned long changes = 0, search = 0, made = 0, moved = 0, rootVersion = 0;
    bool operator==(const LayoutInputs&) const = default;
  };
  LayoutInputs CurrentLayoutInputs(const UiModule& ui, unsigned long inputsSearch) const;
  /// Compares the steps' and elements' settings with those of the last pass and keeps the new ones;
  /// true when any differs.
  bool LayoutSettingsChanged();
  std::vector<LayoutSettings> settings_;  // the steps', then the elements', as the last pass saw them
  bool settingsMoved_ = false;            // SettingsStay saw a change the next pass has not had yet
  // The last pass changed nothing, with these inputs after it: while they stay and no setting
  // changed, another pass would change nothing either, and is not run.
  bool layoutSettled_ = false;
  LayoutInputs settledInputs_;
};

}  // namespace engine
