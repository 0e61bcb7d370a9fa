// The status job end to end: the job's bytes and document through the spooler stand-in, the port
// side answering from a printer scenario (now, late, still being written, never, cut short, raw,
// oversize), the waits under the virtual clock, failures of the spooler, and the reply file gone
// afterwards on every path.
#include "usb/status_job.h"
#include "usb_test_support.h"

#include <plat/clock_testing.h>
#include <plat/ports.h>
#include <plat/registry_testing.h>
#include <plat/spool_files.h>
#include <plat/spool_testing.h>
#include <plat/testing.h>
#include <win/error.h>
#include <win/memory.h>
#include <win/spooler.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" {
UsbStatusList* WINAPI DDProc_GetPrinterStatus_USB(HANDLE);
void WINAPI DDProc_DeletePrinterStatus_USB(UsbStatusList*);
}

namespace {

namespace fs = std::filesystem;

// Four rows, so a reply read whole has a count of 4; the first key and the last value are what the
// tests look at.
const char kStatus[] =
    "[usb.status]\n"
    "row key=MODEL value=TX-52\n"
    "row key=INTRAY2 value=ENABLE\n"
    "row key=TRAY1PAPERSIZE value=A4\n"
    "row key=TRAY1PAPERDIRECTION value=LEF\n";

class StatusJob : public ::testing::Test {
 protected:
  void SetUp() override {
    // The variable must be set in the environment, since a std::string cannot be built from the
    // null that getenv gives otherwise.
    const std::string bin = std::getenv("VLDR_BIN_DIR");
    scenario_ = root_.Path() + "/usb.printer";
    log_ = root_.Path() + "/portside.log";
    settings_.emplace_back(std::make_unique<plat::testing::ScopedSetting>("PORTSIDE", bin + "/PORTSIDE.DLL"));
    settings_.emplace_back(std::make_unique<plat::testing::ScopedSetting>("PRINTER", scenario_));
    settings_.emplace_back(std::make_unique<plat::testing::ScopedSetting>("PORTSIDE_LOG", log_));
    // The port is added before the printer, whose pPortName refers to it.
    ASSERT_EQ(plat::AddPort(u"USB001", u"USB Monitor", PORT_TYPE_WRITE | PORT_TYPE_READ, u""), ERROR_SUCCESS);
    PRINTER_INFO_2W info{};
    info.pPrinterName = const_cast<LPWSTR>(u"TX-63 USB");
    info.pDriverName = const_cast<LPWSTR>(u"TX-63Series");
    info.pPortName = const_cast<LPWSTR>(u"USB001");
    queue_ = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(queue_, nullptr);
    char folder[MAX_PATH] = {};
    // The folder comes from the same call that Usb_GetPrinterStatus uses, so LeftOver searches
    // where the reply names are made.
    GetTempPathA(MAX_PATH, folder);
    temp_ = folder;
  }
  void TearDown() override { ClosePrinter(queue_); }
  // The temporary stream truncates the file and closes it at the end of the statement, so a new
  // scenario fully replaces the last one and is on disk before the next call.
  void Scenario(const std::string& reply) { std::ofstream(scenario_) << kStatus << reply; }
  // The reply files left in the temporary folder.
  size_t LeftOver() const {
    size_t n = 0;
    // rfind with position 0 is a test for a prefix, here the "dat" given to GetTempFileNameA; the
    // comparison adds 1 or 0.
    for (const auto& e : fs::directory_iterator(temp_)) n += e.path().filename().string().rfind("dat", 0) == 0;
    return n;
  }
  // The log is read afresh on each call, so lines written since the last call are included; a
  // missing file gives no lines.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::ifstream in(log_);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  plat::testing::ScopedTempRoot root_;
  std::vector<std::unique_ptr<plat::testing::ScopedSetting>> settings_;
  std::string scenario_, log_, temp_;
  HANDLE queue_ = nullptr;
};

TEST_F(StatusJob, RepliesAreWaitedForAndReadWhole) {
  // The waits follow from tries at 0, 1000, 2000, 3000 and 4000 ms. A reply at 2500 is opened by
  // the fourth try after 3 waits, and one held until 3500 by the fifth after 4. When none comes,
  // the last try is followed by a wait too, which makes 5. Raw text gives a list with no records,
  // which is not the same as null, and an oversize reply is given up without any wait.
  struct Case {
    const char* what;
    std::string reply;  // the scenario's usb.reply section
    bool list;
    DWORD waits, count;
  } cases[] = {
      {"at once", "", true, 0, 4},
      {"late", "[usb.reply]\nrow when=late at=2500\n", true, 3, 4},
      {"still being written", "[usb.reply]\nrow when=held at=3500\n", true, 4, 4},
      {"never", "[usb.reply]\nrow when=never\n", false, 5, 0},
      {"cut short", "[usb.reply]\nrow cut=40\n", true, 0, 2},  // MODEL and the cut "INTRAY2=EN"
      {"raw text", "[usb.reply]\nrow raw=\"no sections here\"\n", true, 0, 0},
      {"oversize", "[usb.reply]\nrow pad=1100000\n", false, 0, 0},
  };
  // Compared again after the loop: equal counts mean that the lists handed out were released and
  // that the failing cases left no block behind.
  const size_t blocks = win::LiveBlockCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario(c.reply);
    // A clock of its own for each case keeps the count of sleeps from adding up over the table.
    plat::testing::VirtualClock clock;
    UsbStatusList* list = DDProc_GetPrinterStatus_USB(queue_);
    EXPECT_EQ(list != nullptr, c.list);
    EXPECT_EQ(clock.Sleeps(), c.waits);
    if (list) {
      EXPECT_EQ(list->count, c.count);
      // The records begin right behind the list header, so a caller must not release them
      // separately.
      EXPECT_EQ(list->records, reinterpret_cast<UsbStatusRecord*>(list + 1));
      if (c.count == 4) {
        EXPECT_STREQ(list->records[0].key, "MODEL");
        EXPECT_STREQ(list->records[3].value, "LEF");
      }
    }
    // Also runs for the cases without a list, so the export has to accept null.
    DDProc_DeletePrinterStatus_USB(list);
    EXPECT_EQ(LeftOver(), 0u) << "the reply file is gone";
  }
  EXPECT_EQ(win::LiveBlockCount(), blocks);
  // One line per case, including those that gave no list: the port side was reached each time.
  EXPECT_EQ(LogLines().size(), std::size(cases));
  DWORD needed = 0, returned = 0;
  // With no buffer the call only reports the bytes it needs, and 0 bytes means that the queue
  // holds no job.
  EnumJobsW(queue_, 0, 1, 1, nullptr, 0, &needed, &returned);
  EXPECT_EQ(needed, 0u) << "every status job was printed";
}

