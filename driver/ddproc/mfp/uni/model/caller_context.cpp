// Reads of the caller's context records. Each accessor tells the layouts apart first (interface
// caller, then render kind 2, then kind 1) and follows only pointers it has tested.
#include "caller_context.h"

namespace {

// Reads fields from a caller's block that can have one of three layouts, and falls back to a fixed
// result when the layout is unknown. Classify picks the layout and returns the block; the
// accessors then choose the offset that fits. For a kind 2 block, the status flags, backup devmode
// and default devmode slot come from a linked block, read with the kind 1 offsets. ReadU32 joins
// single bytes, low byte first, so fields need no alignment.
DWORD ReadU32(const BYTE* p, size_t offset) {
  return static_cast<DWORD>(p[offset]) | static_cast<DWORD>(p[offset + 1]) << 8 |
         static_cast<DWORD>(p[offset + 2]) << 16 | static_cast<DWORD>(p[offset + 3]) << 24;
}
BYTE* ReadPointer(const BYTE* p, size_t offset) {
  // Records hold addresses as 32 bits. The value is widened with zeros, so a stored 0 becomes
  // null.
  return reinterpret_cast<BYTE*>(static_cast<uintptr_t>(ReadU32(p, offset)));
}
// Keeps null as null; adding the offset to it would give a bad address that passes a null test.
BYTE* At(BYTE* p, size_t offset) { return p ? p + offset : nullptr; }

enum class Layout { kAbsent, kUi, kRender1, kRender2 };

struct Caller {
  Layout layout = Layout::kAbsent;
  // Null exactly when the layout is kAbsent, so the accessors use it untested in the other cases.
  BYTE* block = nullptr;
};

Caller Classify(const DriverContext* context) {
  if (!context) return {};
  BYTE* block = ReadPointer(reinterpret_cast<const BYTE*>(context), ctx::kBlockPointer);
  if (!block) return {};
  // The class byte decides first: 0 means an interface caller whatever the kind byte holds.
  if (block[ctx::kClass] == 0) return {Layout::kUi, block};
  if (block[ctx::kKind] == 2) return {Layout::kRender2, block};
  if (block[ctx::kKind] == 1) return {Layout::kRender1, block};
  return {};
}

BYTE* CallerObject(const BYTE* kind1Block) {
  // Accepts null because Drv_GetStatusFlags passes on the link of a kind 2 block, which may be 0.
  return kind1Block ? ReadPointer(kind1Block, ctx::render1::kCallerObject) : nullptr;
}
BYTE* LinkedBlock(const BYTE* kind2Block) { return ReadPointer(kind2Block, ctx::render2::kLinkedBlock); }
BYTE* UiDevmodeRecord(const BYTE* uiBlock) { return ReadPointer(uiBlock, ctx::ui::kDevmodeRecord); }

DWORD Kind1StatusFlags(const BYTE* kind1Block) {
  BYTE* object = CallerObject(kind1Block);
  return object ? ReadU32(object, ctx::render1::kObjectStatusFlags) : 0;
}

}  // namespace

int Drv_IsUiContext(const DriverContext* context) { return Classify(context).layout == Layout::kUi; }

BYTE Drv_GetContextKind(const DriverContext* context) {
  Caller c = Classify(context);
  switch (c.layout) {
    // This is the raw kind byte, so an interface caller can also yield 1 or 2. Drv_IsUiContext
    // tells the two sorts of caller apart.
    case Layout::kUi: return c.block[ctx::kKind];
    case Layout::kRender1: return 1;
    case Layout::kRender2: return 2;
    case Layout::kAbsent: break;
  }
  return 0;
}

BYTE* Drv_GetRenderDevmode(const BYTE* kind1Block) {
  BYTE* object = CallerObject(kind1Block);
  return object ? ReadPointer(object, ctx::render1::kObjectWorkingDevmode) : nullptr;
}

