#pragma once
// The player's progress record: levels won, coins, and the shop, consent and ad settings that the
// game carries through every save unchanged. Stored as one compact JSON object (save_file.hpp).

#include <limits>
#include <vector>

#include "engine/content/json.hpp"

namespace ink::game {

class PlayerData {
 public:
  // A new record: tutorial, analytics, advertising and consent on, no weapon chosen.
  PlayerData() = default;

  // The most levels a record counts as won. The screens show the level being played (won + 1)
  // and the one after it, so the count stops two short of the int limit.
  static constexpr int kMaxLevel = std::numeric_limits<int>::max() - 2;
  // One more level won. At kMaxLevel the count stays where it is rather than wrap around.
  void RaiseLevel() {
    if (level < kMaxLevel) ++level;
  }

  int powerLevel = 0;
  int healthLevel = 0;
  int offlineLevel = 0;

  // Properties: each reads or replaces its field.
  int& Level() { return level; }
  int Level() const { return level; }
  float& Coins() { return coins; }
  float Coins() const { return coins; }
  bool& Tutorial() { return tutorial; }
  bool Tutorial() const { return tutorial; }
  int& PowerLevel() { return powerLevel; }
  int PowerLevel() const { return powerLevel; }
  int& HealthLevel() { return healthLevel; }
  int HealthLevel() const { return healthLevel; }
  int& OfflineLevel() { return offlineLevel; }
  int OfflineLevel() const { return offlineLevel; }
  float& GiftUnlockedPercent() { return giftUnlockedPercent; }
  float GiftUnlockedPercent() const { return giftUnlockedPercent; }
  bool& GDPRConfirmed() { return gdprConfirmed; }
  bool GDPRConfirmed() const { return gdprConfirmed; }
  bool& AnalyticsOn() { return analyticsOn; }
  bool AnalyticsOn() const { return analyticsOn; }
  bool& AdvertisingOn() { return advertisingOn; }
  bool AdvertisingOn() const { return advertisingOn; }
  bool& ConsentApplied() { return consentApplied; }
  bool ConsentApplied() const { return consentApplied; }
  bool& RemoveAds() { return removeAds; }
  bool RemoveAds() const { return removeAds; }
  bool& PlayerConsent() { return playerConsent; }
  bool PlayerConsent() const { return playerConsent; }
  int& WatchInter() { return watchInter; }
  int WatchInter() const { return watchInter; }
  int& WatchReward() { return watchReward; }
  int WatchReward() const { return watchReward; }
  int& ClickInter() { return clickInter; }
  int ClickInter() const { return clickInter; }
  int& ClickReward() { return clickReward; }
  int ClickReward() const { return clickReward; }
  int& CharactertId() { return charactertId; }
  int CharactertId() const { return charactertId; }
  int& ColorIndex() { return colorIndex; }
  int ColorIndex() const { return colorIndex; }
  int& WeaponId() { return weaponId; }
  int WeaponId() const { return weaponId; }
  std::vector<int>& UnlockedWeapons() { return unlockedWeapons; }
  const std::vector<int>& UnlockedWeapons() const { return unlockedWeapons; }
  std::vector<int>& UnlockedCharacters() { return unlockedCharacters; }
  const std::vector<int>& UnlockedCharacters() const { return unlockedCharacters; }

  // Keys of the file that this version of the game does not know, in file order; written back
  // after the known keys so that a newer game's data survives a save by this one.
  Json& UnknownKeys() { return unknownKeys; }
  const Json& UnknownKeys() const { return unknownKeys; }

  friend bool operator==(const PlayerData&, const PlayerData&) = default;

 private:
  friend struct PlayerDataCodec;

  int level = 0;
  float coins = 0;
  bool tutorial = true;
  float giftUnlockedPercent = 0;
  bool gdprConfirmed = false;
  bool analyticsOn = true;
  bool advertisingOn = true;
  bool consentApplied = false;
  bool removeAds = false;
  bool playerConsent = true;
  int watchInter = 0;
  int watchReward = 0;
  int clickInter = 0;
  int clickReward = 0;
  int charactertId = 0;
  int colorIndex = 0;
  int weaponId = -1;
  std::vector<int> unlockedWeapons;
  std::vector<int> unlockedCharacters;
  Json unknownKeys = Json::object();
};

}  // namespace ink::game
