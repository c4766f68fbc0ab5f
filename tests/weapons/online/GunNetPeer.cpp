// The other device of the online gun tests: the common peer commands (tests/fighters/online/PeerMain.h)
// and
//   arm              -> "armed"                    this device can hold and fire guns
//   gun <view id>    -> "gun <kind|none>"          the gun that fighter holds here
//   shield <view id> -> "shield <health> <bubbles>" that fighter's shield health and bubbles here
//   select <draw>    -> "selected <0|1>"           sends "SelectGun" on the spawner, as a cheat would
//   activate <id>    -> "activated <0|1>"          sends "SetGunActiveNetwork" on the spawner, as a cheat would
//   guns             -> "guns <n>"                 how many guns are switched on here
//   rain <delay>     -> "raining"                  switches the bomb rain on here (first bomb after delay)
//   bombs            -> "bombs thrown=N x= y= rot= force="  the bombs the rain threw here and its last throw
//   throw X Y R F    -> "threw <0|1>"              sends "SpawnObject" on the bomb rain, as a cheat would
//   bombnet <id> <F> -> "bombnet <0|1>"            sends "SetBombNetwork" on the bomb rain, as a cheat would
//   rick <view id>   -> "rick <0|1>"               that fighter becomes Rick here
//   teleports <view id> -> "teleports <n> <x> <y>" Rick's teleports here and where the last one went
//   crabs            -> "crabs <made> out= landed= blasts= x= y=" the crabs here and their last blast
#include "foundation/RemoteCalls.h"
#include "platform/net/NetworkView.h"
#include "tests/fighters/online/PeerMain.h"
#include "tests/weapons/online/GunDevice.h"

int main(int argc, char** argv) {
  using namespace Brawler::Testing;
  return RunPeer(
      argc, argv,
      [](OnlineDevice& device, const std::string& command, std::istringstream& in) -> std::optional<std::string> {
        if (command == "arm") {
          ArmForGuns(device);
          return "armed";
        }
        if (command == "select") {
          int draw = 0;
          in >> draw;
          engine::NetworkView* view = device.net->FindView(kSpawnerView);
          return std::string("selected ") + (view && view->Send(Brawler::RemoteCalls::SelectGun, draw) ? "1" : "0");
        }
        if (command == "activate") {
          int id = 0;
          in >> id;
          engine::NetworkView* view = device.net->FindView(kSpawnerView);
          return std::string("activated ") +
                 (view && view->Send(Brawler::RemoteCalls::SetGunActiveNetwork, id) ? "1" : "0");
        }
        if (command == "guns") return "guns " + std::to_string(ActiveGuns());
        if (command == "rain") {
          float delay = 0;
          in >> delay;
          StartBombRain(device, delay);
          return "raining";
        }
        if (command == "bombs") return "bombs " + BombRainReport(device);
        if (command == "throw") {
          float x = 0, y = 0, rotation = 0, force = 0;
          in >> x >> y >> rotation >> force;
          engine::NetworkView* view = device.net->FindView(kBombRainView);
          return std::string("threw ") +
                 (view && view->Send(Brawler::RemoteCalls::SpawnObject, x, y, rotation, force) ? "1" : "0");
        }
        if (command == "bombnet") {
          int id = 0;
          float force = 0;
          in >> id >> force;
          engine::NetworkView* view = device.net->FindView(kBombRainView);
          return std::string("bombnet ") +
                 (view && view->Send(Brawler::RemoteCalls::SetBombNetwork, id, force) ? "1" : "0");
        }
        if (command == "shield") {
          int id = 0;
          in >> id;
          return Shield(device, id);
        }
        if (command == "rick") {
          int id = 0;
          in >> id;
          return std::string("rick ") + (MakeRick(device, id) ? "1" : "0");
        }
        if (command == "teleports") {
          int id = 0;
          in >> id;
          return RickTeleports(device, id);
        }
        if (command == "crabs") return Crabs();
        if (command == "gun") {
          int id = 0;
          in >> id;
          return "gun " + HeldGun(device, id);
        }
        return std::nullopt;
      });
}
