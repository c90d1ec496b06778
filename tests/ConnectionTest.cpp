/*
 * Exercises the UDP connection to the simulator against local UdpPeer sockets on loopback, with
 * each test making its own peers and connection. Commands go out with their terminating NUL. After
 * a datagram arrives, replies go to the port it came from. Datagrams from another host count as
 * nothing, and long ones are cut to the connection's maximal size. A timed receive returns 0 on
 * time-out and leaves later blocking receives unaffected, and a failed lookup or a disconnect
 * leaves a connection that refuses to send and reports "Not connected".
 */
#include "Connection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/UdpPeer.h"

TEST(ConnectionTest, SendsTheTextWithItsTerminatingNul) {
  UdpPeer server;
  Connection c("127.0.0.1", server.port(), 4096);
  ASSERT_TRUE(c.isConnected());
  ASSERT_TRUE(c.sendMessage("(init Tarvilo)"));
  std::string data;
  ASSERT_TRUE(server.receive(&data, 2000));
  // The string is built with an explicit length of 15 so that the NUL after the 14 visible
  // characters is part of the comparison.
  EXPECT_EQ(data, std::string("(init Tarvilo)\0", 15));
}

TEST(ConnectionTest, RepliesGoToThePortTheServerAnsweredFrom) {
  UdpPeer server;
  UdpPeer playerPort;  // the server's own port for this player
  Connection c("127.0.0.1", server.port(), 4096);
  // The first datagram comes from playerPort rather than server.port(); a return of 1 from
  // receiveMessage means text was received.
  ASSERT_TRUE(playerPort.sendTo(c.getLocalPort(), "(init l 3 before_kick_off)"));
  char buf[4097];
  ASSERT_EQ(c.receiveMessage(buf, 4096), 1);
  EXPECT_STREQ(buf, "(init l 3 before_kick_off)");

  ASSERT_TRUE(c.sendMessage("(dash 100)"));
  std::string data;
  ASSERT_TRUE(playerPort.receive(&data, 2000));
  EXPECT_EQ(data, std::string("(dash 100)\0", 11));
  // Nothing may reach the first server port within 50 ms: the command went only to the port that
  // answered.
  EXPECT_FALSE(server.receive(&data, 50));
}

TEST(ConnectionTest, DatagramsFromAnotherHostAreIgnored) {
  UdpPeer server;
  UdpPeer stranger("127.0.0.2");  // another address of the loopback range
  Connection c("127.0.0.1", server.port(), 4096);
  ASSERT_TRUE(stranger.sendTo(c.getLocalPort(), "(hear 0 referee goal_l_1)"));
  char buf[4097];
  EXPECT_EQ(c.receiveMessage(buf, 4096), 0);
  EXPECT_STREQ(buf, "");
  // Our commands still go to the server, not to the stranger's port.
  ASSERT_TRUE(c.sendMessage("(turn 10)"));
  std::string data;
  EXPECT_TRUE(server.receive(&data, 2000));
}

TEST(ConnectionTest, EmptyDatagramGivesZeroAndEmptyText) {
  UdpPeer server;
  Connection c("127.0.0.1", server.port(), 4096);
  ASSERT_TRUE(server.sendTo(c.getLocalPort(), ""));
  // The buffer starts as "stale" so the test shows that receiveMessage writes an empty string
  // instead of leaving old text.
  char buf[4097] = "stale";
  EXPECT_EQ(c.receiveMessage(buf, 4096), 0);
  EXPECT_STREQ(buf, "");
}

TEST(ConnectionTest, LongDatagramIsCutToTheMaximalSize) {
  UdpPeer server;
  Connection c("127.0.0.1", server.port(), 16);
  ASSERT_TRUE(server.sendTo(c.getLocalPort(), std::string(100, 'x')));
  char buf[17];
  // A maximal size of 16 keeps exactly 16 of the 100 'x' characters; buf holds 17 bytes to leave
  // room for the NUL after them.
  EXPECT_EQ(c.receiveMessage(buf, 16), 1);
  EXPECT_EQ(std::string(buf), std::string(16, 'x'));
}

// The main loop's timed receive must neither miss a datagram nor leave its time-out on the socket
// for a later receive that is meant to wait for good.
TEST(ConnectionTest, TimedReceiveGivesUpOrReceivesAndLeavesNoTimeOutBehind) {
  UdpPeer server;
  Connection c("127.0.0.1", server.port(), 4096);
  char buf[4097] = "stale";
  EXPECT_EQ(c.receiveMessageWithin(buf, 4096, 20), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(c.receiveMessageWithin(buf, 4096, 0), 0);  // 0: only a look

  ASSERT_TRUE(server.sendTo(c.getLocalPort(), "(think)"));
  ASSERT_TRUE(server.sendTo(c.getLocalPort(), "(sense_body 1)"));
  // Two datagrams are queued, and each timed receive takes one of them in the order they were
  // sent.
  EXPECT_EQ(c.receiveMessageWithin(buf, 4096, 5000), 1);
  EXPECT_STREQ(buf, "(think)");
  EXPECT_EQ(c.receiveMessageWithin(buf, 4096, 0), 1);
  EXPECT_STREQ(buf, "(sense_body 1)");

  // A blocking receive after the timed ones waits for the datagram sent a while later.
  EXPECT_EQ(c.receiveMessageWithin(buf, 4096, 20), 0);
  // The sender waits 100 ms, far longer than the 20 ms time-out just used, so a time-out left on
  // the socket would make the next receiveMessage return 0 before the datagram arrives.
  std::thread late([&server, &c] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.sendTo(c.getLocalPort(), "(hear 2 referee play_on)");
  });
  EXPECT_EQ(c.receiveMessage(buf, 4096), 1);
  late.join();
  EXPECT_STREQ(buf, "(hear 2 referee play_on)");
}

TEST(ConnectionTest, UnknownHostLeavesNoSocket) {
  testing::internal::CaptureStderr();
  // An empty host name cannot be resolved; the constructor reports this on standard error,
  // captured here.
  Connection c("", 6000, 4096);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(c.isConnected());
  EXPECT_NE(err.find("(Connection::connect) Cannot find host "), std::string::npos) << err;
  EXPECT_FALSE(c.sendMessage("(dash 100)"));
  char buf[8];
  // Without a socket, receiveMessage returns -1, which is distinct from the 0 of an empty or
  // ignored datagram.
  EXPECT_EQ(c.receiveMessage(buf, 7), -1);
  std::ostringstream os;
  c.show(os);
  EXPECT_EQ(os.str(), "Not connected\n");
}

TEST(ConnectionTest, DisconnectClosesTheSocket) {
  UdpPeer server;
  Connection c("127.0.0.1", server.port(), 4096);
  std::ostringstream os;
  c.show(os);
  // show writes one line per call, so the stream ends up holding the state before and after
  // disconnect.
  c.disconnect();
  c.show(os);
  EXPECT_EQ(os.str(), "Connected\nNot connected\n");
  EXPECT_FALSE(c.sendMessage("x"));
}
