/*
 * Tests the preference store on real temporary folders, where it keeps prefs.json and, once a
 * write has replaced an earlier file, prefs.json.bak. A typical test puts bytes there by hand or
 * through Flush, opens a store on the folder, and compares its values, the log and the files left
 * behind. Opening is not a passive read: a damaged file is moved to a "damaged-" name and the
 * recovered values are written back at once, so raw files must be examined with that in mind. The
 * recurring rule is that bytes which cannot be read or replaced properly stay where they are,
 * while Flush and SaveProblem admit the failure.
 */
#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/DurableFile.h"
#include "engine/prefs/LoneSurrogates.h"
#include "tests/support/AnotherUser.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, eng::Preferences::Value, std::less<>>;

// Binary mode writes the bytes as given, NUL bytes included, and trunc drops what was there, so
// the exact comparisons with ReadText hold.
void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// A file that cannot be opened gives an empty text, the same as an empty file, so check existence
// separately where the difference matters.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names in `folder` that begin with `prefix`, sorted.
std::vector<std::string> NamesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    // With position 0, rfind can match at the start of the name and nowhere else. So
    // "prefs.json.damaged-" does not pick up "prefs.json.bak.damaged-" names.
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  // directory_iterator promises no order; the sort lets callers compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

// Gives 0 when the file cannot be examined. Comparing two results shows whether a new file was put
// in place, even if its content is the same.
ino_t Inode(const fs::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The values a fresh store finds in `folder`, and whether it logged an error doing so.
Values Reopen(const fs::path& folder, bool* loggedError = nullptr) {
  // The capture has to exist before the store opens, as the errors of interest are logged during
  // OpenFolder.
  eng::LogCapture capture;
  eng::Preferences store;
  EXPECT_TRUE(store.OpenFolder(folder));
  // Callers set their flag to true beforehand, so a false can only have come from here.
  if (loggedError) *loggedError = capture.Count(eng::LogLevel::Error) > 0;
  return store.All();
}

// Covers both ends of the 32-bit range, an empty text, a key with quotes in it, and texts with
// escapes and non-ASCII characters. The first store is gone before the second opens, so the file
// alone carries the values.
TEST(Preferences, RoundTripAcrossTwoStoresOnOneFolder) {
  zxtest::TempDir dir;
  {
    eng::Preferences store;
    ASSERT_TRUE(store.OpenFolder(dir.Path()));
    store.SetInt("QB_coins", 1250);
    store.SetInt("QB_min", INT32_MIN);
    store.SetInt("QB_max", INT32_MAX);
    store.SetString("QB_mymotos", "0, 3, 1");
    store.SetString("QB_empty", "");
    store.SetString("odd \"text\"", "line\nbreak \\ tab\t é 車");
    store.SetString("QB_gone", "x");
    store.DeleteKey("QB_gone");
    EXPECT_TRUE(store.HasPendingChanges());
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(store.FilePath(), dir / "prefs.json");
  }
  bool loggedError = true;
  Values expected{
      {"QB_coins", 1250},          {"QB_min", INT32_MIN},
      {"QB_max", INT32_MAX},       {"QB_mymotos", std::string("0, 3, 1")},
      {"QB_empty", std::string()}, {"odd \"text\"", std::string("line\nbreak \\ tab\t é 車")}};
  EXPECT_EQ(Reopen(dir.Path(), &loggedError), expected);
  EXPECT_FALSE(loggedError);

  // Integers are JSON numbers, texts JSON strings, keys in sorted order.
  std::string text = ReadText(dir / "prefs.json");
  EXPECT_NE(text.find("\"QB_coins\": 1250"), std::string::npos) << text;
  EXPECT_NE(text.find("\"QB_mymotos\": \"0, 3, 1\""), std::string::npos) << text;
  // Coins before empty and max before min: the second pair was set in the opposite order, so the
  // file follows the sorting of the keys and not the order of the calls.
  EXPECT_LT(text.find("QB_coins"), text.find("QB_empty"));
  EXPECT_LT(text.find("QB_max"), text.find("QB_min"));
}

TEST(Preferences, AbsentKeysAndDeletesSurviveReopening) {
  zxtest::TempDir dir;
  {
    eng::Preferences store;
    ASSERT_TRUE(store.OpenFolder(dir.Path()));
    EXPECT_EQ(store.GetInt("QB_coins"), 0);
    // The caller's default comes back for an absent key, and asking for it does not create the
    // key, as HasKey shows below.
    EXPECT_EQ(store.GetInt("QB_coins", -7), -7);
    EXPECT_EQ(store.GetString("QB_mymotos"), "");
    EXPECT_FALSE(store.HasKey("QB_coins"));
    store.SetInt("QB_playagain", 1);
    store.SetString("QB_tutorialstore", "store");
    ASSERT_TRUE(store.Flush());
  }
  eng::Preferences store;
  ASSERT_TRUE(store.OpenFolder(dir.Path()));
  EXPECT_TRUE(store.HasKey("QB_playagain"));
  EXPECT_EQ(store.GetInt("QB_tutorialstore", 5), 5);  // a text read as an integer
  // The reverse mismatch: the integer 1 is not turned into the text "1". A value of the other type
  // gives the default, just as an absent key does.
  EXPECT_EQ(store.GetString("QB_playagain", "none"), "none");
  // The key came from the file, so the deletion has to count as a change and reach the disk, or
  // the next start would bring it back.
  store.DeleteKey("QB_playagain");
  EXPECT_FALSE(store.HasKey("QB_playagain"));
  ASSERT_TRUE(store.Flush());

  Values expected{{"QB_tutorialstore", std::string("store")}};
  EXPECT_EQ(Reopen(dir.Path()), expected);
}

// A setter that is given the value already stored must not mark the store as changed, or each
// Flush would replace the file and its backup for nothing.
TEST(Preferences, WritesOnlyWhenSomethingChanged) {
  zxtest::TempDir dir;
  WriteText(dir / "prefs.json", R"({"QB_coins": 10, "QB_mymotos": "0"})");
  ino_t original = Inode(dir / "prefs.json");

  eng::Preferences store;
  ASSERT_TRUE(store.OpenFolder(dir.Path()));
  store.SetInt("QB_coins", 10);        // the same value
  store.SetString("QB_mymotos", "0");  // the same text
  store.DeleteKey("QB_absent");
  EXPECT_FALSE(store.HasPendingChanges());
  EXPECT_TRUE(store.Flush());
  // Every write renames a new file into place, so an untouched inode means no write.
  EXPECT_EQ(Inode(dir / "prefs.json"), original);
  // A backup is made as part of a write, so its absence is a second sign that none took place.
  EXPECT_FALSE(fs::exists(dir / "prefs.json.bak"));

  store.SetInt("QB_coins", 11);
  ASSERT_TRUE(store.Flush());
  EXPECT_NE(Inode(dir / "prefs.json"), original);
  ino_t written = Inode(dir / "prefs.json");
  // Nothing has changed since the last write, so this Flush succeeds and leaves the file as it is.
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(Inode(dir / "prefs.json"), written);
}

// The backup stays one write behind: after 2 is flushed it holds the text with 1, and after 3 is
// flushed the text with 2.
TEST(Preferences, BackupHoldsTheFileBeforeTheLastWrite) {
  zxtest::TempDir dir;
  eng::Preferences store;
  ASSERT_TRUE(store.OpenFolder(dir.Path()));
  store.SetInt("QB_coins", 1);
  ASSERT_TRUE(store.Flush());
  EXPECT_FALSE(fs::exists(dir / "prefs.json.bak"));  // nothing before the first write
  std::string first = ReadText(dir / "prefs.json");
  store.SetInt("QB_coins", 2);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(ReadText(dir / "prefs.json.bak"), first);
  std::string second = ReadText(dir / "prefs.json");
  store.SetInt("QB_coins", 3);
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(ReadText(dir / "prefs.json.bak"), second);
  // The exact list also proves that three writes left no temporary names behind.
  EXPECT_EQ(NamesStartingWith(dir.Path(), "prefs"),
            (std::vector<std::string>{"prefs.json", "prefs.json.bak"}));
}

// A kill can leave temporary names behind, as hard links to live files or as anything
// else, and someone may plant links there. The next write must go around them, never
// write through them.
TEST(Preferences, LeftoverTemporaryNamesNeverCorruptTheLiveFiles) {
  zxtest::TempDir dir;
  zxtest::TempDir elsewhere;
  WriteText(elsewhere / "victim", "not yours");
  eng::Preferences store;
  ASSERT_TRUE(store.OpenFolder(dir.Path()));
  store.SetInt("QB_coins", 1);
  ASSERT_TRUE(store.Flush());
  store.SetInt("QB_coins", 2);
  ASSERT_TRUE(store.Flush());
  // The text with coins 2. It must be what the backup holds after the next write, although planted
  // names will be linked to the live files by then.
  std::string current = ReadText(dir / "prefs.json");
  if (::link((dir / "prefs.json").c_str(), (dir / "prefs.json.tmp").c_str()) != 0) {
    GTEST_SKIP() << "no hard links here (the browser's file system), so no such leftovers";
  }
  ASSERT_EQ(::link((dir / "prefs.json.bak").c_str(), (dir / "prefs.json.bak.tmp").c_str()), 0);
  // Every name this process could pick next, some links to a file outside the folder.
  const std::string pid = std::to_string(::getpid());
  // Odd numbers plant symbolic links to the victim for both files. Even numbers plant a folder in
  // the way of prefs.json and a hard link to the live backup in the way of prefs.json.bak. Of the
  // 60 numbers 30 are even, hence the 30 folders counted below.
  for (int n = 1; n <= 60; ++n) {
    const std::string suffix = ".tmp-" + pid + "-" + std::to_string(n);
    if (n % 2) {
      fs::create_symlink(elsewhere / "victim", dir / ("prefs.json" + suffix));
      fs::create_symlink(elsewhere / "victim", dir / ("prefs.json.bak" + suffix));
    } else {
      fs::create_directory(dir / ("prefs.json" + suffix));
      (void)::link((dir / "prefs.json.bak").c_str(), (dir / ("prefs.json.bak" + suffix)).c_str());
    }
  }

  store.SetInt("QB_coins", 3);
  ASSERT_TRUE(store.Flush());
  // Writing into an existing name would have changed a live file through its hard link, or the
  // victim through a symbolic one. The backup holding the text with 2 and the untouched victim
  // rule out both.
  EXPECT_EQ(ReadText(dir / "prefs.json.bak"), current);
  EXPECT_NE(ReadText(dir / "prefs.json"), current);
  EXPECT_EQ(ReadText(elsewhere / "victim"), "not yours");
  EXPECT_EQ(Reopen(dir.Path()), (Values{{"QB_coins", 3}}));

  // The next game on the folder clears what the killed one left, and keeps stray folders.
  eng::durable::RemoveStaleTemporaries(dir.Path());
  // Hard links and symbolic links are removed as names, so neither the live backup nor the victim
  // loses its content.
  EXPECT_EQ(NamesStartingWith(dir.Path(), "prefs.json.bak.tmp"), std::vector<std::string>{});
  const auto left = NamesStartingWith(dir.Path(), "prefs.json.tmp");
  // The 30 folders get a ".stray-" name that still begins with "prefs.json.tmp", so this prefix
  // finds them. The links and the plain "prefs.json.tmp" are gone, or the count would be higher.
  EXPECT_EQ(left.size(), 30u);
  for (const std::string& name : left) {
    EXPECT_NE(name.find(".stray-"), std::string::npos) << name;
    EXPECT_TRUE(fs::is_directory(dir / name)) << name;
  }
  EXPECT_EQ(ReadText(elsewhere / "victim"), "not yours");
  EXPECT_EQ(Reopen(dir.Path()), (Values{{"QB_coins", 3}}));
}

TEST(Preferences, ReadsFilesThatToolsWroteByHand) {
  struct Case {
    const char* name;
    const char* text;
    Values expected;
  };
  // A number is judged by its value and not its spelling: 120.0 and 1e3 load as 120 and 1000. A
  // quoted "42" remains a text.
  const Case cases[] = {
      {"compact",
       R"({"QB_coins":5,"QB_mymotos":"0, 2"})",
       {{"QB_coins", 5}, {"QB_mymotos", std::string("0, 2")}}},
      {"pretty, unsorted, spaced",
       "\n{\n\t\"b\" : -3 ,\n  \"a\":\"x\"\n}\n\n",
       {{"a", std::string("x")}, {"b", -3}}},
      {"empty object", "{}", {}},
      {"integral numbers written as fractions",
       R"({"a": 120.0, "b": 1e3, "c": -0.0})",
       {{"a", 120}, {"b", 1000}, {"c", 0}}},
      {"limits of 32 bits",
       R"({"lo": -2147483648, "hi": 2147483647})",
       {{"lo", INT32_MIN}, {"hi", INT32_MAX}}},
      {"escapes", R"({"t": "caf\u00e9 \"q\"\n"})", {{"t", std::string("café \"q\"\n")}}},
      {"numeric text stays a text", R"({"QB_coins": "42"})", {{"QB_coins", std::string("42")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zxtest::TempDir dir;
    WriteText(dir / "prefs.json", c.text);
    bool loggedError = true;
    EXPECT_EQ(Reopen(dir.Path(), &loggedError), c.expected);
    EXPECT_FALSE(loggedError);
    // No backup and no kept copy has appeared, so reading an untidy but valid file did not set off
    // a repair.
    EXPECT_EQ(NamesStartingWith(dir.Path(), "prefs"), std::vector<std::string>{"prefs.json"});
  }
}

TEST(Preferences, DamagedFilesFallBackAndAreKeptAside) {
  // Its values differ from those in the damaged files, so the expected result shows which file a
  // value came from.
  const std::string goodBackup = R"({"QB_coins": 5, "QB_highscore": 800, "QB_mymotos": "0"})";
  const Values backupValues{
      {"QB_coins", 5}, {"QB_highscore", 800}, {"QB_mymotos", std::string("0")}};
  struct Case {
    const char* name;
    std::optional<std::string> main;    // prefs.json; none: missing
    std::optional<std::string> backup;  // prefs.json.bak; none: missing
    Values expected;
    bool mainKeptAside;
    bool backupKeptAside;
  };
  // A main file that does not parse as an object is replaced by the whole backup. If only some
  // values are bad, the good ones stay and just the bad keys are looked up in the backup: `true`
  // for QB_coins becomes 5, while 900 for QB_highscore beats the backup's 800. A bad key that the
  // backup lacks is dropped. A key found only in the backup is not added, so QB_mymotos is missing
  // from the result of the 32-bit case.
  const Case cases[] = {
      {"garbage", "\x89PNG not a preference file {", goodBackup, backupValues, true, false},
      {"truncated", R"({"QB_coins": 7, "QB_myMo)", goodBackup, backupValues, true, false},
      {"array instead of object", "[1, 2, 3]", goodBackup, backupValues, true, false},
      {"a bare text", R"("QB_coins")", goodBackup, backupValues, true, false},
      {"empty file", "", goodBackup, backupValues, true, false},
      {"zeroed file", std::string(64, '\0'), goodBackup, backupValues, true, false},
      {"missing file with good backup", std::nullopt, goodBackup, backupValues, false, false},
      {"wrong types: only the bad keys come from the backup",
       R"({"QB_coins": true, "QB_highscore": 900, "QB_mymotos": "0, 2", "QB_limits": null,
           "QB_adv": [1], "QB_tutorialstore": {}})",
       goodBackup,
       {{"QB_coins", 5}, {"QB_highscore", 900}, {"QB_mymotos", std::string("0, 2")}},
       true,
       false},
      {"numbers that are no 32-bit integers",
       R"({"QB_coins": 1.5, "QB_adv": 5000000000, "QB_highscore": -2147483649, "QB_x": 3})",
       goodBackup,
       {{"QB_coins", 5}, {"QB_highscore", 800}, {"QB_x", 3}},
       true,
       false},
      {"bad value without a backup",
       R"({"QB_coins": 1e40, "QB_mymotos": "0, 1"})",
       std::nullopt,
       {{"QB_mymotos", std::string("0, 1")}},
       true,
       false},
      {"damaged file without a backup", "{{{", std::nullopt, {}, true, false},
      {"both damaged", "garbage", R"({"QB_coins": 5, "QB_hi)", {}, true, true},
      {"missing file, damaged backup", std::nullopt, "[]", {}, false, true},
      {"damaged file, backup with a bad value",
       "",
       R"({"QB_coins": 5, "QB_adv": 0.5})",
       {{"QB_coins", 5}},
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zxtest::TempDir dir;
    if (c.main) WriteText(dir / "prefs.json", *c.main);
    if (c.backup) WriteText(dir / "prefs.json.bak", *c.backup);

    eng::LogCapture capture;
    eng::Preferences store;
    ASSERT_TRUE(store.OpenFolder(dir.Path()));
    EXPECT_EQ(store.All(), c.expected);
    // This holds for a missing prefs.json too: with a backup present, its absence is reported as
    // an error and not taken for a first start.
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, (dir / "prefs.json").string()));

    // Damaged files keep their exact bytes under a new name.
    auto mainAside = NamesStartingWith(dir.Path(), "prefs.json.damaged-");
    auto backupAside = NamesStartingWith(dir.Path(), "prefs.json.bak.damaged-");
    // These two must be ASSERT, since the lines below index element 0, which does not exist in an
    // empty list.
    ASSERT_EQ(mainAside.size(), c.mainKeptAside ? 1u : 0u);
    ASSERT_EQ(backupAside.size(), c.backupKeptAside ? 1u : 0u);
    if (c.mainKeptAside) {
      EXPECT_EQ(ReadText(dir / mainAside[0]), *c.main);
      EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, mainAside[0]));
    }
    if (c.backupKeptAside) {
      EXPECT_EQ(ReadText(dir / backupAside[0]), *c.backup);
    } else if (c.backup) {
      EXPECT_EQ(ReadText(dir / "prefs.json.bak"), *c.backup);  // a good backup stays
    }

    // The recovered store is written back at once: the next start is clean.
    EXPECT_FALSE(store.HasPendingChanges());
    bool loggedError = true;
    // Opening a second time must give the same values without an error, even where nothing could
    // be recovered and the result is an empty store.
    EXPECT_EQ(Reopen(dir.Path(), &loggedError), c.expected);
    EXPECT_FALSE(loggedError);
  }
}

