// The preference store in the page's local storage (web/prefs.js and
// web/LocalStoragePreferences.cpp), under node on a storage of our own that holds any string
// and has a quota (tests/web/local-storage-shim.js). Any string the storage can hold
// round-trips exactly: lone surrogates, NULs, everything; a damaged text too large for its
// copy to fit beside it keeps its start aside, and the store saves again.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "web/LocalStoragePreferences.h"

extern "C" {
// tests/web/storage-test.js
void zx_test_storage_set(const char* key, const char16_t* units, int count);
int zx_test_storage_get(const char* key, char16_t* units, int capacity);
int zx_test_storage_key(int index, char* out, int capacity);
void zx_test_storage_reset(int quota);
}

namespace {

constexpr const char* kKey = "zephyrax.prefs";
constexpr int kQuota = 5 * 1024 * 1024;  // code units, as a browser's

void Plant(const char* key, const std::u16string& text) {
  zx_test_storage_set(key, text.data(), static_cast<int>(text.size()));
}

std::optional<std::u16string> Stored(const std::string& key) {
  const int length = zx_test_storage_get(key.c_str(), nullptr, 0);
  if (length < 0) return std::nullopt;
  std::u16string text(static_cast<std::size_t>(length), u'\0');
  zx_test_storage_get(key.c_str(), text.data(), length);
  return text;
}

std::vector<std::string> KeysStartingWith(const std::string& prefix) {
  std::vector<std::string> keys;
  char key[256];
  for (int i = 0; zx_test_storage_key(i, key, sizeof key); ++i) {
    if (std::string(key).rfind(prefix, 0) == 0) keys.emplace_back(key);
  }
  return keys;
}

// Strings that a text codec might alter: lone surrogates of both halves, a pair the wrong
// way round, a NUL, a pair that is one character, and ordinary text around them.
const std::u16string kAwkward[] = {
    std::u16string(u"a") + char16_t(0xD800) + u"b",
    std::u16string(1, char16_t(0xDFFF)),
    std::u16string() + char16_t(0xDC00) + char16_t(0xD800),
    std::u16string(u"before") + u'\0' + u"after",
    u"\U0001F3CD caf\u00e9",
    std::u16string() + char16_t(0xDBFF),
};

class LocalStorage : public ::testing::Test {
 protected:
  void SetUp() override { zx_test_storage_reset(kQuota); }
  eng::LogCapture log_;
};

TEST_F(LocalStorage, AnyStringItHoldsRoundTripsThroughTheGame) {
  web::LocalStoragePreferences storage;
  for (const std::u16string& text : kAwkward) {
    SCOPED_TRACE(std::to_string(&text - kAwkward));
    Plant(kKey, text);
    std::optional<std::string> loaded;
    std::string error;
    ASSERT_TRUE(storage.Load(loaded, error)) << error;
    ASSERT_TRUE(loaded.has_value());
    ASSERT_TRUE(storage.Save(*loaded, error)) << error;
    EXPECT_EQ(Stored(kKey), text);
    const std::string aside = storage.KeepAside(*loaded, error);
    ASSERT_FALSE(aside.empty()) << error;
    EXPECT_EQ(Stored(aside), text);
  }
}

TEST_F(LocalStorage, ALoneSurrogateInAValueIsNoDamageAndStaysAsItWas) {
  const std::u16string name = std::u16string(u"R") + char16_t(0xD83C) + u"der";
  Plant(kKey, u"{\"QB_coins\": 40, \"nickname\": \"" + name + u"\"}");
  {
    eng::Preferences store;
    ASSERT_TRUE(store.OpenStorage(std::make_unique<web::LocalStoragePreferences>()));
    EXPECT_EQ(log_.Count(eng::LogLevel::Error), 0u);
    EXPECT_EQ(store.GetInt("QB_coins"), 40);
    store.SetInt("QB_coins", 41);
    ASSERT_TRUE(store.Flush());
  }
  const std::u16string saved = *Stored(kKey);
  EXPECT_NE(saved.find(u"\"nickname\": \"" + name + u"\""), std::u16string::npos);
  EXPECT_NE(saved.find(u"\"QB_coins\": 41"), std::u16string::npos);
  EXPECT_TRUE(KeysStartingWith(std::string(kKey) + ".damaged-").empty());
}

TEST_F(LocalStorage, ADamagedTextIsKeptAsideExactlyNulsAndAll) {
  const std::u16string damaged = std::u16string(u"{\"QB_coins\": 7") + u'\0' + char16_t(0xDFFF);
  Plant(kKey, damaged);
  eng::Preferences store;
  ASSERT_TRUE(store.OpenStorage(std::make_unique<web::LocalStoragePreferences>()));
  const auto aside = KeysStartingWith(std::string(kKey) + ".damaged-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(Stored(aside[0]), damaged);
  EXPECT_EQ(store.SaveProblem(), "");
}

// Three million units of damage cannot be copied beside themselves within the quota: the
// first mebibyte is kept aside, the rest dropped (and said), and the store saves again.
TEST_F(LocalStorage, AHugeDamagedTextKeepsItsStartAsideAndTheStoreSavesAgain) {
  std::u16string damaged = u"{\"QB_coins\": 12, \"junk\": \"";
  damaged.append(3'000'000 - damaged.size(), u'x');
  Plant(kKey, damaged);
  eng::Preferences store;
  ASSERT_TRUE(store.OpenStorage(std::make_unique<web::LocalStoragePreferences>()));
  EXPECT_EQ(store.SaveProblem(), "");
  const auto aside = KeysStartingWith(std::string(kKey) + ".damaged-");
  ASSERT_EQ(aside.size(), 1u);
  const std::u16string kept = *Stored(aside[0]);
  EXPECT_EQ(kept.size(), eng::Preferences::kMaxTextBytes);
  EXPECT_EQ(kept, damaged.substr(0, kept.size()));
  EXPECT_TRUE(log_.Contains(eng::LogLevel::Error, "the rest dropped"));
  // A good text took the damaged one's place.
  store.SetInt("QB_coins", 1);
  ASSERT_TRUE(store.Flush());
  EXPECT_LT(Stored(kKey)->size(), 1000u);
}

}  // namespace
