// Connecting: the handshake's order and texts, the dedicated port, init and reconnect errors.
#include "SimHarness.h"

// One init to the shared port must be answered in order by init, server_param, player_param, one
// player_type per id 0 to 17, and then sense_body. Each answer must end in a single NUL and come
// from one port other than the player port.
TEST(HandshakeTest, InitRepliesInOrderFromOneDedicatedPort) {
  SimHarness sim({});
  ASSERT_TRUE(sim.ok());
  TestClient c;
  c.sendTo(sim.port(), "(init TeamA (version 11))");
  std::vector<std::string> msgs;
  std::vector<int> ports;
  for (;;) {
    int from = 0;
    bool nul = false;
    std::string m = c.recv(2000, &from, &nul);
    ASSERT_FALSE(m.empty()) << "handshake stopped after " << msgs.size() << " messages";
    EXPECT_TRUE(nul) << "every datagram ends with one NUL: " << m.substr(0, 40);
    msgs.push_back(m);
    ports.push_back(from);
    // The loop ends at the first sense_body. An empty receive within 2000 ms fails the test
    // instead of waiting forever.
    if (m.compare(0, 11, "(sense_body") == 0) break;
  }
  ASSERT_EQ(msgs.size(), 1u + 1 + 1 + 18 + 1);
  EXPECT_EQ(msgs[0], "(init l 1 before_kick_off)");
  EXPECT_EQ(msgs[1].compare(0, 14, "(server_param "), 0);
  EXPECT_EQ(msgs[2].compare(0, 14, "(player_param "), 0);
  // "(player_type (id " plus one digit and ")" is 19 characters. Ids 10 and above add a digit,
  // hence 20.
  for (int i = 0; i < 18; ++i)
    EXPECT_EQ(msgs[3 + i].compare(0, 19 + (i > 9), "(player_type (id " + std::to_string(i) + ")"), 0) << msgs[3 + i];
  EXPECT_EQ(msgs.back().compare(0, 14, "(sense_body 0 "), 0);
  for (int p : ports) {
    EXPECT_EQ(p, ports[0]);
    EXPECT_NE(p, sim.port());
  }
}

// A second goalie on one team is refused. The first two team names get sides l and r, a third team
// is refused, and unums count up from 1 in arrival order until eleven fill a side.
TEST(HandshakeTest, TeamsSidesAndLimits) {
  SimHarness sim({});
  ASSERT_TRUE(sim.ok());
  std::vector<std::unique_ptr<TestClient>> clients;
  // The vector keeps every client alive until the test ends, so earlier players keep their places
  // while later ones connect.
  auto connect = [&](const std::string &msg, int *from = nullptr) {
    clients.emplace_back(new TestClient);
    clients.back()->sendTo(sim.port(), msg);
    return clients.back()->recv(2000, from);
  };
  EXPECT_EQ(connect("(init TeamA (version 11) (goalie))"), "(init l 1 before_kick_off)");
  EXPECT_EQ(connect("(init TeamB (version 11))"), "(init r 1 before_kick_off)");
  EXPECT_EQ(connect("(init TeamA (goalie)(version 11))"), "(error no_more_player_or_goalie_or_illegal_client_version)");
  EXPECT_EQ(connect("(init TeamA (version 11))"), "(init l 2 before_kick_off)");
  int from = 0;
  EXPECT_EQ(connect("(init TeamC (version 11))", &from), "(error no_more_team)");
  EXPECT_EQ(from, sim.port()) << "init errors come from the player port itself";
  // Unums 3 to 11 fill the team, so the next request is the twelfth player and must be refused.
  for (int u = 3; u <= 11; ++u) EXPECT_EQ(connect("(init TeamA (version 11))"), "(init l " + std::to_string(u) + " before_kick_off)");
  EXPECT_EQ(connect("(init TeamA (version 11))"), "(error no_more_player_or_goalie_or_illegal_client_version)");
}

// Each bad request gets exactly one error reply. A fresh client per case keeps one refusal from
// affecting the next.
TEST(HandshakeTest, MalformedInitGetsTheErrorWord) {
  struct Case { const char *msg; const char *reply; };
  const Case cases[] = {
      {"(init)", "(error illegal_teamname)"},
      {"(init ABCDEFGHIJKLMNOP (version 11))", "(error illegal_teamname_or_too_long_teamname)"},
      {"(init Team$ (version 11))", "(error illegal_teamname_or_too_long_teamname)"},
      {"(init Team (version x))", "(error illegal_command_form)"},
      {"(init Team (version 11) (colour red))", "(error illegal_command_form)"},
      {"(init Team (version 20))", "(error no_more_player_or_goalie_or_illegal_client_version)"},
      {"(dash 100)", "(error unknown_command)"},
      {"", "(error unknown_command)"},
      {"(reconnect Nobody 3)", "(error no_such_team_or_player)"},
      {"(reconnect Team x)", "(error illegal_command_form)"},
  };
  SimHarness sim({});
  ASSERT_TRUE(sim.ok());
  for (const Case &c : cases) {
    SCOPED_TRACE(c.msg);
    TestClient client;
    client.sendTo(sim.port(), c.msg);
    EXPECT_EQ(client.recv(), c.reply);
  }
}