// Files that are no preference file of ours: damaged, kept aside, the backup loaded. None
// of them may hang the start or be read whole.
TEST(Preferences, WhatIsNoRegularFileOrTooLargeIsDamaged) {
  struct Case {
    const char* name;
    // Puts the obstacle at the path it is given, which will be prefs.json.
    std::function<void(const fs::path&)> make;
    bool nativeOnly = false;  // node's file system under the web build has no such files
  };
  const Case cases[] = {
      {"a folder",
       [](const fs::path& f) {
         fs::create_directory(f);
         WriteText(f / "inside", "kept");
       }},
      {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, true},
      {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, true},
      {"a 40 GB sparse file",
       [](const fs::path& f) {
         WriteText(f, "{");
         // 40 << 30 is 42949672960 bytes. resize_file only sets the length, so the file takes up
         // almost no disk space, but a reader that loaded it whole would need that much memory.
         fs::resize_file(f, 40ull << 30);
       },
       true},
      {"one byte past the limit",
       [](const fs::path& f) {
         // The padding alone is as long as the limit, so the JSON around it pushes the text over.
         // The text is otherwise valid and says 1 for QB_coins, so loading the backup's 5 shows
         // that size alone was the reason.
         WriteText(f, "{\"QB_coins\": 1, \"pad\": \"" +
                          std::string(eng::Preferences::kMaxTextBytes, 'x') + "\"}");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
#ifdef __EMSCRIPTEN__
    if (c.nativeOnly) continue;
#endif
    zxtest::TempDir dir;
    c.make(dir / "prefs.json");
    WriteText(dir / "prefs.json.bak", R"({"QB_coins": 5})");
    eng::LogCapture capture;
    eng::Preferences store;
    ASSERT_TRUE(store.OpenFolder(dir.Path()));
    EXPECT_EQ(store.All(), (Values{{"QB_coins", 5}}));
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "prefs.json"));
    EXPECT_EQ(NamesStartingWith(dir.Path(), "prefs.json.damaged-").size(), 1u);
    // symlink_status looks at the name itself, so a link left in place of prefs.json would fail
    // here even if it led to a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "prefs.json")));
    // Damage that was repaired is not a saving problem, so nothing is left to report.
    EXPECT_EQ(store.SaveProblem(), "");
  }
}

