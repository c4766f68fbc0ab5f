/*
 * Keeps the last vibration request and a running count in one function-local static record, which
 * both Vibrate overloads write and the getters read until Reset replaces it.
 */
#include "platform/os/Vibration.h"

#include <cstddef>

namespace engine {

namespace {

struct Record {
  int count = 0;
  long lastDuration = 0;
  std::vector<long> lastPattern;
};

Record& Recorded() {
  static Record record;
  return record;
}

}  // namespace

void Vibration::Vibrate(long milliseconds) {
  Record& record = Recorded();
  ++record.count;
  record.lastDuration = milliseconds;
  record.lastPattern = {milliseconds};
}

void Vibration::Vibrate(const std::vector<long>& pattern, int /*repeat*/) {
  Record& record = Recorded();
  ++record.count;
  record.lastDuration = 0;
  // Odd indices hold the vibration lengths, so {100, 200, 50, 300} gives 200 + 300 = 500; an empty
  // or one-entry pattern gives 0.
  for (std::size_t i = 1; i < pattern.size(); i += 2) record.lastDuration += pattern[i];
  record.lastPattern = pattern;
}

int Vibration::Count() { return Recorded().count; }

long Vibration::LastDuration() { return Recorded().lastDuration; }

const std::vector<long>& Vibration::LastPattern() { return Recorded().lastPattern; }

void Vibration::Reset() { Recorded() = Record(); }

}  // namespace engine
