/*
 * Holds the ladder's progress and its pending display flags as plain data. Fields passes each
 * member to a visitor under a fixed key, and the small queries compute their answers from the
 * flags without changing them.
 */
#pragma once

#include <string>
#include <vector>

namespace Brawler {

/// The story ladder's section of the main save.
struct StorySave {
  // Inside StorySave this name hides the designer's Brawler::StoryLevel; this one carries just a
  // level's name and result.
  struct StoryLevel {
    std::string levelName;
    bool playedAndWin = false;

    // Has to be spelled out, since the constructor below removes the implicit default one.
    StoryLevel() = default;
    StoryLevel(std::string scene, bool playedAndWon) : levelName(std::move(scene)), playedAndWin(playedAndWon) {}

    template <class V>
    void Fields(V& v) {
      v("levelName", levelName);
      v("playedAndWin", playedAndWin);
    }
  };

  // A vector<bool> packs its bits, so its elements cannot be bound to a bool reference.
  std::vector<bool> rewardRecieved;
  std::vector<StoryLevel> lastPlayedStory;
  std::vector<int> loosesPerLevel;
  bool ShowAnimationUp = false;
  bool ShowAnimationDown = false;
  bool ShowBanner = false;
  bool charTransferShown = false;
  bool storyFinished = false;
  bool lastWasLose = false;
  bool thisWasWin = false;
  int pointOfNoReturn = 10;
  bool SecondRate = false;
  bool SixthRate = false;
  bool EleventhRate = false;
  bool SixteenthRate = false;
  bool blockAdAfterOneAd = false;

  // Needs both flags: a win that follows no loss gives false, and so does a second loss.
  bool NeedToShowAd() const { return lastWasLose && thisWasWin; }
  bool IsAddBlocked() const { return !blockAdAfterOneAd; }
  bool ShowBannerAtStartGame() const { return ShowAnimationUp || ShowAnimationDown; }
  // Empties the level list alone; rewards, loss counts and flags keep their values.
  void ClearBeforLoad() { lastPlayedStory.clear(); }

  template <class V>
  void Fields(V& v) {
    // The keys, spelling included, are the names in the saved section; a renamed key would no
    // longer match existing saves.
    v("rewardRecieved", rewardRecieved);
    v("lastPlayedStory", lastPlayedStory);
    v("loosesPerLevel", loosesPerLevel);
    v("ShowAnimationUp", ShowAnimationUp);
    v("ShowAnimationDown", ShowAnimationDown);
    v("ShowBanner", ShowBanner);
    v("charTransferShown", charTransferShown);
    v("storyFinished", storyFinished);
    v("lastWasLose", lastWasLose);
    v("thisWasWin", thisWasWin);
    v("pointOfNoReturn", pointOfNoReturn);
    v("SecondRate", SecondRate);
    v("SixthRate", SixthRate);
    v("EleventhRate", EleventhRate);
    v("SixteenthRate", SixteenthRate);
    v("blockAdAfterOneAd", blockAdAfterOneAd);
  }
};

}  // namespace Brawler
