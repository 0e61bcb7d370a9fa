// The device inquiry (device_inquiry.h).
#include "inquiry/device_inquiry.h"

#include "bin_staple_media_caps.h"
#include "device_option_table.h"
#include "device_settings.h"
#include "model_info.h"
#include "opened_printer.h"
#include "option_item.h"
#include "private_devmode.h"
#include "translation/device_translation.h"
#include "usb/usb_status_list.h"

#include <win/memory.h>
#include <win/module.h>
#include <win/sync.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

using GetStatusUsbFn = UsbStatusList*(WINAPI*)(HANDLE);
using DeleteStatusUsbFn = void(WINAPI*)(UsbStatusList*);
using IsSupportModelUsbFn = LONG(WINAPI*)(DWORD, const UsbStatusList*);
using IsEnableBdcLibFn = DWORD(WINAPI*)();
using OptionRequestUsbFn = LONG(WINAPI*)(DWORD, const UsbStatusList*, DWORD, OptionEntry*);
using InputTrayStatusUsbFn = LONG(WINAPI*)(DWORD, const UsbStatusList*, DWORD, TrayMediaEntry*);
using GetPrinterInfoFn = LONG(WINAPI*)(DWORD, DWORD, const char*, DWORD*, DWORD, OptionEntry*, DWORD, TrayMediaEntry*,
                                       const char*, DWORD*, HANDLE, DWORD*, DWORD, DWORD, DWORD*, BYTE*, DWORD*, BYTE*,
                                       BYTE*);
using IsAccessOkFn = LONG(WINAPI*)(const char*, const char*);
using EntryPaperNameFn = LONG(WINAPI*)(const char*, DWORD*, BYTE*, const char*, HANDLE, const DWORD*, const BYTE*,
                                       DWORD);
using GroupTableCountFn = LONG(WINAPI*)();
using TesseraConfFn = void*(WINAPI*)(const char*, const char*, DWORD);
using AuthCapabilityFn = void*(WINAPI*)(const char*, const char*);
using SendWolFn = DWORD(WINAPI*)(const char*, const char*, const void*);

constexpr DWORD kPaperNamesFlag = 0x8000;
// Input-tray items with this value get no tray record, and the trays after them move up: items
// valued 1, 7, 2 fill records 0 and 1 with trays 1 and 2.
constexpr DWORD kManualFeedTray = 7;
constexpr DWORD kPaperRecords = 20;
constexpr DWORD kPaperOutputBytes = 400;
// The name field takes 128 two-byte characters from byte 16, so it ends at byte 272, inside the
// 400 bytes of an output record.
constexpr DWORD kPaperNameAt = 16, kPaperNameChars = 128;
constexpr char16_t kSide2Suffix[] = u"(Side2)";

// The ten exports, each found by name on the library's own handle.
struct OwnExports {
  GetStatusUsbFn getStatusUsb;
  DeleteStatusUsbFn deleteStatusUsb;
  IsSupportModelUsbFn isSupportModelUsb;
  IsEnableBdcLibFn isEnableBdcLib;
  OptionRequestUsbFn optionRequestUsb;
  InputTrayStatusUsbFn inputTrayStatusUsb;
  GetPrinterInfoFn getPrinterInfo;
  IsAccessOkFn isAccessOk;
  EntryPaperNameFn entryPaperName;
  GroupTableCountFn groupTableCount;  // only required to exist

  // All ten pointers are assigned before the test, so after a false result some may be null. The
  // caller has to give up then without calling through the table.
  bool Find(HMODULE self) {
    getStatusUsb = win::GetProc<GetStatusUsbFn>(self, "DDProc_GetPrinterStatus_USB");
    deleteStatusUsb = win::GetProc<DeleteStatusUsbFn>(self, "DDProc_DeletePrinterStatus_USB");
    isSupportModelUsb = win::GetProc<IsSupportModelUsbFn>(self, "DDProc_IsSupportModel_USB");
    isEnableBdcLib = win::GetProc<IsEnableBdcLibFn>(self, "DDProc_IsEnableBdcLib");
    optionRequestUsb = win::GetProc<OptionRequestUsbFn>(self, "DDProc_OptionRequest_USB");
    inputTrayStatusUsb = win::GetProc<InputTrayStatusUsbFn>(self, "DDProc_InputTrayStatus_USB");
    getPrinterInfo = win::GetProc<GetPrinterInfoFn>(self, "DDProc_GetPrinterInfo_MIB2");
    isAccessOk = win::GetProc<IsAccessOkFn>(self, "MIB_IsAccessOK");
    entryPaperName = win::GetProc<EntryPaperNameFn>(self, "DDProc_EntryPaperNameStatus");
    groupTableCount = win::GetProc<GroupTableCountFn>(self, "DDProc_BdcGroupTableCnt");
    return getStatusUsb && deleteStatusUsb && isSupportModelUsb && isEnableBdcLib && optionRequestUsb &&
           inputTrayStatusUsb && getPrinterInfo && isAccessOk && entryPaperName && groupTableCount;
  }
};

