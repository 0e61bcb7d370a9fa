// What the filter base reads from the job's property bag: the user's ticket and the printer name
// (each of the type the pipeline documents), and, to delete a failed job, the user's token, the
// printer handle and the job id. A deletion happens only under the user's identity, and every way
// it can fail asks the pipeline to shut the job down with the error (never a failure passed off
// as a success).
#include "filter/xps_filter_base.h"
#include "pipeline_objects.h"

#include <plat/identity.h>
#include <win/error.h>
#include <win/security.h>
#include <win/spooler.h>
#include <win/sync.h>

#include "filter_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>
#include <string>

namespace {

class Filter final : public xpsfw::XpsFilterBase {};

struct DeletionRow {
  const char* what;
  std::function<void(xpspipe::PropertyBag&, HANDLE token)> fill;
  HRESULT want;
};

// The printer handle and job id the pipeline hands over; the token is added per row.
void PrinterAndJob(xpspipe::PropertyBag& bag) {
  static int printer;
  bag.SetHandle(u"PrinterHandle", &printer);
  bag.SetNumber(u"PrintJobId", 7);
}

// The printer handle above is none the spooler handed out, so a deletion that gets as far as
// SetJobW is refused with ERROR_INVALID_HANDLE.
constexpr HRESULT kSpoolerResult = HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE);

class JobDeletion : public ::testing::TestWithParam<DeletionRow> {};

TEST_P(JobDeletion, Row) {
  const DeletionRow& row = GetParam();
  HANDLE token = plat::CreateUserToken(plat::ProcessUser().uid);
  ASSERT_NE(token, nullptr);
  xpspipe::PropertyBag bag;
  row.fill(bag, token);
  xpspipe::ManagerControl control;
  xpspipe::Communicator communicator(nullptr, nullptr);
  Filter* filter = xpsfw::NewComObject<Filter>();
  ASSERT_EQ(filter->InitializeFilter(&communicator, &bag, &control), S_OK);

  HRESULT hr = filter->DeleteJob();
  EXPECT_EQ(hr, row.want);
  std::vector<HRESULT> wantShutdown;
  if (FAILED(row.want)) wantShutdown.push_back(row.want);
  EXPECT_EQ(control.Report().shutdownRequests, wantShutdown);
  // The thread runs as itself again.
  HANDLE threadToken = nullptr;
  EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &threadToken));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_TOKEN));
  filter->Release();
  CloseHandle(token);
}

const DeletionRow kRows[] = {
    {"no token: nothing is deleted", [](xpspipe::PropertyBag& bag, HANDLE) { PrinterAndJob(bag); },
     HRESULT_FROM_WIN32(ERROR_NO_TOKEN)},
    {"a token of another type", [](xpspipe::PropertyBag& bag, HANDLE) {
       PrinterAndJob(bag);
       bag.SetNumber(u"UserSecurityToken", 5);
     },
     HRESULT_FROM_WIN32(ERROR_NO_TOKEN)},
    {"a token that cannot be impersonated", [](xpspipe::PropertyBag& bag, HANDLE) {
       static int bogus;
       PrinterAndJob(bag);
       bag.SetHandle(u"UserSecurityToken", &bogus);
     },
     HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE)},
    {"no printer handle", [](xpspipe::PropertyBag& bag, HANDLE token) {
       bag.SetHandle(u"UserSecurityToken", token);
       bag.SetNumber(u"PrintJobId", 7);
     },
     HRESULT_FROM_WIN32(1168)},
    {"a job id of another type", [](xpspipe::PropertyBag& bag, HANDLE token) {
       PrinterAndJob(bag);
       bag.SetText(u"PrintJobId", u"7");
       bag.SetHandle(u"UserSecurityToken", token);
     },
     E_INVALIDARG},
    {"impersonated, the spooler refuses", [](xpspipe::PropertyBag& bag, HANDLE token) {
       PrinterAndJob(bag);
       bag.SetHandle(u"UserSecurityToken", token);
     },
     kSpoolerResult},
};

