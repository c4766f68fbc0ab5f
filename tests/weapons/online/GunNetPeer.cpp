// The other device of the online gun tests: the common peer commands (tests/fighters/online/PeerMain.h)
// and
//   arm              -> "armed"                    this device can hold and fire guns
//   gun <view id>    -> "gun <kind|none>"          the gun that fighter holds here
//   select <draw>    -> "selected <0|1>"           sends "SelectGun" on the spawner, as a cheat would
//   activate <id>    -> "activated <0|1>"          sends "SetGunActiveNetwork" on the spawner, as a cheat would
//   guns             -> "guns <n>"                 how many guns are switched on here
#include "platform/net/NetworkView.h"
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
                   if (command == "select") {
                     int draw = 0;
                     in >> draw;
                     engine::NetworkView* view = device.net->FindView(kSpawnerView);
                     return std::string("selected ") + (view && view->RPC("SelectGun", engine::RpcTarget::All, draw) ? "1" : "0");
                   }
                   if (command == "activate") {
                     int id = 0;
                     in >> id;
                     engine::NetworkView* view = device.net->FindView(kSpawnerView);
                     return std::string("activated ") +
                            (view && view->RPC("SetGunActiveNetwork", engine::RpcTarget::All, id) ? "1" : "0");
                   }
                   if (command == "guns") return "guns " + std::to_string(ActiveGuns());
                   if (command == "gun") {
                     int id = 0;
                     in >> id;
                     return "gun " + HeldGun(device, id);
                   }
                   return std::nullopt;
                 });
}