TEST(Preferences, AFileJustWithinTheLimitLoads) {
  zxtest::TempDir dir;
  std::string text = "{\"pad\": \"\"}";
  // Index 9 lies between the two quotes of the empty value. The frame is 11 bytes long, so adding
  // the limit minus 11 makes the text exactly as long as the limit, which must still be accepted.
  text.insert(9, eng::Preferences::kMaxTextBytes - text.size(), 'x');
  ASSERT_EQ(text.size(), eng::Preferences::kMaxTextBytes);
  WriteText(dir / "prefs.json", text);
  bool loggedError = true;
  EXPECT_EQ(Reopen(dir.Path(), &loggedError).size(), 1u);
  EXPECT_FALSE(loggedError);
}

// Another user's file (or a disk error) is no damage: taking it for one would move the
// good file aside and roll the progress back to the backup.
TEST(Preferences, AFileWeMayNotReadIsLeftAloneAndNeverRolledBack) {
  if (!zxtest::PermissionsCanBeTried()) GTEST_SKIP() << "no permissions to try here";
  zxtest::TempDir dir;
  WriteText(dir / "prefs.json", R"({"QB_coins": 123456})");
  WriteText(dir / "prefs.json.bak", R"({"QB_coins": 100})");
  fs::permissions(dir / "prefs.json", fs::perms::none);
  // The callback returns a description of the first thing that went wrong, and an empty text means
  // that all checks held. The result is judged after the call.
  const std::string problem = zxtest::AsAnotherUser([&]() -> std::string {
    eng::LogCapture capture;
    eng::Preferences store;
    if (store.OpenFolder(dir.Path())) return "the store opened as if all were well";
    // 0 is the default for an absent key. A 100 here would mean that the backup had been loaded in
    // place of a good file that merely could not be read.
    if (store.GetInt("QB_coins") != 0) return "loaded " + std::to_string(store.GetInt("QB_coins"));
    if (store.SaveProblem().find("Permission denied") == std::string::npos) {
      return "the problem does not name the permission: " + store.SaveProblem();
    }
    store.SetInt("QB_coins", 7);
    // Had this save gone through, 7 would have replaced the 123456 that the store never saw.
    if (store.Flush()) return "a save over the unreadable file claimed success";
    if (!capture.Contains(eng::LogLevel::Error, "Permission denied")) return "nothing logged";
    return "";
  });
  EXPECT_EQ(problem, "");
  // Reading has to be allowed again before the test can compare the bytes.
  fs::permissions(dir / "prefs.json", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadText(dir / "prefs.json"), R"({"QB_coins": 123456})");
  EXPECT_EQ(ReadText(dir / "prefs.json.bak"), R"({"QB_coins": 100})");
  // No "damaged-" name in the list: the unreadable file was not moved aside.
  EXPECT_EQ(NamesStartingWith(dir.Path(), "prefs"),
            (std::vector<std::string>{"prefs.json", "prefs.json.bak"}));
}

