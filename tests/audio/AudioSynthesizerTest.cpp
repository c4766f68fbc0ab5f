/*
 * Checks the way from a JSON recipe to sound: ClipRecipe::Parse accepts or refuses the recipe,
 * AudioSynthesizer::Synthesize turns it into a clip, and AudioClipLibrary loads lists that mix
 * recipes with WAV files. Samples are judged by measurable traits such as peak, zero crossings and
 * equality between runs. The library fixture points the global assets root at a temporary folder,
 * while the last test loads the shipped list.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioSynthesizer.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"

using namespace engine;
using json = nlohmann::json;

namespace {

// Largest absolute sample from "from" up to but not including "to"; the end is cut to the sample
// count, and an empty range gives 0, as silence does.
float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float peak = 0.0f;
  for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::fabs(s[i]));
  return peak;
}

// A recipe that does not parse fails the calling test with the parser's message and gives null.
std::shared_ptr<AudioClip> Make(const char* recipe) {
  std::string error;
  auto r = ClipRecipe::Parse(json::parse(recipe), &error);
  EXPECT_TRUE(r) << error;
  return r ? AudioSynthesizer::Synthesize(*r) : nullptr;
}

class WaveformTest : public ::testing::TestWithParam<const char*> {};

TEST_P(WaveformTest, MakesTheRightLengthAndASoundWithinRange) {
  auto clip = Make((std::string(R"({"name": "w", "duration": 0.5, "tones": [{"wave": ")") + GetParam() +
                    R"(", "frequency": 300, "frequencyEnd": 900}]})")
                       .c_str());
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->frameCount(), static_cast<size_t>(AudioSynthesizer::kSampleRate / 2));
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_GT(Peak(clip->samples()), 0.5f);
  EXPECT_LE(Peak(clip->samples()), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Waves, WaveformTest, ::testing::Values("sine", "square", "saw", "triangle", "noise"));

TEST(AudioSynthesizerTest, SineHasItsFrequency) {
  auto clip = Make(R"({"name": "a", "duration": 1.0, "tones": [{"frequency": 440}]})");
  int crossings = 0;
  const auto& s = clip->samples();
  for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
  // A sine crosses zero twice a cycle: 440 x 2 = 880 in one second, with a margin of 2. The recipe
  // names no wave, so this also pins sine as the default.
  EXPECT_NEAR(crossings, 880, 2);
}

TEST(AudioSynthesizerTest, NotesRestsEnvelopeAndVolume) {
  // One note, then a rest: sound in the first half only. The release fades the note to nothing.
  auto clip = Make(R"({"name": "n", "duration": 0.4, "volume": 0.5,
      "tones": [{"wave": "square", "notes": "A4 -", "step": 0.2,
                 "envelope": {"attack": 0.01, "decay": 0.0, "sustain": 1, "release": 0.05}}]})");
  // With a step of 0.2 s, the rest starts at exactly half of the 0.4 s clip. Full sustain and no
  // decay let the square wave reach the clip volume of 0.5.
  const size_t half = clip->frameCount() / 2;
  EXPECT_NEAR(Peak(clip->samples(), 0, half), 0.5f, 1e-4f);
  EXPECT_EQ(Peak(clip->samples(), half), 0.0f);
  EXPECT_LT(std::fabs(clip->samples()[0]), 0.01f);         // attack starts from silence
  EXPECT_LT(std::fabs(clip->samples()[half - 1]), 0.01f);  // release ends in silence
}

TEST(AudioSynthesizerTest, LoudSumsAreScaledDownAndNoiseRepeats) {
  const char* recipe = R"({"name": "x", "duration": 0.2, "seed": 9,
      "tones": [{"wave": "noise", "frequency": 8000}, {"wave": "square", "frequency": 100}]})";
  auto a = Make(recipe);
  auto b = Make(recipe);
  // Two tones at full volume could add up to nearly 2, so the sum is scaled to peak at about 1.
  // The fixed seed makes the noise the same in both clips.
  EXPECT_LE(Peak(a->samples()), 1.0f);
  EXPECT_GT(Peak(a->samples()), 0.99f);
  EXPECT_EQ(a->samples(), b->samples());
}

// A synthesized clip is made on its first use: its length is known before, and threads that ask
// for its samples at once (the game and the sound device) all get the one copy.
TEST(AudioSynthesizerTest, SamplesAreMadeOnceOnFirstUseWhoeverAsks) {
  const char* recipe = R"({"name": "late", "duration": 0.3, "seed": 4,
      "tones": [{"wave": "noise", "frequency": 2000}, {"wave": "saw", "frequency": 150}]})";
  auto clip = Make(recipe);
  EXPECT_EQ(clip->frameCount(), static_cast<size_t>(std::lround(0.3 * AudioSynthesizer::kSampleRate)));
  EXPECT_NEAR(clip->length(), 0.3f, 1e-6f);
  std::vector<const std::vector<float>*> seen(4, nullptr);
  std::vector<std::thread> askers;
  // Each thread writes only its own slot, so no lock is needed; i is copied because the loop goes
  // on changing it while the threads run.
  for (size_t i = 0; i < seen.size(); ++i) askers.emplace_back([&, i] { seen[i] = &clip->samples(); });
  for (auto& t : askers) t.join();
  // Compares addresses, not contents: equal pointers prove there is a single copy.
  for (const auto* s : seen) EXPECT_EQ(s, seen[0]);
  EXPECT_EQ(seen[0]->size(), clip->frameCount());
  EXPECT_EQ(*seen[0], Make(recipe)->samples()) << "the same sound as a clip made on its own";
  EXPECT_GT(Peak(*seen[0]), 0.1f);
}

TEST(AudioSynthesizerTest, NoteNames) {
  EXPECT_FLOAT_EQ(*AudioSynthesizer::NoteFrequency("A4"), 440.0f);
  // C4 lies nine semitones below A4: 440 x 2^(-9/12) = 261.63. A#4 and Bb4 are the same pitch, one
  // semitone up, and A2 is two octaves down, 440 / 4 = 110.
  EXPECT_NEAR(*AudioSynthesizer::NoteFrequency("C4"), 261.63f, 0.01f);
  EXPECT_NEAR(*AudioSynthesizer::NoteFrequency("A#4"), 466.16f, 0.01f);
  EXPECT_NEAR(*AudioSynthesizer::NoteFrequency("Bb4"), 466.16f, 0.01f);
  EXPECT_NEAR(*AudioSynthesizer::NoteFrequency("A2"), 110.0f, 0.01f);
  for (const char* bad : {"", "H4", "A", "A9", "A#", "C##4", "c4x"})
    EXPECT_FALSE(AudioSynthesizer::NoteFrequency(bad)) << bad;
}

// The text is well-formed JSON that is wrong as a recipe; the fault is a piece of the message
// expected for it.
struct BadRecipe {
  const char* text;
  const char* fault;
};

class BadRecipeTest : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(BadRecipeTest, IsRefusedWithAClearError) {
  std::string error;
  EXPECT_FALSE(ClipRecipe::Parse(json::parse(GetParam().text), &error));
  EXPECT_NE(error.find(GetParam().fault), std::string::npos) << error;
}

// An empty tone {} is valid by itself, so entries that use it fail on the outer fields alone. The
// blank "notes" entry has no "step" either, which shows that blank notes are reported first.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadRecipeTest,
    ::testing::Values(
        BadRecipe{R"([1])", "must be an object"}, BadRecipe{R"({"duration": 1, "tones": [{}]})", "needs a \"name\""},
        BadRecipe{R"({"name": "a", "tones": [{}]})", "clip \"a\": needs a \"duration\""},
        BadRecipe{R"({"name": "a", "duration": 0, "tones": [{}]})", "\"duration\" must be a number from 0.001 to 60"},
        BadRecipe{R"({"name": "a", "duration": 1e9, "tones": [{}]})", "\"duration\" must be a number"},
        BadRecipe{R"({"name": "a", "duration": 1, "tones": []})", "\"tones\" must be a list of 1 to 32"},
        BadRecipe{R"({"name": "a", "duration": 1, "tones": [{"wave": "pulse"}]})", "tone 0: \"wave\" must be"},
        BadRecipe{R"({"name": "a", "duration": 1, "tones": [{"frequency": 0}]})", "\"frequency\" must be a number"},
        BadRecipe{R"({"name": "a", "duration": 1, "tones": [{"volume": 2}]})",
                  "\"volume\" must be a number from 0 to 1"},
        BadRecipe{R"({"name": "a", "duration": 1, "tones": [{"envelope": 3}]})", "\"envelope\" must be an object"},
        BadRecipe{R"({"name": "a", "duration": 1, "tones": [{"envelope": {"sustain": 2}}]})", "\"sustain\""},
        BadRecipe{R"({"name": "a", "duration": 1, "tones": [{"notes": "A4 Q4", "step": 0.1}]})",
                  "\"Q4\" is not a note"},
        BadRecipe{R"({"name": "a", "duration": 1, "tones": [{"notes": "A4"}]})", "\"notes\" needs a \"step\""},
        BadRecipe{R"({"name": "a", "duration": 1, "tones": [{"notes": "  "}]})", "\"notes\" holds no note"},
        BadRecipe{R"({"name": "a", "duration": 1, "seed": -1, "tones": [{}]})", "\"seed\" must be a whole number"}));

// Gives each test its own assets root. The process id and test name in the folder's name keep
// parallel runs apart.
class ClipLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root is global: it is kept here and put back in TearDown, or later tests would look for
    // assets in a deleted folder.
    previousRoot = Assets::Root();
    folder = std::filesystem::temp_directory_path() /
             ("audio_assets_" + std::to_string(::getpid()) + "_" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder / "audio");
    Assets::SetRoot(folder.string());
  }
  void TearDown() override {
    Assets::SetRoot(previousRoot);
    std::filesystem::remove_all(folder);
  }
  // A 16-bit mono PCM WAV file.
  void WriteWav(const std::string& relative, int rate, const std::vector<int16_t>& samples) {
    std::ofstream out(folder / relative, std::ios::binary);
    // Integers are written as they lie in memory, which matches WAV's little-endian fields on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out the file's first 8 bytes: a 44-byte header less 8 is 36, plus the
    // data. For 800 samples that is 36 + 1600 = 1636.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // The format block in its fixed order: 16 bytes long, PCM, one channel, sample rate, bytes per
    // second (8000 x 2 = 16000), bytes per frame, bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
  }
  std::string previousRoot;
  std::filesystem::path folder;
};

TEST_F(ClipLibraryTest, LoadsRecipesAndWavsAndLeavesOutFaultyEntries) {
  // 800 samples at 8000 Hz last 0.1 s, and 16384 of 32768 reads back as 0.5.
  WriteWav("audio/door.wav", 8000, std::vector<int16_t>(800, 16384));
  std::ofstream(folder / "audio" / "broken.wav") << "not a wav";
  AudioClipLibrary library;
  LogCapture log;
  int added = 0;
  // Faulty entries do not fail the list: the call returns true, and added counts only the two good
  // ones. The log numbers entries from 0, so "bad" is entry 2.
  EXPECT_TRUE(library.LoadListText(R"({"clips": [
      {"name": "beep", "duration": 0.1, "tones": [{}]},
      {"name": "door", "file": "audio/door.wav"},
      {"name": "bad", "duration": 0.1, "tones": [{"wave": "pulse"}]},
      {"name": "escape", "file": "../outside.wav"},
      {"name": "broken", "file": "audio/broken.wav"},
      {"name": "missing", "file": "audio/missing.wav"}]})",
                                   "test list", &added));
  EXPECT_EQ(added, 2);
  EXPECT_EQ(library.Names(), (std::vector<std::string>{"beep", "door"}));
  auto door = library.Get("door");
  ASSERT_TRUE(door);
  EXPECT_EQ(door->frequency(), 8000);
  EXPECT_FLOAT_EQ(door->length(), 0.1f);
  EXPECT_NEAR(door->samples()[10], 0.5f, 1e-3f);
  EXPECT_TRUE(log.Contains("entry 2: clip \"bad\": tone 0: \"wave\" must be"));
  EXPECT_TRUE(
      log.Contains("entry 3: a sound file entry needs a \"name\" and a \"file\" path inside the assets folder"));
  EXPECT_TRUE(log.Contains("entry 4: sound file '"));
  EXPECT_TRUE(log.Contains("entry 5: sound file '"));
  EXPECT_FALSE(library.Get("bad"));

  EXPECT_FALSE(library.LoadListText("[1, 2]", "not a list"));
  EXPECT_TRUE(log.Contains("Audio clip list 'not a list': expected {\"clips\": [...]}"));
}

TEST(GameClipsTest, TheShippedClipListLoadsCleanlyAndEveryClipSounds) {
  AudioClipLibrary library;
  LogCapture log;
  int added = 0;
  ASSERT_TRUE(library.LoadList("audio/clips.json", &added));
  EXPECT_EQ(log.text(), "");
  for (const char* name : {"click", "punch", "shot", "explosion", "jump", "pickup", "menu_theme", "fight_theme"}) {
    auto clip = library.Get(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(Peak(clip->samples()), 0.1f) << name;
  }
  // There is one name for each added entry, so no two entries share a name.
  EXPECT_EQ(added, static_cast<int>(library.Names().size()));
}

}  // namespace
