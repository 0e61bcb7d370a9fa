// Registry calls and their Win32 results: keys, typed values, the size pattern, enumeration,
// deletion, handles and access, the per-user hives, and hives that cannot be used.
#include <plat/registry_testing.h>

#include <plat/identity.h>
#include <plat/registry.h>
#include <plat/security_testing.h>
#include <win/error.h>
#include <win/registry.h>
#include <win/security.h>
#include <win/sync.h>
#include <win/text.h>

#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <thread>
#include <vector>

namespace {

// Each test gets a root folder of its own, so its hives start empty and nothing it stores reaches
// the next test. The folder is a member and therefore stays in place for the whole test body.
class Registry : public ::testing::Test {
 protected:
  plat::testing::ScopedTempRoot root_;

  HKEY Create(HKEY base, const char16_t* path, REGSAM access = KEY_ALL_ACCESS) {
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyExW(base, path, 0, nullptr, 0, access, nullptr, &k, nullptr), ERROR_SUCCESS);
    return k;
  }
  static std::vector<BYTE> Bytes(const void* p, size_t n) {
    auto* b = static_cast<const BYTE*>(p);
    return std::vector<BYTE>(b, b + n);
  }
  // Asks twice, as callers do: first without a buffer for the size, then with a buffer of that
  // size. For an empty value data.data() may be null, and the second call is then just another
  // size query, which succeeds as well.
  static std::vector<BYTE> Query(HKEY k, const char16_t* name, DWORD* type, LONG* rc) {
    DWORD size = 0;
    *rc = RegQueryValueExW(k, name, nullptr, type, nullptr, &size);
    if (*rc != ERROR_SUCCESS) return {};
    std::vector<BYTE> data(size);
    *rc = RegQueryValueExW(k, name, nullptr, type, data.data(), &size);
    data.resize(size);
    return data;
  }
};

// Keys are found by their folded name but listed in the spelling they were created with.
TEST_F(Registry, CreateThenOpenIgnoresCaseAndKeepsIt) {
  HKEY k = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Veldrane\\TX-63Series", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &k, &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  RegCloseKey(k);
  // Other case and one trailing backslash still name the same key, so nothing new is made and the
  // stored spelling stays.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\veldrane\\tx-63series\\", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &k, &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  RegCloseKey(k);
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"software\\VELDRANE", 0, KEY_READ, &k), ERROR_SUCCESS);
  char16_t name[64];
  DWORD size = 64;
  ASSERT_EQ(RegEnumKeyExW(k, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"TX-63Series");
  // The size comes back without the terminator: TX-63Series has 11 characters.
  EXPECT_EQ(size, 11u);
  RegCloseKey(k);
  // The failed open must also clear k, which until then holds the handle closed above.
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Nobody", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(k, nullptr);
}

TEST_F(Registry, TypedValuesComeBackAsStored) {
  const char16_t sz[] = u"192.0.2.10";
  // The compiler adds a terminator after the written one, so the list ends in two nulls as
  // REG_MULTI_SZ needs: 9 characters, 18 bytes.
  const char16_t multi[] = u"one\0two\0";
  const DWORD dword = 0x12345678;
  const ULONGLONG qword = 0x1122334455667788ull;
  // Zeros at the start and inside, and bytes above 0x7F, show that data is kept by its length and
  // not treated as text.
  const BYTE binary[] = {0, 1, 2, 0xFF, 0, 0x80};
  // String sizes include the terminator: "default" is 8 characters, so 16 bytes. The name holding
  // a quote and an SQL statement must be stored as a plain name, since a hive is a database.
  struct Case {
    const char16_t* name;
    DWORD type;
    std::vector<BYTE> data;
  } cases[] = {
      {u"IPAddress", REG_SZ, Bytes(sz, sizeof sz)},
      {u"Path", REG_EXPAND_SZ, Bytes(u"%TEMP%\\x", 18)},
      {u"List", REG_MULTI_SZ, Bytes(multi, sizeof multi)},
      {u"WakeOnCall", REG_DWORD, Bytes(&dword, 4)},
      {u"Stamp", REG_QWORD, Bytes(&qword, 8)},
      {u"MacAddress", REG_BINARY, Bytes(binary, sizeof binary)},
      {u"Empty", REG_BINARY, {}},
      {u"", REG_SZ, Bytes(u"default", 16)},
      {u"it's; DROP TABLE vals; --", REG_DWORD, Bytes(&dword, 4)},
  };
  HKEY k = Create(HKEY_LOCAL_MACHINE, u"Software\\Types");
  // All values are stored before the first is read back, so one that overwrote another would show
  // in the second loop.
  for (const auto& c : cases)
    ASSERT_EQ(RegSetValueExW(k, c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())),
              ERROR_SUCCESS);
  for (const auto& c : cases) {
    DWORD type = 0;
    LONG rc = 0;
    auto got = Query(k, c.name, &type, &rc);
    EXPECT_EQ(rc, ERROR_SUCCESS) << win::Utf16ToUtf8(c.name);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(got, c.data) << win::Utf16ToUtf8(c.name);
  }
  // The default value answers to a null name as well; names ignore case.
  DWORD type = 0;
  LONG rc = 0;
  // cases[7] is the entry with the empty name and cases[0] is IPAddress; both indexes must follow
  // if the table is reordered.
  EXPECT_EQ(Query(k, nullptr, &type, &rc), cases[7].data);
  EXPECT_EQ(Query(k, u"ipaddress", &type, &rc), cases[0].data);
  RegCloseKey(k);
}