TEST_F(StatusJob, TheJobNamesTheReplyInTheUsersTemporaryFolder) {
  settings_.emplace_back(std::make_unique<plat::testing::ScopedSetting>("PORTSIDE", ""));  // no port side: the job stays
  Scenario("");
  plat::testing::VirtualClock clock;
  EXPECT_EQ(DDProc_GetPrinterStatus_USB(queue_), nullptr);
  // Five tries with a wait after each, the full time a caller is held up when nothing answers.
  EXPECT_EQ(clock.Sleeps(), 5u);
  DWORD needed = 0, returned = 0;
  EnumJobsW(queue_, 0, 1, 1, nullptr, 0, &needed, &returned);
  std::vector<BYTE> buffer(needed);
  // The second of two calls: the first, without a buffer, gave the size to allocate.
  ASSERT_TRUE(EnumJobsW(queue_, 0, 1, 1, buffer.data(), needed, &needed, &returned));
  const auto* job = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
  EXPECT_EQ(std::u16string(job->pDocument), u"Printer Configuration");
  EXPECT_EQ(std::u16string(job->pDatatype), u"XPS_PASS");
  std::ifstream spool(plat::JobSpoolFile(u"TX-63 USB", job->JobId), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(spool)), std::istreambuf_iterator<char>());
  // The first and the last quote enclose the path, as the job text has no quotes besides those
  // around it.
  const size_t open = bytes.find('"'), close = bytes.rfind('"');
  ASSERT_NE(open, std::string::npos);
  const std::string path = bytes.substr(open + 1, close - open - 1);
  EXPECT_EQ(path.rfind(temp_ + "dat", 0), 0u) << path;
  EXPECT_EQ(path.substr(path.size() - 4), ".tmp");
  // The exits carry a single "%", which shows that the doubled one in the job's format went
  // through the formatter.
  EXPECT_EQ(bytes, "\x1B%-12345X@PJL \r\n@PJL INFO ZQOPTSTATUS\r\n@PJL COMMENT = \"" + path + "\"\r\n\x1B%-12345X");
  EXPECT_EQ(bytes, Usb_StatusJobText(path.c_str()));
  EXPECT_FALSE(fs::exists(path)) << "only the name remains";
}

TEST_F(StatusJob, SpoolerFailuresGiveNullAndEndTheDocument) {
  Scenario("");
  plat::testing::VirtualClock clock;
  // The two failures take different ways out of SendJob: a failed start returns before there is a
  // document to end, while a failed write still ends the one it opened.
  plat::testing::FailNextDocumentCall(plat::testing::DocumentCall::kStartDoc, ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(DDProc_GetPrinterStatus_USB(queue_), nullptr);
  plat::testing::FailNextDocumentCall(plat::testing::DocumentCall::kWrite, ERROR_CANTWRITE);
  EXPECT_EQ(DDProc_GetPrinterStatus_USB(queue_), nullptr);
  // SendJob's failure returns before the first try to open the reply, so the caller is not held up
  // for five seconds.
  EXPECT_EQ(clock.Sleeps(), 0u) << "no wait for a job that was never sent";
  EXPECT_EQ(LeftOver(), 0u);
  // The failed write's document was ended: the handle takes a new one.
  DOC_INFO_1W doc{const_cast<LPWSTR>(u"next"), nullptr, nullptr};
  EXPECT_NE(StartDocPrinterW(queue_, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
  EndDocPrinter(queue_);
  EXPECT_EQ(DDProc_GetPrinterStatus_USB(nullptr), nullptr);
}

TEST_F(StatusJob, ThePortSideWritesOnlyIntoTheTemporaryFolder) {
  Scenario("");
  const std::string outside = root_.Path() + "/elsewhere.ini";
  // The job is built and sent by hand because Usb_GetPrinterStatus always names a file in the
  // temporary folder and could not produce this path.
  const std::string job = Usb_StatusJobText(outside.c_str());
  DOC_INFO_1W doc{const_cast<LPWSTR>(u"Printer Configuration"), nullptr, const_cast<LPWSTR>(u"XPS_PASS")};
  ASSERT_NE(StartDocPrinterW(queue_, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
  DWORD written = 0;
  WritePrinter(queue_, const_cast<char*>(job.data()), static_cast<DWORD>(job.size()), &written);
  EndDocPrinter(queue_);
  EXPECT_FALSE(fs::exists(outside));
  // Fatal on purpose: back() on an empty vector is undefined, so the test must not go on without a
  // line.
  ASSERT_FALSE(LogLines().empty());
  EXPECT_NE(LogLines().back().find("refused=outside-temp-folder"), std::string::npos) << LogLines().back();
}

}  // namespace
