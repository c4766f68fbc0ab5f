/*
 * Checks how locale names become language codes and which environment variable supplies the name.
 * CodeOf is tested on plain strings; Code and Language are tested through the environment, which
 * EnvGuard restores.
 */
#include <gtest/gtest.h>

#include "TestFolders.h"
#include "platform/os/SystemLanguage.h"

namespace {

using engine::SystemLanguage;

TEST(SystemLanguageTest, CodeOfLocaleNames) {
  // The encoding after the dot and the modifier after the @ are dropped, and letter case is put
  // right. An unusable region is dropped alone, so "pt_BRAZIL" gives "pt"; an unusable language
  // gives "en".
  const std::pair<const char*, const char*> table[] = {
      {"pt_BR.UTF-8", "pt-BR"},
      {"pt_PT.UTF-8", "pt-PT"},
      {"en_US", "en-US"},
      {"de_DE@euro", "de-DE"},
      {"sr_RS.UTF-8@latin", "sr-RS"},
      {"es_419.UTF-8", "es-419"},
      {"fr", "fr"},
      {"FR_ca", "fr-CA"},
      {"ast_ES.UTF-8", "ast-ES"},
      {"C", "en"},
      {"C.UTF-8", "en"},
      {"POSIX", "en"},
      {"", "en"},
      {"x", "en"},
      {"en_", "en"},
      {"pt_BRAZIL", "pt"},
      {"../../etc", "en"},
      {"12_34", "en"},
  };
  for (const auto& [locale, code] : table) EXPECT_EQ(SystemLanguage::CodeOf(locale), code) << locale;
}

TEST(SystemLanguageTest, LcAllThenLcMessagesThenLang) {
  ostest::EnvGuard env{{"LC_ALL", "LC_MESSAGES", "LANG"}};
  env.Set("LC_ALL", std::nullopt);
  env.Set("LC_MESSAGES", std::nullopt);
  env.Set("LANG", std::nullopt);
  EXPECT_EQ(SystemLanguage::Code(), "en");

  env.Set("LANG", "pt_BR.UTF-8");
  EXPECT_EQ(SystemLanguage::Code(), "pt-BR");
  EXPECT_EQ(SystemLanguage::Language(), "pt");

  // LANG stays set here, so the new answer shows that LC_MESSAGES outranks it.
  env.Set("LC_MESSAGES", "de_AT.UTF-8");
  EXPECT_EQ(SystemLanguage::Code(), "de-AT");

  env.Set("LC_ALL", "en_GB");
  EXPECT_EQ(SystemLanguage::Code(), "en-GB");
  EXPECT_EQ(SystemLanguage::Language(), "en");

  env.Set("LC_ALL", "");  // set but empty counts as unset
  EXPECT_EQ(SystemLanguage::Code(), "de-AT");
}

}  // namespace
