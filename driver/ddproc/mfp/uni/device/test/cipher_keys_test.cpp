// The key settings file: what a valid file yields, every rule of the format refused with its
// line, and the loading rules (missing file, a failed load leaving no keys, the setting that
// names another file, the sample keys beside the library).
#include "../cipher_keys.h"
#include "test_support.h"

#include <plat/testing.h>
#include <win/text.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using device::CipherKeys;
using device::KeyFileError;
using device::KeyFileStatus;

const std::string kAesOrder = "aes-order 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19";

std::string MinimalFile() {
  return "# comment\n"
         "cipher-keys 1\n"
         "\n"
         "des-order 1 0 2 3 4 5 6 7\n"
         "des-key 3 0 0011223344556677\n"
         "des-key 3 2 8899aabbccddeeff\n"
         "des-fallback 0001020304050607\n" +
         kAesOrder + "\n" +
         "aes-key 1 0 000102030405060708090a0b0c0d0e0f10111213\n"
         "aes-fallback A0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3\n"
         "default-key-text 01234567890123456789\n";
}

KeyFileStatus Parse(const std::string& text, CipherKeys* keys) {
  return device::ParseCipherKeys(reinterpret_cast<const uint8_t*>(text.data()), text.size(), keys);
}

// Replaces the line that starts with `prefix` (the first such line).
std::string WithLine(const std::string& prefix, const std::string& replacement) {
  std::string f = MinimalFile();
  size_t at = f.find("\n" + prefix);
  at = (f.compare(0, prefix.size(), prefix) == 0) ? 0 : at + 1;
  size_t end = f.find('\n', at);
  return f.substr(0, at) + replacement + f.substr(end);
}

TEST(CipherKeyFile, MinimalFileGivesTablesWithEndRecords) {
  auto keys = std::make_unique<CipherKeys>();
  ASSERT_EQ(Parse(MinimalFile(), keys.get()).error, KeyFileError::kNone);
  EXPECT_EQ(keys->desCount, 2u);
  EXPECT_EQ(keys->des[1].subId, 2u);
  EXPECT_EQ(device::testing::ToHex(keys->des[1].key, 8), "8899aabbccddeeff");
  EXPECT_EQ(keys->des[2].keyId, device::kEndRecordId);
  EXPECT_EQ(device::testing::ToHex(keys->des[2].key, 8), "0001020304050607");
  EXPECT_EQ(keys->aesCount, 1u);
  EXPECT_EQ(keys->aes[1].subId, device::kEndRecordId);
  EXPECT_EQ(keys->aes[1].material[0], 0xA0);
  EXPECT_EQ(keys->desOrder[0], 1);
  EXPECT_STREQ(keys->defaultKeyText, "01234567890123456789");
}

TEST(CipherKeyFile, WindowsLineEndsAreAccepted) {
  std::string f = MinimalFile(), crlf;
  for (char c : f) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  auto keys = std::make_unique<CipherKeys>();
  EXPECT_EQ(Parse(crlf, keys.get()).error, KeyFileError::kNone);
}

struct BadFile {
  const char* what;
  std::string text;
  KeyFileError error;
  uint32_t line;
};

