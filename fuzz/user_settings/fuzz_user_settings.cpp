// Feeds arbitrary values to the reader of the user's authentication settings: a flags byte, then
// values of any type and size, each u8 subkey, u8 name, u32 type, u16 size and the bytes. The
// record's texts must come out terminated within their fields.
#include "auth/user_auth_settings.h"

#include <win/error.h>
#include <win/text.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// An input byte picks a name by its index modulo the table size, so reordering or adding entries
// changes what existing inputs mean.
constexpr const char16_t* kNames[] = {u"UserType",       u"UserName",         u"UserPass",       u"UserServerSetting",
                                      u"SSOSetting",     u"SecurityContexId", u"MICToken",       u"SSOHostName",
                                      u"DepartmentName", u"DepartmentPass",   u"ID",             u"Pass",
                                      u"OutputMethodValue", u"BoxFileNameValue", u"BoxNumberValue"};
constexpr size_t kNameCount = sizeof kNames / sizeof kNames[0];
constexpr int kSubKeys = static_cast<int>(UserSubKey::kMiddleServerSetting) + 1;

struct Value {
  int sub;
  const char16_t* name;
  DWORD type;
  std::vector<BYTE> bytes;
};

// Holds the decoded values in input order. Lookup is linear and the first match wins, so a later
// duplicate of the same subkey and name is never returned.
class MemorySource : public UserValueSource {
 public:
  std::vector<Value> values;
  // Every subkey is reported as present, so an absent setting shows up only as
  // ERROR_FILE_NOT_FOUND from Query.
  bool HasKey(UserSubKey) override { return true; }
  LSTATUS Query(UserSubKey sub, LPCWSTR name, DWORD* type, BYTE* data, DWORD* size) override {
    for (const Value& v : values) {
      if (v.sub != static_cast<int>(sub) || std::u16string(v.name) != name) continue;
      if (type) *type = v.type;
      const DWORD n = static_cast<DWORD>(v.bytes.size());
      // A null data pointer asks for the size alone. A buffer that is too small gets the needed
      // size and no bytes, though the type has already been stored by then.
      if (data && *size < n) {
        *size = n;
        return ERROR_MORE_DATA;
      }
      if (data && n) std::memcpy(data, v.bytes.data(), n);
      *size = n;
      return ERROR_SUCCESS;
    }
    return ERROR_FILE_NOT_FOUND;
  }
};

// Taking the field as an array reference lets N be its declared length; a bounded length that
// reaches N means no terminator was found inside it.
template <size_t N>
void CheckTerminated(const char16_t (&field)[N]) {
  if (win::StrLenBounded(field, N) >= N) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  MemorySource source;
  size_t at = 1;
  // A value's header takes 8 bytes (1 + 1 + 4 + 2); a shorter tail is ignored.
  while (at + 8 <= size) {
    Value v;
    v.sub = data[at] % kSubKeys;
    v.name = kNames[data[at + 1] % kNameCount];
    std::memcpy(&v.type, data + at + 2, 4);
    uint16_t n;
    std::memcpy(&n, data + at + 6, 2);
    at += 8;
    // The declared size is cut to what is left: with size 12 and at 9, a declared 500 becomes 3,
    // so the assign below stays inside the input.
    n = static_cast<uint16_t>(std::min<size_t>(n, size - at));
    v.bytes.assign(data + at, data + at + n);
    at += n;
    source.values.push_back(std::move(v));
  }
  UserAuthRecord r{};
  DWORD used = 0;
  // Bit 0, bits 1-2 and bit 3 of the first byte become three arguments: 0x0D gives 1, 2 and 1.
  Usr_ParseUserAuthRecord(source, data[0] & 1, (data[0] >> 1) & 3, &used, (data[0] >> 3) & 1, &r);
  CheckTerminated(r.userName);
  CheckTerminated(r.departmentName);
  CheckTerminated(r.securePrintId);
  CheckTerminated(r.boxFileName);
  CheckTerminated(r.boxNumber);
  if (strnlen(r.ssoHostName, sizeof r.ssoHostName) >= sizeof r.ssoHostName) std::abort();
  if (r.userPasswordLength > kCredentialBytes || r.passCopyPasswordLength > kPassCopyBytes) std::abort();
  return 0;
}
