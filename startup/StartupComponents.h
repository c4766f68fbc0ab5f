#pragma once

namespace Brawler {

/// Registers the start-up's component types (the global controller, the scene selector and its
/// enabler) for data and injection, once, before scenes load.
void RegisterStartupComponents();

}  // namespace Brawler
