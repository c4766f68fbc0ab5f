#pragma once

namespace Brawler {

/// Registers the bots' components (path finding, brain, roster) for data and injection.
void RegisterBots();

}  // namespace Brawler