BYTE* Drv_GetWorkingDevmode(const DriverContext* context) {
  Caller c = Classify(context);
  switch (c.layout) {
    case Layout::kUi: return At(UiDevmodeRecord(c.block), ctx::ui::kWorkingInRecord);
    case Layout::kRender1: return Drv_GetRenderDevmode(c.block);
    case Layout::kRender2: return c.block + ctx::render2::kWorkingDevmode;
    case Layout::kAbsent: break;
  }
  return nullptr;
}

HANDLE Drv_GetPrinterHandle(const DriverContext* context) {
  Caller c = Classify(context);
  // Remains the result when the layout is absent or a kind 1 block has no caller object, so
  // failure is not a null handle.
  DWORD handle = 0xFFFFFFFFu;
  switch (c.layout) {
    case Layout::kUi: handle = ReadU32(c.block, ctx::ui::kPrinterHandle); break;
    case Layout::kRender1:
      if (BYTE* object = CallerObject(c.block)) handle = ReadU32(object, ctx::render1::kObjectPrinterHandle);
      break;
    case Layout::kRender2: handle = ReadU32(c.block, ctx::render2::kPrinterHandle); break;
    case Layout::kAbsent: break;
  }
  return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(handle));
}

DWORD Drv_GetStatusFlags(const DriverContext* context) {
  Caller c = Classify(context);
  switch (c.layout) {
    case Layout::kRender1: return Kind1StatusFlags(c.block);
    case Layout::kRender2: return Kind1StatusFlags(LinkedBlock(c.block));
    case Layout::kUi:
    case Layout::kAbsent: break;
  }
  return 0;
}

int Drv_IsChangeAllowed(const DriverContext* context) {
  Caller c = Classify(context);
  if (c.layout == Layout::kUi) return ReadU32(c.block, ctx::ui::kChangeAllowed) != 0;
  // A context whose block pointer is 0 allows no changes.
  if (context && !ReadPointer(reinterpret_cast<const BYTE*>(context), ctx::kBlockPointer)) return 0;
  // Flags that cannot be reached read as 0, which allows changes. A null context and a block of
  // unknown kind therefore both give 1.
  return (Drv_GetStatusFlags(context) & ctx::kStatusNoChanges) == 0;
}

BYTE* Drv_GetDeviceInfoBlock(const DriverContext* context) {
  Caller c = Classify(context);
  switch (c.layout) {
    case Layout::kUi: return c.block + ctx::ui::kDeviceInfo;
    case Layout::kRender1: return c.block + ctx::render1::kDeviceInfo;
    case Layout::kRender2: return c.block + ctx::render2::kDeviceInfo;
    case Layout::kAbsent: break;
  }
  return nullptr;
}

BYTE* Drv_GetBackupDevmode(const DriverContext* context) {
  Caller c = Classify(context);
  switch (c.layout) {
    case Layout::kUi: return c.block + ctx::ui::kBackupDevmode;
    case Layout::kRender1: return c.block + ctx::render1::kBackupDevmode;
    // The linked block may be missing, in which case At returns null.
    case Layout::kRender2: return At(LinkedBlock(c.block), ctx::render1::kBackupDevmode);
    case Layout::kAbsent: break;
  }
  return nullptr;
}

BYTE* Drv_GetTraySettings(const DriverContext* context) {
  Caller c = Classify(context);
  switch (c.layout) {
    case Layout::kUi: return At(UiDevmodeRecord(c.block), ctx::ui::kTraysInRecord);
    case Layout::kRender1: return c.block + ctx::render1::kTraySettings;
    case Layout::kRender2: return c.block + ctx::render2::kTraySettings;
    case Layout::kAbsent: break;
  }
  return nullptr;
}

BYTE* Drv_GetDefaultDevmodeSlot(const DriverContext* context) {
  Caller c = Classify(context);
  switch (c.layout) {
    // Gives the address of the slot inside the block; its contents are not read here.
    case Layout::kUi: return c.block + ctx::ui::kDefaultDevmode;
    case Layout::kRender1: return c.block + ctx::render1::kDefaultDevmode;
    case Layout::kRender2: return At(LinkedBlock(c.block), ctx::render1::kDefaultDevmode);
    case Layout::kAbsent: break;
  }
  return nullptr;
}
