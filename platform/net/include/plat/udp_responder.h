// A scripted UDP peer on loopback for tests: it answers each datagram it receives with what its
// script returns (any number of datagrams, any bytes, including what no real agent would send),
// and keeps every datagram it was sent. It runs on its own thread and stops with the object.
#pragma once

#include <win/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace plat::testing {

using Datagram = std::vector<uint8_t>;

class PLATAPI UdpResponder {
 public:
  using Script = std::function<std::vector<Datagram>(const Datagram& request, int index)>;
  // Binds 127.0.0.1 at a free port; `script` gets each request and its index (0 = the first).
  explicit UdpResponder(Script script);
  ~UdpResponder();
  UdpResponder(const UdpResponder&) = delete;
  UdpResponder& operator=(const UdpResponder&) = delete;

  uint16_t Port() const;
  // The datagrams received so far.
  std::vector<Datagram> Received() const;

  // A free loopback UDP port with nothing bound to it (for "nobody listens").
  static uint16_t UnusedPort();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace plat::testing
