#pragma once
// The contact sensor of a body part: whether it touches walkable ground and whether it touches a
// platform side (an object tagged "platSide"). It counts its contacts, so that one walkable contact
// ending while another remains keeps it on the ground.
#include <map>
#include <string>

#include "platform/core/Component.h"

namespace engine {
class Collider2D;
}

namespace Brawler {

class ChildCollision : public engine::Component {
 public:
  static constexpr const char* kPlatformSideTag = "platSide";

  bool touchWalkable = false;
  bool touchSide = false;
  /// The collider of the last contact that began (null once it ended).
  engine::Collider2D* collision = nullptr;
  std::string platSide;

  template <class V>
  void Fields(V& v) {
    v("platSide", platSide);
  }

  void OnCollisionEnter2D(const engine::Collision2D& col) override;
  void OnCollisionExit2D(const engine::Collision2D& col) override;
  void OnDisable() override;

  /// The contact bookkeeping, by the other collider (what the physics callbacks call).
  void ContactBegan(engine::Collider2D* other, bool walkable, bool side);
  void ContactEnded(engine::Collider2D* other);
  int walkableContacts() const { return walkableCount_; }
  /// Whether one of the walkable colliders it touches now passes `test` (asked at every step: no list).
  template <class Test>
  bool AnyWalkable(Test&& test) const {
    for (const auto& [other, kind] : contacts_)
      if (kind.walkable && test(static_cast<const engine::Collider2D*>(other))) return true;
    return false;
  }
  int sideContacts() const { return sideCount_; }

 private:
  struct Kind {
    int count = 0;
    bool walkable = false;
    bool side = false;
  };
  void Refresh();
  std::map<engine::Collider2D*, Kind> contacts_;
  int walkableCount_ = 0;
  int sideCount_ = 0;
};

}  // namespace Brawler
