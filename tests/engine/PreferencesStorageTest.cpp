// The preference store kept in a storage other than a file (the browser's local storage),
// here a map of named texts that can be told to fail.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/PrefsFileFormat.h"

namespace {

using Values = std::map<std::string, eng::Preferences::Value, std::less<>>;

// What a storage holds, shared by the stores of one test (like a page's local storage).
struct Shelf {
  // Named texts: the store's own is "prefs", and kept copies stand beside it. The map is sorted
  // and "prefs" is a prefix of "prefs.damaged-1", so it comes first and a test can reach the kept
  // copy with std::next(begin()).
  std::map<std::string, std::string> texts;
  // The three switches are read during the call itself, so a test can turn one on or off after the
  // storage has been handed to a store.
  bool loadFails = false;
  bool saveFails = false;
  bool keepAsideFails = false;
  // Counts saves that succeeded. A refused save returns before the increment, so 0 proves that
  // nothing was written.
  int saves = 0;
};

// Holds a reference, because the store takes ownership of the storage while the test goes on
// reading the shelf. Declare the Shelf before the store, so that it is destroyed after it.
class ShelfStorage final : public eng::PreferencesStorage {
 public:
  explicit ShelfStorage(Shelf& shelf) : shelf_(shelf) {}
  std::string Describe() const override { return "shelf \"prefs\""; }
  // Keeps three outcomes apart: false with an error means unreadable, true with nullopt means
  // nothing was saved yet, and true with a text means content. An empty text is content too, which
  // is why the "empty" case below counts as damage and a first start does not.
  bool Load(std::optional<std::string>& text, std::string& error) override {
    if (shelf_.loadFails) {
      error = "the shelf is locked";
      return false;
    }
    auto it = shelf_.texts.find("prefs");
    text = it == shelf_.texts.end() ? std::nullopt : std::optional(it->second);
    return true;
  }
  // A refused save returns before touching the texts, so the previous text survives it.
  bool Save(const std::string& text, std::string& error) override {
    if (shelf_.saveFails) {
      error = "the shelf is full";
      return false;
    }
    ++shelf_.saves;
    shelf_.texts["prefs"] = text;
    return true;
  }
  // Returns the name the copy was given. On failure the name is empty and `error` says why.
  std::string KeepAside(const std::string& text, std::string& error) override {
    if (shelf_.keepAsideFails) {
      error = "no room to keep it";
      return {};
    }
    // The number is the count of texts so far: with "prefs" alone on the shelf the copy becomes
    // "prefs.damaged-1". Nothing in this class removes a text, so the next copy gets a higher
    // number.
    const std::string name = "prefs.damaged-" + std::to_string(shelf_.texts.size());
    shelf_.texts[name] = text;
    return name;
  }

 private:
  Shelf& shelf_;
};

// Makes a new storage over the same shelf, which is how a second store can play the next start of
// the game.
std::unique_ptr<eng::PreferencesStorage> On(Shelf& shelf) {
  return std::make_unique<ShelfStorage>(shelf);
}

// An empty shelf opens without error, and a Flush with nothing changed reports success without
// calling Save.
TEST(PreferencesStorage, FirstStartSavesOnlyWhenSomethingChanges) {
  Shelf shelf;
  eng::LogCapture capture;
  eng::Preferences store;
  ASSERT_TRUE(store.OpenStorage(On(shelf)));
  EXPECT_TRUE(store.All().empty());
  EXPECT_FALSE(store.FilePath());
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(shelf.saves, 0);

  store.SetInt("QB_coins", 1250);
  store.SetString("QB_mymotos", "0, 3");
  ASSERT_TRUE(store.Flush());
  // Two changes make one save, since Flush writes the whole store as a single text.
  EXPECT_EQ(shelf.saves, 1);
  // The same text as prefs.json, so a saved game reads the same in every build.
  EXPECT_EQ(shelf.texts.at("prefs"), "{\n  \"QB_coins\": 1250,\n  \"QB_mymotos\": \"0, 3\"\n}\n");
  EXPECT_EQ(capture.Count(eng::LogLevel::Error), 0u);
}

// The inner scope destroys the first store before the second opens, so the values can come from
// nowhere but the shelf. The key that was set and deleted before the Flush must leave no trace.
TEST(PreferencesStorage, ASecondStoreReadsWhatTheFirstSaved) {
  Shelf shelf;
  {
    eng::Preferences store;
    ASSERT_TRUE(store.OpenStorage(On(shelf)));
    store.SetInt("QB_highscore", -7);
    store.SetString("QB_colorscross", "line\nbreak \"quoted\" é");
    store.SetInt("QB_gone", 1);
    store.DeleteKey("QB_gone");
    ASSERT_TRUE(store.Flush());
  }
  eng::Preferences again;
  ASSERT_TRUE(again.OpenStorage(On(shelf)));
  const Values expected{{"QB_colorscross", std::string("line\nbreak \"quoted\" é")},
                        {"QB_highscore", -7}};
  EXPECT_EQ(again.All(), expected);
  EXPECT_FALSE(again.HasPendingChanges());
}

TEST(PreferencesStorage, ADamagedTextIsKeptAsideReportedAndReplaced) {
  struct Case {
    const char* what;
    std::string text;
    Values loaded;  // what the store starts with
  };
  // The first four texts yield no values at all. The last one is a proper object, so 5 is kept
  // while 1.5, 9999999999 (above the 32-bit limit of 2147483647) and null are dropped, and it
  // still counts as damaged.
  const Case cases[] = {
      {"garbage", "not json at all", {}},
      {"empty", "", {}},
      {"truncated", "{\"QB_coins\": 12", {}},
      {"a list", "[1, 2]", {}},
      {"bad values",
       R"({"QB_coins": 5, "QB_half": 1.5, "QB_big": 9999999999, "QB_null": null})",
       {{"QB_coins", 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shelf shelf;
    shelf.texts["prefs"] = c.text;
    eng::LogCapture capture;
    eng::Preferences store;
    // Damage does not make opening fail, provided that the damaged text could be kept aside.
    ASSERT_TRUE(store.OpenStorage(On(shelf)));
    EXPECT_EQ(store.All(), c.loaded);

    // The damaged text, byte for byte, under a name of its own; the log names both.
    ASSERT_EQ(shelf.texts.size(), 2u);
    const auto aside = std::next(shelf.texts.begin());
    EXPECT_EQ(aside->second, c.text);
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "shelf \"prefs\" is damaged"));
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, aside->first));

    // A good text is back in place at once.
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(shelf.texts.at("prefs"), eng::prefsfile::Format(c.loaded));
  }
}

