#pragma once

namespace Brawler {

/// Registers the rewards' component types (the daily quest list) for data and injection, once,
/// before scenes load.
void RegisterRewardsComponents();

}  // namespace Brawler
