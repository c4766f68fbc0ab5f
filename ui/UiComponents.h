#pragma once

namespace Brawler {

/// Registers the menus' component types for data and injection, once, before scenes load, and adds
/// the menu's part of the run report's "screen" section.
void RegisterUiComponents();

}  // namespace Brawler