TEST(PreferencesStorage, BadValuesAreNamedInTheReport) {
  Shelf shelf;
  shelf.texts["prefs"] = R"({"QB_coins": 5, "QB_half": 1.5})";
  eng::LogCapture capture;
  eng::Preferences store;
  ASSERT_TRUE(store.OpenStorage(On(shelf)));
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "\"QB_half\" left out"));
}

// In both failures OpenStorage returns false and later saves are refused, because a save would
// replace a text that exists nowhere else.
TEST(PreferencesStorage, WhatCannotBeReadOrKeptStaysInMemoryAndUntouched) {
  {
    SCOPED_TRACE("the storage cannot be read");
    Shelf shelf;
    shelf.texts["prefs"] = R"({"QB_coins": 5})";
    shelf.loadFails = true;
    eng::LogCapture capture;
    eng::Preferences store;
    EXPECT_FALSE(store.OpenStorage(On(shelf)));
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "the shelf is locked"));
    EXPECT_NE(store.SaveProblem().find("the shelf is locked"), std::string::npos);
    store.SetInt("QB_coins", 9);
    EXPECT_FALSE(store.Flush());  // nothing saved, and no claim that it was
    EXPECT_EQ(shelf.saves, 0);
    EXPECT_EQ(shelf.texts.at("prefs"), R"({"QB_coins": 5})");
  }
  {
    SCOPED_TRACE("a damaged text cannot be kept aside");
    Shelf shelf;
    shelf.texts["prefs"] = R"({"QB_coins": 5, "QB_half": 0.5})";
    shelf.keepAsideFails = true;
    eng::LogCapture capture;
    eng::Preferences store;
    EXPECT_FALSE(store.OpenStorage(On(shelf)));
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "no room to keep it"));
    // The game still gets what could be read, but the only copy is never overwritten.
    EXPECT_EQ(store.GetInt("QB_coins"), 5);
    EXPECT_NE(store.SaveProblem().find("no room to keep it"), std::string::npos);
    store.SetInt("QB_coins", 9);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(shelf.saves, 0);
    EXPECT_EQ(shelf.texts.at("prefs"), R"({"QB_coins": 5, "QB_half": 0.5})");
  }
}

TEST(PreferencesStorage, AFailedSaveIsSaidUntilSavingWorksAgain) {
  Shelf shelf;
  eng::Preferences store;
  ASSERT_TRUE(store.OpenStorage(On(shelf)));
  // Switched on after opening, so that the failure hits the saves and not the start.
  shelf.saveFails = true;
  eng::LogCapture capture;
  store.SetInt("QB_coins", 3);
  EXPECT_FALSE(store.Flush());
  store.SetInt("QB_coins", 4);
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(store.HasPendingChanges());
  // Two failed saves leave one log entry: a lasting failure is reported once, not at each Flush.
  EXPECT_EQ(capture.Count(eng::LogLevel::Error), 1u);
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "the shelf is full"));
  EXPECT_EQ(store.SaveProblem(), "the shelf is full");

  shelf.saveFails = false;
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(store.HasPendingChanges());
  EXPECT_EQ(store.SaveProblem(), "");
  // The second entry is the recovery, which is logged at Error level as well.
  EXPECT_EQ(capture.Count(eng::LogLevel::Error), 2u);
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "again"));
  // The text holds 4, the latest value. The 3 from the first failed save was replaced in memory
  // and is not written.
  EXPECT_EQ(shelf.texts.at("prefs"), "{\n  \"QB_coins\": 4\n}\n");
}

TEST(PreferencesStorage, OpeningAFolderLeavesTheStorage) {
  Shelf shelf;
  eng::Preferences store;
  ASSERT_TRUE(store.OpenStorage(On(shelf)));
  // In memory from here on: an unusable folder must not keep writing to the old storage.
  eng::LogCapture capture;
  // No folder can be created under /proc, so this open fails after the store has already been
  // using the shelf.
  EXPECT_FALSE(store.OpenFolder("/proc/no-such-folder/prefs"));
  store.SetInt("QB_coins", 1);
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(shelf.saves, 0);
}

}  // namespace