// A zero-filled fixed block freed at scope end.
struct GlobalBlock {
  // Zero bytes leave `p` null without any allocation having failed, so a caller must look at its
  // count before it takes null for lack of memory.
  explicit GlobalBlock(DWORD bytes) : p(bytes ? GlobalAlloc(GPTR, bytes) : nullptr) {}
  ~GlobalBlock() {
    if (p) GlobalFree(p);
  }
  // A copy would free the same block a second time.
  GlobalBlock(const GlobalBlock&) = delete;
  GlobalBlock& operator=(const GlobalBlock&) = delete;
  void* p;
};

// Gives the list back to the library's own delete export on every way out of the inquiry. On the
// network road `list` stays null and nothing is deleted.
struct StatusList {
  StatusList(DeleteStatusUsbFn del) : del_(del) {}
  ~StatusList() {
    if (list) del_(list);
  }
  StatusList(const StatusList&) = delete;
  StatusList& operator=(const StatusList&) = delete;
  UsbStatusList* list = nullptr;

 private:
  DeleteStatusUsbFn del_;
};

// A record with an empty name ends the table, so every table passed in needs such a record after
// its last option.
const DeviceOptionRecord* OptionAt(const DeviceOptionRecord* table, DWORD i) {
  const DeviceOptionRecord& r = table[i];
  return r.name[0] ? &r : nullptr;
}

// Counts up to the nameless record, so names at 0 and 1 followed by an empty name at 2 give 2. A
// null table gives 0.
DWORD CountOptions(const DeviceOptionRecord* table) {
  DWORD n = 0;
  while (table && OptionAt(table, n)) ++n;
  return n;
}

// Length of a text in a field that may lack its terminator.
size_t FieldLength(const char* field, size_t bytes) {
  // A field filled to its last byte has no zero to find and counts with its full width, so nothing
  // is read beyond it.
  const void* end = std::memchr(field, 0, bytes);
  return end ? static_cast<const char*>(end) - field : bytes;
}

// The position of the item keyed `key` (exact, bounded by both fields) in an option's items.
bool ItemPosition(const BYTE* items, const char* key, size_t keyBytes, DWORD* position) {
  // The item with an empty key ends the list, and a null list holds nothing. What is stored is the
  // zero-based place in the list, not the item's value; without a match `*position` stays as it
  // was.
  for (DWORD i = 0; items && !Opt_ItemKeyEmpty(items + i * kDeviceOptionItemSize); ++i) {
    const char* itemKey = Opt_ItemKey(items + i * kDeviceOptionItemSize);
    const size_t n = FieldLength(key, keyBytes);
    // Comparing the lengths first keeps a key from matching a longer one that merely starts with
    // it. Case counts here, unlike in Opt_FindItemValueByKey.
    if (FieldLength(itemKey, option_field::kKeyChars) == n && std::memcmp(itemKey, key, n) == 0) {
      *position = i;
      return true;
    }
  }
  return false;
}

// The index ties everything together: entry i answers table record i and lands in option slot i.
// The entries must therefore keep the order in which Dev_InquireDevice filled them from the table.
void ApplyOptions(const InquiryRequest& r, const OptionEntry* entries, DWORD count, BYTE* settings, DWORD* changed) {
  // A model may list more options than the record has slots; answers past the last slot are
  // dropped.
  for (DWORD i = 0; i < count && i < dset::kOptionSlotMax; ++i) {
    DWORD position = 0;
    // An answer that is not among the option's items, such as an empty one, leaves the slot with
    // its earlier selection.
    if (!ItemPosition(r.table[i].items, entries[i].item, sizeof entries[i].item, &position)) continue;
    const auto slot = Dev_OptionSlot(i);
    // Only a differing position raises the flag, so a second inquiry with the same answers reports
    // no change.
    if (Pdm_Get(settings, slot) != position) {
      Pdm_Set(settings, slot, position);
      *changed = 1;
    }
  }
}

