/*
 * Keeps reminders by id until their fire time, then sends them to the desktop's notification
 * service over D-Bus and logs each step as a JSON line. Tick drives it all: it moves due reminders
 * from scheduled_ to Show, which opens the bus on demand and sends a Notify call carrying a fresh
 * token. NotificationBus holds these calls until a later Tick polls their replies, and the token
 * leads each reply back to its entry in shown_. That entry then keeps the service's id, which is
 * needed to replace or close the notification.
 */
#include "platform/services/LocalNotifications.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace engine {

namespace {
constexpr const char* Service = "org.freedesktop.Notifications";
constexpr const char* Path = "/org/freedesktop/Notifications";
constexpr const char* Interface = "org.freedesktop.Notifications";
constexpr auto ReplyWait = std::chrono::seconds(5);
}  // namespace

// One private connection to a bus and the Notify calls waiting for their answer. Nothing blocks:
// the bus's greeting and every call are sent at once and their replies read by Poll.
class NotificationBus {
 public:
  // The outcome of one Notify call. The token is the caller's own number; serverId stays 0 when
  // error is set.
  struct Reply {
    long token = 0;
    unsigned serverId = 0;
    std::string error;  // empty on success
  };

  static std::unique_ptr<NotificationBus> Connect(const std::string& address, std::string* error) {
    DBusError err;
    dbus_error_init(&err);
    DBusConnection* connection = dbus_connection_open_private(address.c_str(), &err);
    if (!connection) {
      *error = err.message ? err.message : "the bus could not be opened";
      dbus_error_free(&err);
      return nullptr;
    }
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    auto bus = std::unique_ptr<NotificationBus>(new NotificationBus(connection));
    // A bus answers nothing before its greeting; the greeting's reply is not waited for.
    DBusMessage* hello =
        dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello");
    const bool sent = hello && dbus_connection_send(connection, hello, nullptr);
    if (hello) dbus_message_unref(hello);
    // Returning here destroys the bus object, whose destructor closes the connection.
    if (!sent) {
      *error = "the bus's greeting could not be sent";
      return nullptr;
    }
    return bus;
  }

  // Calls still waiting are cancelled and released first. A private connection has to be closed
  // before its last reference is dropped.
  ~NotificationBus() {
    for (auto& p : pending_) {
      dbus_pending_call_cancel(p.call);
      dbus_pending_call_unref(p.call);
    }
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
  }

  bool Connected() const { return dbus_connection_get_is_connected(connection_); }

