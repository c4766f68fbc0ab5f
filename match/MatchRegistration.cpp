/*
 * Binds the component classes of the match to the names that data uses for them, then adds the
 * match's report parts. It creates no component itself: each call only records a type under a
 * name. The names equal the class names, except for the bot spawner, whose name comes from its own
 * DataName constant.
 */
#include "match/MatchRegistration.h"

#include "match/AvatarManager.h"
#include "match/CameraExtensions.h"
#include "match/CameraFloorAnchor.h"
#include "match/CameraGroupSetup.h"
#include "match/CameraSize.h"
#include "match/CameraThumbRoom.h"
#include "match/Emotes.h"
#include "match/EndCharacterDrawer.h"
#include "match/HealthDamageManager.h"
#include "match/HealthUI.h"
#include "match/Launcher.h"
#include "match/Mark.h"
#include "match/MatchReport.h"
#include "match/MatchScreenReport.h"
#include "match/MegaPrefabInstaller.h"
#include "match/MultiplayerManager.h"
#include "match/ResultsHandler.h"
#include "match/SlidePanelMiddle.h"
#include "match/StandInBotCustomizer.h"
#include "match/SuddenDeathStrikes.h"
#include "match/TwoPlayerGunFix.h"
#include "platform/di/ComponentTypes.h"

namespace Brawler {

// The order matters for the spawner's name: this has to run before the bot roster registers, or
// the entry made here would be the later one and replace the roster's.
void RegisterMatch() {
  engine::RegisterComponent<Matches::Emotes>("Emotes");
  engine::RegisterComponent<Matches::EmoteIcon>("EmoteIcon");
  // The one type here from the Managers namespace. MatchReport looks for this same component in
  // the scene to read its ledger.
  engine::RegisterComponent<Managers::HealthDamageManager>("HealthDamageManager");
  engine::RegisterComponent<Matches::MultiplayerManager>("MultiplayerManager");
  engine::RegisterComponent<Matches::ResultsHandler>("ResultsHandler");
  engine::RegisterComponent<Matches::TwoPlayerGunFix>("TwoPlayerGunFix");
  engine::RegisterComponent<Matches::MegaPrefabInstaller>("MegaPrefabInstaller");
  engine::RegisterComponent<Matches::SlidePanelMiddle>("SlidePanelMiddle");
  engine::RegisterComponent<Matches::SlidePanelNoInject>("SlidePanelNoInject");
  engine::RegisterComponent<Matches::SuddenDeathStrikes>("SuddenDeathStrikes");
  // Data can set just the two members that Launcher lists in Fields, MaxPlayersPerRoom and
  // avatars; its connection and timing state starts from the defaults in the class.
  engine::RegisterComponent<Matches::Launcher>("Launcher");
  engine::RegisterComponent<Matches::AvatarManager>("AvatarManager");
  // The bot roster registers its own spawner under the same name over this one.
  engine::RegisterComponent<Matches::StandInBotCustomizer>(Matches::StandInBotCustomizer::DataName);
  engine::RegisterComponent<Matches::CameraGroupSetup>("CameraGroupSetup");
  engine::RegisterComponent<Matches::CameraFloorAnchor>("CameraFloorAnchor");
  engine::RegisterComponent<Matches::CameraThumbRoom>("CameraThumbRoom");
  engine::RegisterComponent<Matches::CameraSize>("CameraSize");
  engine::RegisterComponent<Matches::CameraSizeChanger>("CameraSizeChanger");
  engine::RegisterComponent<Matches::CameraLookDown>("CameraLookDown");
  engine::RegisterComponent<Matches::CameraSmoothZoom>("CameraSmoothZoom");
  engine::RegisterComponent<Matches::CameraCustomConfiner>("CameraCustomConfiner");
  engine::RegisterComponent<Matches::HealthUI>("HealthUI");
  engine::RegisterComponent<Matches::HealthUIDeathmatch>("HealthUIDeathmatch");
  // A fighter template can thus carry its own mark with its own offsets and target. Mark::Of
  // builds one in code where it finds none.
  engine::RegisterComponent<Matches::Mark>("Mark");
  engine::RegisterComponent<Matches::EndCharacterDrawer>("EndCharacterDrawer");
  engine::RegisterComponent<Matches::CharPanelData>("CharPanelData");
  engine::RegisterComponent<Matches::GameOverSWCallBack>("GameOverSWCallBack");
  engine::RegisterComponent<Matches::EndGameCamShake>("EndGameCamShake");
  // Adds a callback and not a finished text, so no match or scene has to exist yet.
  Matches::MatchReport::Register();
  Matches::MatchScreenReport::Register();
}

}  // namespace Brawler
