#pragma once
// Registers the drawing components under their type names, so that templates and scenes can
// name them in data. The app and the tests call it once at start.

namespace engine {

void RegisterRenderComponents();

}  // namespace engine
