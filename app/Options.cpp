/*
 * Turns the argument list into an Options value, stopping at the first bad option with a message
 * for the user. One pass reads the options in any order and checks each value on its own; rules
 * that join two options wait until the pass is over. Parsing also has effects outside its result:
 * a server and a level are handed to MatchSettings as they are accepted. The help text and the
 * screenshot naming used during the run are built here too.
 */
#include "app/Options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/CommandLineSession.h"
#include "match/MatchSettings.h"

namespace Brawler {
namespace {

// Accepts the text only if strtod consumed all of it, so "0.02s" is refused at the "s". The errno
// test catches values out of range such as "1e999", and the finite test catches "inf" and "nan",
// which strtod takes as numbers. The output is written only on success.
bool ParseNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(text.c_str(), &end);
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Reads a decimal whole number from 0 up, by the same whole-text rule: "12x", "1.5" and "-3" are
// all refused, and so is a number too large for a long.
bool ParseCount(const std::string& text, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size() || v < 0) return false;
  out = v;
  return true;
}

}  // namespace

// Only the last extension is split off: "run.v2.png" at frame 7 gives "run.v2-7.png", and "arena"
// without one gives "arena-7". A name without a folder stays without one.
std::string ScreenshotPathAt(const std::string& file, long frame) {
  const std::filesystem::path path(file);
  std::filesystem::path name = path.stem();
  name += "-" + std::to_string(frame);
  name += path.extension();
  return (path.parent_path() / name).string();
}

