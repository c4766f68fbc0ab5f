#pragma once

#include <string>
#include <vector>

namespace engine {

// Runtime permission requests (storage and the like). A desktop grants every request at once;
// the requests are kept in order so that tests can see what the game asked for.
class Permissions {
 public:
  // True once the permission was requested (and so granted).
  static bool HasUserAuthorizedPermission(const std::string& name);
  static void RequestUserPermission(const std::string& name);

  // Every request so far, in order, repeats included.
  static const std::vector<std::string>& Requests();
  // Forgets the requests and grants (for tests).
  static void Reset();
};

}  // namespace engine