TEST_F(Registry, QueryFollowsTheSizePattern) {
  HKEY k = Create(HKEY_LOCAL_MACHINE, u"Software\\Sizes");
  const BYTE data[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  ASSERT_EQ(RegSetValueExW(k, u"V", 0, REG_BINARY, data, 12), ERROR_SUCCESS);
  struct Case {
    bool buffer;
    DWORD size;
    LONG rc;
    DWORD sizeAfter;
  } cases[] = {
      {false, 0, ERROR_SUCCESS, 12},   // size query
      {true, 4, ERROR_MORE_DATA, 12},  // short buffer: nothing copied, the needed size
      {true, 0, ERROR_MORE_DATA, 12},
      {true, 12, ERROR_SUCCESS, 12},   // exact
      {true, 100, ERROR_SUCCESS, 12},  // larger
  };
  for (const auto& c : cases) {
    BYTE out[100];
    // The fill byte differs from the first stored byte, 1, so a buffer that was not written to can
    // be recognised after a short read.
    std::memset(out, 0xEE, sizeof out);
    DWORD size = c.size, type = 0;
    EXPECT_EQ(RegQueryValueExW(k, u"V", nullptr, &type, c.buffer ? out : nullptr, &size), c.rc);
    EXPECT_EQ(size, c.sizeAfter);
    EXPECT_EQ(type, REG_BINARY);
    if (c.rc == ERROR_MORE_DATA) {
      EXPECT_EQ(out[0], 0xEE);
    }
    if (c.rc == ERROR_SUCCESS && c.buffer) {
      EXPECT_EQ(std::memcmp(out, data, 12), 0);
    }
  }
  DWORD size = 4;
  BYTE out[4];
  EXPECT_EQ(RegQueryValueExW(k, u"Missing", nullptr, nullptr, out, &size), ERROR_FILE_NOT_FOUND);
  // A buffer without a size is refused, because the call could not know how much fits.
  EXPECT_EQ(RegQueryValueExW(k, u"V", nullptr, nullptr, out, nullptr), ERROR_INVALID_PARAMETER);
  // With neither buffer nor size the call only tells whether the value exists.
  EXPECT_EQ(RegQueryValueExW(k, u"V", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExW(k, u"V", 0, REG_BINARY, nullptr, 4), ERROR_NOACCESS);
  RegCloseKey(k);
}

TEST_F(Registry, StaleForgedAndUnsupportedHandlesAreRefused) {
  HKEY k = Create(HKEY_LOCAL_MACHINE, u"Software\\Stale");
  ASSERT_EQ(RegCloseKey(k), ERROR_SUCCESS);
  // A number below the predefined range that no call has handed out.
  HKEY forged = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x7FF0));
  // Four kinds of bad handle: closed, never issued, predefined but not served, and null.
  for (HKEY bad : {k, forged, HKEY_CLASSES_ROOT, static_cast<HKEY>(nullptr)}) {
    HKEY out = nullptr;
    // The other arguments are valid throughout, so a refusal can only come from the handle. This
    // matters because several calls check their arguments before they resolve the key.
    DWORD size = 4, value = 1;
    char16_t name[8];
    DWORD nameSize = 8;
    EXPECT_EQ(RegOpenKeyExW(bad, u"x", 0, KEY_READ, &out), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCreateKeyExW(bad, u"x", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &out, nullptr),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExW(bad, u"v", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegSetValueExW(bad, u"v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegDeleteValueW(bad, u"v"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegDeleteKeyW(bad, u"x"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegEnumKeyExW(bad, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegEnumValueW(bad, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryInfoKeyW(bad, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(bad), ERROR_INVALID_HANDLE);
  }
  // Closing a predefined key succeeds and changes nothing, so the key can still be used
  // afterwards.
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST_F(Registry, HandleOfADeletedKeyReportsIt) {
  HKEY k = Create(HKEY_LOCAL_MACHINE, u"Software\\Doomed");
  ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Doomed"), ERROR_SUCCESS);
  DWORD v = 1;
  // The handle itself is still open, so the answer is that its key is gone, not
  // ERROR_INVALID_HANDLE.
  EXPECT_EQ(RegSetValueExW(k, u"v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_KEY_DELETED);
  // A key of the same name made later is another key: the old handle does not reach it.
  HKEY again = Create(HKEY_LOCAL_MACHINE, u"Software\\Doomed");
  EXPECT_EQ(RegSetValueExW(k, u"v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_KEY_DELETED);
  RegCloseKey(again);
  RegCloseKey(k);
}

TEST_F(Registry, AccessOfTheHandleIsEnforced) {
  // Existing is made up front, because the create call that must succeed through the read-only
  // handle needs a child that is already there.
  RegCloseKey(Create(HKEY_LOCAL_MACHINE, u"Software\\Access\\Existing"));
  HKEY readOnly = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Access", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
  DWORD v = 1;
  EXPECT_EQ(RegSetValueExW(readOnly, u"v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValueW(readOnly, u"v"), ERROR_ACCESS_DENIED);
  HKEY sub = nullptr;
  // New is missing, so the walk would have to create it, and KEY_READ does not include
  // KEY_CREATE_SUB_KEY.
  EXPECT_EQ(RegCreateKeyExW(readOnly, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
            ERROR_ACCESS_DENIED);
  ASSERT_EQ(RegCreateKeyExW(readOnly, u"Existing", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
            ERROR_SUCCESS);  // opening an existing key creates nothing
  RegCloseKey(sub);
  RegCloseKey(readOnly);
  HKEY queryOnly = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Access", 0, KEY_QUERY_VALUE, &queryOnly), ERROR_SUCCESS);
  char16_t name[32];
  DWORD size = 32;
  // KEY_QUERY_VALUE covers reading values only; listing sub-keys needs KEY_ENUMERATE_SUB_KEYS,
  // which this handle did not ask for.
  EXPECT_EQ(RegEnumKeyExW(queryOnly, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
  RegCloseKey(queryOnly);
}

TEST_F(Registry, BadPathsAndNames) {
  // The two names stand on either side of kMaxKeyNameLen: 256 characters are refused, 255 are
  // accepted.
  const std::u16string longName(256, u'k');
  const std::u16string okName(255, u'k');
  struct Case {
    std::u16string path;
    LONG rc;
  } cases[] = {
      {u"\\Software", ERROR_BAD_PATHNAME},
      {u"Software\\\\X", ERROR_BAD_PATHNAME},
      {u"Software\\X\\\\", ERROR_BAD_PATHNAME},
      {u"Software\\" + longName, ERROR_INVALID_PARAMETER},
      {u"Software\\" + okName, ERROR_SUCCESS},
      {u"Software\\Trailing\\", ERROR_SUCCESS},
  };
  for (const auto& c : cases) {
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, c.path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &k, nullptr), c.rc) << win::Utf16ToUtf8(c.path);
    // A refused path leaves k null, so only the accepted ones have a handle to close.
    if (k) RegCloseKey(k);
  }
  HKEY k = Create(HKEY_LOCAL_MACHINE, u"Software\\Names");
  // One character over kMaxValueNameLen, which is 16383.
  const std::u16string longValue(16384, u'v');
  DWORD v = 0;
  EXPECT_EQ(RegSetValueExW(k, longValue.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4),
            ERROR_INVALID_PARAMETER);
  // One byte over kMaxValueSize. The buffer really has that size, so the refusal is due to the
  // limit and not to the pointer.
  std::vector<BYTE> huge(4u * 1024 * 1024 + 1);
  EXPECT_EQ(RegSetValueExW(k, u"Huge", 0, REG_BINARY, huge.data(), static_cast<DWORD>(huge.size())),
            ERROR_INVALID_PARAMETER);
  RegCloseKey(k);
}

TEST_F(Registry, EnumerationOrderAndShortBuffers) {
  HKEY k = Create(HKEY_LOCAL_MACHINE, u"Software\\Enum");
  // Created out of order, so the sorted list expected below cannot come from the order of
  // creation.
  for (const char16_t* sub : {u"beta", u"Alpha", u"gamma"}) RegCloseKey(Create(k, sub));
  const char16_t* expectedKeys[] = {u"Alpha", u"beta", u"gamma"};
  for (DWORD i = 0; i < 3; ++i) {
    char16_t name[16];
    DWORD size = 16;
    ASSERT_EQ(RegEnumKeyExW(k, i, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), expectedKeys[i]);
  }
  char16_t name[16];
  DWORD size = 5;  // "Alpha" needs 6 with its terminator
  EXPECT_EQ(RegEnumKeyExW(k, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  size = 16;
  // Index 3 is one past the last of three keys. The size was set back to 16 first, so a short
  // buffer cannot be what stops the call.
  EXPECT_EQ(RegEnumKeyExW(k, 3, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

  DWORD one = 1, two = 2;
  // Values are listed in the order they were first set, unlike the sorted keys. Setting ZETA
  // overwrites Zeta, which keeps its first place and its spelling but now holds 2.
  RegSetValueExW(k, u"Zeta", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4);
  RegSetValueExW(k, u"Eta", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4);
  RegSetValueExW(k, u"ZETA", 0, REG_DWORD, reinterpret_cast<BYTE*>(&two), 4);  // overwrite
  struct Expect {
    const char16_t* name;
    DWORD value;
  } values[] = {{u"Zeta", 2}, {u"Eta", 1}};
  for (DWORD i = 0; i < 2; ++i) {
    DWORD nameSize = 16, type = 0, data = 0, dataSize = 4;
    ASSERT_EQ(RegEnumValueW(k, i, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(&data), &dataSize),
              ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), values[i].name);
    EXPECT_EQ(nameSize, win::StrLen(values[i].name));
    EXPECT_EQ(data, values[i].value);
    EXPECT_EQ(type, REG_DWORD);
  }
  // The name fits, but 2 bytes cannot hold a stored DWORD, so the call must report the 4 bytes it
  // needs.
  DWORD nameSize = 16, dataSize = 2;
  BYTE small[2];
  EXPECT_EQ(RegEnumValueW(k, 0, name, &nameSize, nullptr, nullptr, small, &dataSize), ERROR_MORE_DATA);
  EXPECT_EQ(dataSize, 4u);
  nameSize = 16;
  EXPECT_EQ(RegEnumValueW(k, 2, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  // The bulk read gives the same list in the same order.
  std::vector<plat::RegistryValue> all;
  ASSERT_EQ(plat::RegistryValues(k, &all), ERROR_SUCCESS);
  ASSERT_EQ(all.size(), 2u);
  for (DWORD i = 0; i < 2; ++i) {
    EXPECT_EQ(all[i].name, values[i].name);
    EXPECT_EQ(all[i].type, static_cast<DWORD>(REG_DWORD));
    DWORD data = 0;
    ASSERT_EQ(all[i].data.size(), 4u);
    std::memcpy(&data, all[i].data.data(), 4);
    EXPECT_EQ(data, values[i].value);
  }
  // The same through a path below another key (one transaction), and the answers of a path
  // that names no key or is not a path.
  std::vector<plat::RegistryValue> below;
  ASSERT_EQ(plat::RegistryValues(HKEY_LOCAL_MACHINE, u"software\\ENUM", &below), ERROR_SUCCESS);
  ASSERT_EQ(below.size(), 2u);
  EXPECT_EQ(below[0].name, u"Zeta");
  // The list still holds two values from the call before, so finding it empty shows that a failed
  // read clears it.
  EXPECT_EQ(plat::RegistryValues(HKEY_LOCAL_MACHINE, u"Software\\Enum\\delta", &below), ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(below.empty());
  EXPECT_EQ(plat::RegistryValues(HKEY_LOCAL_MACHINE, u"\\Software", &below), ERROR_BAD_PATHNAME);
  HKEY writeOnly = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Enum", 0, KEY_SET_VALUE, &writeOnly), ERROR_SUCCESS);
  // Without a sub-key the handle's own rights count, and KEY_SET_VALUE does not allow reading.
  EXPECT_EQ(plat::RegistryValues(writeOnly, &below), ERROR_ACCESS_DENIED);
  RegCloseKey(writeOnly);

  DWORD subKeys = 0, maxSub = 0, count = 0, maxName = 0, maxData = 0;
  ASSERT_EQ(RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, &subKeys, &maxSub, nullptr, &count, &maxName,
                             &maxData, nullptr, nullptr), ERROR_SUCCESS);
  // The three sub-keys have Alpha and gamma as the longest names, 5 characters, and of the two
  // values Zeta is the longest with 4. Terminators are not counted, and each value holds a DWORD
  // of 4 bytes.
  EXPECT_EQ(subKeys, 3u);
  EXPECT_EQ(maxSub, 5u);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(maxName, 4u);
  EXPECT_EQ(maxData, 4u);
  RegCloseKey(k);
}

TEST_F(Registry, DeletingKeysAndValues) {
  HKEY k = Create(HKEY_LOCAL_MACHINE, u"Software\\Del\\Child\\Grandchild");
  DWORD v = 7;
  RegSetValueExW(k, u"v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4);
  RegCloseKey(k);
  // Child still contains Grandchild, and a plain delete does not take a subtree with it. The tree
  // delete further down does, and finds the key in other case.
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Del\\Child"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Del\\Nothing"), ERROR_FILE_NOT_FOUND);
  // An empty path names the root of the machine hive, which is never deleted. Null is refused
  // earlier, as a bad argument.
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u""), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"software\\del\\CHILD"), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Del\\Child\\Grandchild", 0, KEY_READ, &k),
            ERROR_FILE_NOT_FOUND);
  // Del itself survived the tree delete of its child, so this opens it again.
  k = Create(HKEY_LOCAL_MACHINE, u"Software\\Del");
  RegSetValueExW(k, u"v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4);
  RegCloseKey(Create(k, u"Sub"));
  // The value was set as v and is deleted as V, so the second delete, in the original case, must
  // find nothing.
  EXPECT_EQ(RegDeleteValueW(k, u"V"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(k, u"v"), ERROR_FILE_NOT_FOUND);
  RegSetValueExW(k, u"w", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4);
  EXPECT_EQ(RegDeleteTreeW(k, nullptr), ERROR_SUCCESS);  // empties the key, keeps it
  // Starting at 9 makes sure that the zeros checked below were written by the call.
  DWORD subKeys = 9, values = 9;
  ASSERT_EQ(RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr,
                             nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 0u);
  EXPECT_EQ(values, 0u);
  // This handle does not stand for a hive's root, so an empty path may delete its key. The handle
  // stays open after that and still has to be closed.
  EXPECT_EQ(RegDeleteKeyW(k, u""), ERROR_SUCCESS);  // the key itself
  RegCloseKey(k);
}

TEST_F(Registry, CurrentUserIsTheProcessUsersHiveUnderUsers) {
  const std::u16string own = plat::SidTextOfUid(plat::ProcessUser().uid);
  HKEY k = Create(HKEY_CURRENT_USER, u"Software\\VELDRANE WORKS");
  DWORD v = 1;
  ASSERT_EQ(RegSetValueExW(k, u"ExcelJobCtrl", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
  RegCloseKey(k);
  // Below HKEY_USERS the first part of the path selects the hive, so this leads to the key just
  // made through HKEY_CURRENT_USER, here in other case.
  const std::u16string viaUsers = own + u"\\software\\veldrane works";
  ASSERT_EQ(RegOpenKeyExW(HKEY_USERS, viaUsers.c_str(), 0, KEY_READ, &k), ERROR_SUCCESS);
  DWORD got = 0, size = 4;
  EXPECT_EQ(RegQueryValueExW(k, u"ExcelJobCtrl", nullptr, nullptr, reinterpret_cast<BYTE*>(&got), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(got, 1u);
  RegCloseKey(k);
}

TEST_F(Registry, ImpersonatingThreadReachesTheOtherUsersHive) {
  // An offset from the process user's uid, so the two SIDs and their hives are sure to differ.
  const uint32_t other = plat::ProcessUser().uid + 1000;
  const std::u16string sid = plat::SidTextOfUid(other);
  {
    plat::testing::ScopedImpersonation as(other);
    // What a per-user opener does: the thread token's SID under HKEY_USERS.
    HANDLE token = nullptr;
    // This only shows that the thread has a token while impersonating; the SID in the path comes
    // from the uid above.
    ASSERT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, &token));
    CloseHandle(token);
    const std::u16string path = sid + u"\\Software\\VELDRANE WORKS\\Middle Server Setting";
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_USERS, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    DWORD v = 5;
    ASSERT_EQ(RegSetValueExW(k, u"UpdateCount", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
    RegCloseKey(k);
  }
  // HKEY_CURRENT_USER stands for the process user's hive, so the key made in the other user's hive
  // must not appear there.
  HKEY k = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\VELDRANE WORKS\\Middle Server Setting", 0,
                          KEY_READ, &k), ERROR_FILE_NOT_FOUND);
  // HKEY_USERS lists both hives.
  std::vector<std::u16string> names;
  // The number of hives is not known beforehand, so the loop runs until a call fails. Should it
  // fail early, a missing name makes one of the checks below fail.
  for (DWORD i = 0;; ++i) {
    char16_t name[200];
    DWORD size = 200;
    if (RegEnumKeyExW(HKEY_USERS, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name);
  }
  EXPECT_NE(std::find(names.begin(), names.end(), sid), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), plat::SidTextOfUid(plat::ProcessUser().uid)), names.end());
}

TEST_F(Registry, UsersRootTakesOnlySidsOfExistingHives) {
  // Only the backslash separates parts, so S-1-5-18/../../x arrives as one hive name. Text that is
  // not a SID must be refused even for a create call, or it could lead to a file outside the hive
  // folder.
  struct Case {
    const char16_t* path;
    LONG open;
    LONG create;
  } cases[] = {
      {u"S-1-5-21-1-2-3-77777\\Software", ERROR_FILE_NOT_FOUND, ERROR_SUCCESS},
      {u"..\\..\\etc", ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED},
      {u"S-1-5-18/../../x\\Software", ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED},
      {u".DEFAULT\\Software", ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED},
  };
  for (const auto& c : cases) {
    HKEY k = nullptr;
    // Opening must come before creating: once the create call has made the first case's hive and
    // key, the open would succeed.
    EXPECT_EQ(RegOpenKeyExW(HKEY_USERS, c.path, 0, KEY_READ, &k), c.open) << win::Utf16ToUtf8(c.path);
    EXPECT_EQ(RegCreateKeyExW(HKEY_USERS, c.path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              c.create) << win::Utf16ToUtf8(c.path);
    if (k) RegCloseKey(k);
  }
  DWORD v = 1;
  EXPECT_EQ(RegSetValueExW(HKEY_USERS, u"v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_ACCESS_DENIED);
  // The first case has made this hive by now. A bare SID leads to its root key, which a delete
  // refuses.
  EXPECT_EQ(RegDeleteKeyW(HKEY_USERS, u"S-1-5-21-1-2-3-77777"), ERROR_ACCESS_DENIED);
}

TEST_F(Registry, HiveRemovedUnderneathIsNotServedFromMemory) {
  HKEY k = Create(HKEY_LOCAL_MACHINE, u"Software\\Old");
  RegCloseKey(k);
  // The hive's files go away after this process has opened them, and with them the key made above.
  std::filesystem::remove_all(root_.Path() + "/registry");
  // The open must notice that the file is gone: answered from the database opened earlier, it
  // would still find the key.
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Old", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(std::filesystem::exists(plat::MachineHivePath()));  // a new, empty hive
}

TEST_F(Registry, ThreadsSharingAHiveLoseNoWrite) {
  constexpr int kThreads = 4, kEach = 50;
  std::vector<std::thread> threads;
  // All threads use the same key, so they also race to create it and not just to write values.
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kEach; ++i) {
        HKEY k = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Threads", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &k, nullptr) != ERROR_SUCCESS)
          continue;
        // Names differ by thread and step, from t0-0 to t3-49, so no write hides another. A create
        // or set that fails leaves its name out and lowers the count.
        const std::u16string name = win::FormatString(u"t%d-%d", t, i);
        DWORD v = static_cast<DWORD>(i);
        RegSetValueExW(k, name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4);
        RegCloseKey(k);
      }
    });
  for (auto& th : threads) th.join();
  HKEY k = Create(HKEY_LOCAL_MACHINE, u"Software\\Threads");
  DWORD values = 0;
  ASSERT_EQ(RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                             nullptr, nullptr, nullptr), ERROR_SUCCESS);
  // Four threads with 50 values each must give 200.
  EXPECT_EQ(values, static_cast<DWORD>(kThreads * kEach));
  RegCloseKey(k);
}

// Hives that cannot be used give a code and a reason, and are never replaced by an empty one.
class BrokenHive : public ::testing::Test {
 protected:
  plat::testing::ScopedTempRoot root_;
  void WriteFile(const std::string& path, const std::string& bytes) {
    // No registry call has been made yet in the test, so the folder for the file may still be
    // missing.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Goes through the create call, as that is the one allowed to make new keys: if a bad hive were
  // replaced by a fresh one, the call would succeed and the check would fail.
  void ExpectFailure(LONG code, const char* reason) {
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                              nullptr), code);
    EXPECT_EQ(k, nullptr);
    const std::string text = plat::RegistryFailureText();
    // The text must name the hive's path as well as the reason, so that whoever reads it knows
    // which file to look at.
    EXPECT_NE(text.find(plat::MachineHivePath()), std::string::npos) << text;
    EXPECT_NE(text.find(reason), std::string::npos) << text;
  }
};

TEST_F(BrokenHive, GarbageFileIsReportedAsCorrupt) {
  WriteFile(plat::MachineHivePath(), std::string(8192, 'Z'));
  ExpectFailure(ERROR_BADDB, "not a database");
  EXPECT_EQ(std::filesystem::file_size(plat::MachineHivePath()), 8192u);  // left as it was
}

TEST_F(BrokenHive, ForeignDatabaseIsNotTakenForAHive) {
  std::filesystem::create_directories(root_.Path() + "/registry");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(plat::MachineHivePath().c_str(), &db), SQLITE_OK);
  // This is a sound database with a table of its own, so it opens without error and only its
  // contents can show that it is not a hive.
  sqlite3_exec(db, "CREATE TABLE notes(x)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ExpectFailure(ERROR_BADDB, "not a registry hive");
}

TEST_F(BrokenHive, RootThatIsAFileCannotHoldHives) {
  // A plain file takes the place of the registry folder, so no hive file can be made below it.
  WriteFile(root_.Path() + "/registry", "a file where the folder should be");
  ExpectFailure(ERROR_CANTOPEN, "folder");
}

// A peer that holds the opening lock and never lets go makes the access fail after the busy
// time-out, naming the holder, instead of waiting for ever.
TEST_F(BrokenHive, LockHeldTooLongNamesItsHolder) {
  std::filesystem::create_directories(root_.Path() + "/registry");
  const std::string lock = plat::MachineHivePath() + ".lock";
  int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);  // another open file of the lock, as another process has
  // The lock file carries its holder's pid as a line of text. Here the holder is this process, so
  // the expected number is known.
  const std::string pid = std::to_string(::getpid()) + "\n";
  ASSERT_EQ(::write(fd, pid.data(), pid.size()), static_cast<ssize_t>(pid.size()));
  // Shortened so that the wait ends well inside the five seconds checked below.
  plat::testing::SetRegistryBusyTimeout(300);
  const auto start = std::chrono::steady_clock::now();
  // substr drops the newline after the pid. The space and bracket that follow keep a longer number
  // from matching: 12 does not pass for 123.
  ExpectFailure(ERROR_CANTOPEN, ("process " + pid.substr(0, pid.size() - 1) + " (").c_str());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_NE(plat::RegistryFailureText().find("lock file"), std::string::npos);
  ::close(fd);
  HKEY k = nullptr;  // once it is free the hive opens
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(k);
  plat::testing::SetRegistryBusyTimeout(0);
}

TEST_F(BrokenHive, EmptyFileIsANewHive) {
  // A file of zero bytes holds nothing that could be lost, so unlike the file full of letters it
  // is not reported as corrupt but set up as a new hive.
  WriteFile(plat::MachineHivePath(), "");
  HKEY k = nullptr;
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                            nullptr), ERROR_SUCCESS);
  RegCloseKey(k);
}

}  // namespace
