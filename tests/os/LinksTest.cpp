/*
 * Checks which links are accepted, how text is encoded for use in a link, and how an accepted link
 * reaches the system's opener. In headless mode accepted links are only recorded, and Opened
 * returns them in order. With headless mode off, a script placed on PATH plays the opener and
 * writes down what it was given.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "TestFolders.h"
#include "platform/os/Links.h"

namespace {

namespace fs = std::filesystem;
using engine::Links;

class LinksTest : public ::testing::Test {
 protected:
  void SetUp() override { Links::ClearOpened(); }
  void TearDown() override {
    // Headless mode and the record outlast a test, and the two opener tests at the end need real
    // launching.
    Links::SetHeadless(false);
    Links::ClearOpened();
  }
};

TEST_F(LinksTest, RefusesAnythingButWebAndMailLinks) {
  Links::SetHeadless(true);
  // Besides foreign schemes, the list holds accepted schemes with nothing after them, a missing
  // slash, a line break inside the link, and "-h", which a program would read as an option.
  const char* refused[] = {
      "",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "ftp://example.com",
      "www.example.com",
      "http://",
      "https://",
      "mailto:",
      "-h",
      "http:/example.com",
      "https://example.com/\nsecond line",
      "sms:123",
  };
  for (const char* url : refused) EXPECT_FALSE(Links::OpenURL(url)) << url;
  EXPECT_TRUE(Links::Opened().empty());
}

TEST_F(LinksTest, HeadlessRecordsAcceptedLinksOnly) {
  Links::SetHeadless(true);
  EXPECT_TRUE(Links::OpenURL("https://example.com/privacy"));
  // The scheme is matched in either case, but the link is recorded as it was given.
  EXPECT_TRUE(Links::OpenURL("HTTP://example.com"));
  EXPECT_TRUE(Links::OpenURL("mailto:support@example.com"));
  EXPECT_FALSE(Links::OpenURL("file:///tmp"));
  EXPECT_EQ(Links::Opened(), (std::vector<std::string>{"https://example.com/privacy", "HTTP://example.com",
                                                       "mailto:support@example.com"}));
}

TEST_F(LinksTest, EncodedTextKeepsOnlyUnreservedCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b&c=d?e/f#g", "a%20b%26c%3Dd%3Fe%2Ff%23g"},
      {"https://x.example/?q=1", "https%3A%2F%2Fx.example%2F%3Fq%3D1"},
      {"\n%+", "%0A%25%2B"},
      {"\xC3\xA9", "%C3%A9"},  // UTF-8 bytes one by one
  };
  for (const auto& [text, encoded] : cases) EXPECT_EQ(Links::EncodeComponent(text), encoded) << text;
}

// A stand-in xdg-open on PATH that writes its arguments, one per line, to a file.
TEST_F(LinksTest, HandsTheLinkToXdgOpenAsOneArgument) {
  ostest::TempFolder bin;
  const std::string out = bin / "args.txt";
  // The script writes to a ".part" file and then renames it, so the waiting loop never sees half
  // the text. mv needs its full path because PATH holds only the temporary folder.
  ostest::WriteText(bin / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + out + ".part\" && /bin/mv \"" +
                                          out + ".part\" \"" + out + "\"\n");
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  ostest::EnvGuard env{{"PATH"}};
  env.Set("PATH", bin.path);

  // Were it ever given to a shell, the $(...) would make the file "x".
  const std::string url = "https://example.com/a b;$(printf y > " + (bin / "x") + ")&c='d'";
  ASSERT_TRUE(Links::OpenURL(url));
  // The opener runs detached; wait for its file (a bound only against a hang).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The leading "1" is the argument count: the spaces and quotes in the link did not split it.
  EXPECT_EQ(ostest::ReadText(out), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(bin / "x"));
}

TEST_F(LinksTest, ReportsFailureWhenNoOpenerCanStart) {
  ostest::TempFolder emptyBin;
  ostest::EnvGuard env{{"PATH"}};
  // An existing folder without any program in it, so the search for an opener finds nothing.
  env.Set("PATH", emptyBin.path);
  EXPECT_FALSE(Links::OpenURL("https://example.com"));
}

}  // namespace
