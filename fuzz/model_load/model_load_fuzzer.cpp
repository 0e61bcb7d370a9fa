// Fuzz target over the attach-time load of the model: the input is a model-data file; the
// capability block and the media-type lists are built from it as attach builds them, looked up
// as their users look them up, and released as detach releases them. Every block the load took
// must be given back. Then the complete attach-time loader runs on the same file and releases
// what it built, as attach and detach do.
#include "media_lists.h"
#include "message_buffer.h"
#include "model_data_loader.h"
#include "model_info.h"
#include "paper_records.h"
#include "tray_table.h"
#include "vendor_name.h"
#include "vpd_file.h"

#include <win/file.h>
#include <win/memory.h>
#include <win/sync.h>
#include <win/text.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::u16string ScratchPath() {
  WCHAR temp[MAX_PATH] = {};
  // The scratch file goes into the user's temporary folder, never the current one.
  if (GetTempPathW(MAX_PATH, temp) == 0) std::abort();
  return std::u16string(temp) + u"vldr-fuzz-model-" + win::Widen(std::to_string(GetCurrentProcessId())) + u".vpd";
}

bool WriteScratch(const std::u16string& path, const uint8_t* data, size_t size) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  BOOL ok = WriteFile(f, data, static_cast<DWORD>(size), &written, nullptr);
  CloseHandle(f);
  return ok && written == size;
}

// Walks every list as its readers do.
void Use(VpdFile* file, const ModelInfo& m, const MediaLists* lists) {
  for (size_t i = 0; i < kModelListFieldCount; ++i) {
    const OptionList view = Mdl_ListView(m.*kModelListFields[i].field);
    Opt_CountItems(view);
    Opt_FindByKey(view, "InTray1");
    Opt_FindByValue(view, 9);
  }
  for (DWORD g = 0; m.MachineInfoGroups && g < m.MachineInfoGroupCount; ++g)
    for (DWORD e = 0; m.MachineInfoGroups[g].entries && e < m.MachineInfoGroups[g].entryCount; ++e)
      win::StrLenBounded(m.MachineInfoGroups[g].entries[e].value, 128);
  Mdl_FindPaperByValue(m, 9);
  Mdl_FindMediaTypeByKey(m, "MediaPlain");
  LONG value = 0;
  BYTE record[kPaperFileRecordSize];
  Mdl_ReadPaperRecord(file, "A4", &value, record);
  Mdl_GetDefaultPaperValue(file);
  Tray_DefaultBinForColumn(file, "FCoverTray", &value);
  char text[129];
  for (InputTrayRow* row = Tray_Table(); row->key[0]; ++row) Tray_CopyText(*row, text, sizeof text);
  if (lists) {
    for (const MediaListItem* list : {lists->sizes, lists->orientations, lists->mediaTypes, lists->weights,
                                      lists->colors, lists->holes})
      for (const MediaListItem* item = list; item->key[0]; ++item) win::StrLenBounded(item->text, 48);
  }
  BYTE templ[8088] = {};
  Tray_FillDevmodeTraySlots(m, templ);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::u16string path = ScratchPath();
  if (!WriteScratch(path, data, size)) return 0;
  const size_t live = win::LiveBlockCount();
  VpdFile* file = Vpd_OpenFile(path.c_str());
  if (file) {
    ModelInfo* model = Mdl_BuildModelInfo(file);
    if (model) {
      MediaLists* lists = Media_BuildLists(file, model);
      Use(file, *model, lists);
      Media_FreeLists(lists);
    }
    Mdl_FreeModelInfo(model);
    Vpd_CloseFile(file);
  }
  if (win::LiveBlockCount() != live) __builtin_trap();  // the load kept a block after its release
  Msg_AllocBuffer();
  Vendor_SetBuiltInName();
  Mdl_LoadModelDataFrom(path.c_str());
  Mdl_ReleaseModelData();
  Msg_FreeBuffer();
  if (win::LiveBlockCount() != live) __builtin_trap();  // the full load kept a block after detach
  return 0;
}
