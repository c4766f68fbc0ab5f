#pragma once

namespace Brawler {

/// Registers the match's component types for data and injection and its report section (once,
/// before scenes load).
void RegisterMatch();

}  // namespace Brawler
