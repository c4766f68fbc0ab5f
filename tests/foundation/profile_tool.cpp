// Writes an enciphered player profile for the start-up script test:
//   profile_tool DATA_DIR tutorialsFinished=2 customMenu=5 gdpr=true
//   profile_tool DATA_DIR --raw TEXT      (TEXT enciphered as it is, JSON or not)
#include <cstdio>
#include <string>

#include "foundation/MD5Cryptography.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveManager.h"
#include "platform/os/DataFolder.h"

namespace {
class ProfileFile : public Brawler::SavedFields<Brawler::PlayerGlobalSettingsData> {};
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: profile_tool DATA_DIR [field=value]...\n");
    return 2;
  }
  engine::DataFolder::Set(argv[1]);
  std::string error;
  if (!engine::DataFolder::Ensure(&error)) {
    std::fprintf(stderr, "profile_tool: %s\n", error.c_str());
    return 2;
  }
  if (argc == 4 && std::string(argv[2]) == "--raw") {
    Brawler::SaveManager saver(Brawler::PlayerGlobalSettings::FileName);
    std::FILE* out = std::fopen(saver.FilePath().c_str(), "wb");
    if (!out) return 1;
    const std::string text = Brawler::MD5Cryptography().Encrypting(argv[3]);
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
