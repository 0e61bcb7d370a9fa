// The attach-time model-data loader.
//
// This is the one place from which the model tables are loaded, in the order they depend on each
// other: the capability block first (later loaders test its switches), then the default private
// DEVMODE and device settings, the dialogs' display texts, the colour lists, the tray-setting
// texts and media column captions, the vendor name, the media-type lists, the destination lists,
// the device-option table (which reads what the DEVMODE build set), the cipher settings and the
// message texts; then the file is closed. Before the file is opened, the template, the default
// device settings and the display tables return to their built-in contents, so that whatever the
// file lacks stays built in.
#include "model_data_loader.h"

#include "cipher_settings.h"
#include "color_lists.h"
#include "default_devmode_builder.h"
#include "device_option_table.h"
#include "device_settings.h"
#include "device_settings_defaults.h"
#include "devmode_template.h"
#include "display_strings.h"
#include "feature_table.h"
#include "media_lists.h"
#include "message_buffer.h"
#include "message_loader.h"
#include "model_info.h"
#include "tray_table.h"
#include "vendor_name.h"
#include "vendor_name_loader.h"
#include "vpd_file.h"

#include <win/memory.h>

#include <initializer_list>

namespace {

MdlStepObserver g_observer = nullptr;

void Step(const char* name) {
  if (g_observer) g_observer(name);
}

// Step 13: the message texts into the locked buffer; skipped without a buffer or a lock.
void LoadMessages(VpdFile* file) {
  HGLOBAL buffer = Msg_GetBuffer();
  auto* slots = buffer ? static_cast<WCHAR*>(GlobalLock(buffer)) : nullptr;
  if (!slots) return;
  Mdl_LoadMessages(file, "MessageStr", slots, kMessageSlotLength);
  GlobalUnlock(buffer);
}

void Load(VpdFile* file) {
  Step("ModelInfo");
  g_ModelInfo = Mdl_BuildModelInfo(file);
  if (!g_ModelInfo) return;
  Step("DefaultDevmode");
  Dm_BuildDefaultDevmode(file, g_ModelInfo);
  Step("DeviceSettingsDefaults");
  Dev_ApplyModelDefaults(file, g_ModelInfo, nullptr);
  Step("DisplayStrings");
  Mdl_LoadDisplayStrings(file, "Property_0", Mdl_DisplayTable(DisplayTable::Common));
  Mdl_LoadDisplayStrings(file, "Dlg_ColorSetting", Mdl_DisplayTable(DisplayTable::ColorSetting));
  Step("ColorLists");
  Mdl_LoadColorLists(file);
  Step("TraySettingStrings");
  Mdl_LoadDisplayStrings(file, "Dlg_PaperSourceTraySetting", Mdl_DisplayTable(DisplayTable::TraySetting));
  Mdl_ApplyMediaColumnCaptions();
  Step("VendorName");
  Mdl_ReadVendorName(file, VendorDisplayName);
  Step("MediaLists");
  g_MediaLists = Media_BuildLists(file, g_ModelInfo);
  Step("DestinationLists");
  for (DWORD which : {1u, 2u, 4u}) Mdl_LoadDestinationList(file, which);
  Step("DeviceOptionTable");
  g_DeviceOptionTable = Opt_BuildDeviceOptionTable(file, g_ModelInfo, Dev_DefaultSettingsImage());
  Step("CipherSettings");
  Cry_ReadCipherSettings(file);
  Step("Messages");
  LoadMessages(file);
}

}  // namespace

void Mdl_SetStepObserver(MdlStepObserver observer) { g_observer = observer; }

void Mdl_LoadModelDataFrom(LPCWSTR path) {
  Dm_RestoreBuiltinTemplate();
  Dev_ClearDefaultSettingsImage();
  Mdl_RestoreDisplayStrings();
  // Without the model data no model table is loaded; the file closes as `file` goes out of scope.
  VpdFileHolder file(path ? Vpd_OpenFile(path) : Vpd_OpenModelDataFile());
  if (!file) {
    // No model table is built, so the built-in tables are restored here: every attach starts
    // from them, with or without the model data.
    Opt_RestoreBuiltinTables();
    Tray_RestoreTable();
    return;
  }
  Load(file.get());
  Step("Close");
}

void Mdl_LoadModelData(HINSTANCE) { Mdl_LoadModelDataFrom(nullptr); }

void Mdl_ReleaseModelData() {
  Mdl_FreeModelInfo(g_ModelInfo);
  g_ModelInfo = nullptr;
  Media_FreeLists(g_MediaLists);
  g_MediaLists = nullptr;
  Opt_FreeDeviceOptionTable(g_DeviceOptionTable);
  g_DeviceOptionTable = nullptr;
}
