// Merge of an application's DEVMODEW into the driver's DEVMODE, the document reset and the
// public-area update: a table of dmFields requests, the paper rules, and the round trip
// (update, then merging the result back, changes nothing).
#include "caps_fixture.h"
#include "devmode_merge.h"
#include "devmode_update.h"
#include "orientation_rules.h"
#include "paper_list.h"

#include <win/error.h>
#include <win/registry.h>
#include <win/text.h>

namespace {

using namespace capstest;
using namespace pdm;

// Fixture for the merges. driver_ is the public part and dm_ the private image behind it; SetUp
// derives the first from the second, so a merge starts with the two in agreement.
class Merge : public CapsTest {
 protected:
  void SetUp() override {
    CapsTest::SetUp();
    Prc_UpdateCmnDModeArea(&driver_, dm_.data(), nullptr, nullptr, nullptr);
  }
  // Sets nothing but the size and the field bits. Values left at 0 matter too: a paper request
  // without a code is resolved by its width and length.
  DEVMODEW Request(DWORD fields) {
    DEVMODEW app{};
    app.dmSize = sizeof app;
    app.dmFields = fields;
    return app;
  }
  void MergeIn(const DEVMODEW& app, const char16_t* printer = nullptr) {
    Prc_MergeDMode(&driver_, dm_.data(), nullptr, &app, printer, settings());
  }
  DEVMODEW driver_{};
};

TEST_F(Merge, EachFieldBit) {
  struct Row {
    const char* what;
    DWORD field;
    void (*fill)(DEVMODEW&);
    // Results are read as raw little-endian bytes at fixed offsets instead of through Pdm_Get, so
    // a row pins the place of a field as well as its value.
    uint16_t offset;
    int width;
    LONG expected;
  } rows[] = {
      {"landscape", DM_ORIENTATION, [](DEVMODEW& a) { a.dmOrientation = 2; }, 72, 1, 2},
      {"orientation 3 ignored", DM_ORIENTATION, [](DEVMODEW& a) { a.dmOrientation = 3; }, 72, 1, 1},
      {"paper by code", DM_PAPERSIZE, [](DEVMODEW& a) { a.dmPaperSize = 8; }, 74, 2, 8},
      {"width of A3", DM_PAPERSIZE, [](DEVMODEW& a) { a.dmPaperSize = 8; }, 76, 2, 2970},
      {"unknown paper ignored", DM_PAPERSIZE, [](DEVMODEW& a) { a.dmPaperSize = 70; }, 74, 2, 9},
      {"media type", DM_MEDIATYPE, [](DEVMODEW& a) { a.dmMediaType = 3; }, 130, 2, 3},
      {"unknown media ignored", DM_MEDIATYPE, [](DEVMODEW& a) { a.dmMediaType = 77; }, 130, 2, -1},
      {"copies 0 gives 1", DM_COPIES, [](DEVMODEW& a) { a.dmCopies = 0; }, 630, 2, 1},
      {"copies above the maximum", DM_COPIES, [](DEVMODEW& a) { a.dmCopies = 5000; }, 630, 2, 999},
      {"tray", DM_DEFAULTSOURCE, [](DEVMODEW& a) { a.dmDefaultSource = 259; }, 128, 2, 259},
      {"unknown tray ignored", DM_DEFAULTSOURCE, [](DEVMODEW& a) { a.dmDefaultSource = 300; }, 128, 2, -1},
      {"resolution", DM_PRINTQUALITY | DM_YRESOLUTION,
       [](DEVMODEW& a) { a.dmPrintQuality = 1200; a.dmYResolution = 1200; }, 3792, 2, 1200},
      {"resolution's third number", DM_PRINTQUALITY, [](DEVMODEW& a) { a.dmPrintQuality = 1200; a.dmYResolution = 1200; },
       3794, 2, 3},
      {"resolution index", DM_YRESOLUTION, [](DEVMODEW& a) { a.dmPrintQuality = 1200; a.dmYResolution = 1200; }, 3789,
       1, 2},
      {"last record of a pair", DM_PRINTQUALITY, [](DEVMODEW& a) { a.dmPrintQuality = 600; a.dmYResolution = 600; },
       3794, 2, 2},
      {"unknown resolution ignored", DM_PRINTQUALITY, [](DEVMODEW& a) { a.dmPrintQuality = 300; a.dmYResolution = 300; },
       3790, 2, -1},
      {"monochrome", DM_COLOR, [](DEVMODEW& a) { a.dmColor = 1; }, 3729, 1, 1},
      {"duplex", DM_DUPLEX, [](DEVMODEW& a) { a.dmDuplex = 2; a.dmOrientation = 1; }, 2594, 1, 2},
      {"simplex", DM_DUPLEX, [](DEVMODEW& a) { a.dmDuplex = 1; }, 2594, 1, 1},
  };
  const std::vector<BYTE> start = dm_;
  for (const Row& r : rows) {
    // Rows do not build on one another's private image, but driver_ is carried along. The three
    // values set next give the ignored requests a known state: orientation 3 must leave 1, and
    // paper 70 must leave 9.
    dm_ = start;
    Pdm_Set(dm_.data(), kOrientation, 1);
    Pdm_Set(dm_.data(), kPaperCode, 9);
    Pdm_Set(dm_.data(), kSelectColor, 2);
    DEVMODEW app = Request(r.field);
    r.fill(app);
    MergeIn(app);
    LONG expected = r.expected;
    // The old value comes from start, before the three settings above were made, so -1 suits only
    // rows that look at other fields, here media type, tray and resolution.
    if (expected == -1)  // unchanged
      expected = r.width == 1 ? start[r.offset] : start[r.offset] | (start[r.offset + 1] << 8);
    const LONG got = r.width == 1 ? dm_[r.offset] : dm_[r.offset] | (dm_[r.offset + 1] << 8);
    EXPECT_EQ(expected, got) << r.what;
  }
}

// Collate has its effect in the public part, so it is checked in driver_. Colour is held in both:
// the request changes the private value from 1 to 2 and must come back out as DMCOLOR_COLOR.
TEST_F(Merge, CollateAndColourBackInThePublicPart) {
  DEVMODEW app = Request(DM_COLLATE | DM_COLOR);
  app.dmCollate = 1;
  app.dmColor = 2;
  Pdm_Set(dm_.data(), kSelectColor, 1);
  driver_.dmCollate = 0;
  MergeIn(app);
  EXPECT_EQ(1, driver_.dmCollate);
  EXPECT_EQ(2, Pdm_Get(dm_.data(), kSelectColor));
  EXPECT_EQ(DMCOLOR_COLOR, driver_.dmColor);
  app.dmCollate = 5;  // not a collate value
  MergeIn(app);
  EXPECT_EQ(1, driver_.dmCollate);
}

TEST_F(Merge, PaperBySizeWithinThreeTenths) {
  // Sizes are in tenths of a millimetre and may be off by 3 in either direction: 2097 by 2973 is
  // still A4 (2100 by 2970), while 2104 is 4 away and becomes custom paper 256. A custom width is
  // held within the model's limits, so 500 turns into 900 and 5000 into 3200.
  struct Row {
    SHORT width, length;
    WORD code, expectedWidth;
  } rows[] = {
      {2102, 2968, 9, 2100}, {2097, 2973, 9, 2100}, {2104, 2970, 256, 2104}, {500, 2970, 256, 900}, {5000, 2970, 256, 3200},
  };
  for (const Row& r : rows) {
    // Starting from paper 1 makes a match with A4 a visible change.
    Pdm_Set(dm_.data(), kPaperCode, 1);
    DEVMODEW app = Request(DM_PAPERSIZE);
    app.dmPaperWidth = r.width;
    app.dmPaperLength = r.length;
    MergeIn(app);
    EXPECT_EQ(r.code, Pdm_Get(dm_.data(), kPaperCode)) << r.width;
    EXPECT_EQ(r.expectedWidth, Pdm_Get(dm_.data(), kPaperWidth)) << r.width;
    if (r.code == 256) {
      EXPECT_EQ(r.expectedWidth, Pdm_Get(dm_.data(), kCustomWidth));
      // Hundredths of an inch, rounded by adding half the divisor: 2104 gives (210400 + 127) / 254
      // = 828.
      EXPECT_EQ((r.expectedWidth * 100 + 127) / 254, Pdm_Get(dm_.data(), kCustomWidthInch));
    } else {
      EXPECT_EQ(40, Pdm_Get(dm_.data(), kPaperBlockC[0]));
    }
  }
}

TEST_F(Merge, CustomSizeWithoutARecordLeavesThePaper) {
  // The model without a custom-size record: no paper of code 256 to fall back to.
  BYTE* custom = Mdl_ListItem(model_->PaperSizeList, 3);
  ASSERT_EQ(256, Opt_ItemValue(custom));
  // With its value changed to 255, no paper has the code 256 any more. The width 2104 misses A4 by
  // 4, so the request finds neither a match nor a fallback and paper 1 stays.
  Opt_SetU32(custom, option_field::kValue, 255);
  Pdm_Set(dm_.data(), kPaperCode, 1);
  DEVMODEW app = Request(DM_PAPERSIZE);
  app.dmPaperWidth = 2104;
  app.dmPaperLength = 2970;
  MergeIn(app);
  EXPECT_EQ(1, Pdm_Get(dm_.data(), kPaperCode));
}

TEST_F(Merge, SamePaperCodeKeepsItsSizeExceptCustom) {
  Pdm_Set(dm_.data(), kPaperCode, 9);
  // 1111 is no real A4 width, so it shows whether the merge writes the size again. Asking for the
  // code already set leaves it alone; for 256 the code says nothing about the size, so the new one
  // must be taken even though the code is unchanged.
  Pdm_Set(dm_.data(), kPaperWidth, 1111);
  DEVMODEW app = Request(DM_PAPERSIZE);
  app.dmPaperSize = 9;
  MergeIn(app);
  EXPECT_EQ(1111, Pdm_Get(dm_.data(), kPaperWidth));
  Pdm_Set(dm_.data(), kPaperCode, 256);
  app.dmPaperSize = 256;
  app.dmPaperWidth = 1500;
  app.dmPaperLength = 2000;
  MergeIn(app);
  EXPECT_EQ(1500, Pdm_Get(dm_.data(), kPaperWidth));
  EXPECT_EQ(2000, Pdm_Get(dm_.data(), kCustomLength));
}

TEST_F(Merge, CopiesNeverBelowOne) {
  // Limiting to a maximum of 0 would give 0 copies; the lower bound of 1 has to win, so 7 ends as
  // 1.
  model_->CopiesMax = 0;
  DEVMODEW app = Request(DM_COPIES);
  app.dmCopies = 7;
  MergeIn(app);
  EXPECT_EQ(1, Pdm_Get(dm_.data(), kCopies));
}

TEST_F(Merge, UserPaperSizeCopyAndFormName) {
  HANDLE printer = AddQueue(u"Merge queue");
  // The stored size is in thousandths of a millimetre and the merged one in tenths: 100000 becomes
  // 1000 and 148000 becomes 1480. Paper 512 is known only from the data of this queue, so the
  // merge needs the printer name to find it, and the same name ends up in dmDeviceName.
  const std::vector<BYTE> papers = CustomPaperData(1, {{u"Postcard", 100000, 148000, 512}});
  ASSERT_EQ(ERROR_SUCCESS, SetPrinterDataW(printer, kCustomPaperValueName, REG_BINARY, papers.data(), 902));
  DEVMODEW app = Request(DM_PAPERSIZE);
  app.dmPaperSize = 512;
  MergeIn(app, u"Merge queue");
  EXPECT_EQ(512, Pdm_Get(dm_.data(), kPaperCode));
  EXPECT_EQ(1000, Pdm_Get(dm_.data(), kCustomWidthCopy));
  EXPECT_EQ(1480, Pdm_Get(dm_.data(), kCustomLengthCopy));
  EXPECT_EQ(std::u16string(u"Postcard"), std::u16string(driver_.dmFormName));
  EXPECT_EQ(u"Merge queue", std::u16string(driver_.dmDeviceName));
  ClosePrinter(printer);
}

TEST_F(Merge, SpreadsheetDocumentKeepsItsSides) {
  HANDLE printer = AddQueue(u"Sheets");
  // The application name in the private record decides here: for this program the duplex request
  // is dropped and the sides stay at 1. With ExcelJobCtrl at 0 the same request goes through and
  // gives 2.
  Pdm_SetWideText(dm_.data(), kApplicationName, u"excel.exe");
  Pdm_Set(dm_.data(), kDoubleSides, 1);
  DEVMODEW app = Request(DM_DUPLEX);
  app.dmDuplex = 2;
  MergeIn(app, u"Sheets");
  EXPECT_EQ(1, Pdm_Get(dm_.data(), kDoubleSides));
  model_->ExcelJobCtrl = 0;  // no per-user value: the model's default decides
  MergeIn(app, u"Sheets");
  EXPECT_EQ(2, Pdm_Get(dm_.data(), kDoubleSides));
  ClosePrinter(printer);
}

TEST_F(Merge, BindingEdgeNormalisedAfterAnyMerge) {
  // The request has no field bits at all, so the change from 3 to kBindingAuto comes from a step
  // that a merge runs regardless of what was asked.
  Pdm_Set(dm_.data(), kBindingEdge, 3);
  MergeIn(Request(0));
  EXPECT_EQ(kBindingAuto, Pdm_Get(dm_.data(), kBindingEdge));
}

TEST_F(Merge, UpdateThenMergeChangesNothing) {
  // The rows vary paper, orientation and sides together. The 1500 by 2500 set below matters for
  // the custom paper 256; the listed papers are chosen by their code.
  struct Row {
    WORD paper;
    BYTE orientation, sides;
  } rows[] = {{9, 1, 1}, {8, 2, 2}, {1, 1, 2}, {256, 2, 1}};
  for (const Row& r : rows) {
    // A consistent record to start from: the paper and the resolution as a merge sets them.
    DEVMODEW start = Request(DM_PAPERSIZE | DM_PRINTQUALITY);
    start.dmPaperSize = static_cast<SHORT>(r.paper);
    start.dmPaperWidth = 1500;
    start.dmPaperLength = 2500;
    start.dmPrintQuality = start.dmYResolution = 1200;
    Pdm_Set(dm_.data(), kPaperCode, 1);
    Pdm_Set(dm_.data(), kOrientation, r.orientation);
    Pdm_Set(dm_.data(), kDoubleSides, r.sides);
    MergeIn(start);
    const std::vector<BYTE> before = dm_;
    DEVMODEW pub{};
    Prc_UpdateCmnDModeArea(&pub, dm_.data(), settings(), nullptr, nullptr);
    // Replaces the bits left by the update with a full set, so that the merge takes these fields
    // back instead of skipping them.
    pub.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_COPIES | DM_DEFAULTSOURCE |
                   DM_PRINTQUALITY | DM_YRESOLUTION | DM_COLOR | DM_DUPLEX | DM_COLLATE | DM_MEDIATYPE;
    MergeIn(pub);
    EXPECT_TRUE(before == dm_) << "paper " << r.paper;
    // The comparison above only tells that the images differ; this loop names the first byte that
    // does, which leads to the field.
    for (size_t i = 0; i < before.size(); ++i)
      if (before[i] != dm_[i]) {
        ADD_FAILURE() << "byte " << i << " " << int(before[i]) << " -> " << int(dm_[i]);
        break;
      }
  }
}

TEST_F(Merge, PublicAreaUpdate) {
  DEVMODEW pub{};
  pub.dmFields = DM_FORMNAME | DM_ORIENTATION;
  // Longer than the 32 units of dmDeviceName. The update then uses all 64 bytes and leaves no
  // terminator, so the field must not be read as a terminated string.
  const char16_t* longName = u"A printer name of more than thirty-two characters";
  Prc_UpdateCmnDModeArea(&pub, dm_.data(), nullptr, nullptr, longName);
  EXPECT_EQ(0, std::memcmp(pub.dmDeviceName, longName, 64));  // fills the field, unterminated
  EXPECT_EQ(std::u16string(u"A4"), std::u16string(pub.dmFormName));
  EXPECT_EQ(9, pub.dmPaperSize);
  // The update adds DM_COLLATE itself; the caller had set only the form name and orientation bits.
  EXPECT_TRUE(pub.dmFields & DM_COLLATE);
  // No paper has the code 77, so there is no form name to give: the name is emptied and its bit
  // withdrawn, while the orientation bit stays.
  Pdm_Set(dm_.data(), kPaperCode, 77);
  Prc_UpdateCmnDModeArea(&pub, dm_.data(), nullptr, nullptr, nullptr);
  EXPECT_FALSE(pub.dmFields & DM_FORMNAME);
  EXPECT_EQ(0, pub.dmFormName[0]);
  EXPECT_TRUE(pub.dmFields & DM_ORIENTATION);
}

TEST_F(Merge, DocumentReset) {
  DEVMODEW pub{};
  // Without a private record the reset still reports 1 and puts no paper into the public part.
  EXPECT_EQ(1, Prc_ResetDocDMode(&pub, nullptr, nullptr, nullptr));
  EXPECT_EQ(0, pub.dmPaperSize);
  HANDLE printer = AddQueue(u"Easy set");
  // A stored default is taken only at its full size of 8088 bytes. One byte less and the reset
  // keeps its own defaults, so the copies match dm_ instead of the stored 42.
  struct Row {
    DWORD size;
    bool taken;
  } rows[] = {{8088, true}, {8087, false}};
  for (const Row& r : rows) {
    std::vector<BYTE> stored = dm_;
    Pdm_Set(stored.data(), kCopies, 42);
    // A handle has no meaning beyond the process that opened it, so the one in the stored image
    // must come out as 0.
    Pdm_Set(stored.data(), kPrinterHandle, 0xDEADBEEF);
    stored.resize(r.size);
    ASSERT_EQ(ERROR_SUCCESS, SetPrinterDataW(printer, kEasySetDefaultValueName, REG_BINARY, stored.data(), r.size));
    // The 0xEE fill makes sure that the bytes checked below come from the reset and not from an
    // empty buffer.
    std::vector<BYTE> fresh(kPrivateDevmodeSize, 0xEE);
    EXPECT_EQ(1, Prc_ResetDocDMode(&pub, fresh.data(), nullptr, u"Easy set"));
    EXPECT_EQ(0, std::memcmp(fresh.data() + 4, "SPLX", 4));
    EXPECT_EQ(r.taken ? 42 : Pdm_Get(dm_.data(), kCopies), Pdm_Get(fresh.data(), kCopies)) << r.size;
    EXPECT_EQ(0u, Pdm_Get(fresh.data(), kPrinterHandle));  // a stored handle never survives
    // The public part is brought up to date after the stored image is taken over, so it shows 42
    // copies in the first row.
    EXPECT_EQ(Pdm_Get(fresh.data(), kCopies), static_cast<WORD>(pub.dmCopies));
  }
  ClosePrinter(printer);
}

TEST_F(Merge, DefaultPaperKey) {
  char key[64] = {};
  // With no buffer the call only reports the size needed, terminator included. The odd pointer in
  // the next call yields the same result, so the last argument has no influence.
  const LONG needed = Prc_GetDefaultInPaperKey(nullptr, 0, nullptr);
  EXPECT_EQ(needed, Prc_GetDefaultInPaperKey(key, sizeof key, reinterpret_cast<void*>(0x1234)));
  EXPECT_EQ(static_cast<size_t>(needed), std::strlen(key) + 1);
  char one[2] = {'x', 'y'};
  // Room for one character holds just the terminator; the byte behind it must stay as it was.
  Prc_GetDefaultInPaperKey(one, 1, nullptr);
  EXPECT_EQ(0, one[0]);
  EXPECT_EQ('y', one[1]);
}

TEST(StrCopyWide, Modes) {
  WCHAR out[6];
  EXPECT_EQ(nullptr, Str_CopyWide(out, nullptr, 6, 0));
  // Mode 0 fills the buffer without a terminator when the text is too long, hence the comparison
  // of 12 raw bytes. Mode 2 keeps what follows the last backslash, and "queue" with its terminator
  // fits the 6 units exactly.
  Str_CopyWide(out, u"abcdefgh", 6, 0);
  EXPECT_EQ(0, std::memcmp(out, u"abcdef", 12));
  Str_CopyWide(out, u"\\\\server\\queue", 6, 2);
  EXPECT_EQ(std::u16string(u"queue"), out);
  Str_CopyWide(out, u"ab", 6, 1);
  EXPECT_EQ(std::u16string(u"ab"), out);
  EXPECT_EQ(0, out[5]);
}

}  // namespace
