// Fixture of the DEVMODE and capability tests: a small model installed as the process-wide one,
// a device-option table built in memory, a private DEVMODE from the built-in template, and
// queues of the spooler stand-in in a scratch state folder.
#pragma once

#include "device_option_table.h"
#include "device_settings.h"
#include "devmode_template.h"
#include "media_lists.h"
#include "model_fixture.h"
#include "model_info.h"
#include "option_item.h"
#include "private_devmode.h"

#include <plat/registry_testing.h>
#include <win/spooler.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace capstest {

// Supplies the shared fixture for tests that need a process-wide model, an in-memory option table
// and a scratch print queue. The text in kModel is parsed when the fixture is constructed; SetUp
// builds a ModelInfo from it, overwrites some fields with fixed values and installs it in
// g_ModelInfo, and TearDown puts the earlier globals back. DeviceOptions and CustomPaperData stand
// apart from the fixture: they build raw records that a test passes on or installs itself, and
// must keep alive meanwhile.
inline const char* const kModel = R"(
section PaperSize
  title-row 1
  records paper
  row key=Letter text="Letter" value=1 width=2159 length=2794 flagC=1 c0=42 c3=42
  row key=A4 text="A4" value=9 width=2100 length=2970 flagC=1 c0=40 c3=40
  row key=A3 text="A3" value=8 width=2970 length=4200 flagC=1 c0=40 c3=40 w440=1
  row key=UserPaper text="Custom size" value=256 width=900 length=1390 word32=3200 word36=4600 flagC=1 c0=30 c3=30
end
section MediaType2
  title-row 1
  records mediatype
  row key=Plain text="Plain" value=1 secondKey=Plain
  row key=Thick text="Thick" value=3
  row key=Custom1 text="" value=1001
  row key=Custom1B text="" value=1021
  row key=Custom2 text="" value=1002
  row key=Custom2B text="" value=1022
end
section InTray
  title-row 1
  records tray
  row key=AutoTray text="Auto" value=7 flag=1
  row key=Tray1 text="Tray 1 with a name of thirty chars" value=258 flag=1
  row key=Tray2 text="Tray 2" value=259 flag=1
end
section Resolution
  title-row 1
  records resolution
  row key=R600 x=600 y=600 z=1 bits=1
  row key=R600b x=600 y=600 z=2 bits=1
  row key=R1200 x=1200 y=1200 z=3 bits=1
end
section SelectColor
  title-row 1
  records standard
  row key=Mono value=1
  row key=Color value=2
end
)";

// One device option with its items (keys in order; the value of each is its position).
struct OptionSpec {
  const char* name;
  std::vector<const char*> items;
};

class DeviceOptions {
 public:
  // Allocates one record more than there are specs; that last one stays value-initialised after
  // the filled ones.
  explicit DeviceOptions(const std::vector<OptionSpec>& specs) : records_(specs.size() + 1) {
    for (size_t i = 0; i < specs.size(); ++i) {
      DeviceOptionRecord& r = records_[i];
      r.size = sizeof r;
      // Copies at most one byte less than the field, so the zero already in the last byte ends a
      // name that is too long.
      std::strncpy(r.name, specs[i].name, sizeof r.name - 1);
      r.index = static_cast<DWORD>(i);
      // Each option gets one spare zeroed item. With items {"Off", "On"} the buffer holds three:
      // values 0 and 1, then the blank one.
      items_.emplace_back((specs[i].items.size() + 1) * kDeviceOptionItemSize);
      for (size_t j = 0; j < specs[i].items.size(); ++j)
        Opt_WriteHead(items_.back().data() + j * kDeviceOptionItemSize, kDeviceOptionItemSize, specs[i].items[j],
                      static_cast<LONG>(j), kOptionKind);
      // This pointer survives later growth of items_, because moving an inner vector keeps its
      // heap buffer. It dies with this object.
      r.items = items_.back().data();
    }
  }
  DeviceOptionRecord* table() { return records_.data(); }

 private:
  std::vector<DeviceOptionRecord> records_;
  std::vector<std::vector<BYTE>> items_;
};

class CapsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dm_RestoreBuiltinTemplate();
    model_ = Mdl_BuildModelInfo(file_.get());
    ASSERT_NE(nullptr, model_);
    model_->CopiesMax = 999;
    model_->UserPaperWidth = {900, 3200};
    model_->UserPaperLength = {1390, 4600};
    model_->ExcelJobCtrl = 1;
    model_->SelectColorUI = 1;
    model_->DevInfo.dmColor = 3;
    model_->DevInfo.ColorDevice = 1;
    model_->CustomMediaType = 1;
    // The globals are saved before being replaced, so that TearDown can hand the next test what
    // was there before.
    savedModel_ = g_ModelInfo;
    savedTable_ = g_DeviceOptionTable;
    savedLists_ = g_MediaLists;
    g_ModelInfo = model_;
    g_DeviceOptionTable = nullptr;
    g_MediaLists = nullptr;
    // Needs the template restored at the top of SetUp; otherwise changes made to it by an earlier
    // test would be copied into dm_.
    Dm_CopyTemplate(dm_.data());
    device_.assign(kDeviceDevmodeSize, 0);
  }
  void TearDown() override {
    // The global is pointed back before model_ is freed, so it never refers to a released model.
    g_ModelInfo = savedModel_;
    g_DeviceOptionTable = savedTable_;
    g_MediaLists = savedLists_;
    Mdl_FreeModelInfo(model_);
    Dm_RestoreBuiltinTemplate();
  }

  // Points into device_, so the result is invalid once a test resizes or reassigns that vector.
  BYTE* settings() { return device_.data() + offsetof(DeviceDevmode, settings); }
  HANDLE AddQueue(const char16_t* name) {
    PRINTER_INFO_2W info{};
    info.pPrinterName = const_cast<LPWSTR>(name);
    info.pDriverName = const_cast<LPWSTR>(u"TX-63Series");
    info.pPortName = const_cast<LPWSTR>(u"IP_192.0.2.10");
    HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    // A non-fatal check, since gtest's ASSERT macros cannot be used in a function that returns a
    // value. A failed call therefore still returns the null handle.
    EXPECT_NE(nullptr, h);
    return h;
  }
  static void SetCustomMedia(BYTE* settings, unsigned k, const char16_t* name, WORD base) {
    Pdm_SetWideText(settings, Dev_CustomMediaName(k), name);
    Pdm_Set(settings, Dev_CustomMediaBase(k), base);
  }

  // Declared first, so the scratch root exists before the other members are constructed and
  // outlives them.
  plat::testing::ScopedTempRoot root_;
  modeltest::ModelFile file_{kModel};
  ModelInfo* model_ = nullptr;
  ModelInfo* savedModel_ = nullptr;
  DeviceOptionRecord* savedTable_ = nullptr;
  MediaLists* savedLists_ = nullptr;
  std::vector<BYTE> dm_ = std::vector<BYTE>(kPrivateDevmodeSize);
  std::vector<BYTE> device_;
};

// "CustomPaperData" with the given records (name, width and length in thousandths of a mm, code).
struct UserPaper {
  const char16_t* name;
  LONG width;
  LONG length;
  SHORT code;
};
// Lays out a 2-byte count and then 100-byte records, so the default 902 bytes hold nine (2 + 9 *
// 100). Records that would not fit whole are dropped. The count is written as given, independent
// of the number of papers, and size must be at least 2.
inline std::vector<BYTE> CustomPaperData(SHORT count, const std::vector<UserPaper>& papers, size_t size = 902) {
  std::vector<BYTE> v(size);
  std::memcpy(v.data(), &count, 2);
  for (size_t r = 0; r < papers.size() && 2 + (r + 1) * 100 <= size; ++r) {
    BYTE* rec = v.data() + 2 + r * 100;
    // A name of 36 units or more fills bytes 0 to 71 with no terminator, right up to the width at
    // 72.
    for (size_t i = 0; papers[r].name[i] && i < 36; ++i) std::memcpy(rec + 2 * i, &papers[r].name[i], 2);
    std::memcpy(rec + 72, &papers[r].width, 4);
    std::memcpy(rec + 76, &papers[r].length, 4);
    std::memcpy(rec + 96, &papers[r].code, 2);
  }
  return v;
}

}  // namespace capstest
