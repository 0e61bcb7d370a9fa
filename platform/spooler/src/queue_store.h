// The print queues of the machine as the spooler keeps them in the machine hive: one key per
// queue under the Printers key, named by the queue name ('\' of a connection name written as
// ','), holding the queue's settings and its PrinterDriverData subkey.
#pragma once

#include <win/types.h>

#include "reg_key.h"

#include <string>
#include <vector>

namespace plat::spool {

constexpr char16_t kPrintersKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers";
constexpr char16_t kFormsKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Forms";
constexpr char16_t kDataKey[] = u"PrinterDriverData";
// The values of a queue's key.
namespace queue_value {
constexpr char16_t kName[] = u"Name";
constexpr char16_t kDriver[] = u"Printer Driver";
constexpr char16_t kPort[] = u"Port";
constexpr char16_t kComment[] = u"Description";
constexpr char16_t kLocation[] = u"Location";
constexpr char16_t kShare[] = u"Share Name";
constexpr char16_t kAttributes[] = u"Attributes";
constexpr char16_t kStatus[] = u"Status";
}  // namespace queue_value

constexpr size_t kMaxPrinterName = 220;
constexpr size_t kMaxDriverName = 259;
constexpr size_t kMaxText = 1023;

struct Queue {
  std::u16string name, driver, port, comment, location, share;
  DWORD attributes = 0, status = 0;
};

// A local queue name, or "\\server\queue": not empty, within the length limit, no control
// characters, no ',' and no '\' but those of the connection form.
bool IsValidPrinterName(const std::u16string& name);
// "\\server" of a connection name, else empty.
std::u16string ServerOf(const std::u16string& name);

// The queue of a name; ERROR_INVALID_PRINTER_NAME when there is none (or it is half made).
DWORD ReadQueue(const std::u16string& name, Queue* queue);
DWORD ListQueues(std::vector<Queue>* queues);
// Adds a queue; the "Name" value is written last, so a queue is seen only once complete.
DWORD AddQueue(const Queue& queue);
DWORD DeleteQueue(const std::u16string& name);
// The queue's printer data key (created when asked).
DWORD OpenDataKey(const std::u16string& name, bool create, REGSAM access, RegKey* key);
// The registry path (in the machine hive) of a valid queue name's key.
std::u16string QueueKeyPath(const std::u16string& name);

}  // namespace plat::spool