  // True means the call was sent, not that the reminder is on screen: the service's id or its
  // refusal comes later from Poll, under the same token. A `replaces` of 0 asks for a new
  // notification. The arguments are appended in the order the service's Notify method expects, so
  // they cannot be rearranged.
  bool Notify(const LocalNotification& n, long token, unsigned replaces, int urgency, std::string* error) {
    DBusMessage* call = dbus_message_new_method_call(Service, Path, Interface, "Notify");
    if (!call) {
      *error = "out of memory";
      return false;
    }
    const char* app = "Brawler Devur";
    const char* icon = n.smallIcon.c_str();
    const char* summary = n.title.c_str();
    const char* body = n.text.c_str();
    dbus_uint32_t replacesId = replaces;
    // -1 leaves it to the notification service how long the message stays up.
    dbus_int32_t expire = -1;
    DBusMessageIter args, actions, hints, entry, variant;
    dbus_message_iter_init_append(call, &args);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replacesId);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body);
    // No buttons are offered, but the method's signature still needs this array, so it is sent
    // empty.
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions);
    dbus_message_iter_close_container(&args, &actions);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
    auto stringHint = [&](const char* key, const std::string& value) {
      const char* text = value.c_str();
      dbus_message_iter_open_container(&hints, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
      dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
      dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "s", &variant);
      dbus_message_iter_append_basic(&variant, DBUS_TYPE_STRING, &text);
      dbus_message_iter_close_container(&entry, &variant);
      dbus_message_iter_close_container(&hints, &entry);
    };
    {
      const char* key = "urgency";
      // The service expects this hint as a single byte, so it cannot go through stringHint.
      unsigned char level = static_cast<unsigned char>(urgency);
      dbus_message_iter_open_container(&hints, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
      dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
      dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "y", &variant);
      dbus_message_iter_append_basic(&variant, DBUS_TYPE_BYTE, &level);
      dbus_message_iter_close_container(&entry, &variant);
      dbus_message_iter_close_container(&hints, &entry);
    }
    stringHint("category", n.channel);
    if (!n.largeIcon.empty()) stringHint("image-path", n.largeIcon);
    dbus_message_iter_close_container(&args, &hints);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expire);
    DBusPendingCall* pending = nullptr;
    // libdbus gets no timeout because Poll applies the ReplyWait deadline itself. The call can be
    // accepted and yet leave `pending` null when the connection is already closed, so both are
    // tested.
    const bool sent = dbus_connection_send_with_reply(connection_, call, &pending, DBUS_TIMEOUT_INFINITE) && pending;
    dbus_message_unref(call);
    if (!sent) {
      *error = "the bus is gone";
      return false;
    }
    dbus_connection_flush(connection_);
    pending_.push_back({token, pending, std::chrono::steady_clock::now() + ReplyWait});
    return true;
  }

  void Close(unsigned serverId) {
    DBusMessage* call = dbus_message_new_method_call(Service, Path, Interface, "CloseNotification");
    if (!call) return;
    dbus_uint32_t id = serverId;
    dbus_message_append_args(call, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
    // No answer is wanted, so nothing is added to pending_ for this call.
    dbus_message_set_no_reply(call, TRUE);
    dbus_connection_send(connection_, call, nullptr);
    dbus_message_unref(call);
    dbus_connection_flush(connection_);
  }

  // Reads what has already arrived, without waiting, and returns the calls that ended by a reply,
  // an error, the deadline or the loss of the bus. Each call is reported once, since it leaves
  // pending_ with its report.
  std::vector<Reply> Poll() {
    std::vector<Reply> replies;
    dbus_connection_read_write(connection_, 0);
    // Dispatching is what hands a received reply to its pending call; without it no call below
    // would count as completed.
    while (dbus_connection_dispatch(connection_) == DBUS_DISPATCH_DATA_REMAINS) {
    }
    const auto now = std::chrono::steady_clock::now();
    for (size_t i = 0; i < pending_.size();) {
      Pending& p = pending_[i];
      Reply reply{p.token, 0, {}};
      if (dbus_pending_call_get_completed(p.call)) {
        // Stealing passes ownership of the message to this code, hence the unref further down.
        DBusMessage* message = dbus_pending_call_steal_reply(p.call);
        DBusError err;
        dbus_error_init(&err);
        if (!message) {
          reply.error = "no reply";
        } else if (dbus_set_error_from_message(&err, message)) {
          reply.error = std::string(err.name ? err.name : "error") + ": " + (err.message ? err.message : "");
          dbus_error_free(&err);
        } else {
          dbus_uint32_t id = 0;
          if (dbus_message_get_args(message, &err, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
            reply.serverId = id;
          } else {
            reply.error = "a reply without a notification id";
            dbus_error_free(&err);
          }
        }
        if (message) dbus_message_unref(message);
      } else if (now >= p.deadline || !Connected()) {
        dbus_pending_call_cancel(p.call);
        reply.error = Connected() ? "the notification service did not answer" : "the bus is gone";
      } else {
        ++i;
        continue;
      }
      dbus_pending_call_unref(p.call);
      // The index stays put because the next call moves into this place; `p` must not be used
      // after the erase.
      pending_.erase(pending_.begin() + static_cast<long>(i));
      replies.push_back(std::move(reply));
    }
    return replies;
  }

 private:
  struct Pending {
    long token;
    DBusPendingCall* call;
    std::chrono::steady_clock::time_point deadline;
  };
  explicit NotificationBus(DBusConnection* connection) : connection_(connection) {}
  DBusConnection* connection_;
  std::vector<Pending> pending_;
};

LocalNotifications::LocalNotifications(std::string recordFile, std::string busAddress)
    : recordFile_(std::move(recordFile)), busAddress_(std::move(busAddress)), clock_([] { return DateTime::Now(); }) {}

// Defined here, where NotificationBus is a complete type, as the unique_ptr needs that to delete
// it.
LocalNotifications::~LocalNotifications() = default;

// A known id has its settings replaced in place, without a second line in the record.
void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  for (auto& known : channels_)
    if (known.id == channel.id) {
      known = channel;
      return;
    }
  channels_.push_back(channel);
  Record("channel", nullptr, channel.id + " (" + channel.name + ")");
}

// Nothing is shown yet, even if the fire time has passed; the next Tick does that. An already
// shown reminder with this id stays visible until the new one comes due and replaces it.
void LocalNotifications::Send(const LocalNotification& n) {
  scheduled_[n.id] = n;
  Record("send", &n);
}

void LocalNotifications::CancelAll() {
  for (const auto& [id, shown] : shown_)
    if (shown.serverId && bus_) bus_->Close(shown.serverId);
  // One still waiting for its reply is closed when the reply comes (its token is then unknown).
  shown_.clear();
  scheduled_.clear();
  Record("cancelAll", nullptr);
}

std::vector<int> LocalNotifications::Shown() const {
  std::vector<int> ids;
  for (const auto& [id, shown] : shown_) ids.push_back(id);
  return ids;
}