TEST(CipherKeyFile, EveryRuleIsEnforcedWithItsLine) {
  const std::string f = MinimalFile();
  const BadFile cases[] = {
      {"empty file", "", KeyFileError::kNoHeader, 0},
      {"wrong header", WithLine("cipher-keys", "cipher-keys 2"), KeyFileError::kNoHeader, 2},
      {"entry before header", "des-order 0 1 2 3 4 5 6 7\n" + f, KeyFileError::kNoHeader, 1},
      {"tab", WithLine("des-fallback", "des-fallback\t0001020304050607"),
       KeyFileError::kBadCharacter, 7},
      {"lone CR", WithLine("des-fallback", "des-fallback 00010203\r04050607"),
       KeyFileError::kBadCharacter, 7},
      {"non-ASCII byte", f + "# caf\xC3\xA9\n", KeyFileError::kBadCharacter, 12},
      {"NUL byte", f + std::string("#\0x\n", 4), KeyFileError::kBadCharacter, 12},
      {"long line", f + "#" + std::string(200, 'x') + "\n", KeyFileError::kLineTooLong, 12},
      {"double space", WithLine("des-fallback", "des-fallback  0001020304050607"),
       KeyFileError::kBadSpacing, 7},
      {"trailing space", WithLine("des-fallback", "des-fallback 0001020304050607 "),
       KeyFileError::kBadSpacing, 7},
      {"leading space", WithLine("des-fallback", " des-fallback 0001020304050607"),
       KeyFileError::kBadSpacing, 7},
      {"unknown entry", f + "rc4-key 1 0 00\n", KeyFileError::kUnknownEntry, 12},
      {"too few fields", WithLine("des-key 3 0", "des-key 3 0011223344556677"),
       KeyFileError::kWrongFieldCount, 5},
      {"too many fields", WithLine("des-fallback", "des-fallback 00010203 04050607"),
       KeyFileError::kWrongFieldCount, 7},
      {"signed id", WithLine("des-key 3 0", "des-key -3 0 0011223344556677"),
       KeyFileError::kBadNumber, 5},
      {"leading zero", WithLine("des-key 3 0", "des-key 03 0 0011223344556677"),
       KeyFileError::kBadNumber, 5},
      {"id beyond 32 bits", WithLine("des-key 3 0", "des-key 4294967296 0 0011223344556677"),
       KeyFileError::kBadNumber, 5},
      {"key id 0", WithLine("des-key 3 0", "des-key 0 0 0011223344556677"),
       KeyFileError::kReservedId, 5},
      {"end-record id", WithLine("aes-key", "aes-key 4294967295 0 000102030405060708090a0b0c0d0e0f10111213"),
       KeyFileError::kReservedId, 9},
      {"short key", WithLine("des-key 3 0", "des-key 3 0 00112233445566"),
       KeyFileError::kBadHex, 5},
      {"long material", WithLine("aes-fallback", "aes-fallback A0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3B4"),
       KeyFileError::kBadHex, 10},
      {"not hex", WithLine("des-fallback", "des-fallback 000102030405060g"),
       KeyFileError::kBadHex, 7},
      {"order repeats a position", WithLine("des-order", "des-order 0 0 2 3 4 5 6 7"),
       KeyFileError::kBadOrder, 4},
      {"order out of range", WithLine("des-order", "des-order 8 1 2 3 4 5 6 7"),
       KeyFileError::kBadOrder, 4},
      {"order too short", WithLine("aes-order", "aes-order 0 1 2"),
       KeyFileError::kWrongFieldCount, 8},
      {"key text of 19 digits", WithLine("default-key-text", "default-key-text 0123456789012345678"),
       KeyFileError::kBadKeyText, 11},
      {"key text with a letter", WithLine("default-key-text", "default-key-text 0123456789012345678x"),
       KeyFileError::kBadKeyText, 11},
      {"duplicate record", WithLine("des-key 3 2", "des-key 3 0 8899aabbccddeeff"),
       KeyFileError::kDuplicateRecord, 6},
      {"repeated fallback", f + "des-fallback 0001020304050607\n", KeyFileError::kRepeatedEntry, 12},
      {"missing fallback", WithLine("aes-fallback", "# none"), KeyFileError::kMissingEntry, 0},
      {"missing key text", WithLine("default-key-text", ""), KeyFileError::kMissingEntry, 0},
  };
  for (const BadFile& c : cases) {
    auto keys = std::make_unique<CipherKeys>();
    KeyFileStatus s = Parse(c.text, keys.get());
    EXPECT_EQ(s.error, c.error) << c.what << ": " << device::KeyFileErrorText(s.error);
    EXPECT_EQ(s.line, c.line) << c.what;
    // Nothing of a refused file is kept.
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(keys.get());
    EXPECT_EQ(std::count(raw, raw + sizeof(CipherKeys), 0), ptrdiff_t(sizeof(CipherKeys)))
        << c.what;
  }
}

TEST(CipherKeyFile, TableSizeIsBounded) {
  std::string f = MinimalFile();
  std::string more;
  for (int i = 1; i <= 256; ++i)
    more += "aes-key " + std::to_string(100 + i) + " 0 000102030405060708090a0b0c0d0e0f10111213\n";
  auto keys = std::make_unique<CipherKeys>();
  KeyFileStatus s = Parse(f + more, keys.get());
  EXPECT_EQ(s.error, KeyFileError::kTooManyRecords);
  EXPECT_EQ(s.line, 12u + 254u);  // the 255th added record is one too many (one is in the file)
  std::string big(device::kMaxKeyFileBytes + 1, '#');
  EXPECT_EQ(Parse(big, keys.get()).error, KeyFileError::kTooLarge);
}

class CipherKeyLoading : public ::testing::Test {
 protected:
  void TearDown() override { device::CipherKeys_Unload(); }
};

