#pragma once
// Turns the player's choice of a mode into a session: the menu's mode buttons (and --session) call
// LoadSession with the session type.
#include "foundation/GameSessionType.h"

namespace Brawler::Matches {

/// The story ladder's banner, which opens the ladder; its start button starts the story session.
class IOpenBanner {
 public:
  virtual ~IOpenBanner() = default;
  virtual void Open() = 0;
};

class ISessionLoader {
 public:
  virtual ~ISessionLoader() = default;
  virtual void LoadSession(GameSessionType type) = 0;
};

class SessionManager : public ISessionLoader {
 public:
  /// The tutorial funnel's step that a started tutorial session reports.
  static constexpr int kTutorialSessionStep = 15;

  /// The story banner; without one (no ladder screen) a story session starts at once.
  IOpenBanner* storyBannerOpen = nullptr;

  void Inject(IOpenBanner* banner) { storyBannerOpen = banner; }
  /// The menu's container is ready: the ladder reopens after a story match.
  void Initialize();
  void LoadSession(GameSessionType type) override;
  /// Whether the last LoadSession started a session (false: no energy, or nothing to start).
  bool started = false;
};

}  // namespace Brawler::Matches
