// The caller's context and the accessors over its three layouts.
//
// The driver's other modules call VLDRPROC with a DriverContext, a record they own, whose u32 at
// byte 28 points to their DriverContextBlock. The block's first byte tells the interface caller
// (class 0, the driver's user-interface module) from the render callers, whose second byte gives
// the kind (1 or 2); each lays out the working, default and backup private DEVMODEs, the tray
// settings and the device-information block at its own offsets. The library never allocates,
// copies or frees these records; it reads them only here. Pointers inside them are 32-bit values,
// as the driver is built for 32-bit x86.
//
// Every accessor accepts a null context, a null block or a null pointer on its path and then
// answers its absent value; so does a render caller of a kind other than 1 or 2.
#pragma once

#include <win/types.h>

#include <cstddef>
#include <cstdint>

struct DriverContext;  // caller-owned; only the block pointer at byte 28 is read

namespace ctx {
inline constexpr size_t kBlockPointer = 28;  // in the DriverContext
inline constexpr size_t kClass = 0;          // in every block: 0 interface caller
inline constexpr size_t kKind = 1;           // render callers: 1 or 2

namespace ui {  // interface caller's block
inline constexpr size_t kPrinterHandle = 2896;
inline constexpr size_t kChangeAllowed = 5500;
inline constexpr size_t kDevmodeRecord = 5512;  // pointer to the caller's devmode record
inline constexpr size_t kWorkingInRecord = 224;
inline constexpr size_t kTraysInRecord = 8460;
inline constexpr size_t kDefaultDevmode = 46096;
inline constexpr size_t kBackupDevmode = 54184;
inline constexpr size_t kDeviceInfo = 62454;
}  // namespace ui

namespace render1 {
inline constexpr size_t kCallerObject = 24;  // pointer to the caller's object
inline constexpr size_t kObjectPrinterHandle = 8;
inline constexpr size_t kObjectWorkingDevmode = 28;
inline constexpr size_t kObjectStatusFlags = 36;
inline constexpr size_t kDefaultDevmode = 32;
inline constexpr size_t kBackupDevmode = 8120;
inline constexpr size_t kTraySettings = 16400;
inline constexpr size_t kDeviceInfo = 23076;
}  // namespace render1

namespace render2 {
inline constexpr size_t kPrinterHandle = 4;
inline constexpr size_t kTraySettings = 8;
inline constexpr size_t kDeviceInfo = 13492;
inline constexpr size_t kLinkedBlock = 127940;  // pointer to the linked kind-1 block
inline constexpr size_t kWorkingDevmode = 127944;
}  // namespace render2

inline constexpr DWORD kStatusNoChanges = 0x20;
}  // namespace ctx

static_assert(ctx::ui::kDefaultDevmode + 8088 == ctx::ui::kBackupDevmode);
static_assert(ctx::ui::kBackupDevmode + 8088 + 182 == ctx::ui::kDeviceInfo);
static_assert(ctx::render1::kDefaultDevmode + 8088 == ctx::render1::kBackupDevmode);
static_assert(ctx::render1::kBackupDevmode + 8088 == 16208 && ctx::render1::kTraySettings == 16400);

int Drv_IsUiContext(const DriverContext* context);
BYTE Drv_GetContextKind(const DriverContext* context);
// The working private DEVMODE of a kind-1 block (not a context).
BYTE* Drv_GetRenderDevmode(const BYTE* kind1Block);
BYTE* Drv_GetWorkingDevmode(const DriverContext* context);
HANDLE Drv_GetPrinterHandle(const DriverContext* context);  // absent: all bits set
DWORD Drv_GetStatusFlags(const DriverContext* context);
int Drv_IsChangeAllowed(const DriverContext* context);
BYTE* Drv_GetDeviceInfoBlock(const DriverContext* context);
BYTE* Drv_GetBackupDevmode(const DriverContext* context);
BYTE* Drv_GetTraySettings(const DriverContext* context);
// The caller's 8088-byte slot for the default private DEVMODE: interface caller block + 46096,
// kind 1 block + 32, kind 2 linked kind-1 block + 32; null when a pointer on the way is null.
BYTE* Drv_GetDefaultDevmodeSlot(const DriverContext* context);
