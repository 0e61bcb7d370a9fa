// The forms of the print server: the built-in paper sizes, then the forms added on the server,
// kept as values of the Forms key of the machine hive (one 24-byte REG_BINARY record per form:
// six little-endian i32, the size and the imageable area in thousandths of a millimetre).
#pragma once

#include <win/types.h>

#include <string>
#include <vector>

namespace plat::spool {

constexpr size_t kMaxFormName = 63;

struct Form {
  std::u16string name;
  DWORD flags = 0;
  LONG cx = 0, cy = 0;
  RECT area{};
};

// The built-in forms in their fixed order.
const std::vector<Form>& BuiltinForms();
// Built-in and added forms; added records that do not have the form record's shape are skipped.
DWORD ListForms(std::vector<Form>* forms);
// ERROR_FILE_EXISTS when a form of that name exists, ERROR_INVALID_PARAMETER for a bad record.
DWORD AddForm(const Form& form);
// ERROR_INVALID_FORM_NAME when no form has the name; built-in forms cannot be deleted.
DWORD DeleteForm(const std::u16string& name);

// The stored record of a form and back; false for a record of another size.
std::vector<BYTE> EncodeForm(const Form& form);
bool DecodeForm(const BYTE* data, size_t size, Form* form);

}  // namespace plat::spool
