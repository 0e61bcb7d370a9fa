// Print queues in the machine hive.
#include "queue_store.h"

#include <win/error.h>
#include <win/spooler.h>
#include <win/text.h>

namespace plat::spool {
namespace {

using namespace queue_value;

// Keeps each queue as a key under the printers key, named after the queue. The name value decides
// whether the queue exists: AddQueue writes it last, DeleteQueue removes it first, and
// ReadQueueKey takes a key without it for no queue. ReadQueue and ListQueues both read through
// ReadQueueKey, so they agree on what counts as a queue, and OpenDataKey checks the queue the same
// way before it opens the data subkey.
bool IsPlainName(std::u16string_view s) {
  if (s.empty()) return false;
  for (char16_t c : s)
    if (c < 0x20 || c == u'\\' || c == u',') return false;
  return true;
}

// A '\' cannot be part of a key name, so "\\srv\laser" becomes ",,srv,laser". Valid names hold no
// comma, so two different names do not meet in one key.
std::u16string KeyNameOf(const std::u16string& name) {
  std::u16string key(name);
  for (char16_t& c : key)
    if (c == u'\\') c = u',';
  return key;
}

std::u16string QueuePath(const std::u16string& keyName) {
  return std::u16string(kPrintersKey) + u"\\" + keyName;
}

// An optional text: missing reads as empty.
LONG ReadOptional(const KeyValues& values, const char16_t* name, size_t max, std::u16string* out) {
  LONG rc = values.Text(name, max, out);
  return rc == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : rc;
}

// A queue is read from its key's values as they stand at one moment (one transaction).
DWORD ReadQueueKey(const std::u16string& keyName, Queue* q) {
  KeyValues values;
  LONG rc = values.Read(HKEY_LOCAL_MACHINE, QueuePath(keyName).c_str());
  if (rc == ERROR_FILE_NOT_FOUND || rc == ERROR_KEY_DELETED) return ERROR_INVALID_PRINTER_NAME;
  if (rc != ERROR_SUCCESS) return rc;
  // The name is looked at before anything else, since without it the other values may belong to a
  // queue still being made or already being deleted.
  rc = values.Text(kName, kMaxPrinterName, &q->name);
  if (rc == ERROR_FILE_NOT_FOUND) return ERROR_INVALID_PRINTER_NAME;  // not complete yet
  if (rc != ERROR_SUCCESS) return rc;
  // A name that does not belong to its key is not a queue of this key.
  if (!IsValidPrinterName(q->name) || !win::StrEqualNoCase(KeyNameOf(q->name).c_str(), keyName.c_str()))
    return ERROR_INVALID_PRINTER_NAME;
  // Driver and port are required, and a key lacking one of them is no queue; the other three texts
  // may be missing.
  if ((rc = values.Text(kDriver, kMaxDriverName, &q->driver)) != ERROR_SUCCESS ||
      (rc = values.Text(kPort, kMaxText, &q->port)) != ERROR_SUCCESS ||
      (rc = ReadOptional(values, kComment, kMaxText, &q->comment)) != ERROR_SUCCESS ||
      (rc = ReadOptional(values, kLocation, kMaxText, &q->location)) != ERROR_SUCCESS ||
      (rc = ReadOptional(values, kShare, kMaxText, &q->share)) != ERROR_SUCCESS)
    return rc == ERROR_FILE_NOT_FOUND ? ERROR_INVALID_PRINTER_NAME : rc;
  q->attributes = 0;
  q->status = 0;
  // Both numbers are optional: a missing one is no error, but one that cannot be read fails the
  // whole queue.
  for (auto [name, field] : {std::pair{kAttributes, &q->attributes}, std::pair{kStatus, &q->status}}) {
    rc = values.Dword(name, field);
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) return rc;
  }
  return ERROR_SUCCESS;
}

}  // namespace

// Accepts a plain name or "\\server\queue". For "\\srv\laser" the rest is "srv\laser", cut at 3
// into "srv" and "laser", both plain. "\\srv" has no cut and is refused, and so is "\\srv\a\b",
// whose second part still holds a '\'.
bool IsValidPrinterName(const std::u16string& name) {
  if (name.empty() || name.size() > kMaxPrinterName) return false;
  if (name.size() < 2 || name[0] != u'\\' || name[1] != u'\\') return IsPlainName(name);
  std::u16string_view rest = std::u16string_view(name).substr(2);
  size_t cut = rest.find(u'\\');
  return cut != std::u16string_view::npos && IsPlainName(rest.substr(0, cut)) &&
         IsPlainName(rest.substr(cut + 1));
}

// Gives the server with its leading slashes, or an empty text for a local queue: in "\\srv\laser"
// the next '\' is at 5, so the result is the first five characters, "\\srv".
std::u16string ServerOf(const std::u16string& name) {
  if (name.size() < 3 || name[0] != u'\\' || name[1] != u'\\') return {};
  return name.substr(0, name.find(u'\\', 2));
}

DWORD ReadQueue(const std::u16string& name, Queue* queue) {
  // Without this check ",,srv,laser" would lead to the key of "\\srv\laser" and open that queue
  // under a name that is not its own.
  if (!IsValidPrinterName(name)) return ERROR_INVALID_PRINTER_NAME;
  return ReadQueueKey(KeyNameOf(name), queue);
}

