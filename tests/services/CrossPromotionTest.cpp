// The cross-promotion strip against a real file server on loopback (pyftpdlib, a random account per
// test, the password from the environment): what is fetched (the server's command log), when a
// button shows, and what is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "ChildProcess.h"
#include "ServicesFixture.h"
#include "platform/core/Log.h"
#include "platform/os/Links.h"
#include "platform/ui/RectTransform.h"
#include "services/QuorrelNativeAdHolder.h"

namespace Brawler {
namespace {

namespace fs = std::filesystem;
using Button = QuorrelNativeAdButtonCustomization;
using test::Exists;

// Each fixture test puts pictures and links into a temporary server folder, starts a strip of
// buttons and runs frames until their loading has ended. It then compares three things: the state
// of the buttons, the files in the local cache and the commands the server logged. Server files,
// cached files and a changed app id have to be in place before Strip is called, since loading
// begins there. The last test needs no server and checks the link and app id rules directly.
std::string Hex(const std::string& hex) {
  std::string bytes;
  // Two digits make one byte, so "89" becomes 0x89; an odd last digit is left out.
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// Two 4 x 4 pictures of the same byte length, red and blue.
const std::string RedPng = Hex(
    "89504e470d0a1a0a0000000d4948445200000004000000040806000000a9f19e7e0000004f494441547801014400bbff00ff0000ffff0000"
    "ffff0000ffff0000ff00ff0000ffff0000ffff0000ffff0000ff00ff0000ffff0000ffff0000ffff0000ff00ff0000ffff0000ffff0000ff"
    "ff0000ff3c401fe152edffa20000000049454e44ae426082");
// A comparison by size cannot tell the two pictures apart, so the bytes found in the cache
// afterwards show whether a fetch took place.
const std::string BluePng = Hex(
    "89504e470d0a1a0a0000000d4948445200000004000000040806000000a9f19e7e0000004f494441547801014400bbff000000ffff0000ff"
    "ff0000ffff0000ffff000000ffff0000ffff0000ffff0000ffff000000ffff0000ffff0000ffff0000ffff000000ffff0000ffff0000ffff"
    "0000ffff1c601fe190a059780000000049454e44ae426082");

// The generator is static and seeded once, so successive calls continue one sequence instead of
// repeating a word. Letters a to z need no escaping in a path, a user name or an address.
std::string RandomWord(int length) {
  static std::mt19937 random{std::random_device{}()};
  std::string word;
  for (int i = 0; i < length; ++i) word.push_back(static_cast<char>('a' + random() % 26));
  return word;
}

// Both the app id in the settings and the folder under the server root that Remote fills; the two
// must agree for a file to be found.
constexpr const char* AppId = "com.norvane.test";

// Limits small enough for a test: a stall ends after 1 s and a transfer after 3 s, well inside the
// 10 s RunUntil waits, and a 70 KB picture is already too large.
engine::ServicesSettings Promotion(const std::string& server, const std::string& user) {
  engine::ServicesSettings settings = test::ServicesTest::QuietSettings();
  settings.crossPromotion.server = server;
  settings.crossPromotion.user = user;
  settings.crossPromotion.appId = AppId;
  settings.crossPromotion.timeoutSeconds = 3;
  settings.crossPromotion.stallSeconds = 1;
  settings.crossPromotion.maxPictureKB = 64;
  return settings;
}

// The server is started before the services module, which takes its address.
struct FtpServerFixture {
  FtpServerFixture() : root(fs::temp_directory_path() / ("brawler-ftp-" + RandomWord(10))), user("u" + RandomWord(8)) {
    fs::create_directories(root / AppId);
    password = RandomWord(16);
    // The child inherits this process's environment, so the password must be set before the server
    // starts. The second variable is for the client side in this process.
    setenv("FTP_TEST_PASSWORD", password.c_str(), 1);
    setenv("BRAWLER_PROMOTION_PASSWORD", password.c_str(), 1);
    // The log lies beside the root, not in it, so it is not among the served files and needs its
    // own removal.
    log = (root.parent_path() / (root.filename().string() + ".log")).string();
    // The ChildProcess constructor returns after reading the server's first line, so Address() can
    // be used right after this.
    server = std::make_unique<test::ChildProcess>(
        std::vector<std::string>{"/usr/bin/python3", BRAWLER_FTP_SERVER, root.string(), user, log});
    unsetenv("FTP_TEST_PASSWORD");
  }
  ~FtpServerFixture() {
    // Stopping comes first and waits for the process to end, so the server cannot write into the
    // folder or the log while they are removed.
    server.reset();
    unsetenv("BRAWLER_PROMOTION_PASSWORD");
    // With the error code a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::remove(log, ec);
  }
  std::string Address() const { return "ftp://127.0.0.1:" + server->firstLine + "/"; }

  fs::path root;
  std::string user, password, log;
  std::unique_ptr<test::ChildProcess> server;
};

// The order of the bases matters. FtpServerFixture is built first, so Address() and user are ready
// for the settings, and destroyed last, so the server outlives the services that talk to it.
class CrossPromotionTest : public FtpServerFixture, public test::ServicesTest {
 protected:
  CrossPromotionTest() : ServicesTest(Promotion(Address(), user)) { engine::Links::SetHeadless(true); }
  // The list of opened links is global and would otherwise carry over into the next test.
  ~CrossPromotionTest() override { engine::Links::ClearOpened(); }

  // An empty string writes no file, which is how a test makes the server lack a picture or a link.
  // Files go to the AppId folder; tests with another app id write their own.
  void Remote(int index, const std::string& picture, const std::string& link) {
    if (!picture.empty())
      test::WriteBytes((root / AppId / ("ImageAndroid_" + std::to_string(index) + ".png")).string(), picture);
    if (!link.empty())
      test::WriteBytes((root / AppId / ("LinkAndroid_" + std::to_string(index) + ".txt")).string(), link);
  }
  // The local name differs from the server's: ImageAndroid_0.png there is Image_0.png here.
  std::string Cached(int index) const { return folder / ("Image_" + std::to_string(index) + ".png"); }

  // A strip of `count` buttons, started; frames (in real time: the server is another process) until
  // every button has ended its loading.
  QuorrelNativeAdHolder* Strip(int count, float timeOut = 30, bool download = true) {
    auto* object = engine::GameObject::Create("Strip");
    object->ReplaceTransform<engine::RectTransform>();
    holderImage = object->AddComponent<engine::UiImage>();
    for (int i = 0; i < count; ++i) {
      auto* button = engine::GameObject::Create("Promo" + std::to_string(i));
      button->ReplaceTransform<engine::RectTransform>();
      button->AddComponent<engine::UiImage>();
      button->AddComponent<engine::Button>();
      button->transform()->SetParent(object->transform());
      buttonObjects.push_back(button);
    }
    // The holder gets its buttons, image and limits before RunUntil gives it a first frame.
    strip = object->AddComponent<QuorrelNativeAdHolder>();
    for (auto* b : buttonObjects) strip->buttons.emplace_back(b);
    strip->holder = holderImage;
    strip->timeOut = timeOut;
    strip->download = download;
    RunUntil([&] {
      // Until the holder has taken up its buttons, indexing Buttons() below would run past its
      // end.
      if (strip->Buttons().size() != buttonObjects.size()) return false;
      // A button is still loading while it is neither loaded nor hidden; a refused one ends by
      // being deactivated.
      for (size_t i = 0; i < buttonObjects.size(); ++i)
        if (!strip->Buttons()[i]->isLoaded && buttonObjects[i]->activeSelf()) return false;
      return true;
    });
    return strip;
  }
  // Gives up without a failure once the real time is over, leaving the test's own checks to fail.
  // A turn passes 1/60 s of game time but sleeps 2 ms, so game time can run up to about eight
  // times faster than the server's clock.
  template <class F>
  void RunUntil(F done, float seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
      engine.Frame(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One more frame after the condition holds, for work that was left to the following frame.
    engine.Frame(1.0f / 60);
  }
  // The server's commands as "CMD arg", without the log-in and the connection's own talk.
  std::vector<std::string> Fetched() const {
    // Reads the log from its start at every call, so the result covers the whole test so far. SIZE
    // is the question about a file and RETR its download.
    std::vector<std::string> commands;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
      const auto json = nlohmann::json::parse(line);
      const std::string cmd = json["cmd"];
      if (cmd == "SIZE" || cmd == "RETR") commands.push_back(cmd + " " + json["arg"].get<std::string>());
    }
    return commands;
  }
  // Both parts are needed: a button still loading is active but not loaded.
  bool Shown(int index) const { return strip->Buttons()[index]->isLoaded && buttonObjects[index]->activeSelf(); }

  QuorrelNativeAdHolder* strip = nullptr;
  engine::UiImage* holderImage = nullptr;
  // Strip appends here and never clears, so a test calls it once.
  std::vector<engine::GameObject*> buttonObjects;
};

TEST_F(CrossPromotionTest, AButtonWithPictureAndLinkShowsOpensItsLinkAndTheStripTurnsOpaque) {
  Remote(0, RedPng, "  https://norvane.example/other-game \n");
  Remote(1, RedPng, "");  // no link file on the server
  Strip(2);
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(buttonObjects[1]->activeSelf());
  // The blanks and the line break around the address in the server's file are gone.
  EXPECT_EQ(strip->Buttons()[0]->link(), "https://norvane.example/other-game");
  EXPECT_EQ(test::ReadBytes(Cached(0)), RedPng);
  // No partial file remains beside the finished picture.
  EXPECT_FALSE(Exists(Cached(0) + ".part"));
  EXPECT_EQ(holderImage->color().a, 1.0f);
  auto* image = buttonObjects[0]->GetComponent<engine::UiImage>();
  ASSERT_TRUE(image->sprite());
  EXPECT_EQ(image->color().a, 1.0f);
  EXPECT_TRUE(image->raycastTarget());
  buttonObjects[0]->GetComponent<engine::Button>()->onClick.Invoke();
  ASSERT_FALSE(engine::Links::Opened().empty());
  EXPECT_EQ(engine::Links::Opened().back(), "https://norvane.example/other-game");
  const auto fetched = Fetched();
  EXPECT_NE(std::find(fetched.begin(), fetched.end(), "RETR ImageAndroid_0.png"), fetched.end());
  EXPECT_NE(std::find(fetched.begin(), fetched.end(), "RETR LinkAndroid_0.txt"), fetched.end());
  // The link file lives only while its button does.
  EXPECT_TRUE(Exists(folder / "Link_0.txt"));
  // The object is gone after the next frame, and its link file with it.
  engine::Object::Destroy(buttonObjects[0]);
  engine.Frame(1.0f / 60);
  EXPECT_FALSE(Exists(folder / "Link_0.txt"));
}

TEST_F(CrossPromotionTest, APictureOfTheCachedSizeIsNotFetchedAgain) {
  // Blue is cached and red is on the server at the same length, so the size comparison finds
  // nothing new and blue must stay.
  test::WriteBytes(Cached(0), BluePng);
  Remote(0, RedPng, "https://norvane.example/a");
  Strip(1);
  EXPECT_TRUE(Shown(0));
  EXPECT_EQ(test::ReadBytes(Cached(0)), BluePng);
  const auto fetched = Fetched();
  EXPECT_EQ(std::count(fetched.begin(), fetched.end(), "RETR ImageAndroid_0.png"), 0);
  // The size was asked for, so the missing RETR is a decision and not a lost connection.
  EXPECT_NE(std::find(fetched.begin(), fetched.end(), "SIZE ImageAndroid_0.png"), fetched.end());
}

TEST_F(CrossPromotionTest, AFailedSizeKeepsTheCachedPicture) {
  test::WriteBytes(Cached(0), BluePng);
  Remote(0, "", "https://norvane.example/a");  // the server has no picture: SIZE fails
  Strip(1);
  // A failed size query counts as no answer, not as a sign that the picture was withdrawn.
  EXPECT_EQ(test::ReadBytes(Cached(0)), BluePng);
  EXPECT_TRUE(Shown(0));
}

TEST_F(CrossPromotionTest, ADownloadShorterThanAnnouncedLeavesTheCacheAlone) {
  test::WriteBytes(Cached(0), BluePng);
  // The server's SIZE for a "liar" path says 10 bytes more than it sends.
  fs::create_directories(root / "com.norvane.liar");
  // One byte longer than the cached picture and announced as 11 longer, so a fetch starts and then
  // ends 10 bytes short.
  test::WriteBytes((root / "com.norvane.liar/ImageAndroid_0.png").string(), RedPng + "x");
  test::WriteBytes((root / "com.norvane.liar/LinkAndroid_0.txt").string(), "https://norvane.example/a");
  // Set on the running module; it takes effect because loading starts later, in Strip.
  services->crossPromotion().appId = "com.norvane.liar";
  Strip(1);
  EXPECT_EQ(test::ReadBytes(Cached(0)), BluePng);
  EXPECT_FALSE(Exists(Cached(0) + ".part"));
  EXPECT_TRUE(Shown(0));
}

TEST_F(CrossPromotionTest, RefusedPicturesAndLinksHideTheButton) {
  // 0: a picture over the size cap is not fetched; 1: a link that is no web address; 2: a link over
  // 2 KB; 3: a cached picture that claims absurd dimensions is never decoded.
  Remote(0, std::string(70 * 1024, 'x'), "https://norvane.example/a");
  // Has a valid picture, as does button 2, so the link alone decides.
  Remote(1, RedPng, "file:///etc/passwd");
  // The address start has 24 characters, so the link is 2124 long, over the limit of 2048.
  Remote(2, RedPng, "https://norvane.example/" + std::string(2100, 'a'));
  std::string huge = RedPng;
  // A PNG's width starts at byte 16, after the 8-byte signature and the header chunk's length and
  // type, highest byte first: 0x7f000004 is 2130706436.
  huge[16] = '\x7f';  // width 2 billion
  test::WriteBytes(Cached(3), huge);
  // With no picture on the server the cached one is kept, so the altered file is what the button
  // would show.
  Remote(3, "", "https://norvane.example/a");
  engine::LogCapture log;
  Strip(4);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(buttonObjects[i]->activeSelf()) << i;
  const auto fetched = Fetched();
  EXPECT_EQ(std::count(fetched.begin(), fetched.end(), "RETR ImageAndroid_0.png"), 0);
  EXPECT_TRUE(log.Contains("picture 3 refused"));
  EXPECT_FALSE(log.Contains(password));
}

TEST_F(CrossPromotionTest, AnAppIdOutsideThePackageIdCharactersFetchesNothing) {
  services->crossPromotion().appId = "../../etc";
  // Good files wait in the usual folder, so an empty command list is owed to the app id alone.
  Remote(0, RedPng, "https://norvane.example/a");
  engine::LogCapture log;
  Strip(1);
  EXPECT_FALSE(buttonObjects[0]->activeSelf());
  EXPECT_TRUE(Fetched().empty());
  EXPECT_TRUE(log.Contains("the app id is not a package id"));
}

TEST_F(CrossPromotionTest, AWrongPasswordFailsQuietlyAndIsNeverLogged) {
  // The server already took the right password at its start, so this changes the client's side
  // only. The fixture's destructor unsets the variable.
  setenv("BRAWLER_PROMOTION_PASSWORD", "not-the-password", 1);
  Remote(0, RedPng, "https://norvane.example/a");
  engine::LogCapture log;
  Strip(1);
  EXPECT_FALSE(buttonObjects[0]->activeSelf());
  EXPECT_FALSE(log.Contains("not-the-password"));
  EXPECT_FALSE(log.Contains(password));
}

TEST_F(CrossPromotionTest, WithoutDownloadsOnlyTheCacheServesAndATimeOutOfZeroKeepsTheStripClear) {
  test::WriteBytes(Cached(0), RedPng);
  // The cached link differs from the server's, so the check on link() shows which of them was
  // used.
  test::WriteBytes(folder / "Link_0.txt", "https://norvane.example/cached");
  Remote(0, RedPng, "https://norvane.example/a");
  Strip(1, 0, false);
  EXPECT_TRUE(Shown(0));
  EXPECT_EQ(strip->Buttons()[0]->link(), "https://norvane.example/cached");
  EXPECT_TRUE(Fetched().empty());
  // The button is shown, yet with a time-out of zero the strip's own image keeps alpha 0.
  EXPECT_EQ(holderImage->color().a, 0.0f);
}

TEST_F(CrossPromotionTest, AStalledTransferTimesOutAndTheFramesGoOn) {
  services->crossPromotion().appId = "com.norvane.stall";
  // The files are ordinary; the folder's name is what sets this case apart from the others.
  fs::create_directories(root / "com.norvane.stall");
  test::WriteBytes((root / "com.norvane.stall/ImageAndroid_0.png").string(), RedPng);
  test::WriteBytes((root / "com.norvane.stall/LinkAndroid_0.txt").string(), "https://norvane.example/a");
  Strip(1);
  // The picture timed out; the link came on a new connection, so the button alone is hidden.
  EXPECT_FALSE(buttonObjects[0]->activeSelf());
  // Neither a picture nor a partial file may remain, or a later start could take it for a cached
  // one.
  EXPECT_FALSE(Exists(Cached(0)));
  EXPECT_FALSE(Exists(Cached(0) + ".part"));
  EXPECT_EQ(test::ReadBytes(folder / "Link_0.txt"), "https://norvane.example/a");
}

TEST(CrossPromotionRules, LinksAndAppIds) {
  struct LinkCase {
    const char* text;
    const char* link;
  };
  // A refused link comes back empty. The scheme is matched without regard to case but returned as
  // written, a control character refuses the whole link, and a scheme with no host is refused.
  for (const LinkCase& c :
       {LinkCase{" https://a.example/x \r\n", "https://a.example/x"}, LinkCase{"HTTP://a.example", "HTTP://a.example"},
        LinkCase{"", ""}, LinkCase{"   ", ""}, LinkCase{"javascript:alert(1)", ""},
        LinkCase{"https://a.example/\x01", ""}, LinkCase{"mailto:a@b.example", ""}, LinkCase{"https://", ""}})
    EXPECT_EQ(Button::CleanLink(c.text), c.link) << c.text;
  // The limit is inclusive: 18 characters of address plus 2030 make 2048 and pass, one more makes
  // 2049 and gives an empty link.
  EXPECT_EQ(Button::CleanLink("https://a.example/" + std::string(2030, 'a')).size(), 2048u);
  EXPECT_EQ(Button::CleanLink("https://a.example/" + std::string(2031, 'a')), "");
  for (const char* id : {"com.norvane.brawler", "a.b", "com.x_y.z9"}) EXPECT_TRUE(Button::IsPackageId(id)) << id;
  // An id needs two or more parts joined by dots, none of them empty or starting with a digit;
  // slashes and blanks are refused.
  for (const char* id : {"", "com", "com..x", ".com.x", "com.x.", "com/x.y", "com.9x", "../etc", "com.x y"})
    EXPECT_FALSE(Button::IsPackageId(id)) << id;
}

}  // namespace
}  // namespace Brawler
