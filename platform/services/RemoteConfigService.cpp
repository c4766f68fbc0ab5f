/*
 * Fetches configuration values and falls back to the last good ones when that fails. FetchConfigs
 * reads the kept copy and marks a fetch as pending; Poll then either reads a local file or
 * advances the curl transfer, and both routes end in Finish. Finish checks the text through
 * Accepted, updates lastGood_ and posts one completion to the queue. A pending fetch without a
 * transfer means a local file, so pending_ and transfer_ must change together.
 */
#include "platform/services/RemoteConfigService.h"

#include <curl/curl.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "platform/core/Assets.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/os/AtomicFile.h"
#include "platform/services/ServicesFolder.h"

namespace engine {

namespace {
// curl's global setup has to precede its other calls and should happen once per process, however
// many services exist.
void GlobalCurlInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
}  // namespace

const char* ToString(RemoteConfigOrigin origin) {
  switch (origin) {
    case RemoteConfigOrigin::Default:
      return "default";
    case RemoteConfigOrigin::Cached:
      return "cached";
    case RemoteConfigOrigin::Remote:
      return "remote";
  }
  return "default";
}

// One HTTP transfer in a multi handle, advanced without blocking.
struct RemoteConfigService::Transfer {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  std::string body;
  std::size_t limit = 0;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};

  // The easy handle must leave the multi handle before either is cleaned up. Each check covers a
  // handle that could not be created.
  ~Transfer() {
    if (multi && easy) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
  }

  static size_t OnData(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t bytes = size * count;
    // Tested before appending, so body never grows past limit: with 60000 bytes held and a limit
    // of 65536, a chunk of 8000 is refused whole. The flag lets Poll tell this abort from other
    // write errors.
    if (t->body.size() + bytes > t->limit) {
      t->tooLarge = true;
      return 0;  // aborts the transfer
    }
    t->body.append(data, bytes);
    return bytes;
  }
};

RemoteConfigService::RemoteConfigService(ServiceEventQueue& queue) : queue_(queue) {}

// Defaulted here, where Transfer is a complete type, as its unique_ptr needs for deletion.
RemoteConfigService::~RemoteConfigService() = default;

void RemoteConfigService::SetSettings(RemoteConfigSettings settings) {
  settings_ = std::move(settings);
  // Lets the next fetch look at a newly named cache file, though LoadCache still prefers values
  // already in memory.
  cacheRead_ = false;
}

std::optional<nlohmann::ordered_json> RemoteConfigService::ParseAnswer(const std::string& text, std::string* error) {
  std::string why;
  auto json = ParseJson(text, &why);
  if (json.is_discarded()) {
    if (error) *error = "the answer is not usable JSON (" + why + ")";
    return std::nullopt;
  }
  if (!json.is_object() || !json.contains("appConfig") || !json["appConfig"].is_object()) {
    if (error) *error = "the answer holds no \"appConfig\" object";
    return std::nullopt;
  }
  return json["appConfig"];
}

// Fresh answers and the kept copy both pass through here, so a copy saved earlier is dropped if
// the present validator refuses it.
std::optional<nlohmann::ordered_json> RemoteConfigService::Accepted(const std::string& text, std::string* error) const {
  auto values = ParseAnswer(text, error);
  if (values && validator_ && !validator_(*values, error)) return std::nullopt;
  return values;
}

