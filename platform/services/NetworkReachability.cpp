#include "platform/services/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <mutex>

namespace engine {

namespace {
// -1: no override; 0 offline; 1 online.
std::atomic<int> overrideState{-1};

// The interfaces' last answer. A device keeps its reachability as a state it updates when the
// network changes; here the interfaces are asked at most once per `kRefresh` of real time, since
// callers may ask every frame and each question costs a round of netlink calls.
constexpr std::chrono::milliseconds kRefresh{500};
std::mutex cacheMutex;
bool cachedAnswer = false;
std::chrono::steady_clock::time_point cachedAt{};
bool cacheValid = false;

bool CachedInterfacesReachable() {
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard<std::mutex> lock(cacheMutex);
  if (!cacheValid || now - cachedAt >= kRefresh) {
    cachedAnswer = NetworkReachability::InterfacesReachable();
    cachedAt = now;
    cacheValid = true;
  }
  return cachedAnswer;
}
}  // namespace

bool NetworkReachability::InterfacesReachable() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
    if (!entry->ifa_addr) continue;
    const unsigned flags = entry->ifa_flags;
    if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
    const int family = entry->ifa_addr->sa_family;
    if (family == AF_INET || family == AF_INET6) found = true;
  }
  freeifaddrs(list);
  return found;
}

bool NetworkReachability::IsReachable() {
  const int state = overrideState.load();
  if (state >= 0) return state == 1;
  return CachedInterfacesReachable();
}

void NetworkReachability::SetOverride(std::optional<bool> reachable) {
  overrideState.store(reachable ? (*reachable ? 1 : 0) : -1);
}

std::optional<bool> NetworkReachability::Override() {
  const int state = overrideState.load();
  if (state < 0) return std::nullopt;
  return state == 1;
}

}  // namespace engine
