// The paper list of a queue: records, user papers of "CustomPaperData" and spooler forms, and
// the translations between index, code, name and size; on real queues of the spooler stand-in.
#include "caps_fixture.h"
#include "device_capabilities.h"
#include "model_data_loader.h"
#include "paper_list.h"

#include <win/error.h>
#include <win/devcaps.h>
#include <win/registry.h>

#include <set>

namespace {

using namespace capstest;

// Each test gets its own queue with server forms switched on. A PaperList is built after the user
// papers and forms are stored, so a test that changes the queue or the settings constructs a new
// list to see the change.
class PaperListTest : public CapsTest {
 protected:
  void SetUp() override {
    CapsTest::SetUp();
    printer_ = AddQueue(u"Papers");
    Pdm_Set(settings(), dset::kServerForms, 1);
  }
  // The printer handle is closed before the base fixture takes down what the queue was built on.
  void TearDown() override {
    ClosePrinter(printer_);
    CapsTest::TearDown();
  }
  // A failed ASSERT in this helper leaves the helper but not the test, which then goes on with the
  // old registry value.
  void StoreUserPapers(const std::vector<BYTE>& v) {
    ASSERT_EQ(ERROR_SUCCESS, SetPrinterDataW(printer_, kCustomPaperValueName, REG_BINARY, v.data(), static_cast<DWORD>(v.size())));
  }
  // Form sizes are in thousandths of a millimetre, so 200000 is 200 mm; the printable area is set
  // to the whole sheet.
  void AddForm(const char16_t* name, LONG cx, LONG cy) {
    FORM_INFO_1W form{FORM_USER, const_cast<LPWSTR>(name), {cx, cy}, {0, 0, cx, cy}};
    ASSERT_TRUE(AddFormW(printer_, 1, reinterpret_cast<LPBYTE>(&form)));
  }
  // Position (1-based) of a form in the spooler's enumeration.
  LONG FormPosition(const char16_t* name) {
    // The first call has no buffer and fails on purpose, reporting the bytes needed; the second
    // fills a block of that size. Positions start at 1, so -1 cannot be mistaken for a real form.
    DWORD needed = 0, count = 0;
    EnumFormsW(printer_, 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> block(needed);
    EXPECT_TRUE(EnumFormsW(printer_, 1, block.data(), needed, &needed, &count));
    const auto* forms = reinterpret_cast<const FORM_INFO_1W*>(block.data());
    for (DWORD i = 0; i < count; ++i)
      if (std::u16string(forms[i].pName) == name) return static_cast<LONG>(i + 1);
    return -1;
  }
  HANDLE printer_ = nullptr;
};

// The order of the list is fixed: four records at 0 to 3, the two user papers at 4 and 5, and the
// accepted forms from 6 on. Index and code are separate numbers, as code 9 at index 1 shows.
TEST_F(PaperListTest, RecordsThenUserPapersThenUsableForms) {
  StoreUserPapers(CustomPaperData(2, {{u"Postcard", 100000, 148000, 512}, {u"Banner", 210000, 900000, 513}}));
  AddForm(u"Square 200", 200000, 200000);
  AddForm(u"Tiny", 10000, 10000);         // fits no class and no record
  AddForm(u"Postcard", 100000, 148000);   // named like a user paper
  const PaperList list(model_, dm_.data(), settings(), printer_);
  ASSERT_EQ(4, list.RecordCount());
  // What remains after four records and two user papers are the forms; "Square 200" guarantees at
  // least one.
  const LONG forms = list.Count() - 6;
  ASSERT_GE(forms, 1);
  EXPECT_EQ(4, list.IndexFromCode(512));
  EXPECT_EQ(5, list.IndexFromCode(513));
  EXPECT_EQ(1, list.IndexFromCode(9));
  LONG w = 0, l = 0;
  ASSERT_TRUE(list.SizeFromIndex(5, &w, &l));
  // The list counts in tenths of a millimetre: the stored 210000 thousandths become 2100.
  EXPECT_EQ(2100, w);
  EXPECT_EQ(9000, l);
  // A form's code is the form bit together with its position in the spooler's enumeration. The
  // position is looked up rather than written down, since it depends on the forms the spooler
  // already has.
  const LONG square = kPaperCodeFormBit | FormPosition(u"Square 200");
  const LONG index = list.IndexFromCode(square);
  ASSERT_GE(index, 6);
  EXPECT_EQ(square, list.CodeFromIndex(index));
  WCHAR name[64] = {};
  list.NameFromIndex(index, name, 64);
  EXPECT_EQ(std::u16string(u"Square 200"), name);
  // The spooler's own "Letter" and "A4" are named like paper records: never listed.
  for (const char16_t* refused : {u"Letter", u"A4", u"Tiny", u"Postcard"}) {
    // The form has to exist in the spooler, otherwise the -1 below would only show that it was
    // missing there and not that the list refused it.
    const LONG position = FormPosition(refused);
    ASSERT_GT(position, 0);
    // A form that is not listed has no index (not the index of another form).
    EXPECT_EQ(-1, list.IndexFromCode(kPaperCodeFormBit | position)) << win::Utf16ToUtf8(refused);
  }
  // Neither a position beyond the spooler's forms nor the code after the last stored user paper,
  // 513, may resolve to a neighbour.
  EXPECT_EQ(-1, list.IndexFromCode(kPaperCodeFormBit | 4000));
  EXPECT_EQ(-1, list.IndexFromCode(514));
}

// Two conditions have to hold for forms to join: device settings must be passed, and kServerForms
// must be set in them. If either fails the form's code has no index, and since this queue has no
// user papers, just the four records are left.
TEST_F(PaperListTest, FormsCountOnlyWithServerFormsAndDeviceSettings) {
  AddForm(u"Square 200", 200000, 200000);
  const LONG code = kPaperCodeFormBit | FormPosition(u"Square 200");
  EXPECT_NE(-1, PaperList(model_, dm_.data(), settings(), printer_).IndexFromCode(code));
  EXPECT_EQ(-1, PaperList(model_, dm_.data(), nullptr, printer_).IndexFromCode(code));
  Pdm_Set(settings(), dset::kServerForms, 0);
  const PaperList without(model_, dm_.data(), settings(), printer_);
  EXPECT_EQ(-1, without.IndexFromCode(code));
  EXPECT_EQ(4, without.Count());
}

// A form that fits no class is still accepted when its size equals a record's. "My A4" matches A4
// exactly, while "Nearly A4" is 2101 tenths wide instead of 2100, and that tenth of a millimetre
// is enough to refuse it.
TEST_F(PaperListTest, ExactRecordSizeOutsideTheClassRanges) {
  model_->UserPaperWidth = {900, 1000};  // A4 lies outside every class
  AddForm(u"My A4", 210000, 297000);
  AddForm(u"Nearly A4", 210100, 297000);
  const PaperList list(model_, dm_.data(), settings(), printer_);
  EXPECT_NE(-1, list.IndexFromCode(kPaperCodeFormBit | FormPosition(u"My A4")));
  EXPECT_EQ(-1, list.IndexFromCode(kPaperCodeFormBit | FormPosition(u"Nearly A4")));
}

// The count in the registry value is not taken at its word: -3 gives no papers and 30000 gives the
// nine that exist. A value longer or shorter than 902 bytes still yields its two papers.
TEST_F(PaperListTest, UserPaperCountIsClampedAndNamesBounded) {
  struct Row {
    SHORT count;
    size_t size;
    LONG expected;
  } rows[] = {{2, 902, 2}, {-3, 902, 0}, {30000, 902, 9}, {9, 902, 9}, {2, 1200, 2}, {2, 300, 2}};
  std::vector<UserPaper> nine;
  for (int i = 0; i < 9; ++i) nine.push_back({u"Paper with a name of exactly 36 chs!", 100000, 148000, static_cast<SHORT>(512 + i)});
  for (const Row& row : rows) {
    StoreUserPapers(CustomPaperData(row.count, nine, row.size));
    // No device settings are passed, yet the user papers are listed: unlike forms, they do not
    // depend on kServerForms.
    const PaperList list(model_, dm_.data(), nullptr, printer_);
    EXPECT_EQ(4 + row.expected, list.Count()) << row.count << " " << row.size;
    // Item 4 is the first user paper, right after the four records, and exists only if the count
    // was not clamped to zero. Its 36 characters must come back without running on into the data
    // behind the name.
    if (row.expected) {
      EXPECT_EQ(36u, list.At(4)->name.size());
    }
  }
}

// Paper code 256 has no fixed size: the list reports the width and length held in the private
// DEVMODE. Neither a printer nor device settings are needed for that.
TEST_F(PaperListTest, CustomSizeComesFromThePrivateDevmode) {
  Pdm_Set(dm_.data(), pdm::kCustomWidth, 1234);
  Pdm_Set(dm_.data(), pdm::kCustomLength, 2345);
  const PaperList list(model_, dm_.data(), nullptr, nullptr);
  LONG w = 0, l = 0;
  ASSERT_TRUE(list.SizeFromIndex(list.IndexFromCode(256), &w, &l));
  EXPECT_EQ(1234, w);
  EXPECT_EQ(2345, l);
  // Both places start as 'x', so the checks show that each was written. A caller must not treat a
  // completely filled name as a terminated string.
  WCHAR name[2] = {u'x', u'x'};
  list.NameFromIndex(0, name, 2);  // "Letter" fills the capacity: no terminator
  EXPECT_EQ(u'L', name[0]);
  EXPECT_EQ(u'e', name[1]);
}

// The sheet sizes alone would give 70.7 percent for A3 on A4 and 141.4 for the reverse, but the
// rows expect 70 and 142, so the zoom is not simply the sheet ratio cut to a whole number. The
// output codes 357, 358 and 777 give full size.
TEST_F(PaperListTest, FitZoom) {
  BYTE* dm = dm_.data();
  struct Row {
    WORD paper, out;
    LONG expected;
  } rows[] = {{8, 9, 70}, {9, 8, 142}, {9, 357, 100}, {9, 358, 100}, {9, 777, 100}};
  Pdm_Set(dm, pdm::kDoubleSides, 1);
  Pdm_Set(dm, pdm::kRotate180, 0);
  Pdm_Set(dm, pdm::kAdhesiveBinding, 0);
  for (const Row& row : rows) {
    Pdm_Set(dm, pdm::kPaperCode, row.paper);
    Pdm_Set(dm, pdm::kOutPaperSize, row.out);
    EXPECT_EQ(row.expected, Ppr_FitZoom(*model_, nullptr, dm)) << row.paper << "->" << row.out;
  }
  // A document whose edges leave no printable area keeps full size.
  model_->CustomPaper.blockC[0] = 2000;
  // The two edges add up to 4000 against a custom width of 3000, so the width left is negative and
  // could not give a usable zoom.
  model_->CustomPaper.blockC[2] = 2000;
  Pdm_Set(dm, pdm::kPaperCode, 256);
  Pdm_Set(dm, pdm::kCustomWidth, 3000);
  Pdm_Set(dm, pdm::kOutPaperSize, 9);
  EXPECT_EQ(100, Ppr_FitZoom(*model_, nullptr, dm));
}

// The shipped sample: its custom size spans a real range, so DC_MINEXTENT lies below
// DC_MAXEXTENT and the spooler's standard forms within it join the list (the ones named like a
// model paper, or too large for every class, stay out).
TEST(SamplePaperList, CustomExtentsAndStandardForms) {
  plat::testing::ScopedTempRoot root;
  Mdl_LoadModelDataFrom(vpdtest::Wide(vpdtest::BinDir() / "VLDRPROC.VPD").c_str());
  ASSERT_NE(nullptr, g_ModelInfo);
  PRINTER_INFO_2W info{};
  info.pPrinterName = const_cast<LPWSTR>(u"TX-63");
  info.pDriverName = const_cast<LPWSTR>(u"TX-63Series");
  info.pPortName = const_cast<LPWSTR>(u"IP_192.0.2.10");
  HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(nullptr, printer);
  std::vector<BYTE> dm(kPrivateDevmodeSize), device(kDeviceDevmodeSize);
  // The template is copied after the model data is loaded and before any capability is asked, as
  // the calls below read this record.
  Dm_CopyTemplate(dm.data());
  BYTE* settings = device.data() + offsetof(DeviceDevmode, settings);
  Pdm_Set(settings, dset::kServerForms, 1);
  DEVMODEW pub{};
  pub.dmSize = sizeof pub;
  pub.dmDriverExtra = kPrivateDevmodeSize;

  LONG lo[2] = {}, hi[2] = {};
  // The extents are read from the output array; the return value is not looked at.
  Prc_DeviceCapabilities(&pub, dm.data(), device.data(), nullptr, DC_MINEXTENT, lo, printer);
  Prc_DeviceCapabilities(&pub, dm.data(), device.data(), nullptr, DC_MAXEXTENT, hi, printer);
  EXPECT_LT(lo[0], hi[0]);
  EXPECT_LT(lo[1], hi[1]);

  const PaperList list(g_ModelInfo, dm.data(), settings, printer);
  std::set<std::u16string> forms;
  // Everything behind the records is collected by name. No user papers were stored for this queue,
  // so the set holds spooler forms.
  for (LONG i = list.RecordCount(); i < list.Count(); ++i) forms.insert(list.At(i)->name);
  for (const char16_t* usable : {u"A6", u"Statement", u"Envelope #10", u"Envelope DL", u"Folio"})
    EXPECT_EQ(1u, forms.count(usable)) << win::Utf16ToUtf8(usable);
  for (const char16_t* not_listed : {u"A2", u"E size sheet", u"Executive"})
    EXPECT_EQ(0u, forms.count(not_listed)) << win::Utf16ToUtf8(not_listed);
  // Without an output buffer DC_PAPERS just returns the number of papers, which has to match a
  // list built from the same DEVMODEs and printer, or callers would size their buffers wrongly.
  EXPECT_EQ(list.Count(), Prc_DeviceCapabilities(&pub, dm.data(), device.data(), nullptr, DC_PAPERS, nullptr, printer));
  ClosePrinter(printer);
  Mdl_ReleaseModelData();
}

}  // namespace
