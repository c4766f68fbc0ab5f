/*
 * Keeps one process-wide list that serves as both request log and grant table: a name counts as
 * granted while it is in the list, so Reset() also withdraws the grants.
 */
#include "platform/os/Permissions.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<std::string>& RequestList() {
  static std::vector<std::string> requests;
  return requests;
}

}  // namespace

bool Permissions::HasUserAuthorizedPermission(const std::string& name) {
  const auto& requests = RequestList();
  return std::find(requests.begin(), requests.end(), name) != requests.end();
}

void Permissions::RequestUserPermission(const std::string& name) { RequestList().push_back(name); }

const std::vector<std::string>& Permissions::Requests() { return RequestList(); }

void Permissions::Reset() { RequestList().clear(); }

}  // namespace engine
