// Helpers shared by the cipher tests: hexadecimal conversion and the test key settings.
#pragma once

#include <win/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace device::testing {

std::vector<uint8_t> FromHex(const std::string& hex);
std::string ToHex(const uint8_t* data, size_t n);
inline std::string ToHex(const std::vector<uint8_t>& v) { return ToHex(v.data(), v.size()); }

// Loads test/data/test.keys as the process-wide key settings for a scope, and unloads them.
class ScopedTestKeys {
 public:
  ScopedTestKeys();
  ~ScopedTestKeys();
  ScopedTestKeys(const ScopedTestKeys&) = delete;
  ScopedTestKeys& operator=(const ScopedTestKeys&) = delete;
};

// Values of test/data/test.keys that the tests check against an outside party.
struct TestKeyValues {
  static constexpr uint8_t kDesOrder[8] = {7, 6, 5, 4, 3, 2, 1, 0};
  static constexpr uint8_t kAesOrder[20] = {19, 18, 17, 16, 15, 14, 13, 12, 11, 10,
                                            0,  1,  2,  3,  4,  5,  6,  7,  8,  9};
  static constexpr const char* kDefaultKeyText = "31415926535897932384";
};

// Record bytes as the key file holds them, put into the file's byte order.
std::vector<uint8_t> Ordered(const std::string& recordHex, const uint8_t* order);

// n bytes 1, 2, 3 ...: printer data whose derived key text is easy to work out.
std::vector<uint8_t> Counting(size_t n);

// A queue of the spooler stand-in (under the current root folder) with the given
// "InitDataBackup" printer data (none when empty), opened for use and closed at the end.
class TestQueue {
 public:
  TestQueue(const char16_t* name, const std::vector<uint8_t>& initData);
  ~TestQueue();
  TestQueue(const TestQueue&) = delete;
  TestQueue& operator=(const TestQueue&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace device::testing
