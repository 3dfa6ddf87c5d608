/*
 * Wraps one IPv4 TCP client socket that connects in its constructor, sends whole messages and
 * reads with a time limit. A test looks at connected, sends its bytes and then collects the answer
 * until the server closes. close() may be called early, because it sets the descriptor to -1 and
 * the destructor's second call then does nothing.
 */
#pragma once
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace velmor::testing {

// A plain blocking client socket for the other end of a loopback listener (a browser's side).
class LoopbackPeer {
 public:
  explicit LoopbackPeer(uint16_t port, in_addr_t address = htonl(INADDR_LOOPBACK)) {
    _socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = address;
    connected = ::connect(_socket, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
  }
  ~LoopbackPeer() { close(); }
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  void send(const std::string& bytes) {
    // MSG_NOSIGNAL makes a write to a closed connection a failed check instead of a SIGPIPE that
    // would end the test process.
    ASSERT_EQ(::send(_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
  }
  // Everything until the other side closes (or two seconds pass).
  std::string receive_all() {
    std::string out;
    char buffer[4096];
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{_socket, POLLIN, 0};
      // Waiting in slices of 50 ms keeps the blocking recv from holding the loop past its
      // deadline.
      if (::poll(&p, 1, 50) <= 0) continue;
      ssize_t n = ::recv(_socket, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      out.append(buffer, static_cast<size_t>(n));
    }
    return out;
  }
  void close() {
    if (_socket >= 0) ::close(_socket);
    _socket = -1;
  }
  bool connected = false;

 private:
  int _socket = -1;
};

}  // namespace velmor::testing
