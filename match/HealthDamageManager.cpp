/*
 * Keeps the books of a match, one entry per fighter, and decides from them when it is over. Awake
 * works out how many fighters to expect; OnSpawn books them up to that number and afterwards hands
 * a dead fighter's entry to its respawn. Deal offers each hit to the one-more-chance offer, books
 * it and only then lowers the health, because booking depends on the health before the hit.
 * Listeners carry health changes to the panels, while UpdateHealth turns a death into a win, a
 * loss or a deathmatch death. Once finished is set, further damage and deaths are ignored.
 */
#include "match/HealthDamageManager.h"

#include <algorithm>

#include "fighters/DamageEntry.h"
#include "fighters/FoundationServices.h"
#include "fighters/GunPosition.h"
#include "fighters/Hit.h"
#include "fighters/NetworkAuthority.h"
#include "fighters/Player.h"
#include "foundation/AudioManager.h"
#include "foundation/GameSessionType.h"
#include "foundation/Online.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/RemoteCalls.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "foundation/StaticSettings.h"
#include "match/CameraGroupSetup.h"
#include "match/DeathmatchManager.h"
#include "match/HealthUI.h"
#include "match/MatchRules.h"
#include "match/MatchSettings.h"
#include "match/MultiplayerManager.h"
#include "match/ResultsHandler.h"
#include "match/TwoPlayerGunFix.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/net/NetworkClient.h"
#include "progression/AchievementStats.h"
#include "progression/LocalStatsData.h"
#include "rewards/DailyQuestData.h"
#include "rewards/ICustomOffer.h"

namespace Brawler::Managers {

using Targets::Target;

namespace {
// The name of the gun a holder holds, empty without one.
std::string HeldGunName(const GunPosition* holder) {
  // The flag and the gun's body must both be there; the gun's object name then serves as its key
  // in the quest statistics.
  if (!holder || !holder->hasGun || !holder->gunRB) return {};
  return holder->gunRB->gameObject()->name();
}
}  // namespace

HealthDamageManager::HealthDamageManager() = default;
HealthDamageManager::~HealthDamageManager() = default;

void HealthDamageManager::Construct(Matches::ResultsHandler* resultsHandler, Matches::TwoPlayerGunFix* gunFix,
                                    Matches::MultiplayerManager* multiplayer) {
  results = resultsHandler;
  twoPlayerGunFix = gunFix;
  mm = multiplayer;
  // The deathmatch helper is handed mm, so mm has to be set before this line. Awake creates both
  // helpers itself if this method has not run.
  deathmatch = std::make_unique<Matches::DeathmatchManager>(this, mm);
  healthUISetter = std::make_unique<Matches::HealthUISetter>(this, nullptr);
}

// A room's player count overrides the session type. Otherwise the player is added to the
// opponents: three bots give 4, and a story level listing two enemies gives 3. The result limits
// how many entries OnSpawn adds and tells UpdateHealth which bot is the last.
int HealthDamageManager::ExpectedFighters(bool online, int roomPlayers, int sessionType, int botCount, int storyEnemies,
                                          const std::string& sceneName) {
  if (online) return roomPlayers;
  const auto type = static_cast<GameSessionType>(sessionType);
  if (type == GameSessionType::PVEOneVSOne || type == GameSessionType::PVEDeathmatch) return botCount + 1;
  if (type == GameSessionType::StoryMode1) return storyEnemies + 1;
  return sceneName == "Tutorial 2" ? 3 : 2;
}

void HealthDamageManager::Awake() {
  if (!deathmatch) deathmatch = std::make_unique<Matches::DeathmatchManager>(this, mm);
  if (!healthUISetter) healthUISetter = std::make_unique<Matches::HealthUISetter>(this, nullptr);
  networkView = GetComponent<engine::NetworkView>();
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  const std::string sceneName = scene ? scene->name() : gameObject()->scene() ? gameObject()->scene()->name() : "";
  int storyEnemies = 0;
  if (const StoryLevel* level = Matches::MatchSettings::StoryLevelOf(sceneName))
    storyEnemies = static_cast<int>(level->enemyTypesOnThisLevel.size());
  const engine::NetworkClient* client = Online::Client();
  const bool online = Online::InRoom();
  // The client is dereferenced only inside a room. The count is taken once, so players who leave
  // later do not lower it.
  playerCount = ExpectedFighters(online, online ? client->CurrentRoom()->PlayerCount() : 0,
                                 static_cast<int>(Matches::MatchSettings::SessionType()), StaticSettings::botCount,
                                 storyEnemies, sceneName);
}

void HealthDamageManager::Start() { oneMoreChance = engine::FindObjectOfType<HealthSystem::IOneMoreChance>(); }

// The listeners capture this manager, so a Health that outlives it would call into a destroyed
// object if they stayed attached.
void HealthDamageManager::OnDestroy() {
  for (Entry& entry : entries) Unfollow(entry);
}

// Returns false when the offer holds the hit back; then nothing is booked and no health is lost.
// The hit must carry a victim, which is dereferenced untested.
bool HealthDamageManager::Deal(const HealthSystem::Hit& hit) {
  HealthSystem::IDamageable& victim = *hit.victim;
  Target* taker = victim.CurrentHealthUser();
  if (HealthSystem::IOneMoreChance* offer = oneMoreChance.get()) {
    // The offer decides alone whether it holds the hit back (and opens only then).
    if (offer->GetOneMoreChanse(hit.dealer, taker, hit.damage, hit.collision, hit.deathForce, this, &victim))
      return false;
  }
  // Booking has to come before TakeDamage. With 30 health and a hit of 50, it credits 30;
  // afterwards the health would be used up and the booking would return early. Hits that are not
  // on the body still hurt but are not booked.
  if (hit.onBody) UpdateDamageAmount(hit.dealer, taker, hit.damage);
  victim.TakeDamage(hit.damage, hit.collision, hit.deathForce);
  return true;
}

void HealthDamageManager::Follow(Entry& entry) {
  HealthSystem::Health* health = entry.health.healthClass.get();
  if (!health) return;
  health->hm = this;
  // The listener keeps the fighter's key and looks the entry up on each change, because a pointer
  // into entries would dangle once the vector grows.
  Targets::Target* key = entry.key;
  entry.healthListener = health->onHealthSet.Add([this, key](float value) {
    if (Entry* followed = Find(key)) ShowHealth(*followed, value);
  });
  // The listener reports only later changes, so the current value is shown once by hand.
  ShowHealth(entry, health->health);
}

// Must run while the entry still points at the old Health. Zero stands for no listener, so a
// repeated call does nothing.
void HealthDamageManager::Unfollow(Entry& entry) {
  if (HealthSystem::Health* health = entry.health.healthClass.get(); health && entry.healthListener)
    health->onHealthSet.Remove(entry.healthListener);
  entry.healthListener = 0;
}

void HealthDamageManager::ShowHealth(Entry& entry, float health) {
  if (Matches::HealthUI* panel = Panel(entry)) {
    panel->FollowHealth(health, healthUpdateSpeed);
    panel->SetHealthText(health, entry.health.lastHealth);
  } else {
    // Without a panel the value is only remembered; a panel's text is given this remembered value
    // next to the new one.
    entry.health.lastHealth = health;
  }
}

void HealthDamageManager::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  rpcs.Add(RemoteCalls::UpdateDamageAmountNetwork, this, &HealthDamageManager::UpdateDamageAmountNetwork);
}

