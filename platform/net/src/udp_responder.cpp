// The scripted UDP peer of the tests: a bound loopback socket, a thread that polls it (and a stop
// pipe), and the script's answers sent back to the sender of each request.
#include <plat/udp_responder.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <stdexcept>
#include <thread>

namespace plat::testing {

struct UdpResponder::State {
  Script script;
  int fd = -1;
  int stop[2] = {-1, -1};
  uint16_t port = 0;
  mutable std::mutex lock;
  std::vector<Datagram> received;
  std::thread thread;

  void Run() {
    std::vector<uint8_t> buffer(65536);
    for (int index = 0;; ) {
      pollfd p[2] = {{fd, POLLIN, 0}, {stop[0], POLLIN, 0}};
      if (::poll(p, 2, 10000) < 0 || (p[1].revents & POLLIN)) return;
      if (!(p[0].revents & POLLIN)) continue;
      sockaddr_in from{};
      socklen_t size = sizeof from;
      ssize_t n = ::recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
      if (n < 0) continue;
      Datagram request(buffer.begin(), buffer.begin() + n);
      {
        std::lock_guard<std::mutex> g(lock);
        received.push_back(request);
      }
      for (const Datagram& answer : script(request, index++))
        ::sendto(fd, answer.data(), answer.size(), 0, reinterpret_cast<const sockaddr*>(&from), size);
    }
  }
};

namespace {
int BindLoopback(int fd) {
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) return -1;
  socklen_t size = sizeof at;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size);
  return ntohs(at.sin_port);
}
}  // namespace

UdpResponder::UdpResponder(Script script) : state_(std::make_unique<State>()) {
  state_->script = std::move(script);
  state_->fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  int port = state_->fd < 0 ? -1 : BindLoopback(state_->fd);
  if (port <= 0 || ::pipe(state_->stop) != 0) throw std::runtime_error("udp responder: no loopback socket");
  state_->port = static_cast<uint16_t>(port);
  state_->thread = std::thread([s = state_.get()] { s->Run(); });
}

UdpResponder::~UdpResponder() {
  char one = 1;
  if (::write(state_->stop[1], &one, 1) != 1) {
  }
  state_->thread.join();
  ::close(state_->fd);
  ::close(state_->stop[0]);
  ::close(state_->stop[1]);
}

uint16_t UdpResponder::Port() const { return state_->port; }

std::vector<Datagram> UdpResponder::Received() const {
  std::lock_guard<std::mutex> g(state_->lock);
  return state_->received;
}

uint16_t UdpResponder::UnusedPort() {
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  int port = fd < 0 ? -1 : BindLoopback(fd);
  if (fd >= 0) ::close(fd);
  if (port <= 0) throw std::runtime_error("udp responder: no loopback port");
  return static_cast<uint16_t>(port);
}

}  // namespace plat::testing
