// Caller records built as the driver's other modules lay them out (32-bit x86): a DriverContext
// whose u32 at 28 points to a block of the interface caller or of render kind 1 or 2.
#pragma once

#include "caller_context.h"
#include "device_info_profiles.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace test_callers {

inline void PutU32(BYTE* p, size_t offset, DWORD v) {
  for (int i = 0; i < 4; ++i) p[offset + i] = static_cast<BYTE>(v >> (8 * i));
}
inline DWORD Address(const void* p) { return static_cast<DWORD>(reinterpret_cast<uintptr_t>(p)); }

// The interface caller's tray area after its working DEVMODE: the whole image it keeps.
inline constexpr size_t kUiTrayAreaBytes = 6676;

// Downloaded profile records for a device-information block: description, name, kind.
struct ProfileRecords {
  std::vector<BYTE> bytes;
  DWORD count = 0;
  void Add(const char16_t* description, const char16_t* name, DWORD kind) {
    bytes.resize(bytes.size() + devinfo::kRecordSize, 0);
    BYTE* r = bytes.data() + bytes.size() - devinfo::kRecordSize;
    for (size_t i = 0; description[i] && i + 1 < devinfo::kTextChars; ++i)
      std::memcpy(r + devinfo::kDescription + 2 * i, &description[i], 2);
    for (size_t i = 0; name[i] && i + 1 < devinfo::kTextChars; ++i) std::memcpy(r + devinfo::kName + 2 * i, &name[i], 2);
    PutU32(r, devinfo::kKind, kind);
    ++count;
  }
};

// Points one list of a device-information block at the records (which the caller keeps alive).
inline void SetProfileList(BYTE* deviceInfo, ProfileListKind kind, const ProfileRecords& records) {
  static constexpr size_t kList[] = {devinfo::kRgbSourceList, devinfo::kSimulationList, devinfo::kDestinationList};
  const size_t at = kList[static_cast<int>(kind)];
  PutU32(deviceInfo, at, records.count ? Address(records.bytes.data()) : 0);
  PutU32(deviceInfo, at + 4, records.count);
}

// One caller: its context, block and whatever the block points to.
struct Caller {
  std::vector<BYTE> context = std::vector<BYTE>(64);
  std::vector<BYTE> block;
  std::vector<BYTE> devmodeRecord;  // interface caller
  std::vector<BYTE> object;         // kind 1
  std::vector<BYTE> workingDevmode; // kind 1 (pointed to by the object)
  std::vector<BYTE> linkedBlock;    // kind 2: its linked kind-1 block
  std::vector<BYTE> linkedObject;

  const DriverContext* get() const { return reinterpret_cast<const DriverContext*>(context.data()); }
  void LinkBlock() { PutU32(context.data(), ctx::kBlockPointer, Address(block.data())); }
};

inline Caller MakeUi(DWORD printerHandle, bool withRecord = true) {
  Caller c;
  c.block.assign(ctx::ui::kDeviceInfo + devinfo::kProfileListsEnd, 0);
  c.block[ctx::kClass] = 0;
  PutU32(c.block.data(), ctx::ui::kPrinterHandle, printerHandle);
  PutU32(c.block.data(), ctx::ui::kChangeAllowed, 1);
  if (withRecord) {
    c.devmodeRecord.assign(ctx::ui::kTraysInRecord + kUiTrayAreaBytes, 0);
    PutU32(c.block.data(), ctx::ui::kDevmodeRecord, Address(c.devmodeRecord.data()));
  }
  c.LinkBlock();
  return c;
}

inline void FillKind1(std::vector<BYTE>& block, std::vector<BYTE>& object, std::vector<BYTE>* working,
                      DWORD printerHandle, DWORD flags) {
  block.assign(ctx::render1::kDeviceInfo + devinfo::kProfileListsEnd, 0);
  block[ctx::kClass] = 1;
  block[ctx::kKind] = 1;
  object.assign(64, 0);
  PutU32(object.data(), ctx::render1::kObjectPrinterHandle, printerHandle);
  PutU32(object.data(), ctx::render1::kObjectStatusFlags, flags);
  if (working) {
    working->assign(8088, 0);
    PutU32(object.data(), ctx::render1::kObjectWorkingDevmode, Address(working->data()));
  }
  PutU32(block.data(), ctx::render1::kCallerObject, Address(object.data()));
}

inline Caller MakeKind1(DWORD printerHandle, DWORD flags = 0) {
  Caller c;
  FillKind1(c.block, c.object, &c.workingDevmode, printerHandle, flags);
  c.LinkBlock();
  return c;
}

inline Caller MakeKind2(DWORD printerHandle, bool linked = true, DWORD linkedFlags = 0) {
  Caller c;
  c.block.assign(ctx::render2::kWorkingDevmode + 8088, 0);
  c.block[ctx::kClass] = 1;
  c.block[ctx::kKind] = 2;
  PutU32(c.block.data(), ctx::render2::kPrinterHandle, printerHandle);
  if (linked) {
    FillKind1(c.linkedBlock, c.linkedObject, nullptr, 0, linkedFlags);
    PutU32(c.block.data(), ctx::render2::kLinkedBlock, Address(c.linkedBlock.data()));
  }
  c.LinkBlock();
  return c;
}

}  // namespace test_callers
