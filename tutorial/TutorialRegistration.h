#pragma once

namespace Brawler::Tutorial {

/// Registers the lesson scripts under the names the tutorial scenes use, and the report section.
void RegisterTutorial();

}  // namespace Brawler::Tutorial
