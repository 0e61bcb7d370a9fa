// Several processes on one hive: concurrent writers lose nothing, and a writer killed in the
// middle leaves a readable hive holding a whole value, the old one or the new one.
#include <plat/registry_testing.h>

#include <plat/registry.h>
#include <win/error.h>
#include <win/registry.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <poll.h>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const char16_t kKey[] = u"Software\\Shared";

// Runs a child's body; whatever happens, the child never returns into the test runner.
template <typename Body>
[[noreturn]] void InChild(Body body) {
  try {
    body();
  } catch (...) {
  }
  _exit(99);
}

// Writes count values named <prefix><i> holding i; the exit status is the number of failures.
[[noreturn]] void Writer(char16_t prefix, int count) {
  int failures = 0;
  for (int i = 0; i < count; ++i) {
    HKEY k = nullptr;
    if (LONG rc = RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
        rc != ERROR_SUCCESS) {
      fprintf(stderr, "writer: create failed with %d: %s\n", (int)rc, plat::RegistryFailureText().c_str());
      ++failures;
      continue;
    }
    const std::string digits = std::to_string(i);
    std::u16string name = std::u16string(1, prefix) + u"-" + std::u16string(digits.begin(), digits.end());
    DWORD v = static_cast<DWORD>(i);
    if (LONG rc = RegSetValueExW(k, name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4); rc != ERROR_SUCCESS) {
      fprintf(stderr, "writer: set failed with %d: %s\n", (int)rc, plat::RegistryFailureText().c_str());
      ++failures;
    }
    RegCloseKey(k);
  }
  _exit(failures > 250 ? 250 : failures);
}

// The record of write number i: its size and every byte after the 4-byte counter depend on i, so
// a torn write cannot pass for a whole one.
std::vector<BYTE> Record(uint32_t i) {
  std::vector<BYTE> r(1000 + (i % 7) * 9000, static_cast<BYTE>(i * 37 + 11));
  std::memcpy(r.data(), &i, 4);
  return r;
}

// Rewrites the record forever; after the first whole write it tells the test through `ready`.
[[noreturn]] void EndlessRewriter(int ready) {
  HKEY k = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) !=
      ERROR_SUCCESS)
    _exit(3);
  for (uint32_t i = 1;; ++i) {
    auto r = Record(i);
    if (RegSetValueExW(k, u"Record", 0, REG_BINARY, r.data(), static_cast<DWORD>(r.size())) != ERROR_SUCCESS)
      _exit(4);
    if (i == 1) {
      const char one = 1;
      if (write(ready, &one, 1) != 1) _exit(5);
    }
  }
}

TEST(RegistryProcesses, TwoWritersOnOneKeyLoseNoWrite) {
  plat::testing::ScopedTempRoot root;
  constexpr int kCount = 150;
  pid_t pids[2];
  const char16_t prefixes[2] = {u'A', u'B'};
  for (int w = 0; w < 2; ++w) {
    fflush(nullptr);
    pids[w] = fork();
    ASSERT_GE(pids[w], 0);
    if (pids[w] == 0) InChild([&] { Writer(prefixes[w], kCount); });
  }
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed writes in one writer";
  }
  HKEY k = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &k), ERROR_SUCCESS);
  DWORD values = 0;
  ASSERT_EQ(RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                             nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(values, 2u * kCount);
  for (char16_t prefix : prefixes)
    for (int i = 0; i < kCount; ++i) {
      std::string digits = std::to_string(i);
      std::u16string name = std::u16string(1, prefix) + u"-" + std::u16string(digits.begin(), digits.end());
      DWORD v = 0, size = 4;
      ASSERT_EQ(RegQueryValueExW(k, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size),
                ERROR_SUCCESS);
      EXPECT_EQ(v, static_cast<DWORD>(i));
    }
  RegCloseKey(k);
}

TEST(RegistryProcesses, WriterKilledMidWayLeavesAWholeValue) {
  plat::testing::ScopedTempRoot root;
  uint32_t lastSeen = 0;
  for (int round = 0; round < 4; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) InChild([&] { EndlessRewriter(ready[1]); });
    close(ready[1]);
    // The kill must land after the first whole write, however loaded the machine is.
    pollfd wait{ready[0], POLLIN, 0};
    const bool started = poll(&wait, 1, 20000) == 1;
    char byte = 0;
    const bool wrote = started && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (!wrote) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    ASSERT_TRUE(wrote) << "the writer did not finish its first write";
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + 37 * round));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own with " << WEXITSTATUS(status);

    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &k), ERROR_SUCCESS);
    DWORD size = 0, type = 0;
    ASSERT_EQ(RegQueryValueExW(k, u"Record", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    std::vector<BYTE> got(size);
    ASSERT_EQ(RegQueryValueExW(k, u"Record", nullptr, &type, got.data(), &size), ERROR_SUCCESS);
    RegCloseKey(k);
    ASSERT_GE(got.size(), 4u);
    uint32_t i = 0;
    std::memcpy(&i, got.data(), 4);
    EXPECT_EQ(got, Record(i)) << "torn value after the kill in round " << round;
    EXPECT_GE(i, 1u);
    lastSeen = i;
  }
  EXPECT_GT(lastSeen, 0u);
}

}  // namespace
