#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opens web and mail links in the user's programs (xdg-open). Only http://, https:// and mailto:
// links are opened; the link is handed over as one argument, never through a shell.
class Links {
 public:
  // True when the opener was started (or, headless, when the link was recorded).
  static bool OpenURL(const std::string& url);

  // Headless runs open nothing and only record the links.
  static void SetHeadless(bool headless);
  static bool IsHeadless();
  // Links accepted so far, in order (headless or not).
  static const std::vector<std::string>& Opened();
  static void ClearOpened();

  // Whether OpenURL would accept the link.
  static bool IsAllowed(const std::string& url);

  // Text made safe to stand inside a link (a query value, say): every byte but letters, digits and
  // "-._~" becomes %XX.
  static std::string EncodeComponent(std::string_view text);
};

}  // namespace engine
