#pragma once

namespace Brawler {

/// Registers the screens' components for scenes and templates.
void RegisterScreensComponents();

}  // namespace Brawler