// Only books damage sent by the master; the health itself is not touched here. Every check comes
// before the booking, so a refused call leaves the entries as they were.
void HealthDamageManager::UpdateDamageAmountNetwork(int dealerID, int takerID, float damage,
                                                    const engine::RpcInfo& info) {
  if (!NetworkAuthority::FromMaster(info, RemoteCalls::UpdateDamageAmountNetwork.name)) return;
  // A negative amount would take away from the dealer's total, so it is refused along with amounts
  // over the limit. Zero passes.
  if (!NetworkAuthority::Fits(damage, HealthSystem::Health::kMaxNetworkDamage) || damage < 0) {
    NetworkAuthority::Refuse(info, RemoteCalls::UpdateDamageAmountNetwork.name, "damage out of range");
    return;
  }
  const auto targetOf = [](int viewId) -> Target* {
    engine::NetworkView* view = viewId > 0 ? NetworkAuthority::FindView(viewId) : nullptr;
    return view ? view->GetComponent<Target>() : nullptr;
  };
  Target* taker = targetOf(takerID);
  if (!taker) {
    NetworkAuthority::Refuse(info, RemoteCalls::UpdateDamageAmountNetwork.name, "no fighter has the taker's view");
    return;
  }
  Target* dealer = nullptr;
  // The no-dealer id is a valid message and books the damage without a dealer. Any other id that
  // leads to no fighter is refused, so an unknown dealer is not mistaken for a trap.
  if (dealerID != HealthSystem::DamageEntry::kNoDealerView) {
    dealer = targetOf(dealerID);
    if (!dealer) {
      NetworkAuthority::Refuse(info, RemoteCalls::UpdateDamageAmountNetwork.name, "no fighter has the dealer's view");
      return;
    }
  }
  UpdateDamageAmount(dealer, taker, damage);
}

