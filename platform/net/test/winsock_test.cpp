// The Winsock subset: start-up pairing, the loopback-only redirect of the SNMP agent port, a
// datagram round trip with bounded waits, a refused peer, and address parsing.
#include <win/error.h>
#include <win/sync.h>
#include <win/winsock.h>
#include <plat/net.h>
#include <plat/testing.h>
#include <plat/udp_responder.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using plat::testing::ScopedSetting;
using plat::testing::UdpResponder;

constexpr uint32_t Ip(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return a << 24 | b << 16 | c << 8 | d; }

TEST(LoopbackRedirect, OnlyUdp161OfLoopback) {
  struct Case {
    const char* setting;  // null: unset
    uint32_t address;
    uint16_t port;
    uint16_t expected;
  } cases[] = {
      {"40161", Ip(127, 0, 0, 1), 161, 40161},  {"40161", Ip(127, 9, 8, 7), 161, 40161},
      {"40161", Ip(192, 0, 2, 1), 161, 161},    {"40161", Ip(128, 0, 0, 1), 161, 161},
      {"40161", Ip(127, 0, 0, 1), 162, 162},    {"40161", Ip(127, 0, 0, 1), 16100, 16100},
      {nullptr, Ip(127, 0, 0, 1), 161, 161},    {"", Ip(127, 0, 0, 1), 161, 161},
      {"70000", Ip(127, 0, 0, 1), 161, 161},    {"12ab", Ip(127, 0, 0, 1), 161, 161},
  };
  for (const Case& c : cases) {
    plat::testing::ClearSetting("LOOPBACK_SNMP_PORT");
    std::unique_ptr<ScopedSetting> s;
    if (c.setting) s = std::make_unique<ScopedSetting>("LOOPBACK_SNMP_PORT", c.setting);
    EXPECT_EQ(c.expected, plat::RedirectedUdpPort(c.address, c.port)) << (c.setting ? c.setting : "unset") << " " << c.address;
  }
}

TEST(WinsockStartup, CountsPairsAndNegotiatesTheVersion) {
  const LONG before = plat::testing::WinsockStartupCount();
  WSADATA data;
  ASSERT_EQ(0, WSAStartup(MAKEWORD(1, 1), &data));
  EXPECT_EQ(MAKEWORD(1, 1), data.wVersion);
  EXPECT_EQ(MAKEWORD(2, 2), data.wHighVersion);
  EXPECT_EQ(before + 1, plat::testing::WinsockStartupCount());
  EXPECT_EQ(0, WSACleanup());
  EXPECT_EQ(before, plat::testing::WinsockStartupCount());
  EXPECT_EQ(WSAVERNOTSUPPORTED, WSAStartup(MAKEWORD(0, 9), &data));
  {
    ScopedSetting offered("WINSOCK_VERSION", "1.0");
    ASSERT_EQ(0, WSAStartup(MAKEWORD(1, 1), &data));
    EXPECT_EQ(MAKEWORD(1, 0), data.wVersion);  // less than asked: the caller must check
    WSACleanup();
  }
  if (before == 0) {
    EXPECT_EQ(SOCKET_ERROR, WSACleanup());
    EXPECT_EQ(WSANOTINITIALISED, WSAGetLastError());
    EXPECT_EQ(INVALID_SOCKET, socket(AF_INET, SOCK_DGRAM, 0));
    EXPECT_EQ(WSANOTINITIALISED, WSAGetLastError());
  }
}

class WinsockSession : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(0, WSAStartup(MAKEWORD(1, 1), &data_)); }
  void TearDown() override { WSACleanup(); }

  // A UDP socket connected to 127.0.0.1:161, which the setting sends to `port`.
  SOCKET ConnectAgent(uint16_t port) {
    ScopedSetting redirect("LOOPBACK_SNMP_PORT", std::to_string(port));
    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    EXPECT_NE(INVALID_SOCKET, s);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(161);
    to.sin_addr.s_addr = inet_addr("127.0.0.1");
    EXPECT_EQ(0, connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to));
    return s;
  }

  static int WaitReadable(SOCKET s, LONG ms) {
    win::fd_set set;
    win::FdZero(&set);
    win::FdSet(s, &set);
    win::timeval t{ms / 1000, (ms % 1000) * 1000};
    return win::select(0, &set, nullptr, nullptr, &t);
  }

  WSADATA data_;
};

TEST_F(WinsockSession, DatagramRoundTripThroughTheRedirect) {
  UdpResponder echo([](const plat::testing::Datagram& d, int) { return std::vector<plat::testing::Datagram>{d, d}; });
  SOCKET s = ConnectAgent(echo.Port());
  const char hello[] = "hello agent";
  ASSERT_EQ(11, send(s, hello, 11, 0));
  ASSERT_EQ(1, WaitReadable(s, 2000));
  char buffer[64] = {};
  ASSERT_EQ(11, recv(s, buffer, sizeof buffer, 0));
  EXPECT_EQ(std::string(hello), std::string(buffer, 11));
  // The second copy does not fit a short buffer: Winsock's WSAEMSGSIZE, not a silent cut.
  ASSERT_EQ(1, WaitReadable(s, 2000));
  EXPECT_EQ(SOCKET_ERROR, recv(s, buffer, 4, 0));
  EXPECT_EQ(WSAEMSGSIZE, WSAGetLastError());
  // Nothing more comes: the wait ends at its time-out.
  DWORD start = GetTickCount();
  EXPECT_EQ(0, WaitReadable(s, 100));
  EXPECT_GE(GetTickCount() - start, 90u);
  EXPECT_EQ(0, closesocket(s));
  EXPECT_EQ(1u, echo.Received().size());
}

TEST_F(WinsockSession, RefusedPeerFailsTheReceiveAtOnce) {
  SOCKET s = ConnectAgent(UdpResponder::UnusedPort());
  ASSERT_EQ(1, send(s, "x", 1, 0));
  DWORD start = GetTickCount();
  ASSERT_EQ(1, WaitReadable(s, 2000));
  char buffer[8];
  EXPECT_EQ(SOCKET_ERROR, recv(s, buffer, sizeof buffer, 0));
  EXPECT_EQ(WSAECONNREFUSED, WSAGetLastError());
  EXPECT_LT(GetTickCount() - start, 1000u);
  closesocket(s);
  EXPECT_EQ(SOCKET_ERROR, closesocket(s));
  EXPECT_EQ(WSAENOTSOCK, WSAGetLastError());
}

TEST_F(WinsockSession, AddressesAndNames) {
  struct Case {
    const char* text;
    ULONG expected;
  } cases[] = {
      {"127.0.0.1", htonl(Ip(127, 0, 0, 1))}, {"192.0.2.17", htonl(Ip(192, 0, 2, 17))},
      {"printer", INADDR_NONE},                {"1.2.3.4.5", INADDR_NONE},
      {"300.1.1.1", INADDR_NONE},             {"", INADDR_NONE},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, inet_addr(c.text)) << c.text;
  hostent* h = gethostbyname("localhost");
  ASSERT_NE(nullptr, h);
  EXPECT_EQ(AF_INET, h->h_addrtype);
  ASSERT_NE(nullptr, h->h_addr_list[0]);
  EXPECT_EQ(127, static_cast<unsigned char>(h->h_addr_list[0][0]));
  EXPECT_EQ(nullptr, gethostbyname(""));
  EXPECT_EQ(WSAHOST_NOT_FOUND, WSAGetLastError());
}

}  // namespace