TEST(Preferences, AFolderWeMayNotEnterIsNamedForThePermission) {
  if (!zxtest::PermissionsCanBeTried()) GTEST_SKIP() << "no permissions to try here";
  zxtest::TempDir dir;
  const fs::path folder = dir / "data";
  fs::create_directory(folder);
  WriteText(folder / "prefs.json", "damaged {");
  zxtest::GiveToCheckUser(folder);
  // Without the execute bit a folder's names may be listed, but nothing inside can be reached.
  // Opening prefs.json then fails for lack of permission, which is different from the file being
  // missing or damaged.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_write);  // no entering
  const std::string problem = zxtest::AsAnotherUser([&]() -> std::string {
    eng::LogCapture capture;
    eng::Preferences store;
    if (store.OpenFolder(folder)) return "the store opened as if all were well";
    // Names tried inside this folder are refused as well, and that must not be reported as if they
    // were all taken.
    if (capture.Contains(eng::LogLevel::Error, "no free name")) return "blamed on the names";
    if (!capture.Contains(eng::LogLevel::Error, "Permission denied")) {
      return "the log does not name the permission";
    }
    return "";
  });
  // Given back before the check below, which has to enter the folder to read the file.
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(ReadText(folder / "prefs.json"), "damaged {");
}

TEST(Preferences, RepeatedDamageNeverOverwritesAKeptFile) {
  zxtest::TempDir dir;
  // Opening moves the damaged file aside and writes a new prefs.json, which the next round
  // overwrites with new damage.
  for (const char* damage : {"first", "second", "third"}) {
    WriteText(dir / "prefs.json", damage);
    eng::LogCapture capture;
    eng::Preferences store;
    ASSERT_TRUE(store.OpenFolder(dir.Path()));
  }
  // All three within the same second: distinct names, each with its own bytes.
  auto aside = NamesStartingWith(dir.Path(), "prefs.json.damaged-");
  ASSERT_EQ(aside.size(), 3u);
  // The contents are sorted because the order of the names need not be the order in which the
  // files were damaged.
  std::vector<std::string> contents;
  for (const auto& name : aside) contents.push_back(ReadText(dir / name));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(Preferences, FailedWriteIsSaidUntilSavingWorksAgain) {
  zxtest::TempDir dir;
  fs::path folder = dir / "data";
  eng::Preferences store;
  // The "data" folder does not exist yet; opening creates it, which is why it can be removed
  // below.
  ASSERT_TRUE(store.OpenFolder(folder));
  store.SetInt("QB_coins", 30);

  // The folder turns into a plain file: nothing can be created in it.
  fs::remove_all(folder);
  WriteText(folder, "not a folder");
  eng::LogCapture capture;
  EXPECT_FALSE(store.Flush());
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(store.HasPendingChanges());
  // Two failed saves, one entry: the failure is logged when it begins and not repeated while it
  // lasts. SaveProblem keeps the reason available in the meantime.
  EXPECT_EQ(capture.Count(eng::LogLevel::Error), 1u);
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "prefs.json"));
  EXPECT_NE(store.SaveProblem().find("prefs.json"), std::string::npos) << store.SaveProblem();

  fs::remove(folder);
  fs::create_directory(folder);
  // No setter is called again. The value stayed pending through both failures, so a plain Flush is
  // enough to save it.
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(store.HasPendingChanges());
  EXPECT_EQ(store.SaveProblem(), "");
  // The recovery is as loud as the failure was.
  EXPECT_EQ(capture.Count(eng::LogLevel::Error), 2u);
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "saving works again"));
  EXPECT_EQ(Reopen(folder), (Values{{"QB_coins", 30}}));
}

