#pragma once
// The layout pass: size fitters and layout groups set the sizes and places of the elements under a
// rect transform, first along the horizontal axis for the whole tree, then along the vertical one
// (so heights may depend on widths, as a grid's row count does). Canvases run it before drawing and
// before pointer events; call ForceRebuildLayoutImmediate to read the result at once.
#include <array>
#include <cstddef>
#include <vector>

namespace engine {

class RectTransform;

/// What an element asks of a layout along one axis.
struct LayoutSizes {
  float min = 0.0f;
  float preferred = 0.0f;
  float flexible = 0.0f;
};

/// The settings of a fitter, group or layout element as numbers (paddings, spacings, sizes, modes). They
/// are public fields that code may write at any time, so a canvas compares them with those of its last
/// pass. A value that is not a number never compares equal, so such a setting counts as changed.
struct LayoutSettings {
  std::array<float, 16> values{};
  int count = 0;
  LayoutSettings& operator<<(float value) {
    if (count < static_cast<int>(values.size())) values[static_cast<std::size_t>(count++)] = value;
    return *this;
  }
  /// The values given (those after them stay 0).
  bool operator==(const LayoutSettings& o) const {
    if (count != o.count) return false;
    for (int i = 0; i < count; ++i)
      if (values[static_cast<std::size_t>(i)] != o.values[static_cast<std::size_t>(i)]) return false;
    return true;
  }
};

class LayoutUtility {
 public:
  /// The sizes of an element along an axis (0 horizontal, 1 vertical): a LayoutElement's values where
  /// set, else what its layout group and graphics ask for, else 0.
  static LayoutSizes GetSizes(const RectTransform* rect, int axis);
  /// The active children that take part in their parent's layout.
  static std::vector<RectTransform*> LayoutChildren(const RectTransform* parent);
};

class ContentSizeFitter;
class LayoutElement;
class LayoutGroup;

class LayoutRebuilder {
 public:
  /// A size fitter or a layout group of a tree, in the order the pass runs them.
  struct Step {
    ContentSizeFitter* fitter = nullptr;
    LayoutGroup* group = nullptr;
  };
  using Steps = std::vector<Step>;

  static void Rebuild(RectTransform* root);
  static void ForceRebuildLayoutImmediate(RectTransform* root) { Rebuild(root); }
  /// The fitters and groups of the active elements under `root`, parents before children. They stay
  /// the same while no element is switched, made, given a new parent or destroyed and no component
  /// comes or goes, so a canvas keeps them across frames.
  static Steps CollectSteps(const RectTransform* root);
  /// The same, with the layout elements of those active elements in `elements` (whose settings the
  /// steps read).
  static Steps CollectSteps(const RectTransform* root, std::vector<const LayoutElement*>& elements);
  /// Runs the steps along both axes.
  static void Run(const Steps& steps);
};

}  // namespace engine
