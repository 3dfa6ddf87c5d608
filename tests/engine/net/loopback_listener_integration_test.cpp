// The loopback listener on real sockets: 127.0.0.1 only, the port search, and byte-level reads
// and writes that never wait.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/net/loopback_listener.h"
#include "support/loopback_peer.h"

namespace velmor {
namespace {

using Peer = testing::LoopbackPeer;

// Polls, the way a frame would, until `ready` or a second passes.
template <typename F>
bool within_a_second(F ready) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

TEST(LoopbackListenerTest, ListensOnTheLoopbackAddressOnly) {
  LoopbackListener listener;
  ASSERT_TRUE(listener.listen(0));
  EXPECT_GT(listener.port(), 0);
  EXPECT_EQ(listener.accept(), nullptr) << "nobody is waiting, and accept never blocks";

  Peer local(listener.port());
  EXPECT_TRUE(local.connected);
  EXPECT_TRUE(within_a_second([&] { return listener.accept() != nullptr; }));

  // Every other address of this machine is refused.
  ifaddrs* addresses = nullptr;
  ASSERT_EQ(getifaddrs(&addresses), 0);
  for (ifaddrs* a = addresses; a; a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
    in_addr_t address = reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr;
    if ((ntohl(address) >> 24) == 127) continue;
    Peer outside(listener.port(), address);
    EXPECT_FALSE(outside.connected) << a->ifa_name;
  }
  freeifaddrs(addresses);
}

TEST(LoopbackListenerTest, ThePortSearchSkipsTakenPortsAndWrapsAround) {
  // The last port of the range is taken (by us, or by someone else already): the search wraps to
  // the first ports of the range.
  LoopbackListener holder;
  holder.listen(65535);
  LoopbackListener listener;
  uint16_t port = listener.listen_first_free(49152, 16384, 16383, 24);
  ASSERT_NE(port, 0);
  EXPECT_GE(port, 49152);
  EXPECT_LT(port, 49152 + 23);
  EXPECT_EQ(listener.port(), port);

  // Inside a range of one taken port every try fails.
  LoopbackListener taken;
  ASSERT_TRUE(taken.listen(0));
  LoopbackListener other;
  EXPECT_EQ(other.listen_first_free(taken.port(), 1, 0, 24), 0);
  EXPECT_FALSE(other.listening());
}

TEST(LoopbackListenerTest, ReadsWhatHasArrivedAndWritesExactBytes) {
  LoopbackListener listener;
  ASSERT_TRUE(listener.listen(0));
  Peer browser(listener.port());
  ASSERT_TRUE(browser.connected);
  std::unique_ptr<LoopbackConnection> connection;
  ASSERT_TRUE(within_a_second([&] { return (connection = listener.accept()) != nullptr; }));

  // Nothing yet: reads return at once with nothing.
  EXPECT_EQ(connection->available(), 0u);
  EXPECT_EQ(connection->read_available(100), "");
  EXPECT_TRUE(connection->connected());

  // A request head split over two sends is assembled from two reads.
  browser.send("GET /velmor-oauth?provider=google");
  ASSERT_TRUE(within_a_second([&] { return connection->available() == 33; }));
  std::string head = connection->read_available(16384);
  browser.send(" HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  ASSERT_TRUE(within_a_second([&] { return connection->available() > 0; }));
  head += connection->read_available(16384);
  EXPECT_EQ(head, "GET /velmor-oauth?provider=google HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  // A read takes no more than asked.
  browser.send("abcdef");
  ASSERT_TRUE(within_a_second([&] { return connection->available() == 6; }));
  EXPECT_EQ(connection->read_available(4), "abcd");
  EXPECT_EQ(connection->read_available(16), "ef");

  const std::string reply =
      "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  EXPECT_TRUE(connection->write_all(reply));
  connection->close();
  EXPECT_EQ(browser.receive_all(), reply);
  EXPECT_FALSE(connection->connected());
}

TEST(LoopbackListenerTest, APeerThatHangsUpIsNoLongerConnected) {
  LoopbackListener listener;
  ASSERT_TRUE(listener.listen(0));
  Peer browser(listener.port());
  std::unique_ptr<LoopbackConnection> connection;
  ASSERT_TRUE(within_a_second([&] { return (connection = listener.accept()) != nullptr; }));
  browser.send("GET /");
  browser.close();
  // What it sent before closing can still be read; then it counts as gone.
  ASSERT_TRUE(within_a_second([&] { return connection->available() == 5; }));
  EXPECT_TRUE(connection->connected());
  EXPECT_EQ(connection->read_available(100), "GET /");
  EXPECT_TRUE(within_a_second([&] { return !connection->connected(); }));
  EXPECT_FALSE(connection->write_all("late")) << "writing to a gone peer fails, never raises";

  // The listener keeps listening for the next connection.
  Peer next(listener.port());
  EXPECT_TRUE(within_a_second([&] { return listener.accept() != nullptr; }));
}

}  // namespace
}  // namespace velmor
