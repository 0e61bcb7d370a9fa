// The communication context: its layout as the calling module sees it, access before a call,
// the capability fetched once per conversation, and the Bdc report's conversion.
#include "tessera/tsra_context.h"
#include "bdc/bdc_interface.h"
#include "tessera_host.h"

#include <win/memory.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using tsratest::TesseraHost;

// The block comes from GlobalAlloc, so GlobalFree alone releases it. That is enough here because
// these tests never set liveSession, so no separately allocated session hangs off the context.
struct ContextDeleter {
  void operator()(TsraComContext* c) const { GlobalFree(c); }
};
using Context = std::unique_ptr<TsraComContext, ContextDeleter>;

// GPTR hands back zeroed memory, and Tsra_InitComContext relies on that: it writes only the size
// and the three area pointers, so the known flags and liveSession are clear because of the
// allocation.
Context NewContext() {
  auto* c = static_cast<TsraComContext*>(GlobalAlloc(GPTR, sizeof(TsraComContext)));
  Tsra_InitComContext(c);
  return Context(c);
}

struct SessionDeleter {
  void operator()(TsraSession* s) const { Tsra_FreeSession(s); }
};
using Session = std::unique_ptr<TsraSession, SessionDeleter>;

// Fills in by hand what Tsra_Connect would otherwise settle, so a test reaches the access step
// without a configuration check appearing in the call log. A null session is passed on for the
// caller to assert.
Session NewSession() {
  Session s(Tsra_CreateSession());
  if (s) {
    s->apiVersion = 5.0;
    std::strcpy(s->address, "127.0.0.1");
    s->port = 50443;
    s->secure = 1;
  }
  return s;
}

TEST(TsraContext, InitSetsTheAreasInsideTheBlock) {
  Context c = NewContext();
  const BYTE* base = reinterpret_cast<const BYTE*>(c.get());
  // The first 28 bytes are read as seven DWORDs, which fixes the layout independently of the
  // struct's field names. The pointers step through the block: the configuration takes 28 to 372
  // (344 bytes), the capability 372 to 1180 (808 bytes), and the embedded session starts at 1180.
  // Comparing a pointer with one DWORD needs four-byte pointers.
  DWORD words[7];
  std::memcpy(words, base, sizeof words);
  EXPECT_EQ(words[0], 2948u);
  EXPECT_EQ(words[1], 0u);
  EXPECT_EQ(words[2], reinterpret_cast<uintptr_t>(base + 28));
  EXPECT_EQ(words[3], 0u);
  EXPECT_EQ(words[4], reinterpret_cast<uintptr_t>(base + 372));
  EXPECT_EQ(words[5], reinterpret_cast<uintptr_t>(base + 1180));
  EXPECT_EQ(words[6], 0u);
}

TEST(TsraContext, EnsureAccessCallsOnceAndReportsARefusal) {
  TesseraHost host;
  {
    Session s = NewSession();
    ASSERT_TRUE(s);
    EXPECT_EQ(Tsra_EnsureAccess(s.get()), 1u);
    const DWORD handle = s->accessHandle;
    EXPECT_NE(handle, 0u);
    // The second call finds accessHandle set and returns at once, which is why the log below holds
    // a single TSRAAccessInit.
    EXPECT_EQ(Tsra_EnsureAccess(s.get()), 1u);
    EXPECT_EQ(s->accessHandle, handle);
    auto calls = host.folder().Calls("TSRAAccessInit");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(*calls[0].Find("address"), "127.0.0.1");
    EXPECT_EQ(*calls[0].Find("port"), "50443");
    EXPECT_EQ(*calls[0].Find("secure"), "1");
    EXPECT_EQ(*calls[0].Find("version"), "5.00");
  }
  // result=0 makes TSRAAccessInit yield no handle. Tsra_EnsureAccess then records
  // ERROR_INVALID_HANDLE as the result, so the session shows a failure code with an empty text.
  host.folder().Scenario(std::string(bdctest::kPrinter) + "[script]\nrow call=TSRAAccessInit result=0\n");
  Session s = NewSession();
  EXPECT_EQ(Tsra_EnsureAccess(s.get()), 0u);
  EXPECT_EQ(s->accessHandle, 0u);
  EXPECT_NE(s->result, 0u);
  EXPECT_STREQ(s->errorText, "");
  EXPECT_EQ(Tsra_EnsureAccess(nullptr), 0u);
}

