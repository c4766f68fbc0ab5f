/*
 * Runs the real start scene frame by frame and checks where each kind of player is sent, what
 * happens to the saved files and when consent is asked. A typical test writes a profile and other
 * files first, then loads the scene, lets simulated seconds pass, taps if needed, and compares the
 * names of the loaded scenes. The profile has to be on disk before the scene is loaded, because
 * the start-up chooses its way from it. The fixture's listener gathers the scene names in order,
 * so a scene loaded too early or twice shows up as well as a wrong one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FoundationTest.h"
#include "foundation/ApplicationInstaller.h"
#include "foundation/FoundationComponents.h"
#include "foundation/LocalizationLoader.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "foundation/SavePoints.h"
#include "foundation/Settings.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/di/SceneContext.h"
#include "platform/input/InputModule.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/DataFolder.h"
#include "platform/os/Links.h"
#include "platform/os/Permissions.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiModule.h"
#include "progression/ProgressionComponents.h"
#include "rewards/RewardsComponents.h"
#include "screens/ScreensComponents.h"
#include "services/AdsModel.h"
#include "services/AnalyticsController.h"
#include "services/GDPR.h"
#include "services/RemoteConfig.h"
#include "services/ServicesComponents.h"
#include "startup/GlobalController.h"
#include "startup/SaveErrorPanel.h"
#include "startup/SceneSelector.h"
#include "startup/StartupComponents.h"
#include "ui/UiComponents.h"

namespace Brawler {
namespace {

using test::Exists;
using test::WriteBytes;

// Holds just the saved fields, so a test can write a profile to disk without asking for the
// PlayerGlobalSettings instance that the start-up is to load.
class ProfileFile : public SavedFields<PlayerGlobalSettingsData> {};

// The start scene as the game runs it: the real scene data, headless, 60 frames a second. The
// start-up's part ends with the scene it chooses; that scene is loaded as an empty stand-in of its
// name (the tutorial's and the menu's own objects are their subsystems' tests', and the game's
// start-up test runs the whole way in the executable).
class StartupTest : public test::FoundationTest {
 protected:
  // The scenes the start-up may choose here. SetUp registers an empty builder for each and
  // TearDown removes them by the same list, so a new destination needs adding in this one place.
  static constexpr const char* kNextScenes[] = {"Tutorial 1", "Tutorial_3.1", "Menu"};

  void SetUp() override {
    // The pointer positions used below belong to this screen size: the consent buttons at x 520
    // and 760 lie 120 to either side of the middle, 640.
    engine.AddModule<engine::UiModule>()->SetScreenSize({1280, 720});
    engine::AudioSettings silent;
    silent.device = engine::AudioSettings::Device::None;
    engine.AddModule<engine::AudioModule>(silent);  // the start scene's music sources play through it
    engine::RegisterUiComponents();
    engine::RegisterRenderComponents();
    RegisterFoundationComponents();
    RegisterProgressionComponents();
    RegisterRewardsComponents();
    RegisterServicesComponents();
    // The game's own registration, not the engine's function of the same name called above; both
    // are needed.
    RegisterUiComponents();
    RegisterScreensComponents();
    RegisterStartupComponents();
    for (const char* name : kNextScenes) engine::SceneLibrary::RegisterBuilder(name, [](engine::Scene&) {});
    // The remote config, the permissions and the opened links are static and would carry over from
    // an earlier test. With `fetched` false at the start, finding it true later proves that this
    // run fetched.
    RemoteConfig::fetched = false;
    RemoteConfig::AD_Source = 1;
    engine::Permissions::Reset();
    engine::Links::SetHeadless(true);
    engine::Links::ClearOpened();
    input = engine.AddModule<engine::InputModule>();
    // The listener captures the fixture, so TearDown must remove it by this id; otherwise a later
    // scene load would call into a destroyed test.
    loadedId = engine::SceneManager::sceneLoaded.Add(
        [this](engine::Scene& scene, engine::LoadSceneMode) { loaded.push_back(scene.name()); });
  }
  void TearDown() override {
    engine::SceneManager::sceneLoaded.Remove(loadedId);
    for (const char* name : kNextScenes) engine::SceneLibrary::UnregisterBuilder(name);
  }

  // The three arguments are what the tests vary. The 4321 points are a mark: finding them again
  // shows that the profile survived, while a wiped player has 500.
  void WriteProfile(int tutorialsFinished, int customMenu, bool gdpr) {
    ProfileFile profile;
    profile.tutorialsFinished = tutorialsFinished;
    profile.customMenu = customMenu;
    profile.gdpr = gdpr;
    profile.points = 4321;
    ASSERT_TRUE(SaveManager(PlayerGlobalSettings::FileName).Save(profile));
  }

  // The frame has zero length, so the scene gets started without using up any of the seconds a
  // test counts afterwards.
  void Start() {
    engine::SceneManager::LoadScene("Start");
    engine.Frame(0.0f);
  }
  // Turns seconds into whole frames at 60 a second, dropping a fraction: 4 s are 240 frames.
  void RunSeconds(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60), 1.0f / 60); }

  // Press and release go into separate frames at the same spot, so the UI sees a complete click.
  // The panel must already be shown, as the tap goes to a screen position and not to the button
  // object.
  void TapAccept() {
    const engine::Vector2 at{520, 144};  // the accept button of the start scene's consent panel
    input->PushPointer(1, engine::InputModule::PointerAction::Down, at);
    engine.Frame(1.0f / 60);
    input->PushPointer(1, engine::InputModule::PointerAction::Up, at);
    engine.Frame(1.0f / 60);
  }

  std::string Active() { return engine::SceneManager::GetActiveScene()->name(); }

  engine::InputModule* input = nullptr;
  std::vector<std::string> loaded;
  engine::Event<engine::Scene&, engine::LoadSceneMode>::Id loadedId = 0;
};

TEST_F(StartupTest, AFirstStartWaitsForConsentThenStartsTheTutorial) {
  Start();
  // Ten seconds are longer than the whole way to the next scene takes once consent is given, so
  // the start-up is truly waiting and not just slow.
  RunSeconds(10);
  EXPECT_EQ(loaded, std::vector<std::string>{"Start"});
  auto* gdpr = engine::FindObjectOfType<GDPR>();
  ASSERT_NE(gdpr, nullptr);
  EXPECT_TRUE(gdpr->IsShown());
  ASSERT_TRUE(gdpr->acceptButton);
  EXPECT_EQ(gdpr->acceptButton->text(), "ACCEPT");
  EXPECT_EQ(gdpr->title->text(), "Terms of Use");
  EXPECT_FALSE(PlayerGlobalSettings::Instance()->gdpr);
  // The ad pacing does not count while the player is still reading the panel.
  EXPECT_EQ(GlobalController::instance->adTimer, 0.0f);
  // The whole list is compared, so a further request, a repeated one or another order fails too.
  EXPECT_EQ(engine::Permissions::Requests(),
            (std::vector<std::string>{SceneSelector::ReadPermission, SceneSelector::WritePermission}));

  // The read button is level with the accept button, 240 to its right.
  const engine::Vector2 readButton{760, 144};
  input->PushPointer(1, engine::InputModule::PointerAction::Down, readButton);
  engine.Frame(1.0f / 60);
  input->PushPointer(1, engine::InputModule::PointerAction::Up, readButton);
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(gdpr->IsShown());  // reading opens the policy, the panel stays
  ASSERT_FALSE(engine::Links::Opened().empty());
  EXPECT_EQ(engine::Links::Opened().back(), gdpr->privacyPolicyUrl);

  TapAccept();
  EXPECT_FALSE(gdpr->IsShown());
  RunSeconds(1);
  EXPECT_TRUE(PlayerGlobalSettings::Instance()->gdpr);
  EXPECT_EQ(loaded, std::vector<std::string>{"Start"});  // 2 s, then the objects, then the switch
  RunSeconds(5);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Start", "Tutorial 1"}));
  EXPECT_EQ(SaveFile::Instance()->sessionSettings.sessionType, GameSessionType::Tutorial);
  ASSERT_NE(GlobalController::instance, nullptr);
  EXPECT_TRUE(GlobalController::instance->startAdTimer);
  // The timer stood at 0 while the panel waited, and about 6 s have passed since the tap, so the
  // 90 s pause before an ad is far from over.
  EXPECT_LT(GlobalController::instance->adTimer, 90.0f);
  EXPECT_FALSE(GlobalController::instance->CanShowAd());
  EXPECT_TRUE(RemoteConfig::fetched);
  EXPECT_TRUE(AdsModel::Instance()->Initialized);
  auto* analytics = engine::FindObjectOfType<AnalyticsController>();
  ASSERT_NE(analytics, nullptr);
  // Compared as a whole list: accepting sends this one event, and sends it once.
  EXPECT_EQ(analytics->SentEvents(), std::vector<std::string>{"Tutorial:01_Accept_GDPR"});
  EXPECT_EQ(PlayerGlobalSettings::Instance()->language, Languages::en);
}

// A first start reads every record and sets it up, clears the folder (no profile: a new player) and
// sets everything up again. Its saves wait until it has chosen its way: then each record is written
// once, and the records it set up before the clearing are not written at all. Each write of the
// disk makes one file of the folder (the record or, at its first write, its last good copy).
TEST_F(StartupTest, AFirstStartWritesEachRecordOnce) {
  engine.AddModule<SavePoints>();
  // The counter runs on for the whole process, so only its growth since this point is compared.
  const long before = engine::AtomicFile::Writes();
  Start();
  RunSeconds(2);
  ASSERT_TRUE(engine::FindObjectOfType<GDPR>()->IsShown()) << "the first start waits for consent";
  std::map<std::string, long> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(engine::DataFolder::Path())) {
    const std::string name = std::filesystem::relative(entry.path(), engine::DataFolder::Path()).string();
    // Finding the prefix at position 0 means the name starts with it. The folder's own marker,
    // such as ".brawler-data", is left out because it is not a record.
    if (entry.is_regular_file() && name.rfind(".brawler", 0) != 0) files[name] = entry.file_size();
  }
  for (const char* record :
       {"Save/PlayerGlobalSettings", "Save/UpgradesData", "Save/LocalStatsData", "DailyQuests/dailyQuestData.json"})
    EXPECT_TRUE(files.count(record)) << record << " is set up";
  std::string listed;
  for (const auto& [name, size] : files) listed += " " + name;
  // A needless second save of a file already there would raise the count without adding a file,
  // and a record written before the clearing would count as a write whose file is gone. Either
  // makes the two numbers differ.
  EXPECT_EQ(engine::AtomicFile::Writes() - before, static_cast<long>(files.size())) << "the folder holds" << listed;
}

// The consent panel speaks the device's language; a Portuguese device whose game language is
// Brazilian Portuguese reads the localization table instead.
TEST_F(StartupTest, TheConsentPanelSpeaksTheDevicesLanguage) {
  struct Case {
    const char* locale;
    const char* title;
    const char* accept;
    const char* read;
  };
  // The two Portuguese rows differ only in "uso" and "Uso", which tells the panel's own text from
  // the localization table's. Traditional Chinese and Swedish have no text of their own here and
  // fall back to English.
  const Case cases[] = {{"fr_FR.UTF-8", "Conditions d'utilisation", "ACCEPTER", "LIRE"},
                        {"de_DE.UTF-8", "Nutzungsbedingungen", "ANNEHMEN", "LESEN"},
                        {"pt_PT.UTF-8", "Termos de uso", "ACEITAR", "LER"},
                        {"ru_RU.UTF-8", "Условия использования", "ПРИНЯТЬ", "ПРОЧИТАТЬ"},
                        {"es_ES.UTF-8", "Condiciones de uso", "ACEPTAR", "LEER"},
                        {"zh_CN.UTF-8", "欢迎来到本游戏", "开始", "阅读"},
                        {"zh_TW.UTF-8", "Terms of Use", "ACCEPT", "READ"},
                        {"pt_BR.UTF-8", "Termos de Uso", "ACEITAR", "LER"},
                        {"sv_SE.UTF-8", "Terms of Use", "ACCEPT", "READ"}};
  // The profile must exist before the panel is shown, because the loop sets the game language on
  // it; the table must be loaded for the Brazilian row.
  PlayerGlobalSettings* profile = PlayerGlobalSettings::CreateInstance();
  ASSERT_TRUE(LocalizationLoader::LoadLanguages());
  // The panel is put together by hand from four text fields, so no scene has to be loaded.
  auto* gdpr = engine::GameObject::Create("Consent")->AddComponent<GDPR>();
  auto text = [](const char* name) {
    return engine::RectTransform::Create(name)->gameObject()->AddComponent<engine::Text>();
  };
  gdpr->title = text("Title");
  gdpr->mainText = text("Main");
  gdpr->acceptButton = text("Accept");
  gdpr->readButton = text("Read");
  const char* before = std::getenv("LC_ALL");
  // The value is copied because the setenv calls in the loop may invalidate the pointer getenv
  // returned. After this, `before` only tells whether the variable was set at all.
  const std::string kept = before ? before : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    setenv("LC_ALL", c.locale, 1);
    // A Brazilian Portuguese device plays in Brazilian Portuguese (the start scene's choice).
    profile->language = std::string(c.locale).rfind("pt_BR", 0) == 0 ? Languages::ptBR : Languages::en;
    // The same panel is shown for every case, so each call has to replace all the texts of the
    // case before.
    gdpr->ShowPanel();
    EXPECT_EQ(gdpr->title->text(), c.title);
    EXPECT_EQ(gdpr->acceptButton->text(), c.accept);
    EXPECT_EQ(gdpr->readButton->text(), c.read);
    // In Simplified Chinese the main text is the same as the title.
    if (std::string(c.locale).rfind("zh_CN", 0) == 0) {
      EXPECT_EQ(gdpr->mainText->text(), c.title);
    }
  }
  // A variable that was not set is removed again instead of being left as an empty string, since
  // the two are not the same to a program reading it.
  if (before)
    setenv("LC_ALL", kept.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

TEST_F(StartupTest, TheBackKeyOnTheConsentPanelDeclinesAndTheConsentStaysFalse) {
  Start();
  // Gives the panel time to appear; the assertion below makes sure of it before the key is
  // pressed.
  RunSeconds(3);
  auto* gdpr = engine::FindObjectOfType<GDPR>();
  ASSERT_TRUE(gdpr && gdpr->IsShown());
  input->PushKey(engine::KeyCode::Escape, true);
  engine.Frame(1.0f / 60);
  input->PushKey(engine::KeyCode::Escape, false);
  engine.Frame(1.0f / 60);
  // Quitting is a request that the test reads as a flag, so the engine is still there and the
  // profile can be examined.
  EXPECT_TRUE(engine.quitRequested());
  EXPECT_FALSE(PlayerGlobalSettings::Instance()->gdpr);
}

TEST_F(StartupTest, TheStartScenesContextBindsTheApplicationAndSaveServices) {
  WriteProfile(2, 5, true);
  Start();
  // Two short frames let the scene's context run, while the start scene is still far from its
  // switch to the menu.
  engine.Frame(1.0f / 60);
  engine.Frame(1.0f / 60);
  auto* context = engine::FindObjectOfType<engine::SceneContext>();
  ASSERT_NE(context, nullptr);
  ASSERT_TRUE(context->IsRun());
  engine::DiContainer& container = context->Container();
  auto* saver = container.Resolve<SaveManager>();
  // The interface and the class must give the same object; two separate save managers would pass a
  // mere check for null.
  EXPECT_EQ(container.Resolve<ISaveLoadDataHandler>(), saver);
  EXPECT_EQ(saver->FilePath(), folder / "Save/Settings.asset");
  EXPECT_TRUE(container.Resolve<ISettingsInstanceInspector>()->InstanceExist());
  EXPECT_NE(container.Resolve<IActivator>(), nullptr);
  EXPECT_NE(container.Resolve<IOnApplicationFocusEvent>(), nullptr);
  EXPECT_NE(container.Resolve<Settings>(), nullptr);
}

TEST_F(StartupTest, AFailedSaveShowsThePanelOncePerKindWithWhatWasNotSaved) {
  WriteProfile(2, 5, true);
  Start();
  RunSeconds(1);
  // The argument makes the search include inactive objects. The panel stays inactive until a save
  // fails, so a plain search would not find it.
  auto* panel = engine::FindObjectOfType<SaveErrorPanel>(true);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  const std::string profile = folder / "Save/PlayerGlobalSettings";
  const std::string upgrades = folder / "Save/UpgradesData";
  // The start-up installs this handler. The test calls it directly with made-up failures, so no
  // disk has to be full.
  ASSERT_TRUE(SaveManager::onSaveError);
  SaveManager::onSaveError({SaveFailure::Kind::DiskFull, profile, "No space left on device"});
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  // A second failure of the same kind while the panel is open adds to its list. Each path is
  // turned into words the player knows, and the two are joined with "and" in the message.
  SaveManager::onSaveError({SaveFailure::Kind::DiskFull, upgrades, "No space left on device"});
  EXPECT_EQ(panel->Unsaved(), (std::vector<std::string>{"your coins, energy and options", "your upgrades"}));
  EXPECT_NE(panel->message->text().find("The disk is full, so your coins, energy and options and your upgrades"),
            std::string::npos);
  panel->closeButton->onClick.Invoke();
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  // The same kind again is not shown again; another kind is.
  SaveManager::onSaveError({SaveFailure::Kind::DiskFull, profile, "No space left on device"});
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  // The file is the same as before and only the kind has changed, so it is the kind that decides
  // whether the panel opens again.
  SaveManager::onSaveError({SaveFailure::Kind::ReadOnly, profile, "Read-only file system"});
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_NE(panel->message->text().find("cannot be written"), std::string::npos);
}

TEST_F(StartupTest, AReturningPlayerGoesToTheMenuAndNothingIsDeleted) {
  // Two finished tutorials with customMenu 5 stand for a player who is through the whole guide.
  WriteProfile(2, 5, true);
  WriteBytes(folder / "Save/Characters/Ninja.json", "{}");
  WriteBytes(folder / "DailyQuests/dailyQuestData.json", "{}");
  Start();
  RunSeconds(4);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Start", "Menu"}));
  EXPECT_EQ(PlayerGlobalSettings::Instance()->points, 4321);
  EXPECT_TRUE(Exists(folder / "Save/Characters/Ninja.json"));
  EXPECT_TRUE(Exists(folder / "Save/PlayerGlobalSettings"));
  // The search may find nothing once the menu has replaced the start scene, so a missing panel
  // counts as not shown.
  EXPECT_FALSE(engine::FindObjectOfType<GDPR>(true) && engine::FindObjectOfType<GDPR>(true)->IsShown());
}

// A player who quits anywhere after "Tutorial 2" keeps everything: the first start goes on in the menu
// (where the guide picks up its step) or in the guided battle that was left unfinished.
struct ResumeCase {
  // The two saved numbers that decide the way, and the scene they must lead to.
  int tutorialsFinished, customMenu;
  const char* scene;
};

class StartupResumeTest : public StartupTest, public testing::WithParamInterface<ResumeCase> {};

TEST_P(StartupResumeTest, AFirstStartLeftAfterTheSecondLessonGoesOnWithNothingDeleted) {
  const ResumeCase c = GetParam();
  WriteProfile(c.tutorialsFinished, c.customMenu, true);
  WriteBytes(folder / "Save/Characters/Ninja.json", "{}");
  // A file the game does not know, in a folder of its own: clearing the data folder would take it
  // along, so its survival shows that no clearing happened.
  WriteBytes(folder / "Extra/old.txt", "old");
  Start();
  RunSeconds(4);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Start", c.scene}));
  EXPECT_TRUE(Exists(folder / "Save/Characters/Ninja.json"));
  EXPECT_TRUE(Exists(folder / "Extra/old.txt"));
  const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  EXPECT_EQ(p->points, 4321);
  EXPECT_EQ(p->tutorialsFinished, c.tutorialsFinished);
  EXPECT_EQ(p->customMenu, c.customMenu);
  EXPECT_FALSE(engine::FindObjectOfType<GDPR>(true) && engine::FindObjectOfType<GDPR>(true)->IsShown());
  // Only the guided battle sets the session up as a tutorial; for the menu the session type is not
  // checked.
  if (std::string(c.scene) == "Tutorial_3.1") {
    EXPECT_EQ(SaveFile::Instance()->sessionSettings.sessionType, GameSessionType::Tutorial);
  }
}

// Neither number decides alone. With one tutorial finished, customMenu 0 to 2 lead to the menu and
// 3 to the battle; with two finished, the same 3 leads to the menu.
INSTANTIATE_TEST_SUITE_P(Steps, StartupResumeTest,
                         testing::Values(ResumeCase{1, 0, "Menu"}, ResumeCase{1, 1, "Menu"}, ResumeCase{1, 2, "Menu"},
                                         ResumeCase{1, 3, "Tutorial_3.1"}, ResumeCase{2, 3, "Menu"},
                                         ResumeCase{2, 4, "Menu"}));

TEST_F(StartupTest, APlayerStoppedInTheFirstLessonIsWipedAndStartsTheTutorialWithConsent) {
  // The profile has consent, but with no tutorial finished it is cleared along with everything
  // else, so the panel comes back.
  WriteProfile(0, 0, true);
  WriteBytes(folder / "Save/Characters/Ninja.json", "{}");
  WriteBytes(folder / "Extra/old.txt", "old");
  Start();
  RunSeconds(4);
  EXPECT_EQ(loaded, std::vector<std::string>{"Start"});  // consent is asked again
  TapAccept();
  RunSeconds(5);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Start", "Tutorial 1"}));
  EXPECT_FALSE(Exists(folder / "Save/Characters/Ninja.json"));
  EXPECT_FALSE(Exists(folder / "Extra"));
  // The folder's marker is in place after the clearing, although everything else from before is
  // gone.
  EXPECT_TRUE(Exists(folder / ".brawler-data"));
  PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
  // 500 is a new player's amount; the 4321 written above would mean that the old profile was still
  // in use.
  EXPECT_EQ(p->points, 500);
  EXPECT_EQ(p->tutorialsFinished, 0);
  // The old consent went with the old profile, so this one comes from the tap.
  EXPECT_TRUE(p->gdpr);
}

TEST_F(StartupTest, AnUnreadableProfileDeletesNothing) {
  // These bytes are no enciphered record, so the profile exists but cannot be read. That must not
  // be taken for a missing profile, which would mean a new player and a cleared folder.
  WriteBytes(folder / "Save/PlayerGlobalSettings", "damaged beyond reading");
  WriteBytes(folder / "Save/Characters/Ninja.json", "{}");
  engine::LogCapture log;
  Start();
  RunSeconds(3);
  EXPECT_TRUE(Exists(folder / "Save/Characters/Ninja.json"));
  // The damaged file is set aside under this name, which leaves the usual name free for the new
  // profile.
  EXPECT_TRUE(Exists(folder / "Save/PlayerGlobalSettings.unreadable"));
  EXPECT_TRUE(log.Contains("no saved file is deleted"));
  // The player is asked for consent again and the tutorial starts, with the damaged file kept.
  TapAccept();
  RunSeconds(5);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Start", "Tutorial 1"}));
  EXPECT_TRUE(Exists(folder / "Save/PlayerGlobalSettings.unreadable"));
}

TEST_F(StartupTest, ASetAsideFileOutlivesALaterWipe) {
  // No tutorial finished, so this start clears the folder as for a player stopped in the first
  // lesson.
  WriteProfile(0, 0, true);
  // Lies in "Save", where the clearing deletes other files; only its ending sets it apart.
  WriteBytes(folder / "Save/UpgradesData.unreadable", "kept for the player");
  Start();
  RunSeconds(4);
  TapAccept();
  RunSeconds(5);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Start", "Tutorial 1"}));
  // The contents are compared too, so a file emptied or written anew under the same name would
  // fail.
  EXPECT_EQ(test::ReadBytes(folder / "Save/UpgradesData.unreadable"), "kept for the player");
}

}  // namespace
}  // namespace Brawler

namespace Brawler {
namespace {

// Consent is stored only by accepting: a returning player without it, and a player whose first start
// goes on after the first lessons without it, are shown the panel and wait with `gdpr` false until
// they accept.
class ConsentStartupTest : public StartupTest,
                           public ::testing::WithParamInterface<std::tuple<int, int, const char*>> {};

// Without consent the profile is still kept: after the tap the player goes on to the scene the
// saved numbers lead to, not to the first tutorial.
TEST_P(ConsentStartupTest, APlayerWithoutConsentIsAskedAndWaitsUntilAccepting) {
  const auto [tutorialsFinished, customMenu, next] = GetParam();
  WriteProfile(tutorialsFinished, customMenu, false);
  Start();
  // With consent, the same saved numbers reach the menu within 4 s, so after 6 s it is the missing
  // consent that holds the start-up back.
  RunSeconds(6);
  auto* gdpr = engine::FindObjectOfType<GDPR>();
  ASSERT_NE(gdpr, nullptr);
  EXPECT_TRUE(gdpr->IsShown());
  EXPECT_FALSE(PlayerGlobalSettings::Instance()->gdpr);
  EXPECT_EQ(loaded, std::vector<std::string>{"Start"});
  TapAccept();
  RunSeconds(6);
  EXPECT_TRUE(PlayerGlobalSettings::Instance()->gdpr);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Start", next}));
}

// The first pair is a returning player, the second one who left after the first tutorial; both go
// on to the menu once they accept.
INSTANTIATE_TEST_SUITE_P(ReturningAndFirstStartResumed, ConsentStartupTest,
                         ::testing::Values(std::make_tuple(2, 5, "Menu"), std::make_tuple(1, 0, "Menu")));

}  // namespace
}  // namespace Brawler
