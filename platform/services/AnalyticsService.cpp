/*
 * Turns typed event calls into JSON objects and passes them to the sink. The New... methods build
 * the event's own fields and all go through Send, which holds events until Initialize has run and
 * afterwards adds the time, build and dimensions. The timers stand apart: they measure a duration
 * that the caller may put into an event.
 */
#include "platform/services/AnalyticsService.h"

#include <cmath>
#include <ctime>

namespace engine {

namespace {
std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // gmtime_r fills the caller's struct, not a static buffer shared with other threads.
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}
}  // namespace

AnalyticsService::AnalyticsService(std::shared_ptr<AnalyticsSink> sink) : sink_(std::move(sink)) {}

void AnalyticsService::Initialize() {
  if (initialized_) return;
  // The flag must be set before the loop, or Send would put the events straight back into held_.
  // They go out in the order they came.
  initialized_ = true;
  auto held = std::move(held_);
  held_.clear();
  for (auto& event : held) Send(std::move(event));
}

// Before Initialize the event is kept as given. The time, build and dimensions are added only on
// writing, so a held event carries the values in force when Initialize runs. Without a sink, an
// event sent after Initialize is dropped.
void AnalyticsService::Send(nlohmann::ordered_json event) {
  if (!initialized_) {
    if (held_.size() < kMaxHeldEvents) held_.push_back(std::move(event));
    return;
  }
  if (!sink_) return;
  // ordered_json keeps insertion order, so a line starts with the time, then has the event's
  // fields, then the build and dimensions. Empty ones are left out rather than written as empty
  // strings.
  nlohmann::ordered_json line;
  line["time"] = UtcNow();
  for (auto& [key, value] : event.items()) line[key] = value;
  if (!build_.empty()) line["build"] = build_;
  if (!dimension01_.empty()) line["dimension01"] = dimension01_;
  if (!dimension02_.empty()) line["dimension02"] = dimension02_;
  sink_->Write(line);
}

void AnalyticsService::NewDesignEvent(const std::string& eventId, std::optional<double> value) {
  // A braced list of pairs that each begin with a string becomes a JSON object, not an array.
  nlohmann::ordered_json e{{"kind", "design"}, {"eventId", eventId}};
  // JSON has no NaN or infinity, and the library would write null; such a value is left out, as if
  // none had been given.
  if (value && std::isfinite(*value)) e["value"] = *value;
  Send(std::move(e));
}

void AnalyticsService::NewResourceEvent(AnalyticsResourceFlow flow, const std::string& currency, double amount,
                                        const std::string& itemType, const std::string& itemId) {
  // Unlike a design event's value, the amount is always present: one that is not finite becomes 0.
  Send({{"kind", "resource"},
        {"flow", Name(flow)},
        {"currency", currency},
        {"amount", std::isfinite(amount) ? amount : 0.0},
        {"itemType", itemType},
        {"itemId", itemId}});
}

void AnalyticsService::NewProgressionEvent(AnalyticsProgressionStatus status, const std::string& progression01) {
  Send({{"kind", "progression"}, {"status", Name(status)}, {"progression01", progression01}});
}

void AnalyticsService::NewBusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                                        const std::string& itemId, const std::string& cartType) {
  Send({{"kind", "business"},
        {"currency", currency},
        {"amount", amount},
        {"itemType", itemType},
        {"itemId", itemId},
        {"cartType", cartType}});
}

void AnalyticsService::NewErrorEvent(AnalyticsErrorSeverity severity, const std::string& message) {
  Send({{"kind", "error"}, {"severity", Name(severity)}, {"message", message}});
}

void AnalyticsService::NewAdEvent(AnalyticsAdAction action, AnalyticsAdType type, const std::string& sdkName,
                                  const std::string& placement, std::optional<long long> durationMs) {
  nlohmann::ordered_json e{
      {"kind", "ad"}, {"action", Name(action)}, {"adType", Name(type)}, {"sdkName", sdkName}, {"placement", placement}};
  // The key is missing when no duration was given, which keeps that apart from a duration of 0.
  if (durationMs) e["durationMs"] = *durationMs;
  Send(std::move(e));
}

// The steady clock is used because setting the system's clock does not move it.
void AnalyticsService::StartTimer(const std::string& key) { timers_[key] = std::chrono::steady_clock::now(); }

long long AnalyticsService::StopTimer(const std::string& key) {
  auto it = timers_.find(key);
  if (it == timers_.end()) return 0;
  const auto elapsed = std::chrono::steady_clock::now() - it->second;
  timers_.erase(it);
  // The cast cuts off fractions: 1999.9 ms returns 1999.
  return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

const char* AnalyticsService::Name(AnalyticsResourceFlow flow) {
  return flow == AnalyticsResourceFlow::Source ? "source" : "sink";
}

// The switches over the enums have no default, so compiler warnings can point out a new enumerator
// without a name. The return after each switch serves values outside the enum.
const char* AnalyticsService::Name(AnalyticsProgressionStatus status) {
  switch (status) {
    case AnalyticsProgressionStatus::Start:
      return "start";
    case AnalyticsProgressionStatus::Complete:
      return "complete";
    case AnalyticsProgressionStatus::Fail:
      return "fail";
  }
  return "start";
}

const char* AnalyticsService::Name(AnalyticsErrorSeverity severity) {
  switch (severity) {
    case AnalyticsErrorSeverity::Debug:
      return "debug";
    case AnalyticsErrorSeverity::Info:
      return "info";
    case AnalyticsErrorSeverity::Warning:
      return "warning";
    case AnalyticsErrorSeverity::Error:
      return "error";
    case AnalyticsErrorSeverity::Critical:
      return "critical";
  }
  return "info";
}

const char* AnalyticsService::Name(AnalyticsAdAction action) {
  switch (action) {
    case AnalyticsAdAction::Clicked:
      return "clicked";
    case AnalyticsAdAction::Show:
      return "show";
    case AnalyticsAdAction::FailedShow:
      return "failedShow";
    case AnalyticsAdAction::RewardReceived:
      return "rewardReceived";
  }
  return "show";
}

const char* AnalyticsService::Name(AnalyticsAdType type) {
  switch (type) {
    case AnalyticsAdType::Video:
      return "video";
    case AnalyticsAdType::RewardedVideo:
      return "rewardedVideo";
    case AnalyticsAdType::Playable:
      return "playable";
    case AnalyticsAdType::Interstitial:
      return "interstitial";
    case AnalyticsAdType::OfferWall:
      return "offerWall";
    case AnalyticsAdType::Banner:
      return "banner";
  }
  return "video";
}

}  // namespace engine