// Returns the open bus, or opens one, or gives null. It is called for each due reminder, so a
// failed connection is tried again with the next one; busFailed_ keeps the log to one message
// until a connection succeeds, while the record gets a line for each failed attempt.
NotificationBus* LocalNotifications::Bus() {
  if (bus_ && !bus_->Connected()) {
    Log::Warning("notifications: the notification service's bus went away; reminders are only recorded");
    Record("error", nullptr, "the bus went away");
    bus_.reset();
    // These ids came from the lost connection and its unanswered calls are gone with it, so no
    // entry can be replaced, closed or completed any more.
    shown_.clear();
  }
  if (bus_) return bus_.get();
  std::string address = busAddress_;
  if (address.empty()) {
    const char* env = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    address = env ? env : "";
  }
  if (address.empty() || address == "none") {
    if (!busFailed_) {
      Log::Info("notifications: no session bus; reminders are only recorded");
      busFailed_ = true;
    }
    return nullptr;
  }
  std::string error;
  bus_ = NotificationBus::Connect(address, &error);
  if (!bus_) {
    if (!busFailed_) Log::Warning("notifications: the session bus could not be reached (" + error + ")");
    Record("error", nullptr, "no bus: " + error);
    busFailed_ = true;
    return nullptr;
  }
  busFailed_ = false;
  return bus_.get();
}

void LocalNotifications::Show(const LocalNotification& n) {
  // Recorded before the bus is tried, so the record has the reminder even when no desktop service
  // is there.
  Record("shown", &n);
  NotificationBus* bus = Bus();
  if (!bus) return;
  int importance = 3;
  for (const auto& c : channels_)
    if (c.id == n.channel) importance = c.importance;
  // Looked up after Bus(), which may have cleared shown_.
  auto known = shown_.find(n.id);
  const unsigned replaces = known == shown_.end() ? 0u : known->second.serverId;
  const long token = ++nextToken_;
  std::string error;
  // Importance maps to urgency: 4 and above give 2, 3 gives 1, and 2 and below give 0. A channel
  // that was never registered counts as 3.
  if (!bus->Notify(n, token, replaces, importance >= 4 ? 2 : importance <= 2 ? 0 : 1, &error)) {
    Log::Warning("notifications: reminder " + std::to_string(n.id) + " was not shown: " + error);
    Record("error", &n, error);
    return;
  }
  // The old service id is kept until the reply, so CancelAll can still close the notification. If
  // the earlier reply was outstanding, its token is overwritten here: when token 1 is later
  // answered with id 7, Tick finds no owner and closes 7, while token 2 keeps the entry.
  shown_[n.id] = {replaces, token};
}

void LocalNotifications::Tick() {
  if (!scheduled_.empty()) {
    const DateTime now = clock_();
    std::vector<LocalNotification> due;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
      // MaxValue is never: it is a placeholder, never a time to reach.
      if (it->second.fireTime != DateTime::MaxValue && it->second.fireTime <= now) {
        due.push_back(it->second);
        it = scheduled_.erase(it);
      } else {
        ++it;
      }
    }
    // Reminders due in the same frame are shown in order of id, not of fire time, because
    // scheduled_ is sorted by id.
    for (const auto& n : due) Show(n);
  }
  // Tick does not open a bus itself; without one there are no replies to read.
  if (!bus_) return;
  for (const auto& reply : bus_->Poll()) {
    auto it = std::find_if(shown_.begin(), shown_.end(), [&](const auto& e) { return e.second.token == reply.token; });
    const std::string which =
        it == shown_.end() ? std::string("a cancelled reminder") : "reminder " + std::to_string(it->first);
    if (!reply.error.empty()) {
      Log::Warning("notifications: the notification service refused " + which + ": " + reply.error);
      Record("error", nullptr, which + ": " + reply.error);
      // A refused reminder is forgotten, so Shown no longer lists it and a later one with its id
      // starts as new.
      if (it != shown_.end()) shown_.erase(it);
      continue;
    }
    if (it == shown_.end())
      bus_->Close(reply.serverId);  // cancelled while its reply was on the way
    else
      it->second.serverId = reply.serverId;
  }
}

// Appends one line and closes the file again, so earlier lines do not wait in an open stream.
// Times come from clock_, so a clock set by SetClock shows up here too.
void LocalNotifications::Record(const std::string& event, const LocalNotification* n, const std::string& detail) {
  if (recordFile_.empty()) return;
  nlohmann::ordered_json line;
  line["time"] = clock_().ToString();
  line["event"] = event;
  if (n) {
    line["id"] = n->id;
    line["channel"] = n->channel;
    line["title"] = n->title;
    line["text"] = n->text;
    line["fireTime"] = n->fireTime == DateTime::MaxValue ? std::string("never") : n->fireTime.ToString();
  }
  if (!detail.empty()) line["detail"] = detail;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(recordFile_).parent_path(), ec);
  std::ofstream out(recordFile_, std::ios::app | std::ios::binary);
  // An indent of -1 keeps the object on one line, as JSON Lines needs. Invalid UTF-8 in a title or
  // text is replaced, where the default handler would throw.
  out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  if (!out && !recordFailed_) {
    Log::Warning("notifications: the record " + recordFile_ + " could not be written");
    recordFailed_ = true;
  }
}

}  // namespace engine
