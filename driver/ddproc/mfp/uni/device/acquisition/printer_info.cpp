// DDProc_GetPrinterInfo_MIB2 and DDProc_EntryPaperNameStatus: a printer's options, trays,
// papers and capabilities over the Bdc library. The full forms take each item from the per-user
// cache while the device's renewal stamps for its categories are unchanged and store what they
// ask; the short forms ask the device for everything and store nothing. The steps, their flag
// bits, items and the forms they run in are one table.
#include "acquisition/acquisition.h"
#include "bdc/bdc_queries.h"
#include "bdc/conversation.h"
#include "credential_cipher.h"
#include "printer_data/printer_data_values.h"
#include "translation/device_translation.h"

#include <win/error.h>

#include <cstring>
#include <iterator>

namespace {

enum FormBit : DWORD { kShortForm = 1, kFullForm = 2, kExtendedForm = 4, kAnyForm = 7 };
constexpr DWORD kNoItem = 0xFFFFFFFFu;
constexpr DWORD kFormExtended = 1;

// The per-item steps in the order they run.
struct Step {
  DWORD flag;
  DWORD item;  // kNoItem: asked of the device, answer not kept
  DWORD forms;
  DWORD (*uncached)(BdcSession*);
};
constexpr Step kSteps[] = {
    {0x8, kNoItem, kShortForm | kFullForm, Bdc_QueryFirmwareVersion},
    {0x10, kItemMemoryCapacity, kAnyForm, nullptr},
    {0x20, kItemOptionInfo, kAnyForm, nullptr},
    {0x4000, kItemNetGeneralInfo, kAnyForm, nullptr},
    {0x40, kItemInputTrayInfo, kAnyForm, nullptr},
    {0x8000, kItemEntryPaperName, kExtendedForm, nullptr},
    {0x80, kNoItem, kShortForm | kFullForm, Bdc_QueryOutputTrayInfo},
    {0x100, kItemMediaPathInfo, kAnyForm, nullptr},
    {0x200, kItemFinisherInfo, kAnyForm, nullptr},
    {0x800, kItemAuthCapability, kFullForm | kExtendedForm, nullptr},
    {0x1000, kItemTesseraConf, kFullForm | kExtendedForm, nullptr},
    {0x2000, kItemEncryptionSetting, kFullForm | kExtendedForm, nullptr},
};
constexpr DWORD kFlagVersion = 0x1, kFlagComm = 0x2, kFlagName = 0x4, kFlagRenewal = 0x400, kFlagNetwork = 0x4000;

bool IsListItem(DWORD item) {
  const DeviceItemDescriptor* d = DevItem_Find(item);
  return d && d->kind == kItemList;
}

struct Outputs {
  DWORD* tesseraConf;
  BYTE* authCapability;
  DWORD* encryption;
  BYTE* paperRecords;
  BYTE* paperCount;
};

// Step 8: option values, WLAN entries and the MAC, tray media.
void Translate(BdcSession* s, HANDLE printer, DWORD optionCount, OptionEntry* options, DWORD trayCount,
               TrayMediaEntry* trays, bool networkHad) {
  if (options) {
    Tr_FillOptionEntries(options, optionCount, Tr_DeviceBits(s));
    if (networkHad) {
      Tr_FillWlanEntries(options, optionCount, s->network);
      char mac[73] = {};
      if (Tr_MacAddressText(s->network, mac, sizeof mac)) {
        const int length = EncryptCredential(printer, mac, sizeof mac);
        if (length > 0) Prn_WriteMacAddress(printer, reinterpret_cast<const BYTE*>(mac), static_cast<DWORD>(length));
      }
    }
  }
  for (DWORD i = 0; trays && i < trayCount; ++i) Tr_FillTrayMedia(&trays[i], s->inputTrays);
}

void CopyOutputs(const BdcSession* s, const Outputs& out) {
  if (out.paperRecords && out.paperCount) {
    const DWORD n = s->paperNames.count < kMaxPaperRecords ? s->paperNames.count : kMaxPaperRecords;
    if (n) std::memcpy(out.paperRecords, s->paperNames.records, n * kBdcPaperNameRecordBytes);
    *out.paperCount = static_cast<BYTE>(n);
  }
  if (out.authCapability) std::memcpy(out.authCapability, s->authCapability, kBdcAuthCapabilityBytes);
  if (out.tesseraConf) std::memcpy(out.tesseraConf, s->tesseraConf, sizeof s->tesseraConf);
  if (out.encryption) std::memcpy(out.encryption, s->encryption, sizeof s->encryption);
}

bool ModelTest(const BdcSession* s, DWORD skip) { return skip || Tr_ModelBits(s->name) != 0; }

}  // namespace

