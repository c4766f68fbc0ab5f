#pragma once
// Registers the interface toolkit's components with the component registry, so that screens can be
// written as data under assets/. The app and the tests call it once at start-up.
//
// Type names are the class names, with two notes:
//   "RectTransform" swaps the object's transform for a rect transform and reads its fields into it;
//                   list it first among the object's components (the pose keys "position",
//                   "rotation", "scale" of the object still apply; place elements with
//                   "anchoredPosition").
//   "UiImage"       the interface image (engine::Image is the renderer's picture); its "sprite" is
//                   an asset path ("sprites/button.png").
namespace engine {

void RegisterUiComponents();

}  // namespace engine
