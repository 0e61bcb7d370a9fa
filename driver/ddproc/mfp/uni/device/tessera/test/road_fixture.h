// Fixture of the Tessera-road tests: a model with machine entries (compiled from a small
// description) installed as the process-wide one, a device-option table built in memory, and a
// caller's DeviceSettings record whose selections are set by option and item key.
#pragma once

#include "caps_fixture.h"
#include "device_option_table.h"
#include "device_settings.h"
#include "model_fixture.h"
#include "model_info.h"
#include "option_item.h"
#include "private_devmode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace roadtest {

using capstest::OptionSpec;

// The device-option table of the caps fixture, with the slot of an option and the position of an
// item looked up by name.
class OptionTable : public capstest::DeviceOptions {
 public:
  explicit OptionTable(const std::vector<OptionSpec>& specs) : capstest::DeviceOptions(specs), specs_(specs) {}
  DeviceOptionRecord* get() { return table(); }
  DWORD Slot(const char* option) const {
    for (size_t i = 0; i < specs_.size(); ++i)
      if (std::strcmp(specs_[i].name, option) == 0) return static_cast<DWORD>(i);
    ADD_FAILURE() << "no option " << option;
    return 0;
  }
  DWORD Position(const char* option, const char* item) const {
    const auto& items = specs_[Slot(option)].items;
    for (size_t j = 0; j < items.size(); ++j)
      if (std::strcmp(items[j], item) == 0) return static_cast<DWORD>(j);
    ADD_FAILURE() << "no item " << item << " in " << option;
    return 0;
  }

 private:
  std::vector<OptionSpec> specs_;
};

// The options of the road: machines, phases, the wireless settings and the device's
// authentication features.
inline std::vector<OptionSpec> RoadOptions() {
  return {
      {"OpMachine", {"Machine42", "Machine50", "MachineOne", "MachineNone", "MachineBlank", "MachineShort",
                     "MachineOdd", "Machine521"}},
      {"OpMachinePhase", {"Phase0", "Phase1", "Phase2"}},
      {"OpWLAN", {"DisOpWLAN", "EnaOpWLAN"}},
      {"OpWLAN_Mode", {"OpWLAN_Mode_NotUse", "OpWLAN_Mode_ErPOnly"}},
      {"OpWLAN_ErpRet", {"OpWLAN_ErpRet_NotUse", "OpWLAN_ErpRet_MP", "OpWLAN_ErpRet_Uni"}},
      {"DevUserAuthentication",
       {"DevUserAuthentic_Dis", "DevUserAuthentic_Engin", "DevUserAuthentic_GeneralSV",
        "DevUserAuthentic_EngineandGSV", "DevUserAuthentic_InterSV", "DevUserAuthentic_EngineandISV"}},
      {"DevAccountTrack", {"DevAccountTrack_Dis", "DevAccountTrack_Ena"}},
      {"DevPublicUser", {"DevPublicUserAccess_OK", "DevPublicUserAccess_NG"}},
      {"DevSingleSignOn", {"DevSSO_Ena", "DevSSO_Dis"}},
  };
}

// Machine entries: "Machine42" lists 4.2 then 5.0 with only the second phase enabled (the
// example of the version table); the others cover one element, no cache item, blanks and case,
// a short cache text and a name that is no version.
inline const char* const kMachines = R"(
section MachineInfo
  records machinegroup
  row name=Machine42 count=2 entries={ TSRAVersion "VERSION_4_2,VERSION_5_0"; Cache "Disable,Enable" }
  row name=Machine50 count=2 entries={ TSRAVersion "VERSION_5_0"; Cache "Enable" }
  row name=MachineOne count=1 entries={ TSRAVersion "VERSION_5_0" }
  row name=MachineNone count=1 entries={ Model "no version list" }
  row name=MachineBlank count=2 entries={ tsraversion "  VERSION_4_2 ,\tversion_5_21  "; CACHE " enable ,ENABLE " }
  row name=MachineShort count=2 entries={ TSRAVersion "VERSION_4_2,VERSION_5_0,VERSION_5_21"; Cache "Enable" }
  row name=MachineOdd count=2 entries={ TSRAVersion "VERSION_4_2X,VERSION_INVALIDATE"; Cache "Enable,Enable" }
  row name=Machine521 count=2 entries={ TSRAVersion "VERSION_5_21"; Cache "Enable" }
end
)";

class RoadTest : public ::testing::Test {
 protected:
  explicit RoadTest(const std::string& sections = kMachines) : file_(sections), options_(RoadOptions()) {}

  void SetUp() override {
    model_ = Mdl_BuildModelInfo(file_.get());
    ASSERT_NE(model_, nullptr);
    model_->DeviceInfoCache = 1;
    savedModel_ = g_ModelInfo;
    savedTable_ = g_DeviceOptionTable;
    g_ModelInfo = model_;
    g_DeviceOptionTable = options_.get();
  }
  void TearDown() override {
    g_ModelInfo = savedModel_;
    g_DeviceOptionTable = savedTable_;
    Mdl_FreeModelInfo(model_);
  }

  BYTE* settings() { return settings_.data(); }
  DeviceOptionRecord* table() { return options_.get(); }
  // Selects an item of an option by key.
  void Select(const char* option, const char* item) {
    Pdm_Set(settings(), Dev_OptionSlot(options_.Slot(option)), options_.Position(option, item));
  }
  // Stores a raw selection index.
  void SelectIndex(const char* option, DWORD index) { Pdm_Set(settings(), Dev_OptionSlot(options_.Slot(option)), index); }

  modeltest::ModelFile file_;
  OptionTable options_;
  ModelInfo* model_ = nullptr;
  ModelInfo* savedModel_ = nullptr;
  DeviceOptionRecord* savedTable_ = nullptr;
  std::vector<BYTE> settings_ = std::vector<BYTE>(kDeviceSettingsSize);
};

}  // namespace roadtest
