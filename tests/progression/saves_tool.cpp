// Prints the saved records of a data folder as one JSON object, deciphered, for the session script test:
//   saves_tool DATA_DIR   ->  {"PlayerGlobalSettings": {...}, "LocalStatsData": {...}, "UpgradesData": {...}}
// A record that is missing is null; one that cannot be read makes the tool fail.
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "foundation/MD5Cryptography.h"
#include "platform/core/Assets.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: saves_tool DATA_DIR\n");
    return 2;
  }
  nlohmann::ordered_json all = nlohmann::ordered_json::object();
  Brawler::MD5Cryptography cipher;
  for (const char* name : {"PlayerGlobalSettings", "LocalStatsData", "UpgradesData"}) {
    const auto bytes = engine::ReadWholeFile(std::string(argv[1]) + "/Save/" + name);
    if (!bytes) {
      all[name] = nullptr;
      continue;
    }
    const auto json = nlohmann::ordered_json::parse(cipher.Decrypting(*bytes), nullptr, false);
    if (json.is_discarded()) {
      std::fprintf(stderr, "saves_tool: %s does not read\n", name);
      return 1;
    }
    all[name] = json;
  }
  std::cout << all.dump(2) << "\n";
  return 0;
}