TEST(Preferences, AnUnusableFolderLeavesTheStoreInMemoryAndSaysSo) {
  zxtest::TempDir dir;
  WriteText(dir / "file", "x");
  eng::LogCapture capture;
  eng::Preferences store;
  // Neither path can become a folder: the first is a plain file, and the second would have to lie
  // inside that file.
  EXPECT_FALSE(store.OpenFolder(dir / "file"));
  EXPECT_FALSE(store.OpenFolder(dir / "file" / "below"));
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "file"));
  EXPECT_FALSE(store.FilePath().has_value());
  EXPECT_NE(store.SaveProblem().find("cannot use the folder"), std::string::npos)
      << store.SaveProblem();
  store.SetInt("QB_coins", 4);
  // Nothing was saved, and the store does not claim otherwise.
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(store.HasPendingChanges());
  EXPECT_EQ(store.GetInt("QB_coins"), 4);
}

// The counterpart of the test above: a store that was never opened on anything has nowhere to save
// by intent, so Flush succeeds and clears the pending state. After a failed open the same calls
// must report failure.
TEST(Preferences, AStoreMeantForMemoryHasNothingToSave) {
  eng::Preferences store;
  store.SetInt("QB_coins", 4);
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(store.HasPendingChanges());
  EXPECT_EQ(store.SaveProblem(), "");
}

