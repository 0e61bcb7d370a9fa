// The accessors over the three caller layouts, on records built as the calling modules build
// them.
#include "caller_context.h"
#include "caller_records.h"

#include <gtest/gtest.h>

namespace {

using namespace test_callers;

// Widens a 32-bit value to a handle without sign extension, as the printer handles in these
// records are 32-bit numbers.
HANDLE H(DWORD v) { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(v)); }
// On a 64-bit build this is 0x00000000FFFFFFFF, which differs from INVALID_HANDLE_VALUE, so the
// two must not be swapped.
const HANDLE kAbsentHandle = H(0xFFFFFFFFu);

// The interface layout spreads its data over two buffers: the working DEVMODE and tray settings
// come from the separate DEVMODE record, the rest from the block.
TEST(CallerContext, InterfaceCaller) {
  Caller c = MakeUi(0x1234);
  // An arbitrary kind shows that an interface block's value is passed through as stored; the
  // render kinds are treated differently, see AbsentValues.
  c.block[ctx::kKind] = 9;
  EXPECT_EQ(1, Drv_IsUiContext(c.get()));
  EXPECT_EQ(9, Drv_GetContextKind(c.get()));
  EXPECT_EQ(c.devmodeRecord.data() + 224, Drv_GetWorkingDevmode(c.get()));
  EXPECT_EQ(c.devmodeRecord.data() + 8460, Drv_GetTraySettings(c.get()));
  EXPECT_EQ(H(0x1234), Drv_GetPrinterHandle(c.get()));
  EXPECT_EQ(0u, Drv_GetStatusFlags(c.get()));
  EXPECT_EQ(1, Drv_IsChangeAllowed(c.get()));
  // For this caller the permission is a field of its own in the block, while the status flags read
  // 0 throughout.
  PutU32(c.block.data(), ctx::ui::kChangeAllowed, 0);
  EXPECT_EQ(0, Drv_IsChangeAllowed(c.get()));
  EXPECT_EQ(c.block.data() + 62454, Drv_GetDeviceInfoBlock(c.get()));
  EXPECT_EQ(c.block.data() + 54184, Drv_GetBackupDevmode(c.get()));
  EXPECT_EQ(c.block.data() + 46096, Drv_GetDefaultDevmodeSlot(c.get()));
}

// Without the record only the two accessors that point into it give null; those that point into
// the block must keep working.
TEST(CallerContext, InterfaceCallerWithoutDevmodeRecord) {
  Caller c = MakeUi(7, false);
  EXPECT_EQ(nullptr, Drv_GetWorkingDevmode(c.get()));
  EXPECT_EQ(nullptr, Drv_GetTraySettings(c.get()));
  EXPECT_EQ(c.block.data() + 54184, Drv_GetBackupDevmode(c.get()));
  EXPECT_EQ(c.block.data() + 62454, Drv_GetDeviceInfoBlock(c.get()));
}

// Here the working DEVMODE is reached through the caller object. Drv_GetRenderDevmode takes the
// block itself rather than the context and must arrive at the same address.
TEST(CallerContext, RenderKind1) {
  Caller c = MakeKind1(0x5678);
  EXPECT_EQ(0, Drv_IsUiContext(c.get()));
  EXPECT_EQ(1, Drv_GetContextKind(c.get()));
  EXPECT_EQ(c.workingDevmode.data(), Drv_GetWorkingDevmode(c.get()));
  EXPECT_EQ(c.workingDevmode.data(), Drv_GetRenderDevmode(c.block.data()));
  EXPECT_EQ(H(0x5678), Drv_GetPrinterHandle(c.get()));
  EXPECT_EQ(c.block.data() + 23076, Drv_GetDeviceInfoBlock(c.get()));
  EXPECT_EQ(c.block.data() + 8120, Drv_GetBackupDevmode(c.get()));
  EXPECT_EQ(c.block.data() + 16400, Drv_GetTraySettings(c.get()));
  EXPECT_EQ(c.block.data() + 32, Drv_GetDefaultDevmodeSlot(c.get()));
  EXPECT_EQ(1, Drv_IsChangeAllowed(c.get()));
  // The status flags live in the caller object, not the block, and decide the permission: 0
  // allowed changes above, 0x21 forbids them.
  PutU32(c.object.data(), ctx::render1::kObjectStatusFlags, 0x21);
  EXPECT_EQ(0x21u, Drv_GetStatusFlags(c.get()));
  EXPECT_EQ(0, Drv_IsChangeAllowed(c.get()));
}

