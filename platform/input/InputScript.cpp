/*
 * Reads an input script from JSON and checks all of it before handing it out, so a fault anywhere
 * yields no script. Load() reads the file and passes the text to Parse(), which takes each event
 * through ReadEvent() and then checks it against the events before it. That second check tracks
 * time order and which fingers are down. Error text grows on the way up: the field reader says
 * what is wrong, Parse() adds the event's index and Load() adds the path.
 */
#include "platform/input/InputScript.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/core/Assets.h"
#include "platform/core/JsonText.h"

namespace engine {

namespace {

using json = nlohmann::json;

bool Fail(std::string* error, const std::string& message) {
  // The caller may pass null when it does not want the message.
  if (error) *error = message;
  return false;
}

std::string At(size_t index) { return "event " + std::to_string(index) + ": "; }

// Whole numbers are accepted as well as decimals. The kind is tested before get(), which would
// throw on a string, for example. Unlike the error pointer of Fail(), why must not be null.
bool ReadNumber(const json& item, const char* key, double* out, std::string* why) {
  auto it = item.find(key);
  if (it == item.end() || !it->is_number() || !std::isfinite(it->get<double>())) {
    *why = std::string("\"") + key + "\" must be a finite number";
    return false;
  }
  *out = it->get<double>();
  return true;
}

bool ReadType(const json& item, InputScript::Type* out, std::string* why) {
  auto it = item.find("type");
  if (it == item.end() || !it->is_string()) {
    *why = "\"type\" must be one of \"down\", \"move\", \"up\", \"back\", \"focus\"";
    return false;
  }
  const std::string& s = it->get_ref<const std::string&>();
  static const std::pair<const char*, InputScript::Type> kTypes[] = {{"down", InputScript::Type::Down},
                                                                     {"move", InputScript::Type::Move},
                                                                     {"up", InputScript::Type::Up},
                                                                     {"back", InputScript::Type::Back},
                                                                     {"focus", InputScript::Type::Focus}};
  for (const auto& [name, type] : kTypes) {
    // The match is exact, so "Down" is an unknown type.
    if (s == name) {
      *out = type;
      return true;
    }
  }
  *why = "unknown type \"" + s + "\" (expected \"down\", \"move\", \"up\", \"back\" or \"focus\")";
  return false;
}

// Reads the fields the event's type needs.
bool ReadEvent(const json& item, InputScript::Event* e, std::string* why) {
  if (!item.is_object()) {
    *why = "must be an object";
    return false;
  }
  if (!ReadNumber(item, "t", &e->t, why)) return false;
  if (e->t < 0.0) {
    *why = "\"t\" must not be negative";
    return false;
  }
  if (!ReadType(item, &e->type, why)) return false;
  // Fields that a type does not use are not looked at, so a "back" event that also has a "finger"
  // still passes.
  switch (e->type) {
    case InputScript::Type::Down:
    case InputScript::Type::Move:
    case InputScript::Type::Up: {
      auto f = item.find("finger");
      // 1.0 is refused, since the JSON library holds it as a floating-point number. The range is
      // tested as long long before the cast to int, so a huge value cannot wrap round into the
      // allowed range.
      if (f == item.end() || !f->is_number_integer() || f->get<long long>() < 0 ||
          f->get<long long>() > InputScript::kMaxFinger) {
        *why = "\"finger\" must be a whole number from 0 to " + std::to_string(InputScript::kMaxFinger);
        return false;
      }
      e->finger = static_cast<int>(f->get<long long>());
      double x = 0.0, y = 0.0;
      if (!ReadNumber(item, "x", &x, why) || !ReadNumber(item, "y", &y, why)) return false;
      // Tested as double, before the narrowing to float; exactly one million still passes.
      if (std::fabs(x) > 1e6 || std::fabs(y) > 1e6) {
        *why = "\"x\" and \"y\" must be within a million pixels";
        return false;
      }
      e->position = Vector2(static_cast<float>(x), static_cast<float>(y));
      return true;
    }
    case InputScript::Type::Focus: {
      auto v = item.find("value");
      if (v == item.end() || !v->is_boolean()) {
        *why = "\"value\" must be true or false";
        return false;
      }
      e->value = v->get<bool>();
      return true;
    }
    case InputScript::Type::Back:
      return true;
  }
  return true;
}

const char* TypeName(InputScript::Type type) {
  switch (type) {
    case InputScript::Type::Down:
      return "down";
    case InputScript::Type::Move:
      return "move";
    case InputScript::Type::Up:
      return "up";
    case InputScript::Type::Back:
      return "back";
    case InputScript::Type::Focus:
      return "focus";
  }
  return "?";
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error) {
  std::string why;
  json doc = engine::ParseJson<json>(text, &why);
  if (doc.is_discarded()) {
    Fail(error, "not valid JSON (" + why + ")");
    return std::nullopt;
  }
  if (!doc.is_array()) {
    Fail(error, "must be a JSON array of events");
    return std::nullopt;
  }
  // Checked before the reserve, so an oversized list is refused before room is made for its
  // events. Exactly kMaxEvents is accepted.
  if (doc.size() > kMaxEvents) {
    Fail(error, "has " + std::to_string(doc.size()) + " events, more than " + std::to_string(kMaxEvents));
    return std::nullopt;
  }
  InputScript script;
  script.events_.reserve(doc.size());
  std::set<int> down;  // fingers that are down at this point of the script
  for (size_t i = 0; i < doc.size(); ++i) {
    Event e;
    std::string why;
    if (!ReadEvent(doc[i], &e, &why)) {
      Fail(error, At(i) + why);
      return std::nullopt;
    }
    // The player stops at the first event that is not due, so times must not go back. Equal times
    // are fine and keep their order in the file. Times 0.5, 0.5, 0.4 fail with "event 2: time 0.4
    // is before the previous event's 0.5"; the index counts from 0.
    if (!script.events_.empty() && e.t < script.events_.back().t) {
      std::ostringstream s;
      s << At(i) << "time " << e.t << " is before the previous event's " << script.events_.back().t;
      Fail(error, s.str());
      return std::nullopt;
    }
    const std::string finger = "finger " + std::to_string(e.finger);
    switch (e.type) {
      case Type::Down:
        if (!down.insert(e.finger).second) {
          Fail(error, At(i) + finger + " comes down while it is already down");
          return std::nullopt;
        }
        break;
      case Type::Move:
      case Type::Up:
        if (!down.count(e.finger)) {
          Fail(error, At(i) + "\"" + TypeName(e.type) + "\" of " + finger + ", which is not down");
          return std::nullopt;
        }
        if (e.type == Type::Up) down.erase(e.finger);
        break;
      case Type::Focus:
        // A finger must therefore come down again before it can move or lift: down, focus false,
        // up is refused at the up. Gaining focus changes nothing here.
        if (!e.value) down.clear();  // losing focus cancels every finger
        break;
      case Type::Back:
        break;
    }
    script.events_.push_back(e);
  }
  // Fingers still down at the end are accepted, and an empty array gives a script with no events.
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
  const std::string where = "input script '" + path + "': ";
  std::string reason;
  const auto read = engine::ReadRegularFile(path, kMaxFileBytes, &reason);
  // The message is picked by comparing the reader's reason text, so rewording "larger than" or
  // "not a regular file" there would turn those cases into "cannot be opened".
  if (!read) {
    // A FIFO or a device in its place is refused at once, never waited on.
    if (reason.rfind("larger than", 0) == 0)
      Fail(error, where + "is " + reason);
    else if (reason == "not a regular file")
      Fail(error, where + "is not a regular file");
    else
      Fail(error, where + "cannot be opened");
    return std::nullopt;
  }
  const std::string& text = *read;
  std::string why;
  auto script = Parse(text, &why);
  // Puts the path before the event's own message, as in "input script 'a.json': event 0: must be
  // an object".
  if (!script) Fail(error, where + why);
  return script;
}

}  // namespace engine