TEST(Preferences, OpenFolderCreatesMissingFolders) {
  zxtest::TempDir dir;
  eng::Preferences store;
  // Neither level exists beforehand, so both have to be created.
  ASSERT_TRUE(store.OpenFolder(dir / "a" / "b"));
  store.SetString("QB_limits", "ATRIBUTOS LIMITADO");
  ASSERT_TRUE(store.Flush());
  EXPECT_EQ(Reopen(dir / "a" / "b"), (Values{{"QB_limits", std::string("ATRIBUTOS LIMITADO")}}));
}

// The browser's storage may hand over lone UTF-16 surrogates (as WTF-8: ED A0..BF xx): a
// text holding them is no damage, and saves back byte for byte, whatever private-use
// characters it holds besides.
TEST(Preferences, LoneSurrogatesReadAndSaveByteForByte) {
  // The first and the last surrogate, U+D800 and U+DFFF, so both ends of the range are covered.
  const std::string high = "\xED\xA0\x80", low = "\xED\xBF\xBF";
  const std::string firstPrivate = "\xF3\xB0\x80\x80";  // U+F0000, where hiding would start
  // Surrogates appear in a value, at the start of a key, and twice in a row. The private-use
  // character next to them must not be mistaken for a hidden surrogate when the text is restored.
  const std::string text = "{\"QB_coins\": 9, \"name\": \"a" + high + "b" + low + firstPrivate +
                           "\", \"" + low + "key\": \"" + high + high + "\"}";
  zxtest::TempDir dir;
  WriteText(dir / "prefs.json", text);
  bool loggedError = true;
  const Values expected{
      {"QB_coins", 9}, {"name", "a" + high + "b" + low + firstPrivate}, {low + "key", high + high}};
  EXPECT_EQ(Reopen(dir.Path(), &loggedError), expected);
  EXPECT_FALSE(loggedError);
  {
    eng::Preferences store;
    ASSERT_TRUE(store.OpenFolder(dir.Path()));
    // A real change is needed, since Flush writes nothing without one. It makes the store write
    // the whole text again, surrogates included.
    store.SetInt("QB_coins", 10);
    ASSERT_TRUE(store.Flush());
  }
  const std::string saved = ReadText(dir / "prefs.json");
  EXPECT_NE(saved.find("\"a" + high + "b" + low + firstPrivate + "\""), std::string::npos);
  EXPECT_NE(saved.find("\"" + low + "key\": \"" + high + high + "\""), std::string::npos);
  Values after = expected;
  after["QB_coins"] = 10;
  EXPECT_EQ(Reopen(dir.Path(), &loggedError), after);
  EXPECT_FALSE(loggedError);
}

