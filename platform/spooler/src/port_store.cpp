// Ports and their transceiver answers in the machine hive (port_store.h, plat/ports.h).
#include "port_store.h"

#include "caller_text.h"
#include "reg_key.h"

#include <plat/ports.h>
#include <win/error.h>
#include <win/registry.h>
#include <win/spooler.h>

namespace plat::spool {
namespace {

// Stores a port as a registry key whose path PortPath derives from the port's name. ReadPort and
// ListPorts both go through ReadPortKey, which takes a key for a port only when its four values
// are there; AddPort writes the name last to fit that. DeletePort and SetTransceiverAnswer read
// the port first, so they act on complete ports only. Transceiver answers sit in a subkey and go
// with the port when it is deleted.
constexpr char16_t kMonitor[] = u"Monitor";
constexpr char16_t kDescription[] = u"Description";
constexpr char16_t kType[] = u"Type";
constexpr char16_t kName[] = u"Name";
constexpr char16_t kTransceiver[] = u"Transceiver";
constexpr size_t kMaxPortName = 1023, kMaxMonitor = 259, kMaxAnswer = 1023;

// A '\' would split the name into nested keys, so it becomes a comma: "\\srv\p1" is kept under the
// key ",,srv,p1".
std::u16string PortPath(const std::u16string& name) {
  std::u16string key = name;
  for (char16_t& c : key)
    if (c == u'\\') c = u',';
  return std::u16string(kPortsKey) + u"\\" + key;
}

// A comma is refused because PortPath writes '\' as ','; otherwise "a,b" and "a\b" would share one
// key.
bool ValidName(const std::u16string& name) {
  if (name.empty() || name.size() > kMaxPortName) return false;
  for (char16_t c : name)
    if (c < 0x20 || c == u',') return false;
  return true;
}

// A missing value means the port is unknown; other read errors keep their own code. On failure the
// fields read so far stay in `p`, so callers use it only on success.
DWORD ReadPortKey(HKEY k, Port* p) {
  LONG rc;
  if ((rc = ReadText(k, kName, kMaxPortName, &p->name)) != ERROR_SUCCESS ||
      (rc = ReadText(k, kMonitor, kMaxMonitor, &p->monitor)) != ERROR_SUCCESS ||
      (rc = ReadText(k, kDescription, kMaxMonitor, &p->description)) != ERROR_SUCCESS ||
      (rc = ReadDword(k, kType, &p->type)) != ERROR_SUCCESS)
    return rc == ERROR_FILE_NOT_FOUND ? ERROR_UNKNOWN_PORT : static_cast<DWORD>(rc);
  return ERROR_SUCCESS;
}

}  // namespace

DWORD ReadPort(const std::u16string& name, Port* port) {
  if (!ValidName(name)) return ERROR_UNKNOWN_PORT;
  RegKey key;
  LONG rc = RegOpenKeyExW(HKEY_LOCAL_MACHINE, PortPath(name).c_str(), 0, KEY_READ, key.Out());
  if (rc == ERROR_FILE_NOT_FOUND) return ERROR_UNKNOWN_PORT;
  if (rc != ERROR_SUCCESS) return rc;
  return ReadPortKey(key.get(), port);
}

DWORD ListPorts(std::vector<Port>* ports) {
  ports->clear();
  RegKey root;
  LONG rc = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPortsKey, 0, KEY_READ, root.Out());
  if (rc == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
  if (rc != ERROR_SUCCESS) return rc;
  for (DWORD i = 0;; ++i) {
    char16_t keyName[kMaxPortName + 1];
    // RegEnumKeyExW overwrites the size with the length it found, so it is set anew on each pass.
    DWORD size = kMaxPortName + 1;
    rc = RegEnumKeyExW(root.get(), i, keyName, &size, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (rc == ERROR_MORE_DATA) continue;
    if (rc != ERROR_SUCCESS) return rc;
    RegKey k;
    // A key that cannot be opened, for example because it was deleted since the enumeration, is
    // left out and the listing goes on.
    if (RegOpenKeyExW(root.get(), keyName, 0, KEY_READ, k.Out()) != ERROR_SUCCESS) continue;
    Port p;
    if (ReadPortKey(k.get(), &p) == ERROR_SUCCESS) ports->push_back(std::move(p));
  }
}

// Every failure, from a missing subkey to an unreadable or empty text, comes back as the one code
// for "no answer".
DWORD ReadTransceiverAnswer(const std::u16string& port, const std::u16string& dataName, std::u16string* text) {
  RegKey key;
  LONG rc = RegOpenKeyExW(HKEY_LOCAL_MACHINE, (PortPath(port) + u"\\" + kTransceiver).c_str(), 0, KEY_READ, key.Out());
  if (rc != ERROR_SUCCESS) return ERROR_FILE_NOT_FOUND;
  rc = ReadText(key.get(), dataName.c_str(), kMaxAnswer, text);
  return rc == ERROR_SUCCESS && !text->empty() ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

}  // namespace plat::spool

namespace plat {

using namespace plat::spool;

// RegCreateKeyExW opens a key that already exists, so adding a port again replaces its values and
// keeps its transceiver answers.
DWORD AddPort(const std::u16string& name, const std::u16string& monitor, DWORD type,
              const std::u16string& description) {
  if (!ValidName(name)) return ERROR_INVALID_NAME;
  if (monitor.empty() || monitor.size() > kMaxMonitor || description.size() > kMaxMonitor)
    return ERROR_INVALID_PARAMETER;
  RegKey key;
  LONG rc = RegCreateKeyExW(HKEY_LOCAL_MACHINE, PortPath(name).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            key.Out(), nullptr);
  if (rc != ERROR_SUCCESS) return rc;
  // The name goes last: ReadPortKey refuses a key without it, so a new port is seen only with its
  // other values in place.
  if ((rc = WriteText(key.get(), kMonitor, monitor)) != ERROR_SUCCESS ||
      (rc = WriteText(key.get(), kDescription, description)) != ERROR_SUCCESS ||
      (rc = WriteDword(key.get(), kType, type)) != ERROR_SUCCESS ||
      (rc = WriteText(key.get(), kName, name)) != ERROR_SUCCESS)
    return rc;
  return ERROR_SUCCESS;
}

DWORD DeletePort(const std::u16string& name) {
  Port p;
  if (DWORD rc = ReadPort(name, &p); rc != ERROR_SUCCESS) return rc;
  LONG rc = RegDeleteTreeW(HKEY_LOCAL_MACHINE, PortPath(name).c_str());
  // The key was there a moment ago; if it is gone now, someone else deleted it and the caller has
  // what it asked for.
  return rc == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : rc;
}

DWORD SetTransceiverAnswer(const std::u16string& port, const std::u16string& dataName, const std::u16string& text) {
  Port p;
  if (DWORD rc = ReadPort(port, &p); rc != ERROR_SUCCESS) return rc;
  if (dataName.empty() || dataName.size() > kMaxMonitor || text.size() > kMaxAnswer) return ERROR_INVALID_PARAMETER;
  RegKey key;
  LONG rc = RegCreateKeyExW(HKEY_LOCAL_MACHINE, (PortPath(port) + u"\\" + kTransceiver).c_str(), 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, key.Out(), nullptr);
  if (rc != ERROR_SUCCESS) return rc;
  // An empty text withdraws the answer, and withdrawing one that is not there succeeds too.
  if (text.empty()) {
    rc = RegDeleteValueW(key.get(), dataName.c_str());
    return rc == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : rc;
  }
  return WriteText(key.get(), dataName.c_str(), text);
}

}  // namespace plat