TEST_F(CipherKeyLoading, MissingOrBadFileLeavesNoKeys) {
  ASSERT_EQ(device::CipherKeys_LoadFile(win::Utf8ToUtf16(VLDR_TEST_KEYS).c_str()).error,
            KeyFileError::kNone);
  ASSERT_NE(device::CipherKeys_Get(), nullptr);
  EXPECT_EQ(device::CipherKeys_LoadFile(u"/nonexistent/VLDRPROC.KEYS").error,
            KeyFileError::kNotFound);
  EXPECT_EQ(device::CipherKeys_Get(), nullptr);  // no stale keys from the earlier load
  // A source file is no key file.
  EXPECT_EQ(device::CipherKeys_LoadFile(win::Utf8ToUtf16(__FILE__).c_str()).error,
            KeyFileError::kNoHeader);
  EXPECT_EQ(device::CipherKeys_Get(), nullptr);
}

TEST_F(CipherKeyLoading, SampleKeysLieBesideTheModuleAndTheSettingOverridesThem) {
  KeyFileStatus s = device::CipherKeys_LoadForModule(nullptr);
  ASSERT_EQ(s.error, KeyFileError::kNone) << device::KeyFileErrorText(s.error);
  const CipherKeys* sample = device::CipherKeys_Get();
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->desCount, 21u);
  EXPECT_EQ(sample->aesCount, 103u);
  {
    plat::testing::ScopedSetting keys("CIPHER_KEYS", VLDR_TEST_KEYS);
    ASSERT_EQ(device::CipherKeys_LoadForModule(nullptr).error, KeyFileError::kNone);
    EXPECT_STREQ(device::CipherKeys_Get()->defaultKeyText,
                 device::testing::TestKeyValues::kDefaultKeyText);
  }
  {
    plat::testing::ScopedSetting keys("CIPHER_KEYS", "/nonexistent/keys");
    EXPECT_EQ(device::CipherKeys_LoadForModule(nullptr).error, KeyFileError::kNotFound);
    EXPECT_EQ(device::CipherKeys_Get(), nullptr);
  }
}

// Attach only binds the file: it is read when the tables are first asked for, once, whichever
// thread asks first; a detach before that drops the pending read.
TEST_F(CipherKeyLoading, AttachReadsTheFileOnFirstUseOnce) {
  const std::string folder = ::testing::TempDir() + "keys-" + std::to_string(std::random_device{}());
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/late.keys";
  std::filesystem::remove(path);
  plat::testing::ScopedSetting keys("CIPHER_KEYS", path);
  device::CipherKeys_LoadForModuleOnFirstUse(nullptr);
  std::filesystem::copy_file(VLDR_TEST_KEYS, path);  // appears after attach, before first use
  std::vector<const CipherKeys*> seen(8, nullptr);
  std::vector<std::thread> askers;
  for (auto& slot : seen) askers.emplace_back([&slot] { slot = device::CipherKeys_Get(); });
  for (auto& t : askers) t.join();
  for (const CipherKeys* k : seen) EXPECT_EQ(k, seen[0]);
  ASSERT_NE(seen[0], nullptr);
  EXPECT_EQ(device::CipherKeys_LastStatus().error, KeyFileError::kNone);
  std::filesystem::remove(path);
  EXPECT_NE(device::CipherKeys_Get(), nullptr);  // read once: the tables stay

  device::CipherKeys_LoadForModuleOnFirstUse(nullptr);  // the file is gone now
  EXPECT_EQ(device::CipherKeys_LastStatus().error, KeyFileError::kNotFound);
  EXPECT_EQ(device::CipherKeys_Get(), nullptr);

  std::filesystem::copy_file(VLDR_TEST_KEYS, path);
  device::CipherKeys_LoadForModuleOnFirstUse(nullptr);
  device::CipherKeys_Unload();  // detach before any use
  EXPECT_EQ(device::CipherKeys_Get(), nullptr);
  std::filesystem::remove(path);

  // An explicit load replaces a put-off one (which would now find no file).
  device::CipherKeys_LoadForModuleOnFirstUse(nullptr);
  ASSERT_EQ(device::CipherKeys_LoadFile(win::Utf8ToUtf16(VLDR_TEST_KEYS).c_str()).error, KeyFileError::kNone);
  EXPECT_NE(device::CipherKeys_Get(), nullptr);
  std::filesystem::remove_all(folder);
}

}  // namespace
