// The other device of the online gun tests: the common peer commands (tests/fighters/online/PeerMain.h)
// and
//   arm              -> "armed"                    this device can hold and fire guns
//   gun <view id>    -> "gun <kind|none>"          the gun that fighter holds here
#include "tests/fighters/online/PeerMain.h"
#include "tests/weapons/online/GunDevice.h"

int main(int argc, char** argv) {
  using namespace Brawler::Testing;
  return RunPeer(argc, argv,
                 [](OnlineDevice& device, const std::string& command, std::istringstream& in) -> std::optional<std::string> {
                   if (command == "arm") {
                     ArmForGuns(device);
                     return "armed";
                   }
                   if (command == "gun") {
                     int id = 0;
                     in >> id;
                     return "gun " + HeldGun(device, id);
                   }
                   return std::nullopt;
                 });
}