DWORD ListQueues(std::vector<Queue>* queues) {
  queues->clear();
  RegKey key;
  LONG rc = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPrintersKey, 0, KEY_READ, key.Out());
  // The printers key comes into being with the first queue, so a missing one means an empty list
  // and not a failure.
  if (rc == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
  if (rc != ERROR_SUCCESS) return rc;
  for (DWORD i = 0;; ++i) {
    char16_t keyName[256];
    // The call below replaces the size with the length of the name found, so it has to be set
    // again for each key.
    DWORD size = 256;
    rc = RegEnumKeyExW(key.get(), i, keyName, &size, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (rc == ERROR_MORE_DATA) continue;  // longer than any queue name: not a queue
    if (rc != ERROR_SUCCESS) return rc;
    Queue q;
    rc = ReadQueueKey(keyName, &q);
    // A key that is incomplete, being deleted or holding bad data is passed over, so one such key
    // does not hide the other queues. Other errors end the listing.
    if (rc == ERROR_SUCCESS) queues->push_back(std::move(q));
    else if (rc != ERROR_INVALID_PRINTER_NAME && rc != ERROR_INVALID_DATA) return rc;
  }
}

DWORD AddQueue(const Queue& q) {
  if (!IsValidPrinterName(q.name)) return ERROR_INVALID_PRINTER_NAME;
  if (q.driver.empty() || q.driver.size() > kMaxDriverName) return ERROR_UNKNOWN_PRINTER_DRIVER;
  if (q.port.empty() || q.port.size() > kMaxText) return ERROR_UNKNOWN_PORT;
  if (q.comment.size() > kMaxText || q.location.size() > kMaxText || q.share.size() > kMaxText)
    return ERROR_INVALID_PARAMETER;
  const std::u16string path = QueuePath(KeyNameOf(q.name));
  RegKey key;
  // RegCreateKeyExW succeeds for an existing key too; only the disposition tells whether this call
  // made it.
  DWORD disposition = 0;
  LONG rc = RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            key.Out(), &disposition);
  if (rc != ERROR_SUCCESS) return rc;
  // Whoever made the key owns the name, also while it is still filling the key in.
  if (disposition != REG_CREATED_NEW_KEY) return ERROR_PRINTER_ALREADY_EXISTS;
  HKEY k = key.get();
  // The name is written last because ReadQueueKey does not accept the key before it is there;
  // until then other processes see no queue.
  if ((rc = WriteText(k, kDriver, q.driver)) != ERROR_SUCCESS ||
      (rc = WriteText(k, kPort, q.port)) != ERROR_SUCCESS ||
      (rc = WriteText(k, kComment, q.comment)) != ERROR_SUCCESS ||
      (rc = WriteText(k, kLocation, q.location)) != ERROR_SUCCESS ||
      (rc = WriteText(k, kShare, q.share)) != ERROR_SUCCESS ||
      (rc = WriteDword(k, kAttributes, q.attributes)) != ERROR_SUCCESS ||
      (rc = WriteDword(k, kStatus, q.status)) != ERROR_SUCCESS ||
      (rc = WriteText(k, kName, q.name)) != ERROR_SUCCESS) {
    // The half-filled key is taken away again; left in place, it would make every later attempt at
    // this name end in ERROR_PRINTER_ALREADY_EXISTS.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, path.c_str());
    return rc;
  }
  return ERROR_SUCCESS;
}

DWORD DeleteQueue(const std::u16string& name) {
  if (!IsValidPrinterName(name)) return ERROR_INVALID_PRINTER_NAME;
  const std::u16string path = QueuePath(KeyNameOf(name));
  RegKey key;
  LONG rc = RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, key.Out());
  if (rc == ERROR_FILE_NOT_FOUND) return ERROR_INVALID_PRINTER_NAME;
  if (rc != ERROR_SUCCESS) return rc;
  // The queue disappears at once with its name; the rest of its key goes after.
  rc = RegDeleteValueW(key.get(), kName);
  // When two callers delete the same queue, only one removes the name; the other ends here, as if
  // the queue had not been there.
  if (rc == ERROR_FILE_NOT_FOUND) return ERROR_INVALID_PRINTER_NAME;
  if (rc != ERROR_SUCCESS) return rc;
  rc = RegDeleteTreeW(HKEY_LOCAL_MACHINE, path.c_str());
  // The queue itself was gone with its name, so finding the key already removed still counts as
  // success.
  return rc == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : rc;
}

// Does not check the name, so callers pass one that has already been read from the store, as
// SetPrinterW does.
std::u16string QueueKeyPath(const std::u16string& name) { return QueuePath(KeyNameOf(name)); }

DWORD OpenDataKey(const std::u16string& name, bool create, REGSAM access, RegKey* key) {
  Queue q;
  // The queue has to exist first: creating the data key also creates missing parent keys, which
  // would leave a nameless key behind and block that name for AddQueue.
  DWORD rc = ReadQueue(name, &q);
  if (rc != ERROR_SUCCESS) return rc;
  const std::u16string path = QueuePath(KeyNameOf(q.name)) + u"\\" + kDataKey;
  if (create)
    return RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, access, nullptr, key->Out(),
                           nullptr);
  return RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, access, key->Out());
}

}  // namespace plat::spool
