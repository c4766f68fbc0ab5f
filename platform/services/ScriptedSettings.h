#pragma once
// What the simulated services (the store, the ad network) share: their settings read from a JSON
// file into a record of fields, and the outcomes a script names, one after another, by text.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"

namespace engine {

/// Reads the JSON object at `path` into `settings` (through its Fields); false, with the reason in
/// *error, when the file cannot be read or does not hold such an object (`settings` is then left as
/// it was).
template <class Settings>
bool ReadSettingsFile(const std::string& path, Settings& settings, std::string* error) {
  auto text = ReadWholeFile(path);
  if (!text) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
  Settings read;
  std::string reason;
  if (json.is_discarded() || !json.is_object() || !TryPopulateFromJson(read, json, &reason)) {
    if (error) *error = path + ": " + (reason.empty() ? "not a JSON object" : reason);
    return false;
  }
  settings = std::move(read);
  return true;
}

/// An outcome and its name in the settings files.
template <class Outcome>
struct OutcomeName {
  Outcome outcome;
  const char* name;
};

/// The name of `outcome`; the first entry's for one that is not listed.
template <class Outcome, std::size_t N>
const char* NameOf(Outcome outcome, const OutcomeName<Outcome> (&names)[N]) {
  for (const auto& entry : names)
    if (entry.outcome == outcome) return entry.name;
  return names[0].name;
}

/// The outcome named `text`; `otherwise` for a name that is not listed, with the log line
/// `unknown` "text"; `meaning` (as: store: unknown purchase outcome "x"; the purchase fails).
template <class Outcome, std::size_t N>
Outcome OutcomeNamed(const std::string& text, const OutcomeName<Outcome> (&names)[N], Outcome otherwise,
                     const char* unknown, const char* meaning) {
  for (const auto& entry : names)
    if (text == entry.name) return entry.outcome;
  Log::Warning(std::string(unknown) + " \"" + text + "\"; " + meaning);
  return otherwise;
}

/// The next entry of a scripted sequence, `index` stepping on; nothing once the sequence has run out.
template <class T>
std::optional<T> NextScripted(const std::vector<T>& sequence, std::size_t& index) {
  if (index >= sequence.size()) return std::nullopt;
  return sequence[index++];
}

}  // namespace engine
