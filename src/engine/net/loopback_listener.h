#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace velmor {

// One accepted connection of a LoopbackListener. Nothing blocks: reads take only the bytes that
// have already arrived, so a caller can assemble a request over several frames.
class LoopbackConnection {
 public:
  explicit LoopbackConnection(int socket);
  ~LoopbackConnection();
  LoopbackConnection(const LoopbackConnection&) = delete;
  LoopbackConnection& operator=(const LoopbackConnection&) = delete;

  // Bytes that can be read now without waiting.
  size_t available() const;
  // Up to max_bytes of what has arrived (possibly nothing).
  std::string read_available(size_t max_bytes);
  // False once the peer has gone (closed with nothing left to read, or reset) or after close().
  bool connected();
  // Sends every byte (waiting at most `timeout_ms` for room in the socket's buffer); false when
  // the peer is gone or the time ran out.
  bool write_all(std::string_view bytes, int timeout_ms = 500);
  void close();

 private:
  int _socket = -1;
  bool _peer_gone = false;
};

// A TCP listener on 127.0.0.1 only, for the browser's hand-back after an outside sign-in. It is
// a plain non-blocking socket rather than an HTTP server library: the caller reads the request
// head byte for byte, applies its own size and silence limits and writes the exact reply.
class LoopbackListener {
 public:
  LoopbackListener() = default;
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  // Listens on 127.0.0.1:port (0 lets the system choose); false when the port cannot be had.
  bool listen(uint16_t port);
  // Tries `tries` consecutive ports of the range [first_port, first_port + port_count), starting
  // at first_port + (start_offset mod port_count) and wrapping to first_port past the end.
  // Returns the port it listens on, or 0 when every try failed.
  uint16_t listen_first_free(uint16_t first_port, uint32_t port_count, uint32_t start_offset,
                             int tries);
  bool listening() const { return _socket >= 0; }
  uint16_t port() const { return _port; }
  void close();

  // A connection that is waiting to be taken, or null (never waits).
  std::unique_ptr<LoopbackConnection> accept();

 private:
  int _socket = -1;
  uint16_t _port = 0;
};

}  // namespace velmor