extern "C" {

VLDR_EXPORT LONG WINAPI DDProc_GetPrinterInfo_MIB2(DWORD flags, DWORD skipModelTest, const char* address,
                                                   DWORD* accepted, DWORD optionCount, OptionEntry* options,
                                                   DWORD trayCount, TrayMediaEntry* trays, const char* community,
                                                   DWORD* commResult, HANDLE printer, DWORD* states,
                                                   DWORD tesseraArgument, DWORD form, DWORD* tesseraConf,
                                                   BYTE* authCapability, DWORD* encryption, BYTE* paperRecords,
                                                   BYTE* paperCount) {
  if (!address) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const bool full = printer && states;
  const DWORD formBit = !full ? kShortForm : form == kFormExtended ? kExtendedForm : kFullForm;
  QueueNames queue(full ? printer : nullptr);
  if (full && !queue.ok) return 0;
  const DevCacheNames names = queue.names();
  RequestCache cache(names);
  Conversation conversation(address, community);
  BdcSession* s = conversation.get();
  if (!s) return 0;
  DWORD requestStates[kRenewalCategoryCount];
  for (DWORD& st : requestStates) st = kRenewalAskDevice;

  if ((flags & kFlagVersion) && !Bdc_QueryLibVersion(s)) return 0;
  if ((flags & kFlagComm) && !Bdc_QueryCommInfo(s, address, community, commResult)) return 0;
  if (full && (flags & kFlagRenewal) && Acq_RenewalStep(s, names, requestStates))
    std::memcpy(states, requestStates, sizeof requestStates);
  bool answered = false;
  if (flags & kFlagName) {
    const BOOL ok = full ? Acq_CachedItem(s, cache, requestStates, kItemName, 0, MissPolicy::kEndFlow, &answered)
                         : Bdc_QueryName(s);
    if (!ok) return 0;
  } else if (!full) {
    return 0;  // the short form needs the device's name
  }
  const bool isAccepted = ModelTest(s, skipModelTest);
  if (isAccepted) {
    bool networkHad = false;
    for (const Step& step : kSteps) {
      if (!(flags & step.flag) || !(step.forms & formBit)) continue;
      if (step.item == kNoItem) {
        step.uncached(s);  // answer not used
        continue;
      }
      if (!full) {
        answered = Acq_AskDevice(s, step.item, tesseraArgument) == 1;
      } else {
        const MissPolicy policy =
            formBit == kFullForm && IsListItem(step.item) ? MissPolicy::kSkip : MissPolicy::kEndFlow;
        if (!Acq_CachedItem(s, cache, requestStates, step.item, tesseraArgument, policy, &answered)) return 0;
      }
      if (step.flag == kFlagNetwork) networkHad = answered;
    }
    if (formBit == kExtendedForm) CopyOutputs(s, {tesseraConf, authCapability, encryption, paperRecords, paperCount});
    Translate(s, printer, optionCount, options, trayCount, trays, networkHad);
  }
  if (accepted) *accepted = isAccepted;
  return 1;
}

VLDR_EXPORT LONG WINAPI DDProc_EntryPaperNameStatus(const char* address, DWORD* count, BYTE* output,
                                                    const char* community, HANDLE printer, const DWORD* callerStates,
                                                    const BYTE* paperRecords, DWORD paperCount) {
  if (!output || !count || (!address && !(printer && paperRecords))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto convert = [&](const BYTE* records, DWORD n) {
    if (n > kMaxPaperRecords) n = kMaxPaperRecords;
    for (DWORD i = 0; i < n; ++i)
      Acq_PaperOutput(records + i * kBdcPaperNameRecordBytes, output + i * kPaperOutputBytes);
    *count = n;
  };
  if (printer && paperRecords) {
    convert(paperRecords, paperCount);
    return 1;
  }
  QueueNames queue(printer);
  if (printer && !queue.ok) return 0;
  Conversation conversation(address, community);
  BdcSession* s = conversation.get();
  if (!s) return 0;
  if (!printer) {
    if (!Bdc_QueryEntryPaperName(s)) return 0;
  } else {
    DWORD states[kRenewalCategoryCount];
    for (DWORD& st : states) st = kRenewalAskDevice;
    if (callerStates) std::memcpy(states, callerStates, sizeof states);
    else Acq_RenewalStep(s, queue.names(), states);
    bool answered = false;
    RequestCache cache(queue.names());
    if (!Acq_CachedItem(s, cache, states, kItemEntryPaperName, 0, MissPolicy::kEndFlow, &answered)) return 0;
  }
  convert(static_cast<const BYTE*>(s->paperNames.records), s->paperNames.count);
  return 1;
}

}  // extern "C"
