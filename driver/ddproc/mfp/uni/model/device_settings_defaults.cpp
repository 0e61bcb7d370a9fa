// The steps of the device-settings defaults, in their fixed order.
#include "device_settings_defaults.h"

#include "default_value_readers.h"
#include "device_settings.h"
#include "model_info.h"
#include "paper_records.h"
#include "vpd_file.h"

#include <cstring>

namespace {

constexpr DWORD kNumbers = 28, kStandard = 148, kMedia = 200;
constexpr LONG kFirstCustomMedia = 1001;
constexpr WORD kPlainMedia = 257;

// Whether the model lets a setting's section be read (and, for "FixSecurePrint" of the TYPE2
// variant, whether the field is cleared instead), by the model flag the setting depends on.
enum class Gate { Read, Skip, Clear };
enum class Depends { Nothing, FixSecurePrint, FixUserNamePassword, OverlayShared };
Gate GateOf(Depends depends, const ModelInfo* m) {
  switch (depends) {
    case Depends::Nothing: return Gate::Read;
    case Depends::FixSecurePrint:
      if (!m) return Gate::Skip;
      return m->FixSecurePrint == 2 ? Gate::Clear : m->FixSecurePrint == 1 ? Gate::Read : Gate::Skip;
    case Depends::FixUserNamePassword: return m && m->FixUserNamePassword ? Gate::Read : Gate::Skip;
    case Depends::OverlayShared: return m && m->Overlay_Shared == 1 ? Gate::Read : Gate::Skip;
  }
  return Gate::Skip;
}

struct SettingStep {
  const char* section;
  PdmScalar<WORD> dest;
  Depends depends;
};
// The single settings, in the order they are written.
constexpr SettingStep kSettings[] = {
    {"AutoAcquisition", dset::kAutoAcquisition, Depends::Nothing},
    {"EMFSpool", dset::kEmfSpool, Depends::Nothing},
    {"EncryptionKey", dset::kEncryptionKey, Depends::Nothing},
    {"ConfirmFaxNumber", dset::kConfirmFaxNumber, Depends::Nothing},
    {"FixSecurePrint", dset::kFixSecurePrint, Depends::FixSecurePrint},
    {"PopupUserSettingDlg", dset::kPopupUserSettingDlg, Depends::Nothing},
    {"SecurePrintModeChoice", dset::kSecurePrintModeChoice, Depends::Nothing},
    {"ChkFixUserName", dset::kChkFixUserName, Depends::FixUserNamePassword},
    {"ChkFixPassword", dset::kChkFixPassword, Depends::FixUserNamePassword},
    {"Overlay_Shared", dset::kOverlayShared, Depends::OverlayShared},
    {"OutputMethodPreserve", dset::kOutputMethodPreserve, Depends::Nothing},
};

LONG OptionOrZero(VpdFile* file, const char* section, DWORD form) {
  LONG v = 0;
  return Dm_ReadOptionDefault(file, section, form, &v) ? v : 0;
}

void ApplyCustomMedia(const ModelInfo& m, BYTE* image) {
  const ModelList& media = m.MediaTypeList;
  for (DWORD i = 0; media.items && i < media.count; ++i) {
    const auto* r = reinterpret_cast<const MediaTypeRecord*>(Mdl_ListItem(media, i));
    LONG v = r->head.value;
    if (v < kFirstCustomMedia || v >= kFirstCustomMedia + static_cast<LONG>(dset::kCustomMediaCount)) continue;
    char16_t name[sizeof(r->displayName) / sizeof(WCHAR) + 1] = {};
    std::memcpy(name, r->displayName, sizeof r->displayName);
    Pdm_SetWideText(image, Dev_CustomMediaName(static_cast<unsigned>(v - kFirstCustomMedia)), name);
  }
}

WORD BaseMediaType(VpdFile* file, const ModelInfo& m) {
  // The media type named by the section's default key, else the one keyed exactly "Plain".
  char key[kDefaultKeyCapacity] = "Plain";
  if (Vpd_FindSection(file, "CustomMediaType") && !Dm_ReadDefaultKey(file, "CustomMediaType", key)) return kPlainMedia;
  for (DWORD i = 0; i < m.MediaTypeList.count; ++i) {
    const auto* r = reinterpret_cast<const MediaTypeRecord*>(Mdl_ListItem(m.MediaTypeList, i));
    if (std::strncmp(r->head.key, key, sizeof r->head.key) == 0 && r->head.key[sizeof r->head.key - 1] == 0)
      return static_cast<WORD>(r->head.value);
  }
  return kPlainMedia;
}

}  // namespace

void Dev_ApplyModelDefaultsTo(VpdFile* file, const ModelInfo* model, const char* paperKey, BYTE* image) {
  LONG paper = 0;
  if (!Mdl_ReadPaperRecord(file, paperKey, &paper, nullptr)) paper = 0;
  const LONG media[5] = {paper, OptionOrZero(file, "MediaType2", kMedia), OptionOrZero(file, "MediaWeight", kStandard),
                         OptionOrZero(file, "MediaColor", kStandard), OptionOrZero(file, "MediaPrePunched", kStandard)};
  for (unsigned k = 0; k < dset::kTrayRecordCount; ++k) {
    if (media[0]) Pdm_Set(image, Dev_TrayField(k, dset::tray::kPaperSize), static_cast<WORD>(media[0]));
    if (media[1]) Pdm_Set(image, Dev_TrayField(k, dset::tray::kMediaType), static_cast<WORD>(media[1]));
    if (media[2]) Pdm_Set(image, Dev_TrayField(k, dset::tray::kMediaWeight), static_cast<WORD>(media[2]));
    if (media[3]) Pdm_Set(image, Dev_TrayField(k, dset::tray::kMediaColor), static_cast<WORD>(media[3]));
    if (media[4]) Pdm_Set(image, Dev_TrayField(k, dset::tray::kPrePunched), static_cast<BYTE>(media[4]));
  }
  for (const SettingStep& s : kSettings) {
    LONG v;
    switch (GateOf(s.depends, model)) {
      case Gate::Clear: Pdm_Set(image, s.dest, 0); break;
      case Gate::Read:
        if (Dm_ReadOptionDefault(file, s.section, kNumbers, &v)) Pdm_Set(image, s.dest, static_cast<WORD>(v));
        break;
      case Gate::Skip: break;
    }
  }
  if (model && model->CustomMediaType) {
    if (model->MediaTypeList.items) ApplyCustomMedia(*model, image);
    if (model->MediaTypeList.items && model->CustomMediaTypeList.items) {
      WORD base = BaseMediaType(file, *model);
      for (unsigned k = 0; k < dset::kCustomMediaCount; ++k) Pdm_Set(image, Dev_CustomMediaBase(k), base);
    }
  }
  LONG v;
  if (Dm_ReadOptionDefault(file, "ChkWakeUpDevice", kNumbers, &v)) Pdm_Set(image, dset::kChkWakeUpDevice, static_cast<WORD>(v));
}

void Dev_ApplyModelDefaults(VpdFile* file, const ModelInfo* model, const char* paperKey) {
  Dev_ApplyModelDefaultsTo(file, model, paperKey, Dev_DefaultSettingsImage());
}
