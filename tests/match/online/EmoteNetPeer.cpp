// The other device of the online emote tests: the common peer commands (tests/fighters/online/PeerMain.h)
// and
//   emotes-panel         -> "panel"                    puts the match's emote panel into the scene
//   emote <index>        -> "sent"                     presses that emote's button
//   forge <master> <i>   -> "forged-emote <0|1>"       sends "CallEmoteRPC" calling itself the master (1)
//                                                      or not (0), as a cheat would
//   emotes               -> "emotes left=N ..."        what the panel showed and counted here (EmotesReport)
#include "foundation/Online.h"
#include "foundation/RemoteCalls.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkView.h"
#include "tests/fighters/online/PeerMain.h"
#include "tests/match/online/EmotePanel.h"

int main(int argc, char** argv) {
  using namespace Brawler::Testing;
  return RunPeer(
      argc, argv,
      [](OnlineDevice& device, const std::string& command, std::istringstream& in) -> std::optional<std::string> {
        auto* emotes = engine::FindObjectOfType<Brawler::Matches::Emotes>();
        if (command == "emotes-panel") {
          if (!emotes) AddEmotePanel();
          return "panel";
        }
        if (!emotes) return std::nullopt;
        if (command == "emote") {
          int index = 0;
          in >> index;
          emotes->CallEmote(Brawler::Online::IsMasterClient(), index);
          return "sent";
        }
        if (command == "forge-emote") {
          int master = 0, index = 0;
          in >> master >> index;
          engine::NetworkView* view = device.net->FindView(kEmotesView);
          const bool sent =
              view && Brawler::RemoteCalls::Send(view, Brawler::RemoteCalls::CallEmoteRPC, master != 0, index);
          return std::string("forged-emote ") + (sent ? "1" : "0");
        }
        if (command == "emotes") return "emotes " + EmotesReport(*emotes);
        return std::nullopt;
      });
}
