#pragma once
// The emote panel of a match scene, put on one device of the online tests (tests/fighters/online):
// six buttons, the two bubbles and the panel's scene view, as the battle panels give every match.
#include <string>

#include "match/Emotes.h"

namespace Brawler::Testing {

/// The panel's scene view: the same on both devices, as a scene's fixed view id is.
inline constexpr int kEmotesView = 40;

/// Puts the panel into the current scene, woken once its fields are set; the panel.
Matches::Emotes* AddEmotePanel();

/// "left=N right=M counted=K leftShown=0|1 rightShown=0|1": the emotes each bubble showed, the ones
/// this device sent and counted, and which bubbles show now.
std::string EmotesReport(const Matches::Emotes& emotes);

}  // namespace Brawler::Testing
