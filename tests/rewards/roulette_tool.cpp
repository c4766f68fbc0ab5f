// Writes and reads the roulette's counter files for the screen's script test:
//   roulette_tool DATA_DIR set GROUP TRIES GOODS              a group's counters
//   roulette_tool DATA_DIR set GROUP "COUNT REWARD" TRIES GOODS  a prize's counters
//   roulette_tool DATA_DIR get GROUP ["COUNT REWARD"]         prints "tries goods"
#include <cstdio>
#include <string>

#include "foundation/EnumNames.h"
#include "platform/os/DataFolder.h"
#include "rewards/RouletteFiles.h"

using namespace Brawler::Roulette;

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: roulette_tool DATA_DIR set|get GROUP [PRIZE] [TRIES GOODS]\n");
    return 2;
  }
  engine::DataFolder::Set(argv[1]);
  std::string error;
  if (!engine::DataFolder::Ensure(&error)) return 2;
  const std::string command = argv[2];
  const auto group = Brawler::EnumFromName<GroupType>(argv[3]);
  if (!group) return 2;
  const bool prize = (command == "set" && argc == 7) || (command == "get" && argc == 5);
  RouletteReward record;
  record.name = prize ? argv[4] : argv[3];
  if (command == "set") {
    record.tries = std::stoi(argv[prize ? 5 : 4]);
    record.goods = std::stoi(argv[prize ? 6 : 5]);
    if (prize)
      SaveAndLoad::SaveRewardAsset(record, *group);
    else
      SaveAndLoad::SaveRewardAsset(record);
    return 0;
  }
  const auto read = prize ? SaveAndLoad::LoadRewardAsset(record, *group) : SaveAndLoad::LoadRewardAsset(record);
  std::printf("%d %d\n", read->tries, read->goods);
  return 0;
}
