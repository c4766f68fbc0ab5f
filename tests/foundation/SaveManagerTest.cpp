/*
 * Puts a small record through SaveManager against real files and checks both the LoadStatus
 * reported and what is left in the record and on disk. The usual path is to save a record, then
 * remove, damage or re-encrypt the file with the raw byte helpers, then load into a second record
 * whose starting values show whether anything was taken. The fixture's saver and expected path are
 * shared, while tests that need another codec or place build or adjust a saver. In the recovery
 * cases the order of saves matters: once a changed record has been saved again, the ".bak" copy
 * holds the state before it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "FoundationTest.h"
#include "foundation/DataObject.h"
#include "foundation/FileCodecs.h"
#include "foundation/MD5Cryptography.h"
#include "foundation/PassPhrases.h"
#include "foundation/SaveManager.h"
#include "platform/core/Log.h"
#include "platform/os/AtomicFile.h"

namespace Brawler {
namespace {

using test::Exists;
using test::ReadBytes;
using test::WriteBytes;

// The starting values double as markers: a test that finds 500 and "new" after a load knows that
// the load took nothing from the file.
struct Sample {
  int points = 500;
  std::string title = "new";
  std::vector<int> packs;
  // One list of names and members drives both directions, writing and reading. Its order is also
  // the order of the keys in the saved text, so moving a line here breaks the exact comparison in
  // the first test.
  template <class V>
  void Fields(V& v) {
    v("points", points);
    v("title", title);
    v("packs", packs);
  }
};

// The wrapper makes the sample's members its own, so tests write record.points directly, and it
// adds the "name" and "hideFlags" keys after them in the saved text.
class SampleRecord : public SavedFields<Sample> {};

class SaveManagerTest : public test::FoundationTest {
 protected:
  SaveManager saver{"Sample"};
  // Must match the path the saver forms from the name "Sample"; the first test checks that it
  // does, and the others then work on this path directly.
  std::string file = folder / "Save/Sample";
};

TEST_F(SaveManagerTest, SavesInTheSaveFolderAndLoadsIntoAFreshRecord) {
  SampleRecord record;
  record.points = 731;
  // A letter outside ASCII shows that the title goes through as UTF-8, without being escaped or
  // mangled.
  record.title = "Olá";
  record.packs = {1, 2};
  ASSERT_TRUE(saver.Save(record));
  EXPECT_EQ(saver.FilePath(), file);
  const std::string text = ReadBytes(file);
  // The JSON inside is indented over several lines, so a file with no line break also shows that
  // the plain text did not reach the disk.
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // Compares the whole text, which pins the key order, the two-space indent and the two keys that
  // follow the sample's own.
  EXPECT_EQ(MD5Cryptography().Decrypting(text),
            "{\n  \"points\": 731,\n  \"title\": \"Olá\",\n  \"packs\": [\n    1,\n    2\n  ],\n  \"name\": \"\",\n"
            "  \"hideFlags\": 0\n}");

  SampleRecord fresh;
  EXPECT_EQ(saver.Load(fresh).status, LoadStatus::Loaded);
  EXPECT_EQ(fresh.points, 731);
  EXPECT_EQ(fresh.title, "Olá");
  EXPECT_EQ(fresh.packs, (std::vector<int>{1, 2}));
}

TEST_F(SaveManagerTest, TheSameRecordSavedTwiceGivesIdenticalFiles) {
  SampleRecord record;
  record.points = 42;
  ASSERT_TRUE(saver.Save(record));
  const std::string first = ReadBytes(file);
  ASSERT_TRUE(saver.Save(record));
  EXPECT_EQ(ReadBytes(file), first);
}

TEST_F(SaveManagerTest, AMissingFileLeavesTheRecordAsItIs) {
  SampleRecord record;
  record.points = 9;
  ASSERT_TRUE(saver.Save(record));
  std::filesystem::remove(file);
  // The copy has to go too. A single save already makes it, and with the copy still there the load
  // would report Recovered instead of Missing.
  std::filesystem::remove(SaveManager::BackupPath(file));
  SampleRecord other;
  other.points = 3;
  EXPECT_EQ(saver.Load(other).status, LoadStatus::Missing);
  EXPECT_EQ(other.points, 3);
}

TEST_F(SaveManagerTest, LoadingTwiceDoesNotDoubleLists) {
  SampleRecord record;
  record.packs = {4, 5, 6};
  ASSERT_TRUE(saver.Save(record));
  SampleRecord loaded;
  // The list starts with other entries so that appending would show: two appending loads would
  // leave 1, 2, 4, 5, 6, 4, 5, 6, while replacing leaves 4, 5, 6.
  loaded.packs = {1, 2};
  saver.Load(loaded);
  saver.Load(loaded);
  EXPECT_EQ(loaded.packs, (std::vector<int>{4, 5, 6}));
}

TEST_F(SaveManagerTest, AFileOfTheOtherPassPhraseFailsAndLeavesTheRecordUnchanged) {
  // The text is well-formed JSON and properly encrypted; the pass phrase is the one thing that
  // does not fit. Its values differ from the record's defaults, so a partial load would be
  // noticed.
  WriteBytes(file, MD5Cryptography(PassPhrases::DataFiles()).Encrypting("{\"points\": 1, \"title\": \"x\"}"));
  SampleRecord record;
  record.packs = {7};
  engine::LogCapture log;
  const LoadResult result = saver.Load(record);
  EXPECT_EQ(result.status, LoadStatus::Unreadable);
  EXPECT_EQ(record.points, 500);
  EXPECT_EQ(record.title, "new");
  EXPECT_EQ(record.packs, (std::vector<int>{7}));
  // The unreadable file is kept, not deleted.
  EXPECT_EQ(result.setAsidePath, file + ".unreadable");
  EXPECT_TRUE(Exists(file + ".unreadable"));
  EXPECT_TRUE(log.Contains("could not be read"));
}

TEST_F(SaveManagerTest, AFileSetAsideEarlierIsTriedAgainAndPutBackWhenItReads) {
  SampleRecord player;
  player.points = 7;
  ASSERT_TRUE(saver.Save(player));
  // Under another pass phrase the file does not read: it is set aside, and while it is kept the
  // missing file is still no new player's.
  SaveManager otherPhrase("Sample");
  otherPhrase.SetParts(nullptr, std::make_shared<MD5Cryptography>(PassPhrases::DataFiles()));
  engine::LogCapture log;
  SampleRecord record;
  // The first call moves the file away, so the second finds nothing at the normal path. It must
  // still answer Unreadable, because Missing would let the caller treat a player with data as a
  // new one.
  EXPECT_EQ(otherPhrase.Load(record).status, LoadStatus::Unreadable);
  EXPECT_EQ(otherPhrase.Load(record).status, LoadStatus::Unreadable);
  ASSERT_TRUE(Exists(file + ".unreadable"));
  // A fresh record saved under that phrase meanwhile is set aside in its turn once the right phrase is back.
  SampleRecord fresh;
  // Now two files compete: the normal path holds 500 points under the other phrase, and the
  // set-aside file holds the 7 points the player really had.
  ASSERT_TRUE(otherPhrase.Save(fresh));

  SampleRecord back;
  const LoadResult result = saver.Load(back);
  EXPECT_EQ(result.status, LoadStatus::Recovered);
  EXPECT_EQ(back.points, 7);
  EXPECT_FALSE(Exists(file + ".unreadable"));
  // The name ".unreadable" was still taken when the fresh file had to move, so that file got the
  // numbered name. The older file then went back to the normal path, which freed its name.
  EXPECT_TRUE(Exists(file + ".unreadable.1"));
  SampleRecord again;
  // Loaded rather than Recovered shows that the first load repaired the disk and did not merely
  // fill the record.
  EXPECT_EQ(saver.Load(again).status, LoadStatus::Loaded);
  EXPECT_EQ(again.points, 7);
}

TEST_F(SaveManagerTest, AValueOfTheWrongKindChangesNothing) {
  // The first member reads well, the second does not: nothing at all is taken.
  WriteBytes(file, MD5Cryptography().Encrypting("{\"points\": 77, \"title\": 5}"));
  SampleRecord record;
  engine::LogCapture log;
  EXPECT_EQ(saver.Load(record).status, LoadStatus::Unreadable);
  // A load that wrote members as it read them would leave 77 here, a mix of old and new state.
  EXPECT_EQ(record.points, 500);
}

TEST_F(SaveManagerTest, ADamagedFileIsRecoveredFromTheLastGoodCopy) {
  SampleRecord record;
  record.points = 100;
  ASSERT_TRUE(saver.Save(record));
  // The second save turns the first file into the copy, so from here the file holds 200 and the
  // copy 100.
  record.points = 200;
  ASSERT_TRUE(saver.Save(record));
  EXPECT_TRUE(Exists(file + ".bak"));
  std::string damaged = ReadBytes(file);
  // Half of the encrypted text cannot give back the whole record, much as after a write that was
  // cut short.
  damaged.resize(damaged.size() / 2);
  WriteBytes(file, damaged);

  SampleRecord loaded;
  engine::LogCapture log;
  const LoadResult result = saver.Load(loaded);
  EXPECT_EQ(result.status, LoadStatus::Recovered);
  EXPECT_EQ(loaded.points, 100);
  // The damaged bytes are kept exactly as found, so nothing that might still be rescued from them
  // is lost.
  EXPECT_EQ(ReadBytes(file + ".unreadable"), damaged);
  // The good copy is back in its place.
  SampleRecord again;
  EXPECT_EQ(saver.Load(again).status, LoadStatus::Loaded);
  EXPECT_EQ(again.points, 100);
  EXPECT_TRUE(log.Contains("last good copy"));
}

TEST_F(SaveManagerTest, ADamagedFileNeverReplacesTheLastGoodCopy) {
  SampleRecord record;
  record.points = 1;
  ASSERT_TRUE(saver.Save(record));
  record.points = 2;
  ASSERT_TRUE(saver.Save(record));  // the copy now holds 1
  WriteBytes(file, "garbage");
  record.points = 3;
  ASSERT_TRUE(saver.Save(record));  // the copy must still hold 1, not the garbage
  // With the file gone, the copy is what the load can turn to. Had the garbage been rotated into
  // it, there would be no 1 to recover.
  std::filesystem::remove(file);
  SampleRecord loaded;
  engine::LogCapture log;
  EXPECT_EQ(saver.Load(loaded).status, LoadStatus::Recovered);
  EXPECT_EQ(loaded.points, 1);
}

TEST_F(SaveManagerTest, TheSaveFolderIsMadeAgainWhenItWasDeleted) {
  SampleRecord record;
  ASSERT_TRUE(saver.Save(record));
  std::filesystem::remove_all(folder / "Save");
  // The record has not changed since the first save, so this also shows that an unchanged save is
  // judged by what is on disk: skipping it here would leave no file at all.
  EXPECT_TRUE(saver.Save(record));
  EXPECT_TRUE(Exists(file));
}

TEST_F(SaveManagerTest, AFailedWriteIsReportedAndKeepsTheRecord) {
  SampleRecord record;
  ASSERT_TRUE(saver.Save(record));
  std::filesystem::remove(file);
  // A file cannot be renamed over a directory, so the write fails even for a user whom permission
  // bits would not stop.
  std::filesystem::create_directory(file);  // a folder where the file should go
  engine::LogCapture log;
  record.points = 5;
  EXPECT_FALSE(saver.Save(record));
  EXPECT_TRUE(log.Contains("Method <Save>: Exception - "));
  EXPECT_EQ(record.points, 5);
}

TEST_F(SaveManagerTest, ARecordSavedOnceHasItsLastGoodCopyAtOnce) {
  SampleRecord record;
  record.points = 61;
  ASSERT_TRUE(saver.Save(record));
  // The first save has no older file to turn into a copy, so the copy must come from the new text
  // itself.
  EXPECT_EQ(ReadBytes(SaveManager::BackupPath(file)), ReadBytes(file));
  // Damaged before it was ever saved again, it still comes back.
  WriteBytes(file, "damaged");
  SampleRecord loaded;
  EXPECT_EQ(saver.Load(loaded).status, LoadStatus::Recovered);
  EXPECT_EQ(loaded.points, 61);
}

// The file a save replaces becomes the last good copy as a second name of the old file, never of the
// new one: the new file damaged in place leaves the copy whole. A save of the text the file holds
// already writes nothing.
TEST_F(SaveManagerTest, TheReplacedFileIsTheLastGoodCopyAndAnUnchangedSaveWritesNothing) {
  SampleRecord record;
  // Three saves leave 3 in the file and 2 in the copy; 1 is gone, as a single older state is kept.
  for (int points : {1, 2, 3}) {
    record.points = points;
    ASSERT_TRUE(saver.Save(record));
  }
  SampleRecord fromCopy;
  // Decrypts and parses the copy by hand, since a Load would read the main file first and say
  // nothing about the copy.
  ASSERT_TRUE(fromCopy.PopulateFromSaveJson(
      nlohmann::ordered_json::parse(MD5Cryptography().Decrypting(ReadBytes(SaveManager::BackupPath(file)))), nullptr));
  EXPECT_EQ(fromCopy.points, 2);

  const long writes = engine::AtomicFile::Writes();
  ASSERT_TRUE(saver.Save(record));
  EXPECT_EQ(engine::AtomicFile::Writes(), writes) << "the file held this text already";

  WriteBytes(file, "damaged");  // in place, into the file's own bytes
  SampleRecord loaded;
  EXPECT_EQ(saver.Load(loaded).status, LoadStatus::Recovered);
  EXPECT_EQ(loaded.points, 2);
}

TEST_F(SaveManagerTest, AFolderThatCannotBeLookedIntoIsNoMissingFile) {
  SampleRecord record;
  record.points = 88;
  ASSERT_TRUE(saver.Save(record));
  // "Save" becomes a loop of links: every look inside it fails, as with no search permission.
  std::filesystem::rename(folder / "Save", folder / "Save.real");
  std::filesystem::create_directory_symlink("Save", folder / "Save");
  engine::LogCapture log;
  SampleRecord loaded;
  const LoadResult result = saver.Load(loaded);
  EXPECT_EQ(result.status, LoadStatus::Unreadable);
  EXPECT_EQ(loaded.points, 500);
  // When the folder cannot be examined the answer must be yes, so that a caller does not start
  // afresh over data that may exist.
  EXPECT_TRUE(SaveManager::MayHoldData(file));
  EXPECT_TRUE(log.Contains("no file is moved"));
  // Removes the link itself, not what it points to. Once the real folder has its name back, a
  // plain Loaded proves that the failed load moved nothing.
  std::filesystem::remove(folder / "Save");
  std::filesystem::rename(folder / "Save.real", folder / "Save");
  EXPECT_EQ(saver.Load(loaded).status, LoadStatus::Loaded);
  EXPECT_EQ(loaded.points, 88);
}

TEST_F(SaveManagerTest, AFailedWriteSaysItsKindAndWhatWasNotSaved) {
  struct Case {
    int errorNumber;
    SaveFailure::Kind kind;
  };
  // A used-up quota counts as a full disk and a refused permission as read-only; errors outside
  // these groups fall to Other.
  for (const Case& c : {Case{ENOSPC, SaveFailure::Kind::DiskFull}, Case{EDQUOT, SaveFailure::Kind::DiskFull},
                        Case{EROFS, SaveFailure::Kind::ReadOnly}, Case{EACCES, SaveFailure::Kind::ReadOnly},
                        Case{EISDIR, SaveFailure::Kind::Other}, Case{EIO, SaveFailure::Kind::Other}})
    EXPECT_EQ(SaveFailure::KindOf(c.errorNumber), c.kind) << c.errorNumber;

  std::vector<SaveFailure> told;
  // The handler is static and so shared by all savers; it is kept here to be put back afterwards.
  const auto keep = SaveManager::onSaveError;
  SaveManager::onSaveError = [&told](const SaveFailure& failure) { told.push_back(failure); };
  SaveManager profile("PlayerGlobalSettings");
  SampleRecord record;
  std::filesystem::create_directories(folder / "Save/PlayerGlobalSettings");  // a folder in its place
  EXPECT_FALSE(profile.Save(record));
  // Restored before the first ASSERT, which would leave the function on failure and keep a handler
  // that refers to the destroyed local list.
  SaveManager::onSaveError = keep;
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].kind, SaveFailure::Kind::Other);
  // The path ends in "Sample", six characters; cutting them leaves the folder with its slash,
  // ready for the other name.
  EXPECT_EQ(told[0].filePath, file.substr(0, file.size() - 6) + "PlayerGlobalSettings");
  EXPECT_EQ(told[0].WhatWasNotSaved(), "your coins, energy and options");
  EXPECT_FALSE(told[0].reason.empty());
}

TEST_F(SaveManagerTest, WithoutAPassPhraseAFileIsNotTakenForDamage) {
  SampleRecord record;
  ASSERT_TRUE(saver.Save(record));
  saver.SetParts(nullptr, std::make_shared<MD5Cryptography>(std::string()));
  engine::LogCapture log;
  EXPECT_EQ(saver.Load(record).status, LoadStatus::Unreadable);
  // A failure to decrypt without a phrase says nothing about the file, so it must stay where it is
  // and not be set aside.
  EXPECT_TRUE(Exists(file));
  EXPECT_FALSE(Exists(file + ".unreadable"));
}

TEST_F(SaveManagerTest, PlainFilesAnywhere) {
  // Neither "Deep" nor "Folder" exists yet, so the save has to create both levels.
  SaveManager plain = SaveManager::ForFile(folder / "Deep/Folder/sample.json", std::make_shared<PlainText>());
  SampleRecord record;
  record.points = 12;
  ASSERT_TRUE(plain.Save(record));
  const auto json = nlohmann::ordered_json::parse(ReadBytes(folder / "Deep/Folder/sample.json"));
  EXPECT_EQ(json["points"], 12);
  SampleRecord loaded;
  EXPECT_EQ(plain.Load(loaded).status, LoadStatus::Loaded);
  EXPECT_EQ(loaded.points, 12);
}

// A saver for a file of its own writes in the form it is given, and in the main save's when given none.
TEST_F(SaveManagerTest, AFileOfItsOwnIsWrittenInTheFormGiven) {
  // The codec is handed to the saver, while the reader decodes the raw file independently. In the
  // last row the codec is null and the reader is MD5Cryptography, which checks the default form.
  struct Case {
    const char* name;
    std::shared_ptr<ICryptographyHandler> codec;
    std::shared_ptr<ICryptographyHandler> reader;
  };
  const Case cases[] = {{"plain.json", std::make_shared<PlainText>(), std::make_shared<PlainText>()},
                        {"wrapped", std::make_shared<BinaryWrapped>(), std::make_shared<BinaryWrapped>()},
                        {"main", nullptr, std::make_shared<MD5Cryptography>()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / (std::string("Own/") + c.name);
    SaveManager own = SaveManager::ForFile(path, c.codec);
    SampleRecord record;
    record.points = 41;
    ASSERT_TRUE(own.Save(record));
    EXPECT_EQ(nlohmann::ordered_json::parse(c.reader->Decrypting(ReadBytes(path)))["points"], 41);
    SampleRecord loaded;
    EXPECT_EQ(own.Load(loaded).status, LoadStatus::Loaded);
    EXPECT_EQ(loaded.points, 41);
  }
}

}  // namespace
}  // namespace Brawler
