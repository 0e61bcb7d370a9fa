// Forms through the spooler's handles: EnumFormsW, AddFormW and DeleteFormW.
#include "form_table.h"
#include "info_packer.h"
#include "printer_handle.h"

#include <win/error.h>
#include <win/spooler.h>
#include <win/text.h>

#include <cstring>

namespace {
using namespace plat::spool;

// Each function checks the handle, level and pointers it was given, passes the work to the form
// table and turns the returned code into a BOOL plus the last error. Listing needs only a handle
// that FindHandle knows, while adding and deleting must also pass MayAdminister before the form's
// name is read. When FindHandle returns nothing, the functions return FALSE and set no error
// themselves.
BOOL Fail(DWORD code) {
  SetLastError(code);
  return FALSE;
}
}  // namespace

extern "C" {

BOOL WINAPI EnumFormsW(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                       LPDWORD returned) {
  if (!FindHandle(printer)) return FALSE;
  if (!needed || !returned) return Fail(ERROR_INVALID_PARAMETER);
  *returned = 0;
  if (level != 1) return Fail(ERROR_INVALID_LEVEL);
  std::vector<Form> forms;
  if (DWORD rc = ListForms(&forms); rc != ERROR_SUCCESS) return Fail(rc);
  const DWORD n = static_cast<DWORD>(forms.size());
  // Pack runs this lambda twice per form, first to measure and then to fill, so it must put the
  // same strings both times. When it fails, *needed is already set and *returned stays 0.
  if (!Pack<FORM_INFO_1W>(n, buffer, size, needed, [&](DWORD i, StringArea& s) {
        const Form& f = forms[i];
        return FORM_INFO_1W{f.flags, s.Put(f.name), SIZEL{f.cx, f.cy}, f.area};
      }))
    return FALSE;
  *returned = n;
  return TRUE;
}

BOOL WINAPI AddFormW(HANDLE printer, DWORD level, LPBYTE form) {
  auto h = FindHandle(printer);
  if (!h) return FALSE;
  if (level != 1) return Fail(ERROR_INVALID_LEVEL);
  if (!form) return Fail(ERROR_INVALID_PARAMETER);
  if (!MayAdminister(*h)) return Fail(ERROR_ACCESS_DENIED);
  FORM_INFO_1W info;
  std::memcpy(&info, form, sizeof info);
  if (!info.pName) return Fail(ERROR_INVALID_PARAMETER);
  // Counting to one past the limit separates a full name from a longer one: 63 passes, 64 is
  // refused, and nothing beyond that is read.
  const size_t len = win::StrLenBounded(info.pName, kMaxFormName + 1);
  if (len > kMaxFormName) return Fail(ERROR_INVALID_PARAMETER);
  Form f{std::u16string(info.pName, len), FORM_USER, info.Size.cx, info.Size.cy, info.ImageableArea};
  if (DWORD rc = AddForm(f); rc != ERROR_SUCCESS) return Fail(rc);
  return TRUE;
}

BOOL WINAPI DeleteFormW(HANDLE printer, LPCWSTR formName) {
  auto h = FindHandle(printer);
  if (!h) return FALSE;
  if (!formName) return Fail(ERROR_INVALID_PARAMETER);
  if (!MayAdminister(*h)) return Fail(ERROR_ACCESS_DENIED);
  const size_t len = win::StrLenBounded(formName, kMaxFormName + 1);
  if (len > kMaxFormName) return Fail(ERROR_INVALID_FORM_NAME);
  if (DWORD rc = DeleteForm(std::u16string(formName, len)); rc != ERROR_SUCCESS) return Fail(rc);
  return TRUE;
}

}  // extern "C"
