#pragma once
// Registers the weapons' component types under the names data uses, and fills in the hooks the
// lower folders offer (the sound of taking a gun, the match's targets for aim assist, the guns'
// counts in the match report).
namespace Brawler::Weapons {

void RegisterWeapons();

}  // namespace Brawler::Weapons