// The key is only compared, never dereferenced. Testing target as well keeps an entry whose
// fighter is gone from matching a new fighter at the same address. The returned pointer holds only
// until entries grows.
HealthDamageManager::Entry* HealthDamageManager::Find(const Target* target) {
  if (!target) return nullptr;
  for (Entry& entry : entries)
    if (entry.key == target && entry.target) return &entry;
  return nullptr;
}

const HealthDamageManager::Entry* HealthDamageManager::Find(const Target* target) const {
  // The cast is sound because the other overload changes nothing; it lets one search serve both.
  return const_cast<HealthDamageManager*>(this)->Find(target);
}

std::vector<Target*> HealthDamageManager::Targets() const {
  std::vector<Target*> out;
  for (const Entry& entry : entries)
    if (entry.target) out.push_back(entry.target.get());
  return out;
}

void HealthDamageManager::OnSpawn(Target* target) {
  if (!target || Find(target)) return;
  // Entries of dead fighters still count, so once the match is full each later spawn is treated as
  // a respawn.
  if (static_cast<int>(entries.size()) < playerCount) {
    Entry entry;
    entry.target = target;
    entry.key = target;
    entry.health.healthClass = target->GetHealth();
    entry.health.lastHealth = target->TargetHealth();
    entries.push_back(std::move(entry));
    // The panel is set up before Follow, which shows the current health at once. From here on the
    // stored entry is used, since the local one has been moved from.
    if (healthUISetter) healthUISetter->SetupNewEntry(target);
    Follow(entries.back());
    if (Matches::CameraGroupSetup* cameraGroup = Matches::CameraGroupSetup::Current()) cameraGroup->OnSpawn(target);
    return;
  }
  // A respawn: the dead fighter of the same kind and hero hands its entries on.
  for (Entry& entry : entries) {
    const bool gone = !entry.target || !entry.target->GetHealth() || !entry.target->GetHealth()->alive;
    if (!gone) continue;
    // Type and hero can be compared only while the old fighter exists; the entry of a destroyed
    // one goes to whoever spawns next.
    if (entry.target && (entry.target->type != target->type || entry.target->heroType != target->heroType)) continue;
    // The old fighter's timer and listener are dropped before the entry changes hands. Damage
    // dealt and kill/death points are left alone, so the score survives the respawn.
    if (entry.damage.lastHitRoutine) StopCoroutine(entry.damage.lastHitRoutine);
    Unfollow(entry);
    entry.target = target;
    entry.key = target;
    entry.health.healthClass = target->GetHealth();
    entry.damage.lastPlayerHit = nullptr;
    entry.damage.lastHitRoutine = {};
    // Without this reset UpdateHealth would ignore the respawned fighter's next death.
    entry.deathCounted = false;
    if (healthUISetter) healthUISetter->SetupRespawn(target);
    Follow(entry);
    if (Matches::CameraGroupSetup* cameraGroup = Matches::CameraGroupSetup::Current()) cameraGroup->OnSpawn(target);
    return;
  }
  engine::Log::Warning("HealthDamageManager: " + target->gameObject()->name() + " joined a full match; not booked");
}

bool HealthDamageManager::IsLocalPlayer(const Target* target) const {
  return target && Person::Player::LocalPlayerInstance && target->gameObject() == Person::Player::LocalPlayerInstance;
}

void HealthDamageManager::UpdateCurrentPlayerTarget() {
  currentPlayerTarg =
      Person::Player::LocalPlayerInstance ? Person::Player::LocalPlayerInstance->GetComponent<Target>() : nullptr;
}

void HealthDamageManager::Update() {
  if (!currentPlayerTarg) UpdateCurrentPlayerTarget();
  // Runs once, in the first frame with all expected fighters booked, so that the gun fix gets the
  // complete list of holders.
  if (static_cast<int>(entries.size()) >= playerCount && !allTargets) {
    allTargets = true;
    UpdateCurrentPlayerTarget();
    std::vector<GunPosition*> guns;
    for (Entry& entry : entries)
      if (entry.target && entry.target->gunpos) guns.push_back(entry.target->gunpos.get());
    if (twoPlayerGunFix) twoPlayerGunFix->SetGuns(guns);
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (scene && scene->name() == "Tutorial_3.2" && currentPlayerTarg) {
      AnimateHP(currentPlayerTarg.get());
      if (HealthSystem::Health* h = currentPlayerTarg->GetHealth()) h->startHealth = 100;
    }
  }
}

