// Printer data of a queue: the typed values of its PrinterDriverData key, with the spooler's
// results (ERROR_MORE_DATA also for a size query without a buffer, unless the value is empty).
#include "printer_handle.h"
#include "queue_store.h"

#include <win/error.h>
#include <win/registry.h>
#include <win/spooler.h>
#include <win/text.h>

#include <cstring>
#include <vector>

namespace {

using namespace plat::spool;

// Reads, writes, deletes and enumerates the data values of a queue. Each call has QueueOf turn the
// handle into its object and check the right to change data where needed, then opens the queue's
// data key through OpenDataKey and works on the registry directly. Results are returned as codes,
// which callers read from the return value and not from the last error.
constexpr size_t kMaxValueName = 16383;

// The queue handle of a printer data call, or the code to return.
DWORD QueueOf(HANDLE printer, bool administer, std::shared_ptr<PrinterHandle>* out) {
  // FindHandle sets the last error as well, but these calls report by return value, so the code is
  // given again.
  auto h = FindHandle(printer);
  if (!h) return ERROR_INVALID_HANDLE;
  if (h->server) return ERROR_NOT_SUPPORTED;
  if (administer && !MayAdminister(*h)) return ERROR_ACCESS_DENIED;
  *out = std::move(h);
  return ERROR_SUCCESS;
}

// The scan is bounded at one character past the limit: a length of 16383 passes, while 16384
// already shows the name is too long without reading further.
bool NameOk(LPCWSTR name) { return name && win::StrLenBounded(name, kMaxValueName + 1) <= kMaxValueName; }

}  // namespace

extern "C" {

DWORD WINAPI GetPrinterDataW(HANDLE printer, LPCWSTR valueName, LPDWORD type, LPBYTE data, DWORD size,
                             LPDWORD needed) {
  std::shared_ptr<PrinterHandle> h;
  if (DWORD rc = QueueOf(printer, false, &h); rc != ERROR_SUCCESS) return rc;
  if (!needed || !NameOk(valueName)) return ERROR_INVALID_PARAMETER;
  RegKey key;
  // Reading does not create the data key, so a queue that has no data yet answers
  // ERROR_FILE_NOT_FOUND.
  DWORD rc = OpenDataKey(h->name, false, KEY_QUERY_VALUE, &key);
  if (rc != ERROR_SUCCESS) return rc;
  // One read: into the caller's buffer when it has one, else a size query.
  DWORD stored = data ? size : 0, storedType = 0;
  rc = RegQueryValueExW(key.get(), valueName, nullptr, &storedType, data, &stored);
  // Both of these results carry the stored size. For a value of 8 bytes, a buffer of 4 gives
  // ERROR_MORE_DATA with 8 in `stored`; without a buffer the query succeeds with 8 and is turned
  // into ERROR_MORE_DATA below.
  if (rc != ERROR_SUCCESS && rc != ERROR_MORE_DATA) return rc;
  *needed = stored;
  if (type) *type = storedType;
  if (rc == ERROR_MORE_DATA || (!data && stored)) return ERROR_MORE_DATA;
  return ERROR_SUCCESS;  // an empty value fits any buffer, even none
}

DWORD WINAPI SetPrinterDataW(HANDLE printer, LPCWSTR valueName, DWORD type, const BYTE* data, DWORD size) {
  std::shared_ptr<PrinterHandle> h;
  if (DWORD rc = QueueOf(printer, true, &h); rc != ERROR_SUCCESS) return rc;
  if (!NameOk(valueName)) return ERROR_INVALID_PARAMETER;
  RegKey key;
  // The first value written to a queue creates its data key.
  DWORD rc = OpenDataKey(h->name, true, KEY_SET_VALUE, &key);
  if (rc != ERROR_SUCCESS) return rc;
  return RegSetValueExW(key.get(), valueName, 0, type, data, size);
}

DWORD WINAPI DeletePrinterDataW(HANDLE printer, LPCWSTR valueName) {
  std::shared_ptr<PrinterHandle> h;
  if (DWORD rc = QueueOf(printer, true, &h); rc != ERROR_SUCCESS) return rc;
  if (!NameOk(valueName)) return ERROR_INVALID_PARAMETER;
  RegKey key;
  // Nothing is created for a deletion: without a data key the open fails, and its
  // ERROR_FILE_NOT_FOUND is the caller's answer.
  DWORD rc = OpenDataKey(h->name, false, KEY_SET_VALUE, &key);
  if (rc != ERROR_SUCCESS) return rc;
  return RegDeleteValueW(key.get(), valueName);
}

DWORD WINAPI EnumPrinterDataW(HANDLE printer, DWORD index, LPWSTR valueName, DWORD nameSize,
                              LPDWORD nameNeeded, LPDWORD type, LPBYTE data, DWORD dataSize,
                              LPDWORD dataNeeded) {
  std::shared_ptr<PrinterHandle> h;
  if (DWORD rc = QueueOf(printer, false, &h); rc != ERROR_SUCCESS) return rc;
  if (!nameNeeded || !dataNeeded) return ERROR_INVALID_PARAMETER;
  RegKey key;
  DWORD rc = OpenDataKey(h->name, false, KEY_QUERY_VALUE, &key);
  if (rc == ERROR_FILE_NOT_FOUND) return ERROR_NO_MORE_ITEMS;  // no data yet
  if (rc != ERROR_SUCCESS) return rc;
  // The value is read into buffers of our own, sized for the longest name and data in the key, so
  // both needed sizes are known even when the caller's buffers are too small.
  DWORD maxName = 0, maxData = 0;
  if ((rc = RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             &maxName, &maxData, nullptr, nullptr)) != ERROR_SUCCESS)
    return rc;
  // The longest name is counted without its terminator, hence the extra character.
  std::vector<char16_t> name(maxName + 1);
  std::vector<BYTE> value(maxData ? maxData : 1);
  DWORD nameChars = static_cast<DWORD>(name.size()), valueBytes = static_cast<DWORD>(value.size()), t = 0;
  rc = RegEnumValueW(key.get(), index, name.data(), &nameChars, nullptr, &t, value.data(), &valueBytes);
  // A value that grew since the sizes were asked gives ERROR_MORE_DATA here. It is passed on under
  // another code, because the caller would take ERROR_MORE_DATA as a sign that the needed sizes
  // are filled in.
  if (rc != ERROR_SUCCESS) return rc == ERROR_MORE_DATA ? ERROR_INVALID_DATA : rc;
  *nameNeeded = (nameChars + 1) * sizeof(char16_t);
  *dataNeeded = valueBytes;
  // Sizes are in bytes: the name "Port" needs (4 + 1) * 2 = 10. Nothing is copied unless both name
  // and data fit, so the caller gets the whole value or only its sizes.
  if (!valueName || nameSize < *nameNeeded || (valueBytes && (!data || dataSize < valueBytes)))
    return ERROR_MORE_DATA;
  std::memcpy(valueName, name.data(), *nameNeeded);
  if (valueBytes) std::memcpy(data, value.data(), valueBytes);
  if (type) *type = t;
  return ERROR_SUCCESS;
}

}  // extern "C"
