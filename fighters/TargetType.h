#pragma once

namespace Brawler::Targets {

/// Whose fighter a target is.
enum class TargetType : int { Player = 0, Bot = 1 };

}  // namespace Brawler::Targets
