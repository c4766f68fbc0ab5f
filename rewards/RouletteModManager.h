#pragma once
// The roulette's odds modifiers: bonuses that make what the player has missed for a while come up
// more often (energy after lost matches, heroes some days after the last hero purchase, epic heroes
// and level packs some weeks after the last online match, premium for players who come back often,
// rare prizes for every watched ad), kept in seven records of their own under "/Save/RMod/".
#include <functional>

#include "foundation/GroupType.h"
#include "platform/core/Component.h"
#include "platform/core/DateTime.h"
#include "progression/ProgressionLinks.h"
#include "rewards/IRouletteModManager.h"
#include "rewards/RouletteFiles.h"

namespace Brawler::Roulette {

/// One manager per run, kept across scenes; a later copy destroys itself at once. While it lives it
/// is the match's `IRouletteModManager`, `ProgressionLinks::roulette` and the finished-ad hook.
class RouletteModManager : public engine::Component, public IRouletteModManager, public IRoulettePurchases {
 public:
  static inline RouletteModManager* Instance = nullptr;
  static RouletteModManager* instance() { return Instance; }
  /// The present (universal time); tests set their own. Read at every use.
  static inline std::function<engine::DateTime()> clock;

  CoinData coinData;
  SoulsData soulsData;
  SkinData skinData;
  EnergyData energyData;
  EliteGiftsData eliteGiftsData;
  PremiumAccountData premiumAccountData;
  DonationData donationData;

  /// The present moment of every comparison and stamp.
  static engine::DateTime currentDate();

  void Awake() override;
  void OnDestroy() override;

  // Inputs.
  void OnAdsShowed();
  void OnPurchaseCharacter() override;
  void OnPlayWithPeople() override;
  void OnLooseCount(bool isLoose) override;
  void OnDonate();

  // Bonuses for the draw.
  float EnergyChance() const;
  float SkinChance() const;
  float EliteChance() const;
  float PremiumChance() const;
  float AddShowedAdsChanceToRare(GroupType type) const;
  bool GetOnePAWonTime() const { return premiumAccountData.WonOneDayTime <= 0; }
  bool GetThreePAWonTime() const { return premiumAccountData.WonThreeDayTime <= 0; }
  bool IsDonateActual() const;

  // Resets after a won prize.
  void DecreaseShowedAdsChance(GroupType type);
  void DecreaseOnePremium();
  void DecreaseThreePremium();
  void DecreaseEnergy();
  void DecreaseElite();
  void DecreaseSkin();

  // Start-up steps.
  void CoinAssetInitialization();
  void SoulAssetInitialization();
  void SkinAssetInitialization();
  void EnergyAssetInitialization();
  void EliteGiftAssetInitialization();
  void PremiumAccountAssetInitialization();
  void DonationAssetInitialization();
  void OnCheckPremium();

  template <class V>
  void Fields(V&) {}

 private:
  bool hooked_ = false;
};

}  // namespace Brawler::Roulette
