/*
 * Runs a share from the button press to the hero's unlock. CreateShare records the hero and hands
 * the post to the subclass; then either the post's callback or the return of focus calls
 * DisposeShare, whichever comes first. Initialize must follow Construct, since it subscribes to
 * the focus event stored there.
 */
#include "progression/ShareBase.h"

#include "foundation/EnumNames.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"
#include "services/FacebookController.h"
#include "services/SocialShare.h"

namespace Brawler {

using Analytics = AnalyticsController;

void ShareBase::Construct(IOnApplicationFocusEvent* onApplicationFocusEvent,
                          IHeroUnlockEventInvoker* heroUnlockEventInvoker) {
  focusEvent = onApplicationFocusEvent;
  // The cast finds out whether the event source is a component, whose lifetime focusOwner can then
  // follow; for other sources focusOwner stays empty and Dispose does not consult it.
  engine::Component* owner = dynamic_cast<engine::Component*>(onApplicationFocusEvent);
  focusOwner = owner;
  focusIsComponent = owner != nullptr;
  unlockInvoker = heroUnlockEventInvoker;
}

void ShareBase::Initialize() {
  isSharingStarted = false;
  if (!focusEvent || subscribed) return;
  focusHandler = focusEvent->OnApplicationFocusEvent().Add([this](bool focus) { OnChangeFocus(focus); });
  subscribed = true;
}

void ShareBase::Dispose() {
  // A focus source that is a component may be gone already (its event with it).
  const bool sourceGone = focusIsComponent && !focusOwner;
  if (subscribed && !sourceGone) focusEvent->OnApplicationFocusEvent().Remove(focusHandler);
  subscribed = false;
}

void ShareBase::CreateShare(HeroType heroType) {
  // The share is recorded before posting, because the post may report back at once and
  // DisposeShare does nothing without currentShare.
  isSharingStarted = true;
  currentShare = Share{heroType};
  AnalyticsModuleManager* holder = AnalyticsModuleManager::instance();
  if (!holder) return;  // no post: the share ends when the game has the focus again
  if (AnalyticsModule::FacebookController* social = holder->facebook.get())
    if (SocialShare* share = social->share.get()) Post(*share, [this] { DisposeShare(); });
  if (Analytics* a = holder->analytics.get())
    a->LogGetCharacter(static_cast<Analytics::CharacterSource>(Source()), EnumName(heroType));
}

void ShareBase::DisposeShare() {
  if (!currentShare) return;
  // The hero is copied and the share cleared before the unlock is announced, so a later callback
  // or focus change finds no share and cannot unlock the hero twice.
  const HeroType hero = currentShare->heroType;
  isSharingStarted = false;
  currentShare.reset();
  if (unlockInvoker) unlockInvoker->OnUnlockHeroInvoke(hero);
  AddSkinBoughtStat(hero);
}

void ShareBase::OnChangeFocus(bool focus) {
  if (focus && isSharingStarted) DisposeShare();
}

void FacebookShare::Post(SocialShare& share, const std::function<void()>& done) { share.PostToFacebook(done); }
int FacebookShare::Source() const { return static_cast<int>(Analytics::CharacterSource::Share_FB); }

void InstagramShare::Post(SocialShare& share, const std::function<void()>& done) { share.PostOnInstagram(done); }
int InstagramShare::Source() const { return static_cast<int>(Analytics::CharacterSource::Share_Inst); }

}  // namespace Brawler
