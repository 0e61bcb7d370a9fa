// PartNameGenerator: counters per part kind and the name format.
//
// A name must be unique within the package of a job. The counters are process-wide in the module
// and may be taken by the filter objects of several jobs at once, so each is taken and advanced in
// one atomic step: a value is claimed only when the name made with it succeeded, and two threads
// never make names with the same value.
#include "core/part_name_generator.h"

#include "core/wide_string_buffer.h"
#include "core/xd_exception.h"

#include <win/sync.h>

#include <atomic>
#include <ctime>

namespace xpsfw {

namespace {
constexpr int kKindCount = 5;
constexpr const char16_t* kKindText[kKindCount] = {u"FD", u"FP", u"PT", u"RD", u"GP"};

std::atomic<int32_t> g_counters[kKindCount] = {1, 1, 1, 1, 1};

bool ValidKind(int kind) { return static_cast<unsigned>(kind) < static_cast<unsigned>(kKindCount); }
}  // namespace

PartNameGenerator::PartNameGenerator(const char16_t* stem) : stem_(stem) {}

HRESULT PartNameGenerator::MakeName(int kind, BSTR* name) {
  return Make(kind, u"ZQ%s_%s_%ld_%ld_%d.xml", nullptr, name);
}

HRESULT PartNameGenerator::MakeNameWithExtension(int kind, const char16_t* extension, BSTR* name) {
  if (!ValidKind(kind) || !extension || !*extension) return E_INVALIDARG;
  return Make(kind, u"ZQ%s_%s_%ld_%ld_%d.%s", extension, name);
}

HRESULT PartNameGenerator::Make(int kind, const char16_t* format, const char16_t* extension,
                                BSTR* name) {
  if (!ValidKind(kind)) return E_INVALIDARG;
  if (!name) return E_POINTER;
  *name = nullptr;
  return CatchXD([&]() -> HRESULT {
    std::atomic<int32_t>& counter = g_counters[kind];
    int32_t value = counter.load();
    for (;;) {
      // %ld is 32-bit: the tick count and the low 32 bits of the time are written as signed.
      auto ticks = static_cast<LONG>(GetTickCount());
      auto now = static_cast<LONG>(static_cast<uint32_t>(static_cast<uint64_t>(std::time(nullptr))));
      WideStringBuffer text;
      text.Format(format, stem_.Text(), kKindText[kind], now, ticks, value, extension);
      BSTR made = AllocBstrOrThrow(text.Text());
      if (counter.compare_exchange_strong(value, static_cast<int32_t>(static_cast<uint32_t>(value) + 1))) {
        *name = made;
        return S_OK;
      }
      // Another thread claimed this value meanwhile; make the name again with the next one.
      SysFreeString(made);
    }
  });
}

int PartNameGenerator::PeekCounter(int kind) { return ValidKind(kind) ? g_counters[kind].load() : 0; }

}  // namespace xpsfw
