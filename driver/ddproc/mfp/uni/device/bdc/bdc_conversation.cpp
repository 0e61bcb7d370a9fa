// Opening and closing a conversation, and the probe that tells whether the library is usable.
// The library is loaded by the full path of VLDRPROC's own folder only: a file of that name on
// any search path or in the current folder is never run.
#include "bdc/bdc_session.h"
#include "locked_block.h"

#include <win/memory.h>
#include <win/text.h>

#include <cstring>

namespace {

constexpr const char16_t* kSystemLibraries[] = {u"KERNEL32.DLL", u"WS2_32.DLL", u"WSOCK32.DLL"};

// A table in a locked movable block, bound to the library in `folder`; null when it does not bind.
BdcApiTable* BindTable(LPCWSTR folder, LPCWSTR fileName) {
  WCHAR path[MAX_PATH];
  if (!Bdc_BuildLibraryPath(path, folder, fileName)) return nullptr;
  auto* table = static_cast<BdcApiTable*>(Mem_AllocLocked(Bdc_LoadLibrary(nullptr, nullptr)));
  if (!table) return nullptr;
  if (!Bdc_LoadLibrary(table, path)) {
    Mem_FreeLocked(table);
    return nullptr;
  }
  return table;
}

void ReleaseTable(BdcApiTable* table) {
  Bdc_UnloadLibrary(table);
  Mem_FreeLocked(table);
}

// Copies a text into its fixed field; a null text is empty; false when it does not fit whole.
bool CopyField(char* field, size_t bytes, const char* text) {
  std::memset(field, 0, bytes);
  return !text || win::StrCopy(field, bytes, text);
}

}  // namespace

BOOL Bdc_BuildLibraryPath(WCHAR* dest, LPCWSTR folder, LPCWSTR fileName) {
  dest[0] = 0;
  if (!folder || !fileName || !*fileName) return FALSE;
  if (!win::StrCopy(dest, MAX_PATH, folder)) return (dest[0] = 0, FALSE);
  size_t length = win::StrLen(dest);
  bool ends = length > 0 && (dest[length - 1] == u'/' || dest[length - 1] == u'\\');
  if ((!ends && !win::StrAppend(dest, MAX_PATH, u"/")) || !win::StrAppend(dest, MAX_PATH, fileName)) {
    dest[0] = 0;
    return FALSE;
  }
  return TRUE;
}

DWORD Bdc_ProbeLibrary(LPCWSTR folder, LPCWSTR fileName) {
  BdcApiTable* table = BindTable(folder, fileName);
  if (!table) return 0;
  DWORD usable = 1;
  for (const char16_t* name : kSystemLibraries) usable &= Bdc_IsLoadable(table, name);
  ReleaseTable(table);
  return usable;
}

BdcSession* Bdc_OpenSession(const char* address, const char* secondText, const char* community, LPCWSTR folder,
                            LPCWSTR fileName) {
  if (!address || !folder || !fileName) return nullptr;
  auto* session = static_cast<BdcSession*>(Mem_AllocLocked(sizeof(BdcSession)));
  if (!session) return nullptr;
  // Texts longer than their fields are refused, never cut: a cut address names another device.
  if (!CopyField(session->address, kBdcAddressBytes, address) ||
      !CopyField(session->secondText, kBdcSecondTextBytes, secondText) ||
      !CopyField(session->community, kBdcCommunityBytes, community)) {
    Mem_FreeLocked(session);
    return nullptr;
  }
  session->table = BindTable(folder, fileName);
  if (!session->table) {
    Mem_FreeLocked(session);
    return nullptr;
  }
  session->replyInitial = 1;
  session->requestWord0 = 1;
  session->requestWord1 = 1;
  BdcRequestBlock& request = session->request;
  std::memset(&request, 0, sizeof request);
  request.word0 = session->requestWord0;
  request.word1 = session->requestWord1;
  std::memcpy(request.address, session->address, kBdcAddressBytes);
  std::memcpy(request.secondText, session->secondText, kBdcSecondTextBytes);
  std::memcpy(request.community, session->community, kBdcCommunityBytes);
  return session;
}

DWORD Bdc_CloseSession(BdcSession* session) {
  if (!session) return 0;
  ReleaseTable(session->table);
  for (BdcList* list : {&session->firmware, &session->memory, &session->options, &session->inputTrays,
                        &session->paperNames, &session->outputTrays, &session->finishers, &session->renewal,
                        &session->network})
    Mem_FreeLocked(list->records);
  Mem_FreeLocked(session->mediaPath);
  Mem_FreeLocked(session);
  return 1;
}
