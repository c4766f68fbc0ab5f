#pragma once

namespace Brawler::Hazards {

/// Registers the hazards' component types and the run report's "hazards" section.
void RegisterHazards();

}  // namespace Brawler::Hazards