TEST(LoneSurrogates, HideBehindAFreeBlockAndComeBack) {
  namespace ls = eng::lonesurrogates;
  const std::string text = "x\xED\xA0\x80y\xED\xAF\xBF\xED\xB0\x80z\xF3\xB0\x80\x81";
  EXPECT_TRUE(ls::Holds(text));
  EXPECT_FALSE(ls::Holds("caf\xC3\xA9 \xED\x9F\xBF"));  // U+D7FF is no surrogate
  const auto block = ls::FreeBlock(text);
  ASSERT_TRUE(block.has_value());
  EXPECT_EQ(*block, 0xF0800u);  // U+F0001 is in the first block
  const std::string hidden = ls::Hide(text, *block);
  EXPECT_FALSE(ls::Holds(hidden));
  // Restore has to be given the block that Hide used, as the block is what tells hidden surrogates
  // from ordinary characters.
  EXPECT_EQ(ls::Restore(hidden, *block), text);
  // A text that holds some of every block leaves none to hide in.
  std::string everyBlock;
  // Steps through U+F0000 to U+10FFFF and takes the first character of each block: 0x20000 / 0x800
  // = 64 characters. The body spells them out as four UTF-8 bytes, so 0xF0000 becomes F3 B0 80 80.
  for (char32_t c = 0xF0000; c < 0x110000; c += 0x800) {
    everyBlock += static_cast<char>(0xF0 | (c >> 18));
    everyBlock += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    everyBlock += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    everyBlock += static_cast<char>(0x80 | (c & 0x3F));
  }
  EXPECT_FALSE(ls::FreeBlock(everyBlock).has_value());
}

TEST(Preferences, TextsThatAreNotUtf8StillSave) {
  zxtest::TempDir dir;
  eng::Preferences store;
  ASSERT_TRUE(store.OpenFolder(dir.Path()));
  // The literal is split because "b" is a hex digit: written as one piece, the escape would run on
  // and take it in.
  store.SetString("name",
                  "a\xff"
                  "b");
  store.SetInt("QB_coins", 9);
  ASSERT_TRUE(store.Flush());
  // The invalid byte FF comes back as EF BF BD, the replacement character U+FFFD. Unlike a lone
  // surrogate it is not preserved, but it does not stop the save, and the other key is kept.
  EXPECT_EQ(Reopen(dir.Path()), (Values{{"QB_coins", 9},
                                        {"name", std::string("a\xEF\xBF\xBD"
                                                             "b")}}));
}

}  // namespace
