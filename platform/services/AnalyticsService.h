#pragma once
// The analytics service: design, resource, progression, business, error and ad events, two custom
// dimensions, a build string and named timers. Every event becomes one JSON object handed to the
// sink, with the time it was sent, the build and the dimensions in force. Nothing that names the
// player or the device is added. Events sent before Initialize are held and written then.
#include <chrono>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AnalyticsSink.h"

namespace engine {

enum class AnalyticsResourceFlow { Source, Sink };
enum class AnalyticsProgressionStatus { Start, Complete, Fail };
enum class AnalyticsErrorSeverity { Debug, Info, Warning, Error, Critical };
enum class AnalyticsAdAction { Clicked, Show, FailedShow, RewardReceived };
enum class AnalyticsAdType { Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };

class AnalyticsService {
 public:
  explicit AnalyticsService(std::shared_ptr<AnalyticsSink> sink = nullptr);

  void SetSink(std::shared_ptr<AnalyticsSink> sink) { sink_ = std::move(sink); }
  AnalyticsSink* sink() const { return sink_.get(); }

  void SetBuild(std::string build) { build_ = std::move(build); }
  const std::string& build() const { return build_; }
  void SetCustomDimension01(std::string value) { dimension01_ = std::move(value); }
  void SetCustomDimension02(std::string value) { dimension02_ = std::move(value); }
  const std::string& customDimension01() const { return dimension01_; }
  const std::string& customDimension02() const { return dimension02_; }

  void Initialize();
  bool initialized() const { return initialized_; }

  void NewDesignEvent(const std::string& eventId, std::optional<double> value = std::nullopt);
  void NewResourceEvent(AnalyticsResourceFlow flow, const std::string& currency, double amount,
                        const std::string& itemType, const std::string& itemId);
  void NewProgressionEvent(AnalyticsProgressionStatus status, const std::string& progression01);
  void NewBusinessEvent(const std::string& currency, int amount, const std::string& itemType, const std::string& itemId,
                        const std::string& cartType);
  void NewErrorEvent(AnalyticsErrorSeverity severity, const std::string& message);
  void NewAdEvent(AnalyticsAdAction action, AnalyticsAdType type, const std::string& sdkName,
                  const std::string& placement, std::optional<long long> durationMs = std::nullopt);

  /// Named timers (real time): Start replaces a running timer of that name; Stop returns the
  /// milliseconds since its start (0 when none ran) and forgets it.
  void StartTimer(const std::string& key);
  long long StopTimer(const std::string& key);

  static const char* Name(AnalyticsResourceFlow flow);
  static const char* Name(AnalyticsProgressionStatus status);
  static const char* Name(AnalyticsErrorSeverity severity);
  static const char* Name(AnalyticsAdAction action);
  static const char* Name(AnalyticsAdType type);

 private:
  void Send(nlohmann::ordered_json event);

  std::shared_ptr<AnalyticsSink> sink_;
  std::string build_;
  std::string dimension01_, dimension02_;
  bool initialized_ = false;
  std::vector<nlohmann::ordered_json> held_;
  /// Events kept before Initialize; later ones are dropped.
  static constexpr std::size_t kMaxHeldEvents = 1000;
  std::map<std::string, std::chrono::steady_clock::time_point> timers_;
};

}  // namespace engine
