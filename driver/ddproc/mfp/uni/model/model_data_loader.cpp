// The attach-time model-data loader.
//
// This is the one place from which the model tables are loaded, in the order they depend on each
// other: the capability block first (later loaders test its switches), then the default private
// DEVMODE and device settings, the dialogs' display texts, the colour lists, the tray-setting
// texts and media column captions, the vendor name, the media-type lists, the destination lists,
// the device-option table, the cipher settings and the message texts; then the file is closed.
// Each builder joins at its numbered step below.
#include "model_data_loader.h"

#include "media_lists.h"
#include "model_info.h"
#include "vpd_file.h"

void Mdl_LoadModelData(HINSTANCE) {
  // 1. The model data beside the module; without it no model table is loaded.
  VpdFileHolder file(Vpd_OpenModelDataFile());
  if (!file) return;
  // 2. The model capability block (its absence stops the loading here).
  g_ModelInfo = Mdl_BuildModelInfo(file.get());
  if (!g_ModelInfo) return;
  // 3. The default private DEVMODE.
  // 4. The model defaults of the default device settings.
  // 5. Display texts of "Property_0" and "Dlg_ColorSetting".
  // 6. The colour option lists.
  // 7. Display texts of "Dlg_PaperSourceTraySetting" and the media column captions.
  // 8. The vendor name ("RegistryKeySetting").
  // 9. The media-type lists.
  g_MediaLists = Media_BuildLists(file.get(), g_ModelInfo);
  // 10. The destination lists (text, image, graphics).
  // 11. The device-option table.
  // 12. The cipher settings.
  // 13. The message texts ("MessageStr") into the locked message buffer.
  // 14. The file is closed as `file` goes out of scope.
}

void Mdl_ReleaseModelData() {
  // Frees, in this order, the capability block, the media-type lists and the device-option table,
  // each as its builder joins the loader.
  Mdl_FreeModelInfo(g_ModelInfo);
  g_ModelInfo = nullptr;
  Media_FreeLists(g_MediaLists);
  g_MediaLists = nullptr;
}