INSTANTIATE_TEST_SUITE_P(DeleteJob, JobDeletion, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<DeletionRow>& info) { return xpsfw::testing::RowName(info.param.what); });

std::shared_ptr<const std::vector<uint8_t>> UserTicket() {
  std::string text =
      "<psf:PrintTicket xmlns:psf=\"http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework\" "
      "version=\"1\"/>";
  return std::make_shared<const std::vector<uint8_t>>(text.begin(), text.end());
}

struct TicketRow {
  const char* what;
  std::function<void(xpspipe::PropertyBag&, IPrintReadStreamFactory* factory)> fill;
  HRESULT want;
};

class UserTicketRead : public ::testing::TestWithParam<TicketRow> {};

TEST_P(UserTicketRead, Row) {
  const TicketRow& row = GetParam();
  win::ComPtr<IPrintReadStreamFactory> factory;
  factory.Attach(xpspipe::NewTicketFactory(UserTicket()));
  {
    xpspipe::PropertyBag bag;
    row.fill(bag, factory.Get());
    xpspipe::ManagerControl control;
    xpspipe::Communicator communicator(nullptr, nullptr);
    Filter* filter = xpsfw::NewComObject<Filter>();
    ASSERT_EQ(filter->InitializeFilter(&communicator, &bag, &control), S_OK);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    EXPECT_EQ(filter->LoadUserPrintTicket(), row.want);
    CoUninitialize();
    EXPECT_TRUE(control.Report().shutdownRequests.empty());
    filter->Release();
  }
  // The bag is gone and the filter let go of every reference it took: ours is the last one.
  EXPECT_EQ(factory->AddRef(), 2u);
  EXPECT_EQ(factory->Release(), 1u);
}

const TicketRow kTicketRows[] = {
    {"ticket and printer name", [](xpspipe::PropertyBag& bag, IPrintReadStreamFactory* f) {
       bag.SetObject(u"PerUserPrintTicket", f);
       bag.SetText(u"PrinterName", u"TX-63");
     },
     S_OK},
    {"no ticket", [](xpspipe::PropertyBag& bag, IPrintReadStreamFactory*) { bag.SetText(u"PrinterName", u"TX-63"); },
     HRESULT_FROM_WIN32(1168)},
    {"a ticket that is text", [](xpspipe::PropertyBag& bag, IPrintReadStreamFactory*) {
       bag.SetText(u"PerUserPrintTicket", u"<psf:PrintTicket/>");
       bag.SetText(u"PrinterName", u"TX-63");
     },
     E_INVALIDARG},
    {"a ticket without an object", [](xpspipe::PropertyBag& bag, IPrintReadStreamFactory*) {
       bag.SetObject(u"PerUserPrintTicket", nullptr);
       bag.SetText(u"PrinterName", u"TX-63");
     },
     E_POINTER},
    {"no printer name", [](xpspipe::PropertyBag& bag, IPrintReadStreamFactory* f) {
       bag.SetObject(u"PerUserPrintTicket", f);
     },
     HRESULT_FROM_WIN32(1168)},
    {"a printer name that is a number", [](xpspipe::PropertyBag& bag, IPrintReadStreamFactory* f) {
       bag.SetObject(u"PerUserPrintTicket", f);
       bag.SetNumber(u"PrinterName", 63);
     },
     E_INVALIDARG},
    {"an empty printer name", [](xpspipe::PropertyBag& bag, IPrintReadStreamFactory* f) {
       bag.SetObject(u"PerUserPrintTicket", f);
       bag.SetText(u"PrinterName", u"");
     },
     E_INVALIDARG},
};

INSTANTIATE_TEST_SUITE_P(LoadUserPrintTicket, UserTicketRead, ::testing::ValuesIn(kTicketRows),
                         [](const ::testing::TestParamInfo<TicketRow>& info) { return xpsfw::testing::RowName(info.param.what); });

}  // namespace