Matches::HealthUI* HealthDamageManager::Panel(const Entry& entry) {
  return entry.health.healthUI ? entry.health.healthUI->GetComponent<Matches::HealthUI>() : nullptr;
}

void HealthDamageManager::AnimateHP(Target* targ) {
  // Find gives null for a null fighter, so targ is dereferenced only when it has an entry.
  const Entry* entry = Find(targ);
  if (Matches::HealthUI* panel = entry ? Panel(*entry) : nullptr)
    panel->Animate(targ->TargetHealth(), shakeValue, shakeTime);
}

void HealthDamageManager::UpdateDamageAmount(Target* dealer, Target* taker, float damage) {
  if (finished || tutorial || !taker) return;
  Entry* takerEntry = Find(taker);
  // A fighter already at zero is not booked again, which keeps one death from counting twice.
  if (!takerEntry || taker->TargetHealth() <= 0) return;
  const float health = taker->TargetHealth();
  // On a killing hit only the health that was left is credited: 30 health and a hit of 50 book 30.
  // The kill is counted here, before the health drops.
  if (health - damage <= 0) {
    KillStatistics(dealer, taker, false);
    deathmatch->UpdateKD(dealer, taker);
    damage = health;
  }
  if (!dealer) {
    BookWithoutDealer(taker, damage);
    return;
  }
  // A dealer without an entry gets no credit but is still remembered below as the last hitter.
  if (Entry* dealerEntry = Find(dealer)) dealerEntry->damage.damageDealt += damage;
  if (!firstBlood) {
    firstBlood = true;
    if (AudioManager* audio = AudioManager::instance; audio && audio->audioFiles)
      audio->PlayOneShotEffectsMixer(audio->audioFiles->firstBlood);
  }
  // Looked up again because the calls above may have changed the entries since the first search.
  takerEntry = Find(taker);
  if (!takerEntry) return;
  // The earlier timer has to stop, or it would clear the new hitter too soon.
  if (takerEntry->damage.lastHitRoutine) StopCoroutine(takerEntry->damage.lastHitRoutine);
  takerEntry->damage.lastPlayerHit = dealer;
  takerEntry->damage.lastHitRoutine = StartCoroutine(ClearLastHit(taker));
}

// Waits with the fighter, not its entry, and searches afterwards. If the entry has passed to a
// respawn by then, nothing is found and nothing is cleared.
engine::Routine HealthDamageManager::ClearLastHit(Target* taker) {
  co_await engine::Seconds(kLastHitSeconds);
  if (Entry* entry = Find(taker)) {
    entry->damage.lastPlayerHit = nullptr;
    entry->damage.lastHitRoutine = {};
  }
}

// Damage without a dealer goes to whoever hit the taker last, as long as ClearLastHit has not yet
// run. Failing that, every other entry gets the same share.
void HealthDamageManager::BookWithoutDealer(Target* taker, float damage) {
  Entry* takerEntry = Find(taker);
  Target* lastHitter = takerEntry ? takerEntry->damage.lastPlayerHit.get() : nullptr;
  if (Entry* hitter = Find(lastHitter)) {
    hitter->damage.damageDealt += damage;
    // UpdateDamageAmount has already cut a killing hit to the health left, so 30 - 30 = 0 marks
    // the kill here.
    if (taker->TargetHealth() - damage <= 0) KillStatistics(lastHitter, taker, true);
    return;
  }
  const float share = Matches::MatchRules::DealerlessShare(damage, static_cast<int>(entries.size()));
  for (Entry& entry : entries)
    if (entry.key != taker) entry.damage.damageDealt += share;
}