// Unlike ApplyOptions, this raises the flag for each value found in its list, even when the record
// already held the same value.
void ApplyTrays(const InquiryRequest& r, const TrayMediaEntry* entries, DWORD count, BYTE* settings, DWORD* changed) {
  using dset::tray::kMediaColor;
  using dset::tray::kMediaType;
  using dset::tray::kMediaWeight;
  using dset::tray::kPaperSize;
  using dset::tray::kPrePunched;
  // The offset is the one in the first tray's record, as with kTrayNumber; Dev_TrayField moves it
  // on to tray i. With records of 48 bytes the second tray's orientation lies at 38 + 48 = 86.
  constexpr PdmScalar<WORD> kOrientation{38};
  for (DWORD i = 0; i < count && i < dset::kTrayRecordCount; ++i) {
    const TrayMediaEntry& e = entries[i];
    // The order here, in `r.trayLists` and in the switch below must agree, because k selects the
    // text, the list that translates it and the field that takes the value.
    const char* names[kTrayValueLists] = {e.size, e.orientation, e.mediaType, e.weight, e.colour, e.hole};
    for (DWORD k = 0; k < kTrayValueLists; ++k) {
      // The extra zero byte ends a text that fills its field. One width serves all six copies, so
      // the fields have to be at least as wide as `size`.
      char name[sizeof e.size + 1] = {};
      std::memcpy(name, names[k], sizeof e.size);
      LONG value = 0;
      // A text that is empty or unknown to its list keeps the field's earlier value, and the other
      // fields of the tray are still handled.
      if (!Opt_FindItemValueByKey(r.trayLists[k], name, &value)) continue;
      switch (k) {
        case 0: Pdm_Set(settings, Dev_TrayField(i, kPaperSize), static_cast<WORD>(value)); break;
        case 1: Pdm_Set(settings, Dev_TrayField(i, kOrientation), static_cast<WORD>(value)); break;
        case 2: Pdm_Set(settings, Dev_TrayField(i, kMediaType), static_cast<WORD>(value)); break;
        case 3: Pdm_Set(settings, Dev_TrayField(i, kMediaWeight), static_cast<WORD>(value)); break;
        case 4: Pdm_Set(settings, Dev_TrayField(i, kMediaColor), static_cast<WORD>(value)); break;
        // The last list, hole, goes into a single byte; the five before it are words.
        default: Pdm_Set(settings, Dev_TrayField(i, kPrePunched), static_cast<BYTE>(value)); break;
      }
      *changed = 1;
    }
  }
}

// Renames custom media 1001 + i and 1021 + i after output record i's paper name.
void RenameCustomMedia(ModelInfo& model, const BYTE* output, DWORD count) {
  if (!model.MediaTypeList.items) return;
  // Held over the whole loop, so a reader that takes the same lock finds each name either old or
  // new, never half written.
  win::ScopedLock hold(Media_NamesLock());
  for (DWORD i = 0; i < count && i < kPaperRecords; ++i) {
    char16_t name[kPaperNameChars];
    std::memcpy(name, output + i * kPaperOutputBytes + kPaperNameAt, sizeof name);
    // Stops at 128 characters when the field has no terminator.
    size_t n = 0;
    while (n < kPaperNameChars && name[n]) ++n;
    // A record without a name leaves both of its custom media as they were.
    if (n == 0) continue;
    const std::u16string text(name, n);
    // One paper name serves two media: record 2 renames 1003, and 1023 with the side suffix.
    Media_SetCustomName(model, kCustomMediaFirst + static_cast<LONG>(i), text, u"");
    Media_SetCustomName(model, kCustomMediaSecondFirst + static_cast<LONG>(i), text, kSide2Suffix);
  }
}

constexpr PdmScalar<DWORD> kTrayNumber{32};

}  // namespace

// On a 0 result `*value` is untouched. The result is separate from the value because 0 can be a
// real item value.
DWORD Opt_FindItemValueByKey(const BYTE* list, const char* key, LONG* value) {
  if (!list || !key || !*key || !value) return 0;
  // The view wants a mutable pointer; the list is only read here.
  const OptionList view{const_cast<BYTE*>(list), 0, 0};
  const BYTE* item = Opt_FindByKey(view, key);
  if (!item) return 0;
  *value = Opt_ItemValue(item);
  return 1;
}

