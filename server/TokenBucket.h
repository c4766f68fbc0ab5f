#pragma once
// A rate cap: `rate` units per second, bursts of up to `burst`.

#include <algorithm>

namespace Brawler::Server {

class TokenBucket {
 public:
  TokenBucket(double rate, double burst) : rate_(rate), burst_(burst), tokens_(burst) {}

  // Takes `units` at time `now` (seconds); false when the cap is reached (nothing is taken).
  bool Take(double units, double now) {
    tokens_ = std::min(burst_, tokens_ + (now - last_) * rate_);
    last_ = now;
    if (tokens_ < units) return false;
    tokens_ -= units;
    return true;
  }
  // Whether `units` could be taken at `now`, taking nothing.
  bool CanTake(double units, double now) const { return std::min(burst_, tokens_ + (now - last_) * rate_) >= units; }

 private:
  double rate_;
  double burst_;
  double tokens_;
  double last_ = 0.0;
};

}  // namespace Brawler::Server
