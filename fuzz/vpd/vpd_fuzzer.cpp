// Fuzz target over the model-data reader: the input is a model-data file, read on both paths
// (whole image, and through the handle) with every operation the loaders use.
#include "vpd_file.h"

#include <win/file.h>
#include <win/sync.h>
#include <win/text.h>
#include <plat/testing.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::u16string ScratchPath() {
  WCHAR temp[MAX_PATH] = {};
  // The scratch file goes into the user's temporary folder, never the current one.
  if (GetTempPathW(MAX_PATH, temp) == 0) std::abort();
  return std::u16string(temp) + u"vldr-fuzz-vpd-" + win::Widen(std::to_string(GetCurrentProcessId())) + u".vpd";
}

bool WriteScratch(const std::u16string& path, const uint8_t* data, size_t size) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  BOOL ok = WriteFile(f, data, static_cast<DWORD>(size), &written, nullptr);
  CloseHandle(f);
  return ok && written == size;
}

void ReadStringRecord(VpdFile* f, DWORD at) {
  VpdStringRecord r;
  if (!Vpd_ReadStringRecord(f, at, &r)) return;
  char key[32];
  char16_t text[64];
  char big[kVpdMaxText];
  Vpd_ReadText(f, r.keyOffset, key, sizeof key);
  Vpd_ReadText(f, r.keyOffset, big, sizeof big, VpdTextFit::Refuse);
  Vpd_ReadWideText(f, r.textOffset, text, 64);
  Vpd_ParseNumberInText(key);
  WORD a = 0, b = 0;
  Vpd_ParseTwoNumbers(key, &a, &b);
  Txt_ParseInt(big);
}

void Exercise(VpdFile* f) {
  static const char* const kNames[] = {"FeatureSetting", "MessageStr", "Property_0", "ALL_InTray", "Copies",
                                       "MachineInfo", "A", "B", "Zoom"};
  for (const char* name : kNames) {
    VpdSectionEntry entry;
    VpdSectionHeader header;
    if (!Vpd_OpenSection(f, name, &entry, &header)) continue;
    char title[32];
    Vpd_ReadSectionTitle(f, name, title, sizeof title);
    VpdRange range;
    Vpd_ReadRangeRecord(f, Vpd_FindSection(f, name) + kVpdEntrySize + sizeof(VpdSectionHeader), &range);
    // By index table, bounded by what the file can hold.
    DWORD count = Vpd_BoundCount(f, header.indexOffset, 4, header.count);
    for (DWORD i = 0; i < count; ++i) {
      DWORD at = 0, record = 0;
      if (!Vpd_ElementOffset(f, header.indexOffset, 4, i, &at) || !Vpd_ReadDword(f, at, &record)) break;
      ReadStringRecord(f, record);
      BYTE buffer[1136];
      Vpd_ReadRecord156(f, record, buffer);
      Vpd_ReadRecord1136(f, record, buffer);
    }
    // Along the chain, for as many records as the file can hold.
    DWORD at = entry.firstRecord;
    for (DWORD i = 0; i < Vpd_BoundCount(f, 0, sizeof(VpdStringRecord), header.count) && at; ++i) {
      VpdStringRecord r;
      if (!Vpd_ReadStringRecord(f, at, &r)) break;
      ReadStringRecord(f, at);
      at = r.next;
    }
    // As a keyed list.
    DWORD listAt = 0;
    VpdListHeader list{};
    if (header.indexOffset && Vpd_ReadDword(f, header.indexOffset, &listAt) &&
        Vpd_ReadBytes(f, listAt, sizeof list, &list)) {
      DWORD n = Vpd_BoundCount(f, list.arrayOffset, sizeof(VpdSettingEntry), list.count);
      for (DWORD i = 0; i < n; ++i) {
        DWORD e = 0;
        VpdSettingEntry setting;
        if (!Vpd_ElementOffset(f, list.arrayOffset, sizeof setting, i, &e)) break;
        Vpd_ReadBytes(f, e, sizeof setting, &setting);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::u16string path = ScratchPath();
  if (size > (1u << 20) || !WriteScratch(path, data, size)) return 0;
  for (int handlePath = 0; handlePath < 2; ++handlePath) {
    if (handlePath) plat::testing::FailAllocation(2);  // the image: reads go through the handle
    VpdFile* f = Vpd_OpenFile(path.c_str());
    plat::testing::FailAllocation(0);
    if (!f) continue;
    Exercise(f);
    Vpd_CloseFile(f);
  }
  return 0;
}
