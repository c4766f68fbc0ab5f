// The other device of the online hazard tests: the common peer commands (tests/fighters/online/PeerMain.h)
// and
//   arm X Y          -> "armed"                    this device's hazards, the barrel at (X, Y)
//   hazards          -> "hazards key=value ..."    what its hazards did here (HazardDevice.h)
//   cheat <call>     -> "cheated <0|1>"            sends the hazard call ("Fire", "ShootMethod", "ChangePos",
//                                                  "SetRandomWP") as a cheat would
#include "foundation/RemoteCalls.h"
#include "platform/net/NetworkView.h"
#include "tests/fighters/online/PeerMain.h"
#include "tests/hazards/online/HazardDevice.h"

int main(int argc, char** argv) {
  using namespace Brawler::Testing;
  using Brawler::RemoteCalls;
  return RunPeer(
      argc, argv,
      [](OnlineDevice& device, const std::string& command, std::istringstream& in) -> std::optional<std::string> {
        if (command == "arm") {
          float x = 0, y = 0;
          in >> x >> y;
          ArmForHazards(device, {x, y});
          return "armed";
        }
        if (command == "hazards") return "hazards " + HazardReport(device);
        if (command == "cheat") {
          std::string call;
          in >> call;
          bool sent = false;
          if (call == "Fire") {
            if (auto* view = device.net->FindView(kTurretView)) sent = view->Send(RemoteCalls::TurretFire);
          } else if (call == "ShootMethod") {
            if (auto* view = device.net->FindView(kLaserView)) sent = view->Send(RemoteCalls::ShootMethod);
          } else if (call == "ChangePos") {
            if (auto* view = device.net->FindView(kAxeView)) sent = view->Send(RemoteCalls::ChangePos);
          } else if (call == "SetRandomWP") {
            if (auto* view = device.net->FindView(kMoverView)) sent = view->Send(RemoteCalls::SetRandomWP, 1);
          }
          return std::string("cheated ") + (sent ? "1" : "0");
        }
        return std::nullopt;
      });
}