// Everything is gathered in a local copy of the settings and copied back as the last step. Each
// failure returns before that, so the caller's record and both change flags stay as they were. The
// order is: check, open, ask the device, apply the answers, rename media, publish.
DWORD Dev_InquireDevice(const InquiryRequest& r) {
  if (!r.self || !r.printerName || !r.model || !r.settings || (r.optionsWanted && !r.table) ||
      (r.traysWanted && !r.trayLists))
    return kInquiryMissingArgument;
  OwnExports x{};
  if (!x.Find(r.self)) return kInquiryMissingExport;
  // Full access is tried first. When that is refused, the second attempt opens the printer without
  // defaults, so a user with fewer rights can still inquire.
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  auto printer = std::make_unique<OpenedPrinter>(r.printerName, &all);
  if (!*printer) printer = std::make_unique<OpenedPrinter>(r.printerName);
  if (!*printer) return kInquiryPrinterNotOpened;
  BYTE settings[kDeviceSettingsSize];
  std::memcpy(settings, r.settings, sizeof settings);

  // Tested before any block is allocated or the device is queried. USB needs no address and skips
  // it.
  if (!r.usb && !x.isAccessOk(r.address, r.community)) return kInquiryNoAnswer;

  // With no options wanted the count is 0, the block stays null, and the later steps that use them
  // do nothing.
  const DWORD optionCount = r.optionsWanted ? CountOptions(r.table) : 0;
  GlobalBlock optionBlock(optionCount * sizeof(OptionEntry));
  if (optionCount && !optionBlock.p) return kInquiryNoMemory;
  auto* options = static_cast<OptionEntry*>(optionBlock.p);
  // The name tells the library which option each entry asks about.
  for (DWORD i = 0; i < optionCount; ++i)
    std::memcpy(options[i].feature, r.table[i].name, sizeof options[i].feature);

  DWORD trayCount = 0;
  TrayMediaEntry* trays = nullptr;
  GlobalBlock trayBlock(r.traysWanted ? dset::kTrayRecordCount * sizeof(TrayMediaEntry) : 0);
  if (r.traysWanted) {
    if (!trayBlock.p) return kInquiryNoMemory;
    trays = static_cast<TrayMediaEntry*>(trayBlock.p);
    const OptionList list = Mdl_ListView(r.model->InTrayList);
    // The walk ends with the list or with the last tray record, so a model with twelve trays fills
    // ten.
    for (BYTE* item = Opt_FirstItem(list); item && trayCount < dset::kTrayRecordCount; item = Opt_NextItem(list, item)) {
      const LONG number = Opt_ItemValue(item);
      if (number == static_cast<LONG>(kManualFeedTray)) continue;
      // The key is cut to one byte less than the field; the zero-filled block supplies the
      // terminator.
      std::memcpy(trays[trayCount].tray, Opt_ItemKey(item),
                  std::min(FieldLength(Opt_ItemKey(item), option_field::kKeyChars), sizeof trays[trayCount].tray - 1));
      // The number comes from the model, not from the device, and does not raise `traysChanged`.
      // It reaches the caller only if the whole inquiry succeeds.
      Pdm_Set(settings, Dev_TrayField(trayCount, kTrayNumber), static_cast<DWORD>(number));
      ++trayCount;
    }
  }

  BYTE paperCount = 0;
  // Declared after `printer`, so it is destroyed first and the list is deleted while the printer
  // is still open.
  StatusList usbList(x.deleteStatusUsb);
  if (!r.usb) {
    if (!x.isEnableBdcLib()) return kInquiryNoBdcLibrary;
    // Two different refusals: a zero result is a failed call, where a negative `comm` gives
    // kInquiryCommunicationFailed and any other kInquiryNoAnswer. A call that succeeds but leaves
    // `accepted` at 0 means a device of another model.
    DWORD accepted = 0, comm = 0;
    if (!x.getPrinterInfo(r.flags, r.skipModelTest, r.address, &accepted, optionCount, options, trayCount, trays,
                          r.community, &comm, printer->get(), r.states, r.tesseraArgument, r.form, r.tesseraConf,
                          r.authCapability, r.encryption, r.paperRecords, &paperCount))
      return static_cast<LONG>(comm) < 0 ? kInquiryCommunicationFailed : kInquiryNoAnswer;
    if (!accepted) return kInquiryForeignDevice;
  } else {
    usbList.list = x.getStatusUsb(printer->get());
    if (!usbList.list) return kInquiryNoAnswer;
    // The model is tested before options and trays are requested, so nothing of a foreign device
    // is interpreted. A zero count skips its request, which would otherwise get a null block.
    if (!x.isSupportModelUsb(0, usbList.list)) return kInquiryForeignDevice;
    if (optionCount && !x.optionRequestUsb(0, usbList.list, optionCount, options)) return kInquiryUsbOptionsFailed;
    if (trayCount && !x.inputTrayStatusUsb(0, usbList.list, trayCount, trays)) return kInquiryUsbTraysFailed;
  }

  DWORD optionsChanged = 0, traysChanged = 0;
  ApplyOptions(r, options, optionCount, settings, &optionsChanged);
  ApplyTrays(r, trays, trayCount, settings, &traysChanged);

  if (r.traysWanted && r.model->CustomMediaType) {
    const bool names = r.flags & kPaperNamesFlag;
    // Without states the names need the 0x8000 flag. With states they are fetched for every form
    // but 1, and form 1 needs the flag again: form 0 with flags 0 asks, form 1 with flags 0 does
    // not.
    if (!r.states ? names : (r.form != 1 || names)) {
      GlobalBlock output(kPaperRecords * kPaperOutputBytes);
      if (!output.p) return kInquiryNoMemory;
      auto* out = static_cast<BYTE*>(output.p);
      DWORD count = 0;
      LONG got = 0;
      // The three calls differ in what they pass on. Only form 1 hands over the paper records and
      // the count that getPrinterInfo filled in earlier.
      if (!r.states) got = x.entryPaperName(r.address, &count, out, r.community, nullptr, nullptr, nullptr, 0);
      else if (r.form != 1) got = x.entryPaperName(r.address, &count, out, r.community, printer->get(), r.states, nullptr, 0);
      else got = x.entryPaperName(r.address, &count, out, r.community, printer->get(), r.states, r.paperRecords, paperCount);
      // Failing to get names is no error; the inquiry still ends with kInquiryDone. The count is
      // held to the 20 records the block has room for.
      if (got) RenameCustomMedia(*r.model, out, count < kPaperRecords ? count : kPaperRecords);
    }
  }

  // Both flag pointers may be null.
  if (r.optionsChanged) *r.optionsChanged = optionsChanged;
  if (r.traysChanged) *r.traysChanged = traysChanged;
  std::memcpy(r.settings, settings, sizeof settings);
  return kInquiryDone;
}

