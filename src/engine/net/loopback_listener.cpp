/*
 * Runs non-blocking POSIX sockets for a TCP listener on the loopback address and for the
 * connections it takes. A caller opens the listener, calls accept() repeatedly, and owns each
 * connection it gets, which closes its own descriptor. Reading, writing and the connection check
 * share one flag for a lost peer; once set it stays set, and later checks and writes return false
 * at once. A descriptor of -1 means closed, so close() can be repeated.
 */
#include "engine/net/loopback_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace velmor {

LoopbackConnection::LoopbackConnection(int socket) : _socket(socket) {}

LoopbackConnection::~LoopbackConnection() { close(); }

size_t LoopbackConnection::available() const {
  if (_socket < 0) return 0;
  int count = 0;
  if (ioctl(_socket, FIONREAD, &count) != 0 || count < 0) return 0;
  return static_cast<size_t>(count);
}

std::string LoopbackConnection::read_available(size_t max_bytes) {
  std::string out;
  if (_socket < 0 || max_bytes == 0) return out;
  out.resize(max_bytes);
  ssize_t n = ::recv(_socket, out.data(), max_bytes, MSG_DONTWAIT);
  if (n > 0) {
    out.resize(static_cast<size_t>(n));
    return out;
  }
  // Zero bytes means the peer ended its sending side. The three excluded errors only mean that
  // nothing could be read this time, so the connection stays usable.
  if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) _peer_gone = true;
  out.clear();
  return out;
}

bool LoopbackConnection::connected() {
  if (_socket < 0 || _peer_gone) return false;
  pollfd p{_socket, POLLIN | POLLRDHUP, 0};
  // A failed poll says nothing about the peer, so the connection still counts as present.
  if (::poll(&p, 1, 0) < 0) return true;
  if (p.revents & (POLLERR | POLLNVAL)) {
    _peer_gone = true;
  } else if ((p.revents & (POLLHUP | POLLRDHUP)) && available() == 0) {
    // The peer closed its side; what it sent before has been read.
    _peer_gone = true;
  }
  return !_peer_gone;
}

bool LoopbackConnection::write_all(std::string_view bytes, int timeout_ms) {
  if (_socket < 0 || _peer_gone) return false;
  // One deadline covers the whole call, not each wait: with 500 ms allowed and 300 spent, the next
  // wait is at most 200. A false result can follow a partial send.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error; otherwise SIGPIPE could end the
    // process.
    ssize_t n =
        ::send(_socket, bytes.data() + sent, bytes.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      _peer_gone = true;
      return false;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) return false;
    pollfd p{_socket, POLLOUT, 0};
    ::poll(&p, 1, static_cast<int>(left));
  }
  return true;
}

void LoopbackConnection::close() {
  if (_socket >= 0) {
    ::close(_socket);
    _socket = -1;
  }
}

LoopbackListener::~LoopbackListener() { close(); }

bool LoopbackListener::listen(uint16_t port) {
  close();
  int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  int on = 1;
  setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(s, 8) != 0) {
    ::close(s);
    return false;
  }
  // Port 0 is replaced by the system at bind, so the real number has to be read back.
  socklen_t length = sizeof address;
  if (getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(s);
    return false;
  }
  _socket = s;
  _port = ntohs(address.sin_port);
  return true;
}

uint16_t LoopbackListener::listen_first_free(uint16_t first_port, uint32_t port_count,
                                             uint32_t start_offset, int tries) {
  if (port_count == 0) return 0;
  for (int i = 0; i < tries; ++i) {
    // With first_port 50000, port_count 10 and start_offset 8, the tries go 50008, 50009, 50000,
    // 50001.
    uint32_t port = first_port + (start_offset + static_cast<uint32_t>(i)) % port_count;
    if (port == 0 || port > 65535) continue;
    if (listen(static_cast<uint16_t>(port))) return _port;
  }
  return 0;
}

void LoopbackListener::close() {
  if (_socket >= 0) {
    ::close(_socket);
    _socket = -1;
  }
  _port = 0;
}

std::unique_ptr<LoopbackConnection> LoopbackListener::accept() {
  if (_socket < 0) return nullptr;
  int c = ::accept4(_socket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (c < 0) return nullptr;
  return std::make_unique<LoopbackConnection>(c);
}

}  // namespace velmor
