// Built-in forms and the forms added on the server.
#include "form_table.h"

#include "queue_store.h"
#include "reg_key.h"

#include <plat/registry.h>
#include <win/error.h>
#include <win/spooler.h>
#include <win/text.h>

#include <cstring>

namespace plat::spool {
namespace {

// Joins a fixed table of paper sizes with the forms kept as registry values. ListForms starts from
// a copy of the built-in list and appends the values that decode; AddForm searches that joined
// list for the new name before it stores the record made by EncodeForm. DeleteForm looks at the
// built-in names first, so it goes on to the registry only for other names. Names are matched
// without regard to case.
struct Builtin {
  const char16_t* name;
  LONG cx, cy;
};

// The standard paper sizes, in the order of their paper numbers (1 Letter to 47 Envelope Invite,
// then A2 and A6).
constexpr Builtin kBuiltins[] = {
    {u"Letter", 215900, 279400},           {u"Letter Small", 215900, 279400},
    {u"Tabloid", 279400, 431800},          {u"Ledger", 431800, 279400},
    {u"Legal", 215900, 355600},            {u"Statement", 139700, 215900},
    {u"Executive", 184150, 266700},        {u"A3", 297000, 420000},
    {u"A4", 210000, 297000},               {u"A4 Small", 210000, 297000},
    {u"A5", 148000, 210000},               {u"B4 (JIS)", 257000, 364000},
    {u"B5 (JIS)", 182000, 257000},         {u"Folio", 215900, 330200},
    {u"Quarto", 215000, 275000},           {u"10x14", 254000, 355600},
    {u"11x17", 279400, 431800},            {u"Note", 215900, 279400},
    {u"Envelope #9", 98425, 225425},       {u"Envelope #10", 104775, 241300},
    {u"Envelope #11", 114300, 263525},     {u"Envelope #12", 120650, 279400},
    {u"Envelope #14", 127000, 292100},     {u"C size sheet", 431800, 558800},
    {u"D size sheet", 558800, 863600},     {u"E size sheet", 863600, 1117600},
    {u"Envelope DL", 110000, 220000},      {u"Envelope C5", 162000, 229000},
    {u"Envelope C3", 324000, 458000},      {u"Envelope C4", 229000, 324000},
    {u"Envelope C6", 114000, 162000},      {u"Envelope C65", 114000, 229000},
    {u"Envelope B4", 250000, 353000},      {u"Envelope B5", 176000, 250000},
    {u"Envelope B6", 176000, 125000},      {u"Envelope", 110000, 230000},
    {u"Envelope Monarch", 98425, 190500},  {u"6 3/4 Envelope", 92075, 165100},
    {u"US Std Fanfold", 377825, 279400},   {u"German Std Fanfold", 215900, 304800},
    {u"German Legal Fanfold", 215900, 330200}, {u"B4 (ISO)", 250000, 353000},
    {u"Japanese Postcard", 100000, 148000}, {u"9x11", 228600, 279400},
    {u"10x11", 254000, 279400},            {u"15x11", 381000, 279400},
    {u"Envelope Invite", 220000, 220000},  {u"A2", 420000, 594000},
    {u"A6", 105000, 148000},
};

// Six 32-bit fields, 6 * 4 = 24 bytes. With another value here DecodeForm would refuse the records
// already stored.
constexpr size_t kRecordSize = 24;

bool Exists(const std::vector<Form>& forms, const std::u16string& name) {
  for (const Form& f : forms)
    if (win::StrEqualNoCase(f.name.c_str(), name.c_str())) return true;
  return false;
}

}  // namespace

// Built once, on the first call, and the same list is returned from then on. The imageable area is
// the whole sheet: A4 gets the rectangle 0, 0, 210000, 297000.
const std::vector<Form>& BuiltinForms() {
  static const std::vector<Form> forms = [] {
    std::vector<Form> out;
    for (const Builtin& b : kBuiltins) out.push_back(Form{b.name, FORM_BUILTIN, b.cx, b.cy, RECT{0, 0, b.cx, b.cy}});
    return out;
  }();
  return forms;
}

std::vector<BYTE> EncodeForm(const Form& f) {
  // DecodeForm reads the fields back by position, so the order must stay the same in both. The
  // name and the flags are not in the record.
  const int32_t fields[6] = {f.cx, f.cy, f.area.left, f.area.top, f.area.right, f.area.bottom};
  std::vector<BYTE> out(kRecordSize);
  std::memcpy(out.data(), fields, kRecordSize);
  return out;
}

// A record of the wrong size leaves *f untouched. The name is left to the caller, since it is the
// name of the registry value, and the flags are set to FORM_USER because built-in forms are not
// stored.
bool DecodeForm(const BYTE* data, size_t size, Form* f) {
  if (size != kRecordSize) return false;
  int32_t v[6];
  std::memcpy(v, data, kRecordSize);
  f->cx = v[0];
  f->cy = v[1];
  f->area = RECT{v[2], v[3], v[4], v[5]};
  f->flags = FORM_USER;
  return true;
}

DWORD ListForms(std::vector<Form>* forms) {
  *forms = BuiltinForms();
  // The whole list in one read: a value per form, in the order the forms were added.
  std::vector<plat::RegistryValue> values;
  LONG rc = plat::RegistryValues(HKEY_LOCAL_MACHINE, kFormsKey, &values);
  // Without the key no form has been added yet, so the built-in forms alone are a complete answer.
  if (rc == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
  if (rc != ERROR_SUCCESS) return rc;
  for (const plat::RegistryValue& v : values) {
    // Not a form record: a name or record too long for a form, another type, an empty name.
    Form f;
    if (v.name.size() > kMaxFormName || v.name.empty() || v.type != REG_BINARY ||
        !DecodeForm(v.data.data(), v.data.size(), &f))
      continue;
    f.name = v.name;
    forms->push_back(std::move(f));
  }
  return ERROR_SUCCESS;
}

// The imageable area must be non-empty and lie within the sheet. For a width of 100000, left 0 and
// right 100000 pass, right 100001 is refused, and so is left equal to right.
DWORD AddForm(const Form& f) {
  if (f.name.empty() || f.name.size() > kMaxFormName || f.cx <= 0 || f.cy <= 0 || f.area.left < 0 ||
      f.area.top < 0 || f.area.left >= f.area.right || f.area.top >= f.area.bottom || f.area.right > f.cx ||
      f.area.bottom > f.cy)
    return ERROR_INVALID_PARAMETER;
  // This also refuses a zero character inside the name, at which the c_str() passed to the
  // registry would end early and store the form under a shorter name.
  for (char16_t c : f.name)
    if (c < 0x20) return ERROR_INVALID_PARAMETER;
  std::vector<Form> existing;
  if (DWORD rc = ListForms(&existing); rc != ERROR_SUCCESS) return rc;
  // The joined list covers the built-in names too, so adding "a4" fails here. Without this test,
  // writing the value would replace the record of an added form with that name.
  if (Exists(existing, f.name)) return ERROR_FILE_EXISTS;
  RegKey key;
  LONG rc = RegCreateKeyExW(HKEY_LOCAL_MACHINE, kFormsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Out(),
                            nullptr);
  if (rc != ERROR_SUCCESS) return rc;
  auto record = EncodeForm(f);
  return RegSetValueExW(key.get(), f.name.c_str(), 0, REG_BINARY, record.data(),
                        static_cast<DWORD>(record.size()));
}

DWORD DeleteForm(const std::u16string& name) {
  // Built-in forms have no registry value to delete, so their names are turned away before the key
  // is opened, with an error that differs from the one for an unknown name.
  if (Exists(BuiltinForms(), name)) return ERROR_INVALID_PARAMETER;
  RegKey key;
  LONG rc = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kFormsKey, 0, KEY_ALL_ACCESS, key.Out());
  if (rc == ERROR_FILE_NOT_FOUND) return ERROR_INVALID_FORM_NAME;
  if (rc != ERROR_SUCCESS) return rc;
  rc = RegDeleteValueW(key.get(), name.c_str());
  // A missing value means the same as a missing key above: no added form has this name.
  return rc == ERROR_FILE_NOT_FOUND ? ERROR_INVALID_FORM_NAME : rc;
}

}  // namespace plat::spool