DWORD Dev_InquireDevice(DWORD flags, DWORD skipModelTest, DWORD usb, const char* address, HMODULE self,
                        LPCWSTR printerName, DWORD optionsWanted, DWORD traysWanted, ModelInfo* model,
                        const DeviceOptionRecord* table, const BYTE* const* trayLists, BYTE* settings,
                        DWORD* optionsChanged, DWORD* traysChanged, const char* community, DWORD* states,
                        DWORD tesseraArgument, DWORD form, DWORD* tesseraConf, BYTE* authCapability,
                        DWORD* encryption, BYTE* paperRecords) {
  // The request is filled by position, so this list must follow the field order of InquiryRequest.
  // Swapping two DWORD fields there would still compile and mix up the arguments.
  return Dev_InquireDevice(InquiryRequest{flags, skipModelTest, usb, address, self, printerName, optionsWanted,
                                          traysWanted, model, table, trayLists, settings, optionsChanged, traysChanged,
                                          community, states, tesseraArgument, form, tesseraConf, authCapability,
                                          encryption, paperRecords});
}

namespace {

// The gate of the single queries: the names exist, the device answers, the library is usable.
template <typename Fn>
Fn Gate(HMODULE self, const char* address, const char* community, const char* name) {
  if (!self || !address || !community) return nullptr;
  // All three names are resolved before any of them is called, so a library lacking one does no
  // network access.
  auto isEnable = win::GetProc<IsEnableBdcLibFn>(self, "DDProc_IsEnableBdcLib");
  auto call = win::GetProc<Fn>(self, name);
  auto isAccessOk = win::GetProc<IsAccessOkFn>(self, "MIB_IsAccessOK");
  if (!isEnable || !call || !isAccessOk) return nullptr;
  // The device is tried first; when it does not answer, the library check is not made.
  if (!isAccessOk(address, community) || !isEnable()) return nullptr;
  return call;
}

}  // namespace

void* Dev_GatedGetTesseraConf(HMODULE self, const char* address, const char* community, DWORD argument) {
  auto call = Gate<TesseraConfFn>(self, address, community, "DDProc_GetDevTesseraConf");
  return call ? call(address, community, argument) : nullptr;
}

void* Dev_GatedGetAuthCapability(HMODULE self, const char* address, const char* community) {
  auto call = Gate<AuthCapabilityFn>(self, address, community, "DDProc_GetDevAuthCapability");
  return call ? call(address, community) : nullptr;
}

// A closed gate sends nothing, and the caller is not told.
void Dev_GatedSendWakeOnLan(HMODULE self, const char* address, const char* community, const void* request) {
  if (auto call = Gate<SendWolFn>(self, address, community, "DDProc_SendWOL")) call(address, community, request);
}