std::optional<std::string> RemoteConfigService::CacheText(const nlohmann::ordered_json& appConfig,
                                                          std::size_t maxBytes) {
  // The values are wrapped in "appConfig" again so that ParseAnswer can read the file back. The
  // replace handler substitutes invalid UTF-8, where the default would throw. The final newline
  // counts towards maxBytes.
  std::string text = nlohmann::ordered_json{{"appConfig", appConfig}}.dump(
                         -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
                     "\n";
  if (text.size() > maxBytes) return std::nullopt;
  return text;
}

std::string RemoteConfigService::CachePath() const {
  if (settings_.cacheFile.empty()) return {};
  const std::string folder = ServicesFolder::Path();
  return folder.empty() ? std::string() : folder + "/" + settings_.cacheFile;
}

void RemoteConfigService::LoadCache() {
  if (cacheRead_) return;
  // Set before the read, so a missing or bad file is not tried again at every fetch.
  cacheRead_ = true;
  if (lastGood_) return;
  const std::string path = CachePath();
  if (path.empty()) return;
  std::string error;
  auto text = ReadRegularFile(path, settings_.maxBodyBytes, &error);
  if (!text) {
    std::error_code ec;
    // A missing file is normal and stays silent. symlink_status does not follow links, so a
    // dangling link counts as present and is reported.
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
      Log::Warning("remote configuration: the kept copy " + path + " is unusable (" + error + "); ignored");
    return;
  }
  if (auto values = Accepted(*text, &error))
    lastGood_ = std::move(values);
  else
    Log::Warning("remote configuration: the kept copy " + path + " is unusable (" + error + "); ignored");
}

void RemoteConfigService::StoreCache(const nlohmann::ordered_json& appConfig) {
  // Memory is updated first, so the values remain available for fallback even if writing the file
  // fails.
  lastGood_ = appConfig;
  const std::string path = CachePath();
  if (path.empty()) return;
  std::string error;
  const auto text = CacheText(appConfig, settings_.maxBodyBytes);
  if (!text) {
    Log::Warning("remote configuration: the answer is too large to keep a copy of");
    return;
  }
  if (!ServicesFolder::Ensure(&error) || !AtomicFile::Write(path, *text, &error))
    Log::Warning("remote configuration: the good copy could not be kept: " + error);
}

void RemoteConfigService::FetchConfigs() {
  if (pending_) return;
  // Must come before any path to Finish, which takes its fallback from lastGood_.
  LoadCache();
  pending_ = true;
  const std::string& source = settings_.source;
  if (!StartsWith(source, "http://") && !StartsWith(source, "https://")) return;  // a file: read at Poll

  GlobalCurlInit();
  auto t = std::make_unique<Transfer>();
  t->limit = settings_.maxBodyBytes;
  t->multi = curl_multi_init();
  t->easy = curl_easy_init();
  if (!t->multi || !t->easy) {
    transfer_.reset();
    // Completes without waiting for Poll; the local t frees whichever handle was made.
    Finish(std::nullopt, "the HTTP client could not start");
    return;
  }
  // A setting out of reason is clamped: between a tenth of a second and a minute.
  const float timeout = settings_.timeoutSeconds > 0 ? std::clamp(settings_.timeoutSeconds, 0.1f, 60.0f) : 5.0f;
  // Zero or a negative setting gives 5000 ms, 0.05 s gives 100 ms and 300 s gives 60000 ms.
  const long timeoutMs = static_cast<long>(timeout * 1000);
  curl_easy_setopt(t->easy, CURLOPT_URL, source.c_str());
  curl_easy_setopt(t->easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect is therefore not followed; its 3xx status ends up as a failed fetch in Poll.
  curl_easy_setopt(t->easy, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps curl from using signals for timeouts, which is unsuitable in a program with several
  // threads.
  curl_easy_setopt(t->easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(t->easy, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(t->easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(t->easy, CURLOPT_WRITEFUNCTION, &Transfer::OnData);
  // curl keeps raw pointers into the Transfer. Moving the unique_ptr into transfer_ leaves the
  // object's address unchanged, so they stay valid.
  curl_easy_setopt(t->easy, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(t->easy, CURLOPT_ERRORBUFFER, t->errorText);
  curl_multi_add_handle(t->multi, t->easy);
  transfer_ = std::move(t);
}

void RemoteConfigService::Poll() {
  if (!pending_) return;
  if (!transfer_) {
    // A local file.
    std::string path = settings_.source;
    // "file:Settings/RemoteConfig.json" becomes "Settings/RemoteConfig.json"; a source without the
    // prefix is taken as a path as it stands.
    if (StartsWith(path, "file:")) path = path.substr(5);
    if (path.empty()) {
      Finish(std::nullopt, "no remote configuration source is set");
      return;
    }
    if (std::filesystem::path(path).is_relative()) path = Assets::Path(path);
    std::string why;
    auto text = ReadRegularFile(path, settings_.maxBodyBytes, &why);
    Finish(text, text ? "" : "cannot read " + path + " (" + why + ")");
    return;
  }
  int running = 0;
  curl_multi_perform(transfer_->multi, &running);
  int left = 0;
  // While the transfer is still running there is no message, and Poll returns with the fetch
  // pending.
  while (CURLMsg* message = curl_multi_info_read(transfer_->multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    const CURLcode result = message->data.result;
    long status = 0;
    curl_easy_getinfo(transfer_->easy, CURLINFO_RESPONSE_CODE, &status);
    // Taken out before Finish so that transfer_ is empty once the fetch is over; done keeps the
    // body and error text alive until the return.
    std::unique_ptr<Transfer> done = std::move(transfer_);
    // Checked first because the abort in OnData also makes result an error, which would hide the
    // real reason.
    if (done->tooLarge) {
      Finish(std::nullopt, "the answer is larger than " + std::to_string(done->limit) + " bytes");
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
      Finish(std::nullopt, "no answer within " + std::to_string(settings_.timeoutSeconds) + " s");
    } else if (result != CURLE_OK) {
      Finish(std::nullopt, std::string(*done->errorText ? done->errorText : curl_easy_strerror(result)));
    } else if (status != 200) {
      Finish(std::nullopt, "the server answered HTTP " + std::to_string(status));
    } else {
      Finish(std::move(done->body), "", true);
    }
    return;
  }
}

void RemoteConfigService::Finish(std::optional<std::string> body, std::string error, bool transferred) {
  pending_ = false;
  RemoteConfigResponse response;
  if (body) {
    // On rejection, Accepted puts its reason in error, which the fallback below reports.
    if (auto values = Accepted(*body, &error)) {
      // Only a fetched answer is worth keeping; a local file is there next time anyway.
      if (transferred)
        StoreCache(*values);
      else
        lastGood_ = *values;
      response.origin = RemoteConfigOrigin::Remote;
      response.appConfig = std::move(*values);
    }
  }
  // The origin is still Default here unless fresh values were accepted above.
  if (response.origin != RemoteConfigOrigin::Remote) {
    response.error = error;
    if (lastGood_) {
      response.origin = RemoteConfigOrigin::Cached;
      response.appConfig = *lastGood_;
    }
    Log::Warning("remote configuration: " + error + "; using the " + ToString(response.origin) + " values");
  }
  // The event owns its response but captures this, so the service must still exist when the queue
  // is drained.
  queue_.Post([this, response = std::move(response)] { fetchCompleted.Invoke(response); });
}

}  // namespace engine
