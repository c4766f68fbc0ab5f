#pragma once

namespace Brawler {

/// Registers the fighters' component types for data and injection, their templates and report
/// section (once, before scenes load), and gives the running engine the physics world the fighters
/// stand in when it has none.
void RegisterFighters();

}  // namespace Brawler