// A command sent to the shared port after init draws an error and does nothing, so the sense_body
// turn count stays 0. The same turn sent through cycle(), on the dedicated port, raises it to 1.
TEST(HandshakeTest, CommandsToThePlayerPortAfterInitAreRefused) {
  SimHarness sim({"--synch", "--play-on", "--no-noise"});
  ASSERT_TRUE(sim.ok());
  TestClient c;
  ASSERT_EQ(c.init(sim.port(), "(init TeamA (version 11))"), "(init l 1 play_on)");
  c.sendTo(sim.port(), "(turn 30)");
  EXPECT_EQ(c.waitFor("(error "), "(error only_init_allowed_on_init_port)");
  std::vector<std::string> msgs = c.cycle();
  EXPECT_EQ(field(findMsg(msgs, "(sense_body"), "turn"), 0) << "the refused command had no effect";
  // The turn count shows one cycle after the command, so a second cycle runs before checking.
  msgs = c.cycle("(turn 30)");
  msgs = c.cycle();
  EXPECT_EQ(field(findMsg(msgs, "(sense_body"), "turn"), 1) << "the same command on the dedicated port runs";
}

// Reconnecting to an existing player gives the slot to the new client with a short handshake of
// reconnect, server_param and player_param. An unused unum is refused.
TEST(HandshakeTest, ReconnectTakesTheSlotBackOutsidePlayOn) {
  SimHarness sim({});
  ASSERT_TRUE(sim.ok());
  TestClient first;
  ASSERT_EQ(first.init(sim.port(), "(init TeamA (version 11))"), "(init l 1 before_kick_off)");
  TestClient second;
  std::vector<std::string> hs;
  EXPECT_EQ(second.init(sim.port(), "(reconnect TeamA 1)", &hs), "(reconnect l before_kick_off)");
  ASSERT_GE(hs.size(), 3u);
  EXPECT_EQ(hs[1].compare(0, 14, "(server_param "), 0);
  EXPECT_EQ(hs[2].compare(0, 14, "(player_param "), 0);
  EXPECT_FALSE(second.waitFor("(sense_body").empty()) << "the new client now gets the player's messages";
  TestClient unknown;
  unknown.sendTo(sim.port(), "(reconnect TeamA 2)");
  EXPECT_EQ(unknown.recv(), "(error no_such_team_or_player)");

  // A second harness started in play_on shows the other refusal, since the first is still before
  // kick-off.
  SimHarness playOn({"--play-on"});
  ASSERT_TRUE(playOn.ok());
  TestClient a;
  ASSERT_EQ(a.init(playOn.port(), "(init TeamA (version 11))"), "(init l 1 play_on)");
  TestClient b;
  b.sendTo(playOn.port(), "(reconnect TeamA 1)");
  EXPECT_EQ(b.recv(), "(error cannot_reconnect_while_playon)");
}

// clang is answered by ok echoing its versions, score by the current score, and compression by a
// warning.
TEST(HandshakeTest, RepliesToInformationCommands) {
  SimHarness sim({"--synch", "--play-on"});
  ASSERT_TRUE(sim.ok());
  TestClient c;
  ASSERT_EQ(c.init(sim.port(), "(init TeamA (version 11))"), "(init l 1 play_on)");
  std::vector<std::string> msgs = c.cycle("(clang (ver 7 8))(score)(compression 1)");
  EXPECT_EQ(findMsg(msgs, "(ok "), "(ok clang (ver 7 8))");
  EXPECT_EQ(findMsg(msgs, "(score "), "(score 0 0 0)");
  EXPECT_EQ(findMsg(msgs, "(warning "), "(warning compression_unsupported)");
  // With false, the command goes out without its NUL, which draws a warning, yet the turn is still
  // carried out.
  c.send("(turn 10)", false);
  EXPECT_EQ(c.waitFor("(warning "), "(warning message_not_null_terminated)");
  msgs = c.cycle();
  msgs = c.cycle();
  EXPECT_EQ(field(findMsg(msgs, "(sense_body"), "turn"), 1) << "a datagram without NUL still runs";
}