void HealthDamageManager::KillStatistics(Target* dealer, Target* taker, bool trapKill) {
  // The one-more-chance offer may hold a killing hit back and book it again later: the statistics
  // count only where the offers controller exists and that offer does not run.
  const Offers::ICustomOffer* offer = engine::FindObjectOfType<Offers::ICustomOffer>();
  if (!offer || offer->IsRunOneMoreOffer()) return;
  DailyQuestData* quests = DailyQuestData::Instance();
  Person::Player* local = Person::Player::LocalPlayerInstance
                              ? Person::Player::LocalPlayerInstance->GetComponent<Person::Player>()
                              : nullptr;
  const std::string localGun = local ? HeldGunName(local->gunPos.get()) : std::string();
  const bool localHasGun = !localGun.empty();
  // A death without a dealer reaches this method first with trapKill false, and once more with it
  // true if a recent hitter is known. This statistic belongs to the first call.
  if (!dealer && IsLocalPlayer(taker))
    if (AchievementStats* stats = AchievementStats::instance)
      stats->IncrementLocalStat(StatName::killedInAir, 1, false);
  // Returning here keeps a trap kill out of the gun and bare-hand statistics below.
  if (trapKill) {
    if (!IsLocalPlayer(taker) && quests) quests->AddStatistic(DailyStatName::killWithTrap, 1);
    return;
  }
  if (IsLocalPlayer(dealer) && local && local->health <= 10 && quests)
    quests->AddStatistic(DailyStatName::killLowHp, 1);
  // A kill with a gun counts only the local player's own killing blow while it holds one.
  if (IsLocalPlayer(dealer) && localHasGun && quests) quests->AddStatistic(DailyStatName::killWithGun, localGun);
  // Counts the gun of whichever fighter dealt the blow. When that is the local player, the same
  // gun is added under both this name and the one above.
  if (const std::string dealerGun = dealer ? HeldGunName(dealer->gunpos.get()) : std::string();
      !dealerGun.empty() && quests)
    quests->AddStatistic(DailyStatName::killedByGun, dealerGun);
  if (IsLocalPlayer(dealer) && !localHasGun)
    if (LocalStatsData* stats = LocalStatsData::Instance()) stats->AddLocalStat(LocalStat::hand);
}

void HealthDamageManager::UpdateHealth(Target* targ) {
  Entry* entry = Find(targ);
  if (finished || !entry) return;
  AnimateHP(targ);
  // Health may be reported again after a death; deathCounted lets only the first report through
  // until a respawn clears it.
  if (targ->TargetHealth() > 0 || entry->deathCounted) return;
  entry->deathCounted = true;
  FoundationServices::DebugLog(std::string(targ->type == Targets::TargetType::Bot ? "Bot" : "Player") + " dead");
  if (results) results->UpdateDeathCamTarget(targ->transform());
  if (Matches::CameraGroupSetup* cameraGroup = Matches::CameraGroupSetup::Current()) cameraGroup->OnTargetDeath(targ);
  // In a room the first death settles the match: the client that owns the dead fighter loses and
  // the others win.
  if (Online::InRoom()) {
    if (!results) return;
    engine::NetworkView* view = targ->GetComponent<engine::NetworkView>();
    if (view && view->IsMine())
      results->YouLose(false);
    else
      results->YouWin(false);
    finished = true;
    return;
  }
  // finished stays unset here, because fighters can respawn and DeathmatchDeath takes over from
  // this point.
  if (Matches::MatchSettings::SessionType() == GameSessionType::PVEDeathmatch) {
    deathmatch->DeathmatchDeath(targ);
    return;
  }
  if (targ->type == Targets::TargetType::Bot) {
    const int before = botsKilled++;
    // The last bot wins the match for the player. With playerCount 4 there are three bots: before
    // is 0, 1 and 2, and 2 + 2 < 4 is the first test to fail. In a tutorial the kills are counted
    // but do not end the match.
    if (before + 2 < playerCount || tutorial) return;
    if (results) results->YouWin(false);
    finished = true;
    return;
  }
  if (results) results->YouLose(false);
  finished = true;
}

float HealthDamageManager::GetCurrentPlayerHealth() const {
  const Entry* entry = Find(currentPlayerTarg.get());
  // -1 means that the current player has no entry, which keeps it apart from a real 0. Find
  // returns only entries with a living reference, so target needs no test.
  return entry ? entry->target->TargetHealth() : -1.0f;
}

float HealthDamageManager::GetCurrentPlayerDamage() const {
  const Entry* entry = Find(currentPlayerTarg.get());
  return entry ? entry->damage.damageDealt : -1.0f;
}

int HealthDamageManager::GetCurrentPoints() const {
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  // Searching backwards from position 0 makes this a prefix test: "Tutorial 2" and "Tutorial_3.2"
  // both get the fixed score, whatever the session type.
  if (scene && scene->name().rfind("Tutorial", 0) == 0) return 520;
  if (Matches::MatchSettings::SessionType() == GameSessionType::PVEDeathmatch)
    return Matches::MatchRules::DeathmatchPoints(FoundationServices::Settings().deathMatchPoints,
                                                 deathmatch->GetPlayerStanding());
  return Matches::MatchRules::RoundPoints(GetCurrentPlayerDamage(), GetCurrentPlayerHealth());
}

}  // namespace Brawler::Managers