TEST(TsraContext, CapabilityIsAskedOncePerContext) {
  TesseraHost host;
  Context c = NewContext();
  {
    // The first session is freed at the end of this scope, so the second answer can only come from
    // the copy kept in the context.
    Session s = NewSession();
    ASSERT_EQ(Tsra_GetAuthCapabilityCached(c.get(), s.get()), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(s->authCapability + kTsraAuthPlace), "DeviceAndServer");
  }
  EXPECT_EQ(c->capabilityKnown, 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(c->capability + kTsraAuthPlace), "DeviceAndServer");
  Session again = NewSession();
  ASSERT_EQ(Tsra_GetAuthCapabilityCached(c.get(), again.get()), 1u);
  EXPECT_EQ(Tsra_GetAuthPlaceCode(again.get()), 5u);
  EXPECT_EQ(again->accessHandle, 0u);  // answered from the context: no access taken
  EXPECT_EQ(host.folder().Calls("TSRAGetAuthCapability").size(), 1u);
}

TEST(TsraContext, CapabilityFailureKeepsTheDetailAndTheContextUnknown) {
  TesseraHost host;
  host.folder().Scenario(std::string(bdctest::kPrinter) +
                         "[script]\nrow call=TSRAGetAuthCapability result=4 detail=\"Auth service down\"\n");
  Context c = NewContext();
  Session s = NewSession();
  // A result of 4 makes Tsra_KeepResult report failure before the copy into the context, so
  // capabilityKnown stays 0 and a later call would ask the device again.
  EXPECT_EQ(Tsra_GetAuthCapabilityCached(c.get(), s.get()), 0u);
  EXPECT_EQ(s->result, 4u);
  EXPECT_STREQ(s->errorText, "Auth service down");
  EXPECT_EQ(c->capabilityKnown, 0u);
}

TEST(TsraContext, BdcReportBecomesTheTextForm) {
  // Each row pairs report bits with the expected texts. The public-user byte is 1 only for the
  // exact value 1, so the row with 2 expects 0.
  const struct {
    DWORD place, account, publicUser;
    const char* placeText;
    const char* accountText;
    BYTE publicByte;
  } cases[] = {
      {1, 1, 1, "None", "None", 1},
      {2, 2, 0, "Server", "AccountPassword", 0},
      {4, 4, 2, "Device", "Password", 0},
      {8, 8, 1, "MiddleServer", "OnWithUserAuthentication", 1},
      {16, 16, 1, "DeviceAndServer", "UserSelection", 1},
      {32, 16, 1, "DeviceAndExtServer", "UserSelection", 1},
      {3, 3, 1, "Previous", "Kept", 1},  // unknown bits leave the texts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.placeText);
    TsraSession s{};
    // Both fields start with a text so that two behaviours show: a known bit must replace it
    // completely, while 3, which equals no single table bit, must leave it standing.
    std::strcpy(reinterpret_cast<char*>(s.authCapability + kTsraAuthPlace), "Previous");
    std::strcpy(reinterpret_cast<char*>(s.authCapability + kTsraAuthAccountTrack), "Kept");
    BYTE report[kBdcAuthCapabilityBytes] = {};
    std::memcpy(report + bdcauth::kPlace, &c.place, 4);
    std::memcpy(report + bdcauth::kAccountTrack, &c.account, 4);
    std::memcpy(report + bdcauth::kPublicUser, &c.publicUser, 4);
    // The top and the lowest bit are both set, so a copy that dropped a byte at either end would
    // change the value.
    const DWORD renewal = 0x80000001u;
    std::memcpy(report + bdcauth::kRenewal, &renewal, 4);
    const WORD count = 2;
    std::memcpy(report + bdcauth::kEntryCount, &count, 2);
    // An entry is 36 bytes with its text 2 bytes in, so index 19 puts "last" at 19 * 36 + 2 = 686
    // from the start of the entries. Finding both texts afterwards shows that the copy covers
    // twenty slots.
    std::memcpy(report + bdcauth::kEntries + 2, "first", 6);
    std::memcpy(report + bdcauth::kEntries + 19 * 36 + 2, "last", 5);
    ASSERT_EQ(Tsra_SetAuthCapabilityFromRecord(&s, nullptr, report), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(s.authCapability + kTsraAuthPlace), c.placeText);
    EXPECT_STREQ(reinterpret_cast<const char*>(s.authCapability + kTsraAuthAccountTrack), c.accountText);
    EXPECT_EQ(s.authCapability[kTsraAuthPublicUser], c.publicByte);
    EXPECT_EQ(Tsra_GetAuthRenewal(&s), renewal);
    EXPECT_EQ(s.authCapability[kTsraAuthEntryCount], 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(s.authCapability + kTsraAuthEntries + 2), "first");
    EXPECT_STREQ(reinterpret_cast<const char*>(s.authCapability + kTsraAuthEntries + 19 * 36 + 2), "last");
  }
  BYTE report[kBdcAuthCapabilityBytes] = {};
  EXPECT_EQ(Tsra_SetAuthCapabilityFromRecord(nullptr, nullptr, report), 0u);
}

}  // namespace
