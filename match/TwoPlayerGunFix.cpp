/*
 * On the master client in a room, compares the guns of the two stored holders on every update and
 * tells both to drop when they are the same object.
 */
#include "match/TwoPlayerGunFix.h"

#include "fighters/GunPosition.h"
#include "foundation/Online.h"
#include "foundation/RemoteCalls.h"
#include "platform/net/NetworkView.h"

namespace Brawler::Matches {

void TwoPlayerGunFix::SetGuns(const std::vector<GunPosition*>& guns) {
  if (!Online::InRoom() || guns.size() < 2) return;
  p1Gun = guns[0];
  p2Gun = guns[1];
}

engine::GameObject* TwoPlayerGunFix::HeldGun(GunPosition* holder) {
  return holder && holder->hasGun ? holder->HeldGun() : nullptr;
}

void TwoPlayerGunFix::Update() {
  if (!Online::InRoom() || !Online::IsMasterClient() || !p1Gun || !p2Gun) return;
  engine::GameObject* first = HeldGun(p1Gun.get());
  // Two empty-handed holders both give null, which must not count as a shared gun.
  if (!first || first != HeldGun(p2Gun.get())) return;
  for (GunPosition* holder : {p1Gun.get(), p2Gun.get()})
    if (holder->networkView) holder->networkView->Send(RemoteCalls::DropGunOnPunch, true);
}

}  // namespace Brawler::Matches
