#pragma once
// When saved records reach the disk. Inside a round (from its start to its end) a record's save is
// kept in memory, the newest text of each file, and written at the next safe point: the round's end,
// a scene being unloaded, the focus lost, quit (and this module going away). What is paid out or
// bought is written at once (a SavePoints::AtOnce around its save). The match's own counters (a
// SavePoints::ForMatch around their save: the bot record's appearances, counted at each round's reload)
// wait through the rounds and the reloads between them for the match's end; so do the records a match
// makes for the first time (the bot record, the boost tuning), and a match is in play from its arena's
// load (SavePoints::ArenaLoaded), before its first round starts. A kill can so lose at most the
// counters of the round in play, the appearances of the match in play and the first records (which
// the next match makes again alike), never a coin paid, a hero bought or a prize claimed. The start-up holds its saves
// too: it reads every record and sets it up (a first start sets them up, clears the folder and sets them up again), and
// writes each file once, when it has chosen its way. Every write is as crash-safe as any other (SaveManager: atomic,
// with its last good copy).
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace Brawler {

class SavePoints : public engine::EngineModule {
 public:
  SavePoints();
  /// Writes what is held and holds nothing more.
  ~SavePoints() override;
  SavePoints(const SavePoints&) = delete;
  SavePoints& operator=(const SavePoints&) = delete;

  void OnFrameStart() override;
  void OnSceneUnloading(engine::Scene& scene) override;
  void OnApplicationFocus(bool focused) override;

  /// Saves are held from now on (only while a module is alive: without one every save goes through).
  static void RoundStarted();
  /// A safe point at which saves go through again: the round's end, quit. The match's counters stay
  /// held while the match is in play.
  static void RoundEnded();
  /// The next scene unload is the reload of the match's arena for its next round: the match's counters
  /// stay held through it (any other unload writes them and ends the match).
  static void NextRound();
  /// The match's end (its results screen): everything held is written and the match is over.
  static void MatchEnded();
  /// A match's arena has loaded: the match is in play from now (its counters and first records are
  /// held), though its first round has not started yet.
  static void ArenaLoaded();
  /// Whether a match is in play (from its arena's load or its first round's start to its end).
  static bool InMatch();
  /// Saves are held from now on while the start-up reads and sets up the records, until StartUpDone
  /// or any safe point; at the latest when the frame after this one ends.
  static void StartUpBegins();
  /// The start-up has chosen its way: what it held is written (each file once) and saves go through.
  static void StartUpDone();
  /// Whether the start-up is holding its saves now.
  static bool StartingUp();
  /// Forgets every held save: the folder they were for has been cleared (a first start's wipe).
  static void DropHeld();
  /// Writes every held save now, in the order the files were first held; holding goes on.
  static void Write();
  /// Whether saves are being held now.
  static bool Holding();
  /// Holds the save of `filePath` when saves are held now: `write` replaces one held for the same file
  /// and runs at the next safe point. False when the save is to go through at once; a save held for
  /// the same file is then dropped, since the one going through is newer.
  static bool Hold(const std::string& filePath, std::function<bool()> write, std::string text = {});
  /// Whether a save of `filePath` is held (the file may not be there yet).
  static bool HoldsSaveOf(const std::string& filePath);
  /// The text held for `filePath` (the newest there is, not yet on disk), or null.
  static const std::string* HeldText(const std::string& filePath);
  /// Writes the save held for `filePath`, if any (a file about to be read is brought up to date first).
  static void WriteHeld(const std::string& filePath);
  /// How many saves are held, and how many of them wait for the match's end.
  static int Held();
  static int HeldForMatch();

  /// Saves made while one lives go through at once: coins paid, souls, purchases.
  class AtOnce {
   public:
    AtOnce();
    ~AtOnce();
    AtOnce(const AtOnce&) = delete;
    AtOnce& operator=(const AtOnce&) = delete;
  };

  /// Saves made while one lives are the match's counters, or records it makes for the first time: held
  /// while a match is in play, inside or between its rounds, until the match's end (or another safe
  /// point that leaves the match).
  class ForMatch {
   public:
    ForMatch();
    ~ForMatch();
    ForMatch(const ForMatch&) = delete;
    ForMatch& operator=(const ForMatch&) = delete;
  };

 private:
  void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
};

}  // namespace Brawler
