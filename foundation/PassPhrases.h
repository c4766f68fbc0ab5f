#pragma once

#include <string>

namespace Brawler {

/// The two pass phrases of the enciphered files: one for whole records (the main save, the profile,
/// the upgrades, the local statistics) and one for the binary-wrapped data files. They are settings,
/// not code: the environment variables BRAWLER_SAVE_PASSPHRASE and BRAWLER_DATA_PASSPHRASE win,
/// else the asset "Settings/PassPhrases.json" ({"saveFiles": "...", "dataFiles": "..."}).
/// Their values must never change, or the players' files become unreadable; they are never logged.
class PassPhrases {
 public:
  /// The pass phrase of whole records; empty when none is configured (logged once, without values).
  static std::string SaveFiles();
  /// The pass phrase of the binary-wrapped data files; empty when none is configured.
  static std::string DataFiles();

  static constexpr const char* AssetPath = "Settings/PassPhrases.json";
};

}  // namespace Brawler