// The text is one literal joined from adjacent pieces, so the debug-only line can be left out by
// the preprocessor. It is listed under the same condition under which ParseOptions accepts it.
std::string UsageText() {
  return "Usage: brawler [options]\n"
         "  --headless           run without a window, sound or real time (fixed frame length)\n"
         "  --frame-time SEC     frame length of a headless run (default 1/60 s)\n"
         "  --size WxH           the window's (or headless picture's) size in pixels (default 1280x720)\n"
         "  --frames N           stop after N frames\n"
         "  --scene NAME         start at this scene instead of the start scene\n"
         "  --data-dir DIR       the persistent data folder (also BRAWLER_DATA_DIR)\n"
         "  --report FILE        write a JSON report of the run at exit\n"
         "  --screenshot FILE    save the last frame as a PNG at exit\n"
         "  --screenshot-at N    also save frame N (1 is the first) as FILE with -N before its\n"
         "                       extension; may be given more than once\n"
         "  --input-script FILE  replay timed touches, back-key presses and focus changes\n"
         "  --server HOST:PORT   the room server of online matches (default: Settings/ServerSettings.json)\n"
         "  --session TYPE       start a session at once: PVPOneVSOne, PVEOneVSOne, PVEDeathmatch, StoryMode1\n"
         "  --level NAME         the session plays this level of its list (the online arenas, bot levels,\n"
         "                       deathmatch arenas or story ladder); a name in none of them is refused\n"
         "  --net online|offline the internet check's answer (default: the machine's network interfaces)\n"
         "  --seed N             draw the run's random numbers from N (0 to 4294967295): two headless\n"
         "                       runs with the same seed and input play the same match\n"
#ifndef NDEBUG
         "  --cheats             show the developer test panel's button in the menu (debug builds)\n"
#endif
         "  --help               show this text\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves the index past it, so the loop
    // doesn't read it as an option. A single dash is let through: "--frames -5" gets here and is
    // then refused by the number check. An empty argument also counts as a value.
    auto value = [&](std::string& out) {
      // "--data-dir --help" would otherwise make a folder called "--help".
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        error = "option " + a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad option later in the line still ends in an error
      // instead of the help text.
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frame-time") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, o.frameTime) || o.frameTime <= 0.0 || o.frameTime > 1.0) {
        error = "--frame-time needs a number of seconds above 0 and at most 1, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      // Splits at the first "x"; in "800x600x2" the second half is "600x2", which ParseCount
      // refuses. The upper limit also keeps the casts to int exact.
      const size_t x = v.find('x');
      long w = 0, h = 0;
      if (x == std::string::npos || !ParseCount(v.substr(0, x), w) || !ParseCount(v.substr(x + 1), h) || w < 64 ||
          h < 64 || w > 8192 || h > 8192) {
        error = "--size needs WIDTHxHEIGHT in pixels, each from 64 to 8192, not '" + v + "'";
        return std::nullopt;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      // Zero is a valid count, while the "no limit" value of -1 can't be typed; it is had by
      // leaving the option out.
      if (!ParseCount(v, o.frames)) {
        error = "--frames needs a whole number of frames, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
      if (o.dataDir.empty()) {
        error = "--data-dir needs a folder";
        return std::nullopt;
      }
    } else if (a == "--report") {
      if (!value(o.reportPath)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(o.screenshotPath)) return std::nullopt;
    } else if (a == "--screenshot-at") {
      long frame = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseCount(v, frame) || frame < 1) {
        error = "--screenshot-at needs a frame number from 1 up, not '" + v + "'";
        return std::nullopt;
      }
      // Repeats add up here, where for the other options with a value the last one given wins. The
      // order is put right after the loop.
      o.screenshotFrames.push_back(frame);
    } else if (a == "--input-script") {
      if (!value(o.inputScript)) return std::nullopt;
    } else if (a == "--server") {
      if (!value(o.server)) return std::nullopt;
      // The address takes effect at once in MatchSettings, and an error in a later option does not
      // take it back here.
      if (!Matches::MatchSettings::SetServer(o.server, &error)) return std::nullopt;
    } else if (a == "--session") {
      if (!value(o.session)) return std::nullopt;
      // Only the check matters and the parsed type is dropped: the options carry the name, which
      // RegisterGame parses again.
      if (!CommandLineSession::Parse(o.session, &error)) return std::nullopt;
    } else if (a == "--level") {
      if (!value(o.level)) return std::nullopt;
    } else if (a == "--net") {
      if (!value(v)) return std::nullopt;
      if (v != "online" && v != "offline") {
        error = "--net needs online or offline, not '" + v + "'";
        return std::nullopt;
      }
      // Assigned only when the option is given, so "offline" (false) stays distinct from not asked
      // (unset).
      o.online = v == "online";
    } else if (a == "--seed") {
      long seed = 0;
      if (!value(v)) return std::nullopt;
      // The limit is the largest 32-bit value, so the cast below loses nothing; 4294967296 would
      // wrap to 0 and is refused.
      if (!ParseCount(v, seed) || seed > 0xFFFFFFFFL) {
        error = "--seed needs a whole number from 0 to 4294967295, not '" + v + "'";
        return std::nullopt;
      }
      o.seed = static_cast<std::uint32_t>(seed);
#ifndef NDEBUG
    } else if (a == "--cheats") {
      o.cheats = true;
#endif
    } else {
      error = "unknown option '" + a + "' (see --help)";
      return std::nullopt;
    }
  }
  // Checked after the loop because --screenshot may follow --screenshot-at on the command line.
  if (!o.screenshotFrames.empty() && o.screenshotPath.empty()) {
    error = "--screenshot-at needs --screenshot FILE to name the pictures";
    return std::nullopt;
  }
  if (!o.level.empty()) {
    if (o.session.empty()) {
      error = "--level needs --session TYPE";
      return std::nullopt;
    }
    // Dereferencing is sound because a session that isn't empty has already passed the same parse
    // in the loop.
    if (!Matches::MatchSettings::ChooseLevel(*CommandLineSession::Parse(o.session, nullptr), o.level, &error))
      return std::nullopt;
  }
  // The run walks this list with one iterator that waits for an exact frame number, so a duplicate
  // or a smaller number after a larger one would hold up all the later pictures. Sorting comes
  // first because unique drops only neighbouring repeats: 30, 10, 30 becomes 10, 30, 30 and then
  // 10, 30.
  std::sort(o.screenshotFrames.begin(), o.screenshotFrames.end());
  o.screenshotFrames.erase(std::unique(o.screenshotFrames.begin(), o.screenshotFrames.end()), o.screenshotFrames.end());
  return o;
}

}  // namespace Brawler