// A kind-1 block whose caller-object pointer is 0: the object's fields read as absent instead of
// being read through a null pointer.
TEST(CallerContext, RenderKind1WithoutCallerObject) {
  Caller c = MakeKind1(1);
  PutU32(c.block.data(), ctx::render1::kCallerObject, 0);
  EXPECT_EQ(nullptr, Drv_GetWorkingDevmode(c.get()));
  EXPECT_EQ(nullptr, Drv_GetRenderDevmode(c.block.data()));
  EXPECT_EQ(nullptr, Drv_GetRenderDevmode(nullptr));
  // An absent printer handle is all ones in 32 bits, not null. With no flags to read, the status
  // is 0 and changes stay allowed.
  EXPECT_EQ(kAbsentHandle, Drv_GetPrinterHandle(c.get()));
  EXPECT_EQ(0u, Drv_GetStatusFlags(c.get()));
  EXPECT_EQ(1, Drv_IsChangeAllowed(c.get()));
}

// A kind-2 caller uses two blocks. The working DEVMODE, tray settings and device information lie
// in its own, while the backup and default DEVMODE come from the linked one, at the same offsets
// 8120 and 32 as in a kind-1 block. Status 0x20 alone is enough to forbid changes.
TEST(CallerContext, RenderKind2) {
  Caller c = MakeKind2(0x9ABC, true, 0x20);
  EXPECT_EQ(2, Drv_GetContextKind(c.get()));
  EXPECT_EQ(c.block.data() + 127944, Drv_GetWorkingDevmode(c.get()));
  EXPECT_EQ(H(0x9ABC), Drv_GetPrinterHandle(c.get()));
  EXPECT_EQ(c.block.data() + 8, Drv_GetTraySettings(c.get()));
  EXPECT_EQ(c.block.data() + 13492, Drv_GetDeviceInfoBlock(c.get()));
  EXPECT_EQ(c.linkedBlock.data() + 8120, Drv_GetBackupDevmode(c.get()));
  EXPECT_EQ(c.linkedBlock.data() + 32, Drv_GetDefaultDevmodeSlot(c.get()));
  EXPECT_EQ(0x20u, Drv_GetStatusFlags(c.get()));
  EXPECT_EQ(0, Drv_IsChangeAllowed(c.get()));
}

// Losing the linked block costs only the backup and default DEVMODE, which become null; the status
// reads 0, so changes are allowed.
TEST(CallerContext, RenderKind2WithoutLinkedBlock) {
  Caller c = MakeKind2(3, false);
  EXPECT_EQ(c.block.data() + 127944, Drv_GetWorkingDevmode(c.get()));
  EXPECT_EQ(H(3), Drv_GetPrinterHandle(c.get()));
  EXPECT_EQ(c.block.data() + 8, Drv_GetTraySettings(c.get()));
  EXPECT_EQ(c.block.data() + 13492, Drv_GetDeviceInfoBlock(c.get()));
  EXPECT_EQ(0u, Drv_GetStatusFlags(c.get()));
  EXPECT_EQ(1, Drv_IsChangeAllowed(c.get()));
  EXPECT_EQ(nullptr, Drv_GetBackupDevmode(c.get()));
  EXPECT_EQ(nullptr, Drv_GetDefaultDevmodeSlot(c.get()));
}

// Null context, a context whose block pointer is 0, and a render block of kind 3: every accessor
// gives its absent value (change-allowed: 1, except for a context without a block, which may not
// change anything).
TEST(CallerContext, AbsentValues) {
  // Built as a full kind-1 block and then renumbered, so its pointers are valid and only the
  // unknown kind can make the accessors answer absent. The kind itself must read as 0, not 3.
  Caller kind3 = MakeKind1(5);
  kind3.block[ctx::kKind] = 3;
  // A default Caller gives a context that exists but has no block, which is a different case from
  // a null context. Both callers must outlive the rows, which keep only pointers to them.
  Caller noBlock;
  struct Row {
    const char* name;
    const DriverContext* context;
    int changeAllowed;
  } rows[] = {{"null context", nullptr, 1}, {"kind 3", kind3.get(), 1}, {"null block", noBlock.get(), 0}};
  for (const Row& row : rows) {
    // Names the row in a failure message, since all rows share the same expectations.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(0, Drv_IsUiContext(row.context));
    EXPECT_EQ(0, Drv_GetContextKind(row.context));
    EXPECT_EQ(nullptr, Drv_GetWorkingDevmode(row.context));
    EXPECT_EQ(kAbsentHandle, Drv_GetPrinterHandle(row.context));
    EXPECT_EQ(0u, Drv_GetStatusFlags(row.context));
    EXPECT_EQ(row.changeAllowed, Drv_IsChangeAllowed(row.context));
    EXPECT_EQ(nullptr, Drv_GetDeviceInfoBlock(row.context));
    EXPECT_EQ(nullptr, Drv_GetBackupDevmode(row.context));
    EXPECT_EQ(nullptr, Drv_GetTraySettings(row.context));
    EXPECT_EQ(nullptr, Drv_GetDefaultDevmodeSlot(row.context));
  }
}

}  // namespace
