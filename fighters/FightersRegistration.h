#pragma once

namespace Brawler {

/// Registers the fighters' component types for data and injection (once, before scenes load).
void RegisterFighters();

}  // namespace Brawler
