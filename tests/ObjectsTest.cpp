/*
 * Unit tests for the world-model object records. Each test builds a fresh BallObject,
 * PlayerObject, FixedObject, AgentObject or Stamina, drives it through setters, and then compares
 * the getters, or the text written by show, against expected values. Table-driven tests loop over
 * a Case array and use SCOPED_TRACE so that a failure names its row. Time stamps are compared
 * field by field with EXPECT_TIME, and positions within 1e-9 with EXPECT_POS. No state is shared
 * between tests, and each row builds its own object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "Objects.h"

namespace {

// Captures what show writes to a stream as one string, so that the whole text can be compared at
// once. It works for any type whose show(std::ostream&) can be called on a const object.
template <typename T>
std::string shown(const T &obj) {
  std::ostringstream os;
  obj.show(os);
  return os.str();
}

// Time's == ignores how a difference is made up; stamps must match field by field.
#define EXPECT_TIME(t, cycle, stopped)            \
  do {                                            \
    const Time tOnce = (t);                       \
    EXPECT_EQ(tOnce.getTime(), (cycle));          \
    EXPECT_EQ(tOnce.getTimeStopped(), (stopped)); \
  } while (0)

// Evaluates the position expression once into a local and checks both coordinates within 1e-9, so
// rounding from trigonometry in the setters does not fail a test.
#define EXPECT_POS(pos, ex, ey)              \
  do {                                       \
    const VecPosition posOnce = (pos);       \
    EXPECT_NEAR(posOnce.getX(), (ex), 1e-9); \
    EXPECT_NEAR(posOnce.getY(), (ey), 1e-9); \
  } while (0)

}  // namespace

// Expected confidence is 1 minus 0.01 per elapsed cycle, clamped to the range 0..1. Seen at 40 and
// asked at 70 gives 1 - 30 * 0.01 = 0.7. While the cycle stands, stopped cycles count: (50,2)
// asked at (50,5) gives 1 - 0.03 = 0.97. Once the cycle moves, only cycles count: (50,3) asked at
// (52,0) gives 0.98.
TEST(ObjectsTest, ConfidenceFallsByOneHundredthPerCycle) {
  struct Case {
    Time seen, asked;
    double conf;
  };
  const Case cases[] = {
      {Time(-1, 0), Time(0, 0), 0.0},   // never seen
      {Time(-1, 0), Time(-1, 0), 0.0},  // never seen, even at the unknown time
      {Time(40, 0), Time(40, 0), 1.0},  // seen now
      {Time(40, 0), Time(70, 0), 0.7},  {Time(40, 0), Time(139, 0), 0.01},
      {Time(40, 0), Time(140, 0), 0.0},  // 100 cycles ago
      {Time(40, 0), Time(900, 0), 0.0},  // long ago: clamped, not negative
      {Time(40, 0), Time(39, 0), 0.0},   // asked before the sighting: not above 1
      {Time(50, 2), Time(50, 5), 0.97},  // stopped cycles count while the clock stands
      {Time(50, 5), Time(50, 2), 0.0},   // earlier stopped cycle than the sighting
      {Time(50, 3), Time(52, 0), 0.98},  // once the clock runs, only cycles count
      {Time(0, 0), Time(30, 0), 0.7},    // cycle 0 is a real sighting
  };
  for (const Case &c : cases) {
    // Prints both times into the failure message, which needs an operator<< for Time.
    SCOPED_TRACE(::testing::Message() << "seen " << c.seen << " asked " << c.asked);
    // A new ball per row, so no sighting from an earlier row carries over.
    BallObject ball;
    ball.setTimeLastSeen(c.seen);
    EXPECT_NEAR(ball.getConfidence(c.asked), c.conf, 1e-12);
  }
}

// Setting the last-seen time back to the unknown cycle -1 makes a player that was seen count as
// never seen.
TEST(ObjectsTest, ForgottenObjectHasNoConfidence) {
  PlayerObject p;
  p.setTimeLastSeen(Time(10, 0));
  EXPECT_DOUBLE_EQ(p.getConfidence(Time(10, 0)), 1.0);
  p.setTimeLastSeen(Time(-1, 0));
  EXPECT_DOUBLE_EQ(p.getConfidence(Time(10, 0)), 0.0);
}

// Pins the defaults that hold before any message is processed. Every stamp is cycle -1, position
// and velocity are zero vectors rather than unknown markers, the change and angle values hold
// their unknown sentinels, and the view starts at normal angle and high quality.
TEST(ObjectsTest, FreshRecordsHoldUnknownValues) {
  AgentObject agent;
  EXPECT_EQ(agent.getType(), OBJECT_ILLEGAL);
  for (Time t :
       {agent.getTimeLastSeen(), agent.getTimeGlobalPosition(), agent.getTimeRelativePosition(),
        agent.getTimeGlobalPosDerivedFromSee(), agent.getTimeGlobalVelocity(),
        agent.getTimeChangeInformation(), agent.getTimeGlobalAngles(),
        agent.getTimeRelativeAngles(), agent.getTimeTackle(), agent.getTimeGlobalArm()})
    EXPECT_TIME(t, -1, 0);
  EXPECT_POS(agent.getGlobalPosition(), 0, 0);
  EXPECT_POS(agent.getGlobalVelocity(), 0, 0);
  EXPECT_EQ(agent.getRelativeDistanceChange(), UnknownDoubleValue);
  EXPECT_EQ(agent.getRelativeAngleChange(), UnknownDoubleValue);
  EXPECT_EQ(agent.getGlobalBodyAngle(), UnknownAngleValue);
  EXPECT_EQ(agent.getGlobalNeckAngle(), UnknownAngleValue);
  EXPECT_EQ(agent.getRelativeBodyAngle(), UnknownAngleValue);
  EXPECT_EQ(agent.getRelativeNeckAngle(), UnknownAngleValue);
  EXPECT_EQ(agent.getBodyAngleRelToNeck(), UnknownAngleValue);
  EXPECT_FALSE(agent.getIsKnownPlayer());
  EXPECT_FALSE(agent.getIsGoalie());
  EXPECT_EQ(agent.getHeteroPlayerType(), 0);
  EXPECT_EQ(agent.getViewAngle(), VA_NORMAL);
  EXPECT_EQ(agent.getViewQuality(), VQ_HIGH);
}

// Every value setter must stamp its own time and no other; the time setter alone moves only the
// stamp.
TEST(ObjectsTest, ValueSettersStampTheirTime) {
  using Set = std::function<bool(PlayerObject &, Time)>;
  using Stamp = std::function<Time(const PlayerObject &)>;
  using Check = std::function<void(const PlayerObject &)>;
  // set stores a value with a time, setTimeOnly moves only the matching stamp, stamp reads that
  // stamp back, and value checks the stored value. For tackle and last seen, both setters are the
  // same call and there is no value to check.
  struct Case {
    const char *name;
    Set set;
    Set setTimeOnly;
    Stamp stamp;
    Check value;
  };
  // The two change rows share one stamp, and so do the two relative-angle rows and the two
  // global-angle rows, so one setter of a pair must also move the stamp the other is read by.
  const Case cases[] = {
      {"global position",
       [](PlayerObject &p, Time t) {
         return p.setGlobalPosition({3, -4}, t);
       },
       [](PlayerObject &p, Time t) { return p.setTimeGlobalPosition(t); },
       [](const PlayerObject &p) { return p.getTimeGlobalPosition(); },
       [](const PlayerObject &p) { EXPECT_POS(p.getGlobalPosition(), 3, -4); }},
      {"relative position",
       [](PlayerObject &p, Time t) {
         return p.setRelativePosition({3, -4}, t);
       },
       [](PlayerObject &p, Time t) { return p.setTimeRelativePosition(t); },
       [](const PlayerObject &p) { return p.getTimeRelativePosition(); },
       [](const PlayerObject &p) { EXPECT_POS(p.getRelativePosition(), 3, -4); }},
      {"last-see position",
       [](PlayerObject &p, Time t) {
         return p.setGlobalPositionLastSee({3, -4}, t);
       },
       [](PlayerObject &p, Time t) { return p.setTimeGlobalPosDerivedFromSee(t); },
       [](const PlayerObject &p) { return p.getTimeGlobalPosDerivedFromSee(); },
       [](const PlayerObject &p) { EXPECT_POS(p.getGlobalPositionLastSee(), 3, -4); }},
      {"velocity",
       [](PlayerObject &p, Time t) {
         return p.setGlobalVelocity({0.5, 0.25}, t);
       },
       [](PlayerObject &p, Time t) { return p.setTimeGlobalVelocity(t); },
       [](const PlayerObject &p) { return p.getTimeGlobalVelocity(); },
       [](const PlayerObject &p) { EXPECT_POS(p.getGlobalVelocity(), 0.5, 0.25); }},
      {"distance change",
       [](PlayerObject &p, Time t) { return p.setRelativeDistanceChange(-0.3, t); },
       [](PlayerObject &p, Time t) { return p.setTimeChangeInformation(t); },
       [](const PlayerObject &p) { return p.getTimeChangeInformation(); },
       [](const PlayerObject &p) { EXPECT_EQ(p.getRelativeDistanceChange(), -0.3); }},
      {"angle change", [](PlayerObject &p, Time t) { return p.setRelativeAngleChange(2.5, t); },
       [](PlayerObject &p, Time t) { return p.setTimeChangeInformation(t); },
       [](const PlayerObject &p) { return p.getTimeChangeInformation(); },
       [](const PlayerObject &p) { EXPECT_EQ(p.getRelativeAngleChange(), 2.5); }},
      {"relative body", [](PlayerObject &p, Time t) { return p.setRelativeBodyAngle(-45, t); },
       [](PlayerObject &p, Time t) { return p.setTimeRelativeAngles(t); },
       [](const PlayerObject &p) { return p.getTimeRelativeAngles(); },
       [](const PlayerObject &p) { EXPECT_EQ(p.getRelativeBodyAngle(), -45); }},
      {"relative neck", [](PlayerObject &p, Time t) { return p.setRelativeNeckAngle(30, t); },
       [](PlayerObject &p, Time t) { return p.setTimeRelativeAngles(t); },
       [](const PlayerObject &p) { return p.getTimeRelativeAngles(); },
       [](const PlayerObject &p) { EXPECT_EQ(p.getRelativeNeckAngle(), 30); }},
      {"global body", [](PlayerObject &p, Time t) { return p.setGlobalBodyAngle(-45, t); },
       [](PlayerObject &p, Time t) { return p.setTimeGlobalAngles(t); },
       [](const PlayerObject &p) { return p.getTimeGlobalAngles(); },
       [](const PlayerObject &p) { EXPECT_EQ(p.getGlobalBodyAngle(), -45); }},
      {"global neck", [](PlayerObject &p, Time t) { return p.setGlobalNeckAngle(30, t); },
       [](PlayerObject &p, Time t) { return p.setTimeGlobalAngles(t); },
       [](const PlayerObject &p) { return p.getTimeGlobalAngles(); },
       [](const PlayerObject &p) { EXPECT_EQ(p.getGlobalNeckAngle(), 30); }},
      {"arm", [](PlayerObject &p, Time t) { return p.setGlobalArm(120, t); },
       [](PlayerObject &p, Time t) { return p.setTimeGlobalArm(t); },
       [](const PlayerObject &p) { return p.getTimeGlobalArm(); },
       [](const PlayerObject &p) { EXPECT_EQ(p.getGlobalArm(), 120); }},
      {"tackle", [](PlayerObject &p, Time t) { return p.setTimeTackle(t); },
       [](PlayerObject &p, Time t) { return p.setTimeTackle(t); },
       [](const PlayerObject &p) { return p.getTimeTackle(); }, [](const PlayerObject &) {}},
      {"last seen", [](PlayerObject &p, Time t) { return p.setTimeLastSeen(t); },
       [](PlayerObject &p, Time t) { return p.setTimeLastSeen(t); },
       [](const PlayerObject &p) { return p.getTimeLastSeen(); }, [](const PlayerObject &) {}},
  };
  // All the stamps of a player, to see that a setter leaves the others alone.
  const Stamp allStamps[] = {
      [](const PlayerObject &p) { return p.getTimeGlobalPosition(); },
      [](const PlayerObject &p) { return p.getTimeRelativePosition(); },
      [](const PlayerObject &p) { return p.getTimeGlobalPosDerivedFromSee(); },
      [](const PlayerObject &p) { return p.getTimeGlobalVelocity(); },
      [](const PlayerObject &p) { return p.getTimeChangeInformation(); },
      [](const PlayerObject &p) { return p.getTimeRelativeAngles(); },
      [](const PlayerObject &p) { return p.getTimeGlobalAngles(); },
      [](const PlayerObject &p) { return p.getTimeGlobalArm(); },
      [](const PlayerObject &p) { return p.getTimeTackle(); },
      [](const PlayerObject &p) { return p.getTimeLastSeen(); },
  };
  // Every setter is expected to return true, both with a value and with the time alone.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh player has cycle -1 in every stamp, so cycle 12 below can only come from the call
    // under test.
    PlayerObject p;
    EXPECT_TRUE(c.set(p, Time(12, 3)));
    EXPECT_TIME(c.stamp(p), 12, 3);
    c.value(p);
    // Counts the stamps now at cycle 12. Exactly one means the setter touched only its own stamp;
    // for example, setGlobalPositionLastSee must not move the global position stamp.
    int iStamped = 0;
    for (const Stamp &s : allStamps)
      if (s(p).getTime() == 12) ++iStamped;
    EXPECT_EQ(iStamped, 1);

    // The time-only setter must move the stamp to (20,0) and leave the value stored at cycle 12 in
    // place.
    EXPECT_TRUE(c.setTimeOnly(p, Time(20, 0)));
    EXPECT_TIME(c.stamp(p), 20, 0);
    c.value(p);  // the value stays
  }
}

// Polar input, a distance and an angle in degrees, must be stored as Cartesian: distance 2 at -45
// gives (1.41421356, -1.41421356). Reading back returns the same distance and angle, except that
// -180 comes back as 180 and a zero distance comes back with angle 0.
TEST(ObjectsTest, RelativePositionFromPolarData) {
  struct Case {
    double dDist;
    AngDeg ang;
    double x, y, dist;
    AngDeg angBack;
  };
  const Case cases[] = {
      {10, 90, 0, 10, 10, 90},
      {2, -45, 1.4142135623730951, -1.4142135623730951, 2, -45},
      {5, -180, -5, 0, 5, 180},  // one direction, written the normalised way
      {0, 30, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.ang);
    FixedObject flag;
    // This overload also stamps the relative position time, checked last in the loop.
    flag.setRelativePosition(c.dDist, c.ang, Time(7, 0));
    EXPECT_POS(flag.getRelativePosition(), c.x, c.y);
    EXPECT_NEAR(flag.getRelativeDistance(), c.dist, 1e-9);
    EXPECT_NEAR(flag.getRelativeAngle(), c.angBack, 1e-9);
    EXPECT_TIME(flag.getTimeRelativePosition(), 7, 0);
  }
}

// A velocity shorter than 0.0001 is stored as the zero vector, and its speed reads 0. (0.00006,
// 0.00006) has length about 0.0000849 and is zeroed, while exactly 0.0001 is kept. The setter
// still returns true and stamps the time in every case.
TEST(ObjectsTest, TinyVelocityIsStoredAsStanding) {
  struct Case {
    VecPosition vel;
    double x, y;
  };
  const Case cases[] = {
      {VecPosition(0.00009, 0), 0, 0},       {VecPosition(0, -0.00009), 0, 0},
      {VecPosition(0.00006, 0.00006), 0, 0},  // length 0.0000849
      {VecPosition(0.0001, 0), 0.0001, 0},    // the limit itself is kept
      {VecPosition(-1.2, 0.5), -1.2, 0.5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.vel.getX());
    BallObject ball;
    // A large velocity is stored first, so a zero result shows that the new value replaced it and
    // was not merely left over from construction.
    ball.setGlobalVelocity(VecPosition(3, 3), Time(1, 0));
    EXPECT_TRUE(ball.setGlobalVelocity(c.vel, Time(9, 0)));
    EXPECT_EQ(ball.getGlobalVelocity().getX(), c.x);
    EXPECT_EQ(ball.getGlobalVelocity().getY(), c.y);
    // The expected speed is the vector's own length, or 0 for the rows below the limit.
    EXPECT_EQ(ball.getSpeed(), c.vel.getMagnitude() < 0.0001 ? 0.0 : c.vel.getMagnitude());
    EXPECT_TIME(ball.getTimeGlobalVelocity(), 9, 0);
  }
}

// Stamina must be at least 0, and effort and recovery must lie within 0..1. An out-of-range value
// is stored clamped and the setter returns false. A value in range, including either bound,
// returns true. No upper bound on stamina shows here: 8000 is kept over a start of 3000.
TEST(ObjectsTest, StaminaSettersClampAndSayWhen) {
  enum Field { STA, EFF, REC };
  struct Case {
    Field field;
    double in, stored;
    bool ok;
  };
  const Case cases[] = {
      {STA, -5, 0, false},    {STA, 0, 0, true},     {STA, 8000, 8000, true},
      {EFF, 1.2, 1.0, false}, {EFF, -0.1, 0, false}, {EFF, 1.0, 1.0, true},
      {EFF, 0.0, 0.0, true},  {EFF, 0.6, 0.6, true}, {REC, 1.5, 1.0, false},
      {REC, -2, 0, false},    {REC, 0.5, 0.5, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << "field " << c.field << " value " << c.in);
    // Every row starts from the same valid record, so only the field under test changes.
    Stamina s(3000, 0.8, 0.7);
    bool ok = c.field == STA   ? s.setStamina(c.in)
              : c.field == EFF ? s.setEffort(c.in)
                               : s.setRecovery(c.in);
    EXPECT_EQ(ok, c.ok);
    double stored = c.field == STA   ? s.getStamina()
                    : c.field == EFF ? s.getEffort()
                                     : s.getRecovery();
    EXPECT_EQ(stored, c.stored);
  }
}

// The constructor applies the same clamping as the setters. With no arguments, stamina is 4000 and
// effort and recovery are 1.
TEST(ObjectsTest, StaminaConstructorClampsThroughSetters) {
  Stamina s(-5, 1.2, -0.1);
  EXPECT_EQ(s.getStamina(), 0.0);
  EXPECT_EQ(s.getEffort(), 1.0);
  EXPECT_EQ(s.getRecovery(), 0.0);
  Stamina d;
  EXPECT_EQ(d.getStamina(), 4000.0);
  EXPECT_EQ(d.getEffort(), 1.0);
  EXPECT_EQ(d.getRecovery(), 1.0);
}

// The band depends on how far stamina lies above 0.3 * 8000 = 2400. It is GOOD from 2250, AVERAGE
// from 1500, BAD from 750, VERY_BAD from 100, and TERRIBLE below that. Each bound belongs to the
// higher band, as the .999 rows show.
TEST(ObjectsTest, TiredNessBandsAboveRecoveryThreshold) {
  // recover_dec_thr 0.3 of stamina_max 8000: recovery starts to fall at 2400.
  struct Case {
    double dAbove;
    TiredNessT t;
  };
  const Case cases[] = {
      {2250, TIREDNESS_GOOD},    {2249.999, TIREDNESS_AVERAGE}, {1500, TIREDNESS_AVERAGE},
      {1499.999, TIREDNESS_BAD}, {750, TIREDNESS_BAD},          {749.999, TIREDNESS_VERY_BAD},
      {100, TIREDNESS_VERY_BAD}, {99.999, TIREDNESS_TERRIBLE},  {-2400, TIREDNESS_TERRIBLE},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.dAbove);
    // Stamina 2400 + dAbove with effort and recovery 1, so only the stamina level affects the
    // band.
    Stamina s(2400 + c.dAbove, 1, 1);
    EXPECT_EQ(s.getTiredNess(0.3, 8000), c.t);
  }
}

// min..max runs through both teams in the order chosen by bTeammatesFirst. With team-mates first,
// team-mate 9 to opponent 2 takes in team-mate 11 and opponent 2 but not opponent 3 or team-mate
// 8. With opponents first, opponent 10 to team-mate 2 takes in opponent 11 and team-mate 1 but not
// team-mate 3 or opponent 9.
TEST(ObjectsTest, PossibleRangeCrossesTeams) {
  struct Case {
    ObjectT min, max, obj;
    bool bTeammatesFirst, in;
  };
  const Case cases[] = {
      // team-mates 0..10, then opponents 11..21
      {OBJECT_TEAMMATE_9, OBJECT_OPPONENT_2, OBJECT_TEAMMATE_9, true, true},
      {OBJECT_TEAMMATE_9, OBJECT_OPPONENT_2, OBJECT_TEAMMATE_11, true, true},
      {OBJECT_TEAMMATE_9, OBJECT_OPPONENT_2, OBJECT_OPPONENT_2, true, true},
      {OBJECT_TEAMMATE_9, OBJECT_OPPONENT_2, OBJECT_OPPONENT_3, true, false},
      {OBJECT_TEAMMATE_9, OBJECT_OPPONENT_2, OBJECT_TEAMMATE_8, true, false},
      // opponents -11..-1, then team-mates 0..10
      {OBJECT_OPPONENT_10, OBJECT_TEAMMATE_2, OBJECT_OPPONENT_11, false, true},
      {OBJECT_OPPONENT_10, OBJECT_TEAMMATE_2, OBJECT_TEAMMATE_1, false, true},
      {OBJECT_OPPONENT_10, OBJECT_TEAMMATE_2, OBJECT_TEAMMATE_3, false, false},
      {OBJECT_OPPONENT_10, OBJECT_TEAMMATE_2, OBJECT_OPPONENT_9, false, false},
      // within one team the order does not matter
      {OBJECT_OPPONENT_3, OBJECT_OPPONENT_5, OBJECT_OPPONENT_4, false, true},
      {OBJECT_OPPONENT_3, OBJECT_OPPONENT_5, OBJECT_TEAMMATE_4, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.min << ".." << c.max << " " << c.obj << " " << c.bTeammatesFirst);
    PlayerObject p;
    // The limits are stored as given, before any range check is made.
    p.setPossibleRange(c.min, c.max);
    EXPECT_EQ(p.getMinRange(), c.min);
    EXPECT_EQ(p.getMaxRange(), c.max);
    EXPECT_EQ(p.isInRange(c.obj, c.bTeammatesFirst), c.in);
  }
}

// For a flag, the global position comes from its type and side, not from setGlobalPosition. Flag
// R_B reads (52.5, 34) for the left side and the mirrored point for the right side. Called through
// the base Object, the getter still returns the stored (1,1).
TEST(ObjectsTest, FixedObjectReadsLandmarkTableNotStoredPosition) {
  FixedObject flag;
  flag.setType(OBJECT_FLAG_R_B);
  flag.setGlobalPosition(VecPosition(1, 1), Time(5, 0));
  EXPECT_POS(flag.getGlobalPosition(SIDE_LEFT, 14.02), 52.5, 34);
  EXPECT_POS(flag.getGlobalPosition(SIDE_RIGHT, 14.02), -52.5, -34);
  const Object &asObject = flag;
  EXPECT_POS(asObject.getGlobalPosition(), 1, 1);

  FixedObject line;
  line.setType(OBJECT_LINE_L);
  // A line's global angle flips by 180 between the sides: 180 for the left side and 0 for the
  // right side.
  EXPECT_NEAR(line.getGlobalAngle(SIDE_LEFT), 180, 1e-9);
  EXPECT_NEAR(line.getGlobalAngle(SIDE_RIGHT), 0, 1e-9);
}

// The constructor argument becomes the starting stamina and goes through Stamina clamping. Effort
// and recovery start at 1.
TEST(ObjectsTest, AgentStartsWithGivenStaminaMax) {
  EXPECT_EQ(AgentObject(8000).getStamina().getStamina(), 8000.0);
  EXPECT_EQ(AgentObject().getStamina().getStamina(), 4000.0);
  EXPECT_EQ(AgentObject(-1).getStamina().getStamina(), 0.0);  // clamped like any stamina
  AgentObject a(8000);
  EXPECT_EQ(a.getStamina().getEffort(), 1.0);
  EXPECT_EQ(a.getStamina().getRecovery(), 1.0);
}

// The one-argument neck setter also recomputes the body angle as neck plus body-relative-to-neck,
// normalised to -180..180: 170 + 20 = 190 becomes -170, and -170 - 20 becomes 170. It does not
// move the global angle stamp set by the earlier timed call.
TEST(ObjectsTest, AgentNeckAngleCarriesBody) {
  struct Case {
    AngDeg neck, bodyRelNeck, body;
  };
  const Case cases[] = {
      {170, 20, -170},
      {-170, -20, 170},
      {0, 0, 0},
      {90, -90, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.neck);
    AgentObject a;
    a.setGlobalNeckAngle(10, Time(4, 0));
    // Set before the neck, because the neck setter reads it to derive the body angle.
    a.setBodyAngleRelToNeck(c.bodyRelNeck);
    EXPECT_TRUE(a.setGlobalNeckAngle(c.neck));
    EXPECT_NEAR(a.getGlobalNeckAngle(), c.neck, 1e-9);
    EXPECT_NEAR(a.getGlobalBodyAngle(), c.body, 1e-9);
    EXPECT_TIME(a.getTimeGlobalAngles(), 4, 0);  // untouched
  }
}

// Each plain setter must come back unchanged through its getter.
TEST(ObjectsTest, AgentFieldsRoundTrip) {
  AgentObject a;
  a.setViewAngle(VA_WIDE);
  a.setViewQuality(VQ_LOW);
  a.setStamina(Stamina(1234, 0.5, 0.25));
  a.setSpeedRelToNeck(VecPosition(0.3, -0.1));
  a.setPositionDifference(VecPosition(-0.5, 0.2));
  a.setArmMovable(false);
  a.setArmExpires(7);
  a.setGlobalArmPosition(VecPosition(10, -3));
  a.setTackleExpires(9);
  EXPECT_EQ(a.getViewAngle(), VA_WIDE);
  EXPECT_EQ(a.getViewQuality(), VQ_LOW);
  EXPECT_EQ(a.getStamina().getStamina(), 1234.0);
  EXPECT_EQ(a.getStamina().getEffort(), 0.5);
  EXPECT_EQ(a.getStamina().getRecovery(), 0.25);
  EXPECT_POS(a.getSpeedRelToNeck(), 0.3, -0.1);
  EXPECT_POS(a.getPositionDifference(), -0.5, 0.2);
  EXPECT_FALSE(a.getArmMovable());
  EXPECT_EQ(a.getArmExpires(), 7);
  EXPECT_POS(a.getGlobalArmPosition(), 10, -3);
  EXPECT_EQ(a.getTackleExpires(), 9);
}

// Pins the exact text of show for each record type, spaces included. In the ball's changes, -1000
// stands for the angle change that was never set. The mate's confidence is measured at its
// position time.
TEST(ObjectsTest, TextForms) {
  FixedObject flag;
  flag.setType(OBJECT_FLAG_C);
  flag.setRelativePosition(VecPosition(0, 2), Time(12, 0));
  flag.setTimeLastSeen(Time(12, 1));

  BallObject ball;
  ball.setType(OBJECT_BALL);
  ball.setRelativePosition(VecPosition(-3, 0), Time(5, 0));
  ball.setGlobalVelocity(VecPosition(0.5, -0.25), Time(6, 0));
  ball.setGlobalPosition(VecPosition(1, 2), Time(7, 0));
  ball.setRelativeDistanceChange(0.1, Time(5, 0));
  ball.setTimeLastSeen(Time(5, 0));
  ball.setGlobalPositionLastSee(VecPosition(1, 2), Time(5, 0));

  PlayerObject mate;
  mate.setType(OBJECT_TEAMMATE_3);
  mate.setGlobalPosition(VecPosition(-10, 5), Time(30, 0));
  mate.setTimeLastSeen(Time(10, 0));  // 20 cycles before its position: conf 0.8
  mate.setGlobalVelocity(VecPosition(0.2, 0), Time(30, 0));
  mate.setGlobalBodyAngle(45, Time(29, 0));
  mate.setGlobalNeckAngle(-90, Time(29, 0));
  mate.setIsKnownPlayer(true);

  // Starts at stamina 8000, which the setStamina call below replaces.
  AgentObject agent(8000);
  agent.setType(OBJECT_TEAMMATE_7);
  agent.setGlobalPosition(VecPosition(3, -4), Time(2, 0));
  agent.setBodyAngleRelToNeck(20);
  // The body angle is derived as in AgentNeckAngleCarriesBody, yet the agent's text prints b:20,
  // the angle relative to the neck.
  agent.setGlobalNeckAngle(170);
  agent.setStamina(Stamina(7500, 0.9, 1));

  // Both the relative position with its distance and angle and the separate last-seen time appear
  // in the flag's line.
  EXPECT_EQ(shown(flag), "(f c) rel(( 0, 2 ) r:2 phi:90 t:(12,0)) seen:(12,1)\n");
  EXPECT_EQ(shown(ball),
            "(b)r: 3 phi: 180 vel: ( 0.5, -0.25 ) (6,0) rel: ( -3, 0 ), (5,0) global: ( 1, 2 ), "
            "(7,0), changes: 0.1, -1000 last seen:(5,0) globalposderived: (5,0)\n");
  EXPECT_EQ(shown(mate),
            "(p Team_L 3) conf: 0.8 pos: ( -10, 5 ),(30,0) vel: ( 0.2, 0 ),(30,0) "
            "ang (b:45,n:-90),(29,0)known: 1 lastseen:(10,0)\n");
  // Velocity was never set, so it prints as the zero vector with time (-1,0).
  EXPECT_EQ(shown(agent),
            "(p Team_L 7) (global(( 3, -4 ), (2,0)) (vel(( 0, 0 ), (-1,0)) (angles(n:170, b:20) "
            "(sta:7500, eff:0.9, rec: 1)\n");
  EXPECT_EQ(shown(Stamina(10, 0.5, 0)), "(sta:10, eff:0.5, rec: 0)\n");

  // Through the base, the one-argument form is what is called.
  const Object &asObject = agent;
  EXPECT_EQ(shown(asObject), shown(agent));
}

// Player text puts the given team name between p and the shirt number. Only the start of the line
// is checked.
TEST(ObjectsTest, PlayerTextUsesGivenTeamNameWhole) {
  PlayerObject opp;
  opp.setType(OBJECT_OPPONENT_11);
  std::ostringstream os;
  opp.show("Opponent", os);
  // rfind with start 0 returns 0 only when the text begins with the prefix, so this acts as a
  // prefix test.
  EXPECT_EQ(os.str().rfind("(p Opponent 11) conf: 0 pos: ", 0), 0u);

  // A team name far beyond any fixed name buffer is written whole.
  const std::string strLong(300, 'x');
  AgentObject agent;
  agent.setType(OBJECT_TEAMMATE_2);
  std::ostringstream osLong;
  agent.show(strLong.c_str(), osLong);
  // The whole 300-character name must appear before the number, with nothing cut off.
  EXPECT_EQ(osLong.str().rfind("(p " + strLong + " 2) (global(", 0), 0u);
}
