// Writes an enciphered player profile for the start-up script test:
//   profile_tool DATA_DIR tutorialsFinished=2 customMenu=5 gdpr=true
//   profile_tool DATA_DIR --raw TEXT      (TEXT enciphered as it is, JSON or not)
//   profile_tool DATA_DIR --check      (every record reads; prints the coins)
//   profile_tool DATA_DIR --raw @FILE [RECORD]   (the text of FILE, into the record RECORD of "Save/")
//   profile_tool DATA_DIR --rank-stars [N]   (prints the rank stars of the main save, or sets them
//                                             to N; the rest of the save is kept as it is)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/FileCodecs.h"
#include "foundation/MD5Cryptography.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveManager.h"
#include "platform/os/DataFolder.h"

namespace {
class ProfileFile : public Brawler::SavedFields<Brawler::PlayerGlobalSettingsData> {};

// Any record: whatever JSON object the file holds.
class AnyRecord : public Brawler::SavedRecord {
 public:
  nlohmann::ordered_json json;
  nlohmann::ordered_json ToSaveJson() const override { return json; }
  bool PopulateFromSaveJson(const nlohmann::ordered_json& j, std::string*) override {
    json = j;
    return true;
  }
};

// Reads every record of the data folder as the game would; prints the coins, fails when one does not
// read as it stands (a missing record is fine).
int Check(const std::string& folder) {
  struct Entry {
    std::string path;
    std::shared_ptr<Brawler::ICryptographyHandler> codec;
  };
  const std::vector<Entry> records = {
      {folder + "/Save/PlayerGlobalSettings", std::make_shared<Brawler::MD5Cryptography>()},
      {folder + "/Save/Settings.asset", std::make_shared<Brawler::MD5Cryptography>()},
      {folder + "/Save/UpgradesData", std::make_shared<Brawler::MD5Cryptography>()},
      {folder + "/Save/LocalStatsData", std::make_shared<Brawler::MD5Cryptography>()},
      {folder + "/DailyQuests/dailyQuestData.json", std::make_shared<Brawler::PlainText>()},
      {folder + "/AIEasy", std::make_shared<Brawler::BinaryWrapped>()}};
  int status = 0;
  long points = -1;
  for (const Entry& e : records) {
    Brawler::SaveManager saver = Brawler::SaveManager::ForFile(e.path, e.codec);
    AnyRecord record;
    const Brawler::LoadResult result = saver.Load(record);
    if (result.status != Brawler::LoadStatus::Loaded && result.status != Brawler::LoadStatus::Missing) {
      std::fprintf(stderr, "profile_tool: %s does not read (%s): %s\n", e.path.c_str(),
                   Brawler::ToString(result.status), result.error.c_str());
      status = 1;
    }
    if (e.path.ends_with("PlayerGlobalSettings") && record.json.contains("points")) points = record.json["points"];
  }
  std::printf("%ld\n", points);
  return status;
}

// The rank stars, kept under "level" in the main save's text of statistics: printed when `stars` is
// null, or set. Everything else in the save stays as it was.
int RankStars(const char* stars) {
  long value = 0;
  if (stars) {
    char* end = nullptr;
    value = std::strtol(stars, &end, 10);
    if (end == stars || *end != '\0' || value < 0 || value > 100000) {
      std::fprintf(stderr, "profile_tool: --rank-stars takes a count from 0 to 100000, not '%s'\n", stars);
      return 2;
    }
  }
  Brawler::SaveManager saver;
  AnyRecord record;
  const Brawler::LoadResult result = saver.Load(record);
  if (result.status != Brawler::LoadStatus::Loaded || !record.json.is_object()) {
    std::fprintf(stderr, "profile_tool: the main save does not read (%s): %s\n", Brawler::ToString(result.status),
                 result.error.c_str());
    return 1;
  }
  nlohmann::ordered_json& section = record.json["achievementsSave"];
  if (!section.is_object()) section = nlohmann::ordered_json::object();
  const nlohmann::ordered_json& text = section["statistics"];
  auto statistics = nlohmann::ordered_json::parse(text.is_string() ? text.get<std::string>() : "{}", nullptr, false);
  if (!statistics.is_object()) statistics = nlohmann::ordered_json::object();
  if (!stars) {
    const nlohmann::ordered_json& level = statistics["level"];
    std::printf("%lld\n", level.is_number_integer() ? level.get<long long>() : 0LL);
    return 0;
  }
  statistics["level"] = value;
  section["statistics"] = statistics.dump();
  return saver.Save(record) ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: profile_tool DATA_DIR [field=value]...\n");
    return 2;
  }
  if (argc == 3 && std::string(argv[2]) == "--check") return Check(argv[1]);
  engine::DataFolder::Set(argv[1]);
  std::string error;
  if (!engine::DataFolder::Ensure(&error)) {
    std::fprintf(stderr, "profile_tool: %s\n", error.c_str());
    return 2;
  }
  if ((argc == 3 || argc == 4) && std::string(argv[2]) == "--rank-stars")
    return RankStars(argc == 4 ? argv[3] : nullptr);
  if ((argc == 4 || argc == 5) && std::string(argv[2]) == "--raw") {
    Brawler::SaveManager saver(argc == 5 ? argv[4] : Brawler::PlayerGlobalSettings::FileName);
    std::string plain = argv[3];
    if (!plain.empty() && plain[0] == '@') {  // the text of a file
      std::ifstream in(plain.substr(1), std::ios::binary);
      plain.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::FILE* out = std::fopen(saver.FilePath().c_str(), "wb");
    if (!out) return 1;
    const std::string text = Brawler::MD5Cryptography().Encrypting(plain);
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && written ? 0 : 1;
  }
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto eq = arg.find('=');
    if (eq == std::string::npos) return 2;
    fields[arg.substr(0, eq)] = nlohmann::ordered_json::parse(arg.substr(eq + 1));
  }
  ProfileFile profile;
  if (!profile.PopulateFromSaveJson(fields, &error)) {
    std::fprintf(stderr, "profile_tool: %s\n", error.c_str());
    return 2;
  }
  return Brawler::SaveManager(Brawler::PlayerGlobalSettings::FileName).Save(profile) ? 0 : 1;
}
