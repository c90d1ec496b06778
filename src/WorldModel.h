#ifndef TARVILO_WORLDMODEL_H
#define TARVILO_WORLDMODEL_H

// The agent's single belief of the world: every world object, the state of the game, the
// bookkeeping of sent and performed commands, a cache of derived facts, the last raw server
// messages, and the one mutex and condition variable through which the reader thread wakes the
// main loop.
//
// Threads. The reader thread writes the raw message buffers, the receive times, referee,
// parameter and global-visual information through the setters marked "reader"; each of them
// takes mutex_newInfo itself (the mutex is recursive, so a caller that already holds it through
// lockNewInfo() may call them too). The main thread runs updateAll() holding the same mutex and
// owns every other field. The alarm-signal path (the command sender) calls only
// isQueuedActionPerformed, processQueuedCommands and the communication string, which take no
// lock: the main thread holds the alarm off while it touches them.

#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <ostream>
#include <set>

#include "Geometry.h"
#include "Objects.h"
#include "ServerSettings.h"
#include "SoccerCommand.h"
#include "SoccerTypes.h"

class PlayerSettings;
class Formations;

class WorldModel {
 public:
  // The real server describes 18 player types (ids 0 to 17) by default, so the table holds that
  // many; a type number outside it is refused.
  static constexpr int MAX_HETERO_PLAYERS = 18;
  static constexpr int MAX_TEAMMATES = 11;
  static constexpr int MAX_OPPONENTS = 11;
  static constexpr int MAX_UNKNOWN_PLAYERS = 22;
  static constexpr int MAX_FLAGS = 55;
  static constexpr int MAX_LINES = 4;
  static constexpr int MAX_MSG = 4096;    // raw server texts
  // The team message said with the next commands: a ball message is exactly 10 characters.
  static constexpr int MAX_COMM_MSG = 10;

  WorldModel(ServerSettings *ss, PlayerSettings *ps, Formations *fs);
  ~WorldModel();
  WorldModel(const WorldModel &) = delete;
  WorldModel &operator=(const WorldModel &) = delete;

  // ---------------------------------------------------------------------------- object lookup
  // Players inline and by their place in the enumeration: the most frequent question of a
  // cycle (hundreds of calls); flags, lines, the ball and the goalies out of line.
  Object *getObjectPtrFromType(ObjectT o) {
    return const_cast<Object *>(static_cast<const WorldModel *>(this)->getObjectPtrFromType(o));
  }
  const Object *getObjectPtrFromType(ObjectT o) const {
    if (o >= OBJECT_TEAMMATE_1 && o <= OBJECT_TEAMMATE_11)
      return o == agentObject.getType() ? &agentObject : &Teammates[o - OBJECT_TEAMMATE_1];
    if (o >= OBJECT_OPPONENT_1 && o <= OBJECT_OPPONENT_11)
      return o == agentObject.getType() ? &agentObject : &Opponents[o - OBJECT_OPPONENT_1];
    return getOtherObjectPtr(o);
  }

  // ------------------------------------------------------------------ iteration over object sets
  // The caller keeps iIndex between calls and passes the same set, threshold and direction each
  // time; OBJECT_ILLEGAL ends the walk. dConf -1 means "player_conf_thr" for the player sets.
  ObjectT iterateObjectStart(int &iIndex, ObjectSetT g, double dConf = -1.0,
                             bool bForward = false);
  ObjectT iterateObjectNext(int &iIndex, ObjectSetT g, double dConf = -1.0,
                            bool bForward = false);
  void iterateObjectDone(int &iIndex);

  // ---------------------------------------------------------------------- per-object queries
  VecPosition getGlobalPosition(ObjectT o) const;
  Time getTimeGlobalPosition(ObjectT o) const;
  VecPosition getGlobalPositionLastSee(ObjectT o) const;
  Time getTimeGlobalPositionLastSee(ObjectT o) const;
  VecPosition getRelativePosition(ObjectT o) const;
  double getRelativeDistance(ObjectT o) const;
  AngDeg getRelativeAngle(ObjectT o, bool bWithBody = false) const;
  VecPosition getGlobalVelocity(ObjectT o) const;
  VecPosition getGlobalVelocityLastSee(ObjectT o) const;
  Time getTimeGlobalVelocity(ObjectT o) const;
  Time getTimeChangeInformation(ObjectT o) const;
  Time getTimeLastSeen(ObjectT o) const;
  Time getTimeGlobalAngles(ObjectT o) const;
  Time getTimeGlobalArmDirection(ObjectT o) const;
  AngDeg getGlobalBodyAngle(ObjectT o) const;
  AngDeg getGlobalNeckAngle(ObjectT o) const;
  AngDeg getGlobalBodyAngleLastSee(ObjectT o) const;
  AngDeg getGlobalArmDirection(ObjectT o) const;
  AngDeg getGlobalAngle(ObjectT o) const;
  double getConfidence(ObjectT o) const {
    const Object *obj = getObjectPtrFromType(o);
    return obj ? obj->getConfidence(getCurrentTime()) : 0.0;
  }
  bool isKnownPlayer(ObjectT o) const;
  int getTackleExpires(ObjectT o = OBJECT_ILLEGAL) const;
  // -1 for an object without a player record.
  int getHeteroPlayerType(ObjectT o) const;
  // Both refuse (false) an object without a record.
  bool setTimeLastSeen(ObjectT o, Time time);
  bool setIsKnownPlayer(ObjectT o, bool b);

  // ---------------------------------------------------------------- heterogeneous player types
  // The record of type i; a type outside the table gives an all-zero record.
  // By reference: the one-cycle predictions ask a player's type for every value they use.
  const HeteroPlayerSettings &getInfoHeteroPlayer(int i) const;
  const HeteroPlayerSettings &getHeteroInfoPlayer(ObjectT o) const;
  // Refuses a type outside the table or an object without a player record (reader).
  bool setHeteroPlayerType(ObjectT o, int iIndex);
  double getEffortMax(ObjectT o) const;
  double getInertiaMoment(ObjectT o) const;
  double getPlayerSize(ObjectT o) const;
  double getStaminaIncMax(ObjectT o) const;
  double getMaximalKickDist(ObjectT o) const;
  double getPlayerDecay(ObjectT o) const;
  double getPlayerSpeedMax(ObjectT o) const;
  double getDashPowerRate(ObjectT o) const;
  double getEffectiveMaxSpeed(ObjectT o, bool bWithNoise = false) const;

  // ----------------------------------------------------------------------------------- agent
  ObjectT getAgentObjectType() const { return agentObject.getType(); }
  bool setAgentObjectType(ObjectT o);  // reader
  int getAgentIndex() const { return SoccerTypes::getIndex(getAgentObjectType()); }
  VecPosition getAgentGlobalPosition() const { return agentObject.getGlobalPosition(); }
  VecPosition getAgentGlobalVelocity() const { return agentObject.getGlobalVelocity(); }
  double getAgentSpeed() const { return agentObject.getSpeed(); }
  AngDeg getAgentGlobalNeckAngle() const { return agentObject.getGlobalNeckAngle(); }
  AngDeg getAgentGlobalBodyAngle() const { return agentObject.getGlobalBodyAngle(); }
  AngDeg getAgentBodyAngleRelToNeck() const { return agentObject.getBodyAngleRelToNeck(); }
  Stamina getAgentStamina() const { return agentObject.getStamina(); }
  double getAgentEffort() const { return agentObject.getStamina().getEffort(); }
  TiredNessT getAgentTiredNess() const;
  ViewAngleT getAgentViewAngle() const { return agentObject.getViewAngle(); }
  bool setAgentViewAngle(ViewAngleT va) { return agentObject.setViewAngle(va); }
  ViewQualityT getAgentViewQuality() const { return agentObject.getViewQuality(); }
  bool setAgentViewQuality(ViewQualityT vq) { return agentObject.setViewQuality(vq); }
  int getAgentArmExpires() const { return agentObject.getArmExpires(); }
  VecPosition getAgentArmPosition() const { return agentObject.getGlobalArmPosition(); }
  bool getAgentArmMovable() const { return agentObject.getArmMovable(); }
  // Interval between visual messages in units of the normal see interval; an illegal argument
  // means the agent's current setting.
  double getAgentViewFrequency(ViewAngleT va = VA_ILLEGAL, ViewQualityT vq = VQ_ILLEGAL) const;
  // The agent's record, for the estimation code of the update and for tests.
  AgentObject &getAgentObject() { return agentObject; }

  // ---------------------------------------------------------------------------- ball and goals
  VecPosition getBallPos() const { return getGlobalPosition(OBJECT_BALL); }
  double getBallSpeed() const { return Ball.getGlobalVelocity().getMagnitude(); }
  AngDeg getBallDirection() const { return Ball.getGlobalVelocity().getDirection(); }
  VecPosition getPosOwnGoal() const;
  VecPosition getPosOpponentGoal() const;
  double getRelDistanceOpponentGoal() const;
  AngDeg getRelAngleOpponentGoal() const;

  // ------------------------------------------------------------------------ goalkeepers, roles
  ObjectT getOwnGoalieType() const;
  ObjectT getOppGoalieType() const;
  PlayerT getPlayerType(ObjectT o = OBJECT_ILLEGAL) const;
  bool isInPlayerSet(ObjectT o, PlayerSetT ps) const;

  // -------------------------------------------------------------------------------- game state
  SideT getSide() const { return sideSide; }
  bool setSide(SideT s);  // reader
  const char *getTeamName() const { return strTeamName; }
  // A name longer than 63 characters is refused (false, one line on the error stream): a cut
  // name would no longer match the server's and every team-mate would look like an opponent.
  bool setTeamName(const char *str);
  int getPlayerNumber() const { return iPlayerNumber; }
  bool setPlayerNumber(int i);  // reader
  PlayModeT getPlayMode() const { return playMode; }
  bool setPlayMode(PlayModeT pm);  // reader
  int getGoalDiff() const { return iGoalDiff; }
  int addOneToGoalDiff();        // reader
  int subtractOneFromGoalDiff();  // reader
  SideT getSidePenalty() const { return m_sidePenalty; }
  bool setSidePenalty(SideT side);  // reader
  bool setTimeLastCatch(Time time);
  int getTimeSinceLastCatch() const;
  bool setTimeLastRefereeMessage(Time time);  // reader
  Time getTimeLastRefereeMessage() const { return timeLastRefMessage; }
  BallStatusT getCheckBallStatus() const { return bsCheckBall; }
  bool setCheckBallStatus(BallStatusT bs);  // reader
  Time getTimeCheckBall() const { return timeCheckBall; }
  bool setTimeCheckBall(Time time);  // reader
  ObjectT getObjectFocus() const { return m_objFocus; }
  bool setObjectFocus(ObjectT o);
  // The text said with the next commands; at most MAX_COMM_MSG characters are kept.
  const char *getCommunicationString() const { return m_strCommunicate; }
  bool setCommunicationString(const char *str);
  bool getRecvThink() const { return m_bRecvThink; }
  SoccerCommand getChangeViewCommand() const { return m_changeViewCommand; }
  bool setChangeViewCommand(SoccerCommand soc);
  bool setSubstitutedOpp(ObjectT o);  // reader
  ObjectT getSubstitutedOpp();

  // ------------------------------------------------------------------------ play-mode predicates
  // PM_ILLEGAL means the current play mode; with no side known every side-dependent one is false.
  bool isKickOffUs(PlayModeT pm = PM_ILLEGAL) const;
  bool isKickOffThem(PlayModeT pm = PM_ILLEGAL) const;
  bool isKickInUs(PlayModeT pm = PM_ILLEGAL) const;
  bool isKickInThem(PlayModeT pm = PM_ILLEGAL) const;
  bool isCornerKickUs(PlayModeT pm = PM_ILLEGAL) const;
  bool isCornerKickThem(PlayModeT pm = PM_ILLEGAL) const;
  bool isGoalKickUs(PlayModeT pm = PM_ILLEGAL) const;
  bool isGoalKickThem(PlayModeT pm = PM_ILLEGAL) const;
  bool isFreeKickUs(PlayModeT pm = PM_ILLEGAL) const;
  bool isFreeKickThem(PlayModeT pm = PM_ILLEGAL) const;
  bool isFreeKickFaultUs(PlayModeT pm = PM_ILLEGAL) const;
  bool isFreeKickFaultThem(PlayModeT pm = PM_ILLEGAL) const;
  bool isOffsideUs(PlayModeT pm = PM_ILLEGAL) const;
  bool isOffsideThem(PlayModeT pm = PM_ILLEGAL) const;
  bool isBackPassUs(PlayModeT pm = PM_ILLEGAL) const;
  bool isBackPassThem(PlayModeT pm = PM_ILLEGAL) const;
  bool isPenaltyUs(PlayModeT pm = PM_ILLEGAL) const;
  bool isPenaltyThem(PlayModeT pm = PM_ILLEGAL) const;
  bool isBeforeKickOff(PlayModeT pm = PM_ILLEGAL) const;
  bool isDeadBallUs(PlayModeT pm = PM_ILLEGAL) const;
  bool isDeadBallThem(PlayModeT pm = PM_ILLEGAL) const;
  // A pause in which the server refuses every kick: before a kick-off, after a goal, and the
  // pauses after an offside, a back pass, a free-kick fault, a catch fault or a foul.
  bool isStoppage(PlayModeT pm = PM_ILLEGAL) const;
  // Our restart that the first kick takes: kick-off, kick-in, corner, free kick, goal kick.
  bool isSetPieceUs(PlayModeT pm = PM_ILLEGAL) const;

  // The agent took our restart and nobody else has played the ball since: touching it again
  // would be a free-kick fault. Set as the kick is sent; over when another player plays the
  // ball, or a new restart or pause begins.
  void setSetPieceTaken();
  bool isSetPieceTaken() const;
  // A player sent off by the referee (red card) no longer counts in any set of players.
  void setSentOff(ObjectT o);  // reader
  bool isSentOff(ObjectT o) const {
    const int i = SoccerTypes::getIndex(o);
    if (!SoccerTypes::isKnownPlayer(o) || i < 0 || i >= 11) return false;
    return m_bSentOff[SoccerTypes::isTeammate(o) ? i : MAX_TEAMMATES + i];
  }
  // When the seen ball last departed from its predicted course by more than the noise allows
  // (somebody played it), and whether a player other than the agent stood close enough to.
  Time getTimeBallCourseChanged() const { return m_timeBallCourseChanged; }
  // The ball lies within the agent's kickable area even at the farthest it may truly lie: as
  // seen this cycle (the server rounds the seen distance), or carried on from a sighting of the
  // cycle before, when nobody else stood in reach to play it, the agent guessed no collision with
  // it meanwhile, and what its roll and the agent's own kick may have added still leaves it in
  // reach; never where only a team-mate's message placed it. A kick would surely meet it.
  bool isBallKickableOnFreshInformation();
  // How much farther than believed the ball may truly lie, by the rounding of its last seen
  // distance, its roll since and the agent's own kick since (0 for a ball never seen).
  double getBallDistUncertainty() const;
  // The distance from pos to the nearest known player other than the agent (1000 for none).
  double getDistOtherPlayerTo(VecPosition pos);

  // ------------------------------------------------------------------------------- commands
  int getNrOfCommands(CommandT c) const;
  bool setNrOfCommands(CommandT c, int i);  // reader (full state) and body-sense parsing
  // False when a command sent in the cycle before the last body-sense message was not performed.
  bool isQueuedActionPerformed() const;
  // Called by the command sender with what it has just sent (signal path: takes no lock).
  void processQueuedCommands(SoccerCommand commands[], int iCommands);
  SoccerCommand getQueuedCommand(CommandT c) const;
  bool isPerformedCommand(CommandT c) const;
  int getNrHoles() const { return iNrHoles; }

  // ------------------------------------------------------------------------------------ times
  Time getTimeLastSeeMessage() const { return timeLastSeeMessage; }
  Time getTimeLastRecvSeeMessage() const { return timeLastRecvSeeMessage; }
  Time getTimeLastSenseMessage() const { return timeLastSenseMessage; }
  Time getTimeLastRecvSenseMessage() const { return timeLastRecvSenseMessage; }
  Time getTimeLastHearMessage() const { return timeLastHearMessage; }
  bool setTimeLastHearMessage(Time time);  // reader
  Time getTimeLastSeeGlobalMessage() const { return timeLastRecvSeeMessage; }
  Time getCurrentTime() const {
    return iPlayerNumber != 0 ? timeLastRecvSenseMessage : getTimeLastSeeGlobalMessage();
  }
  int getCurrentCycle() const { return getCurrentTime().getTime(); }
  bool isTimeStopped() const { return getCurrentTime().isStopped(); }
  bool isLastMessageSee() const { return timeLastSeeMessage == timeLastSenseMessage; }
  bool isFullStateOn(SideT s = SIDE_ILLEGAL) const;

  // --------------------------------------------------------------------------- feature cache
  Feature getFeature(FeatureT type) const;
  bool setFeature(FeatureT type, Feature feature);
  bool isFeatureRelevant(FeatureT type);

  // ---------------------------------------------------------------------------- close players
  std::list<ObjectT> getListCloseOpponents(VecPosition pos, double dDist);
  std::list<ObjectT> getListCloseTeamMates(VecPosition pos, double dDist);

  // ------------------------------------------------------------------------ tackle probability
  double getProbTackleSucceeds(ObjectT o = OBJECT_ILLEGAL, int iExtraCycles = 0,
                               VecPosition *pos = nullptr);
  double getProbTackleClosestOpp(int iExtraCycles = 0);

  // -------------------------------------------------------------------------- synchronisation
  // Both record a receive time and wake the main loop (reader).
  bool setTimeLastSenseMessage(Time time);
  bool setTimeLastSeeMessage(Time time);
  // Recomputes the relative positions from the exact global ones, then as setTimeLastSeeMessage.
  bool setTimeLastSeeGlobalMessage(Time time);
  bool processRecvThink(bool b);
  // Wakes the main loop without news, so that it sees at once that it has to end.
  void wakeMainLoop();
  // Waits for new information at most "server_time_out" seconds; false when none came.
  bool waitForNewInformation();
  // The main loop's own reading: pump(ms) waits at most ms milliseconds for one server message
  // and handles it (1), or returns 0 when none came and -1 when no more can come. Once a reader
  // thread hands over (handOverReading), waitForNewInformation reads with it instead of waiting
  // to be woken: in synchronous mode the messages of a cycle then cost no thread switch at all.
  void setMessagePump(std::function<int(int)> pump) { m_pump = std::move(pump); }
  // False, and the reader goes on, when there is no pump to hand over to.
  bool handOverReading();
  // For a reader that stores several things as one hand-over.
  std::unique_lock<std::recursive_mutex> lockNewInfo() {
    return std::unique_lock<std::recursive_mutex>(mutex_newInfo);
  }

  // Raw server texts (reader). Each cuts at the buffer size; false when the text was cut.
  bool setLastSeeMessage(const char *str);
  bool setLastSenseMessage(const char *str);
  bool setLastHearMessage(const char *str);
  const char *getLastSeeMessage() const { return strLastSeeMessage; }
  const char *getLastSenseMessage() const { return strLastSenseMessage; }
  const char *getLastHearMessage() const { return strLastHearMessage; }

  // ----------------------------------------------------------------------- team communication
  // Keeps a heard team-mate text for the decoder (reader); a longer text than the buffer is cut.
  bool storePlayerMessage(int iPlayer, const char *strMsg, int iCycle);
  const char *getPlayerMessage() const { return m_strPlayerMsg; }
  int getCycleInPlayerMessage() const { return m_iCycleInMsg; }
  Time getTimePlayerMessage() const { return m_timePlayerMsg; }
  int getMessageSender() const { return m_iMessageSender; }
  // Decodes the kept team message (the message format belongs to the team communication code).
  bool processPlayerMessage();
  // Heard positions enter the model when they are better than what it believes; a heard
  // confidence c dates the information (1 - c) * 100 cycles back. Each returns whether the model
  // changed.
  bool processPerfectHearInfo(ObjectT o, VecPosition posGlobal, double dConf, bool bIsGoalie);
  bool processUnsureHearInfo(ObjectT o, VecPosition posGlobal, double dConf);
  bool processPerfectHearInfoBall(VecPosition posGlobal, VecPosition vel, double dConf);
  double getCommOffsideX() const { return m_dCommOffsideX; }
  Time getTimeCommOffsideX() const { return m_timeCommOffsideX; }

  // ----------------------------------------------------------------- update cycle (update code)
  bool updateAll();
  bool updateAfterSenseMessage();
  bool updateAfterSeeMessage();
  void inferPlayOnFromBall();
  // Where the last visual message put o, from its distance and direction seen from the agent.
  VecPosition getSeenGlobalPosition(const Object &o) const;
  void processCatchedBall(RefereeMessageT rm, Time time);  // reader
  // Stores one type from a player_type message (reader); false (and a line on the error stream)
  // for a type number outside the table.
  bool processNewHeteroPlayer(int iIndex, double dPlayerSpeedMax, double dStaminaIncMax,
                              double dPlayerDecay, double dInertiaMoment, double dDashPowerRate,
                              double dPlayerSize, double dKickableMargin, double dKickRand,
                              double dExtraStamina, double dEffortMax, double dEffortMin);
  bool updateSSToHeteroPlayerType(int iIndex);
  bool updateRelativeFromGlobal();
  bool updateObjectRelativeFromGlobal(ObjectT o);
  bool updateDynamicObjectForNextCycle(ObjectT o, int iCycles);

  // ------------------------------------------------------------------------ perception records
  void processLastSenseMessage();
  bool processNewAgentInfo(ViewQualityT vq, ViewAngleT va, double dStamina, double dEffort,
                           double dSpeed, AngDeg angSpeed, AngDeg angHeadAngle,
                           int iTackleExpires, int iArmMovable, int iArmExpires,
                           VecPosition posArm);  // reader (full state) and body-sense parsing
  void processLastSeeMessage();
  void processNewObjectInfo(ObjectT o, Time time, double dDist, int iDir, double dDistChange,
                            double dDirChange, AngDeg angRelBodyAng, AngDeg angRelNeckAng,
                            bool isGoalie, ObjectT objMin, ObjectT objMax, double dPointDir,
                            bool isTackling);
  bool processSeeGlobalInfo(ObjectT o, Time time, VecPosition pos, VecPosition vel,
                            AngDeg angBody, AngDeg angNeck);  // reader
  int getNrUnknownPlayers() const { return iNrUnknownPlayers; }
  // Slot i of the unnamed players of the last visual message; an empty record outside the slots.
  const PlayerObject &getUnknownPlayer(int i) const;

  // ------------------------------------------------------- localisation and estimation steps
  bool updateAgentObjectAfterSee();
  bool updateAgentAndBallAfterSense();
  bool updateDynamicObjectAfterSee(ObjectT o);

  // ------------------------------------------------------------------------- self-localisation
  // The filter; false when no candidate fitted the flags and the closed form had to be used.
  bool calculateStateAgent(VecPosition *posGlobal, VecPosition *velGlobal, AngDeg *angGlobal);
  // Closed form from every pair of flags seen, blended by the width of their distance intervals.
  bool calculateStateAgent2(VecPosition *posGlobal, VecPosition *velGlobal, AngDeg *angGlobal);
  VecPosition calculatePosAgentWith2Flags(ObjectT objFlag1, ObjectT objFlag2);
  // Circular mean of the neck directions the flags seen give from pos; UnknownAngleValue without.
  AngDeg calculateAngleAgentWithPos(VecPosition pos);
  void initParticlesAgent(VecPosition posInitial);
  // Rebuilds the candidates on an arc around the nearest flag seen.
  void initParticlesAgent(AngDeg angGlobal);
  // Packs the candidates that fit every flag seen to the front; returns how many there are.
  int checkParticlesAgent(AngDeg angGlobalNeck);
  void updateParticlesAgent(VecPosition vel, bool bAfterSense);
  void resampleParticlesAgent(int iLeft);
  VecPosition averageParticles(VecPosition *posArray, int iLength);
  // Candidate i; (-1000, -1000) outside the array.
  VecPosition getParticleAgent(int i) const;
  static double invQuantizeMin(double dOutput, double dQuantizeStep);
  static double invQuantizeMax(double dOutput, double dQuantizeStep);
  // The server blurs distances twice (log, then linear); invert both steps to bound the truth.
  static bool getMinMaxDistQuantizeValue(double dOutput, double *dMin, double *dMax, double x1,
                                         double x2);

  // ----------------------------------------------------------------- ball and player estimation
  bool updateBallAfterKick(SoccerCommand soc);
  bool updateBallForCollision(VecPosition posAgent);
  bool calculateStateBall(VecPosition *posGlobal, VecPosition *velGlobal);
  // Whether the ball seen at posSeen lies off the course its estimate predicted by more than the
  // noise allows: somebody played it. Notes the time, and ends the taker's wait when another
  // player was close enough to have played it.
  bool ballDepartedFromPrediction(VecPosition posSeen);
  bool calculateStatePlayer(ObjectT o, VecPosition *posGlobal, VecPosition *velGlobal);
  // From the distance and direction change of the latest visual message; (-1000, -1000) for an
  // object without a record.
  VecPosition calculateVelocityDynamicObject(ObjectT o);
  bool getWasCollision() const { return m_bWasCollision; }
  Time getTimeLastCollision() const { return m_timeLastCollision; }
  bool getPerformedKick() const { return m_bPerformedKick; }

  // -------------------------------------------------------- identification of unnamed players
  ObjectT getMaxRangeUnknownPlayer(ObjectT obj, char *strMsg);
  bool mapUnknownPlayers(Time time);
  bool removeGhosts();

  // ----------------------------------------------------------------------- high-level queries
  // Every set query walks the set backwards; a candidate must be strictly better to replace the
  // best so far, so among equals the first visited wins. dConfThr -1 means "player_conf_thr".
  bool isConfidenceGood(ObjectT o) const;
  double getMaxTraveledDistance(ObjectT o) const;
  ObjectT getClosestInSetTo(ObjectSetT set, ObjectT objTarget, double *dDist = nullptr,
                            double dConfThr = -1.0);
  ObjectT getClosestInSetTo(ObjectSetT set, VecPosition pos, double *dDist = nullptr,
                            double dConfThr = -1.0);
  ObjectT getFastestInSetTo(ObjectSetT set, ObjectT obj, int *iCyclesToIntercept = nullptr);
  ObjectT getFirstEmptySpotInSet(ObjectSetT set, int iUnknownPlayer = -1);
  VecPosition getStrategicPosition(int iPlayer = -1, FormationT ft = FT_ILLEGAL);

  // Closest, second closest and furthest: OBJECT_ILLEGAL with distance 1000 (furthest: -1000)
  // when the set yields nobody.
  ObjectT getSecondClosestInSetTo(ObjectSetT set, ObjectT obj, double *dDist = nullptr,
                                  double dConfThr = -1.0);
  ObjectT getFurthestInSetTo(ObjectSetT set, ObjectT objTarget, double *dDist = nullptr,
                             double dConfThr = -1.0);
  // Only members of the last visual message, by their relative distance.
  ObjectT getClosestRelativeInSet(ObjectSetT set, double *dDist = nullptr);
  ObjectT getSecondClosestRelativeInSet(ObjectSetT set, double *dDist = nullptr);
  ObjectT getFurthestRelativeInSet(ObjectSetT set, double *dDist = nullptr);
  // The member closest to line l among those whose foot point on l lies between pos1 and pos2;
  // dDistPos1ToPoint gets the distance from pos1 to that foot point.
  ObjectT getClosestInSetTo(ObjectSetT set, Line l, VecPosition pos1, VecPosition pos2,
                            double *dDistObjToLine = nullptr, double *dDistPos1ToPoint = nullptr);
  // OBJECT_ILLEGAL for o means the agent; (-1000, -1000) when no opponent is known.
  VecPosition getPosClosestOpponentTo(double *dDist = nullptr, ObjectT o = OBJECT_ILLEGAL);

  int getNrInSetInCircle(ObjectSetT set, Circle c);
  // A null rectangle counts every member.
  int getNrInSetInRectangle(ObjectSetT set, Rect *rect = nullptr);
  // dWidth is the tangent of the cone's half angle; the cone runs from start towards end.
  int getNrInSetInCone(ObjectSetT set, double dWidth, VecPosition start, VecPosition end);

  Time getTimeFromConfidence(double dConf) const;
  bool isConfidenceVeryGood(ObjectT o) const;
  bool isVisible(ObjectT o) const;

  // The second-last opponent (the unseen goalkeeper assumed behind the last one when he is not
  // known), and its x; OBJECT_ILLEGAL and 0 when no opponent at x > 0 is known well enough.
  ObjectT getLastOpponentDefender(double *dX = nullptr);
  double getOffsideX(bool bIncludeComm = true);
  bool isOnside(ObjectT obj);

  // Named areas of the field in the agent's coordinates.
  bool isInField(VecPosition pos, double dMargin = 0.0) const;
  bool isBeforeGoal(VecPosition pos) const;
  bool isInTheirPenaltyArea(VecPosition pos) const;
  bool isPequenaAreaATT(VecPosition pos) const;
  // Both penalty areas count in normal play: the x bound is compared as an absolute value.
  bool isInOwnPenaltyArea(VecPosition pos) const;
  bool isPequenaAreaDEF(VecPosition pos) const;
  bool isInterMediareaATT(VecPosition pos) const;
  bool isInterMediareaDEF(VecPosition pos) const;
  bool isMeioCampoATT(VecPosition pos) const;
  bool isMeioCampoDEF(VecPosition pos) const;
  bool isLateralATT(VecPosition pos) const;
  bool isLateralDEF(VecPosition pos) const;

  bool isBallKickable() const;
  bool isBallCatchable() const;
  bool isBallInOwnPenaltyArea() const;
  bool isBallInOurPossesion();

  // The member that first reaches a point starting at pos and moving by vel, vel shrinking by
  // dDecay a cycle.
  ObjectT getFastestInSetTo(ObjectSetT set, VecPosition pos, VecPosition vel, double dDecay,
                            int *iCyclesToIntercept = nullptr);
  // One sweep over the ball's path fills the five fastest-to-ball features of the cycle.
  void createInterceptFeatures();

  VecPosition getStrategicPosition(ObjectT obj, FormationT ft = FT_ILLEGAL);
  // The formation index whose strategic position is closest to pos, -1 when none qualifies.
  int getClosestPlayerInFormationTo(VecPosition pos, bool bIncludeGoalie = false,
                                    ObjectT objWithout = OBJECT_ILLEGAL, PlayerSetT ps = PS_ALL,
                                    FormationT ft = FT_ILLEGAL);

  // Marking and free directions. Where to stand to mark an opponent at pos (dDist is the distance
  // for the ball and bisector rules); (0, 0) for MARK_ILLEGAL.
  VecPosition getMarkingPosition(VecPosition pos, double dDist, MarkT mark);
  // Where the ray from pos in direction ang leaves the field pulled in by dDist (with
  // bWithPenalty, the front of their penalty area stops it too); pos itself when it already
  // stands outside and runs out.
  VecPosition getOuterPositionInField(VecPosition pos, AngDeg ang, double dDist,
                                      bool bWithPenalty);
  // The direction inside [angMin, angMax] furthest from the opponents the agent has within
  // dDist; angLargest (may be null) gets half the width of that gap.
  AngDeg getDirectionOfWidestAngle(VecPosition posOrg, AngDeg angMin, AngDeg angMax,
                                   AngDeg *angLargest, double dDist);
  bool isOpponentAtAngle(AngDeg ang, double dDist);
  // No opponent within dDist of the point dDist away from obj in direction ang.
  bool isEmptySpace(ObjectT obj, AngDeg ang, double dDist);
  // Team-mate obj is near the ball and not behind it.
  bool coordinateWith(ObjectT obj);
  // The ball, as now moving, runs over the own goal line near the goal within 19 cycles.
  bool isBallHeadingToGoal();

  // ------------------------------------------------------------ turn, kick and dash conversions
  // The server's formulas for the motion a command argument gives, and their inverses.
  double getActualTurnAngle(AngDeg angTurn, double dSpeed, ObjectT o = OBJECT_ILLEGAL) const;
  double getAngleForTurn(AngDeg angDesiredAngle, double dSpeed,
                         ObjectT obj = OBJECT_ILLEGAL) const;
  double getEndSpeedFromFirstSpeed(double dFirstSpeed, double dCycles) const;
  // A negative dDecay means "ball_decay".
  double getFirstSpeedFromEndSpeed(double dEndSpeed, double dCycles, double dDecay = -1.0) const;
  double getFirstSpeedFromDist(double dDist, double dCycles, double dDecay = -1.0) const;
  double getPowerForDash(VecPosition posRelTo, AngDeg angBody, VecPosition vel, double dEffort,
                         int iCycles = 1) const;
  double getKickSpeedToTravel(double dDistance, double dEndSpeed) const;
  double getActualKickPowerRate() const;
  // Not clamped to "maxpower": the caller decides what to do with a speed out of reach.
  double getKickPowerForSpeed(double dDesiredSpeed) const;

  // -------------------------------------------------------------- prediction and interception
  // The server's physics run forward. States are out-parameters; a null Stamina means stamina is
  // not simulated, a null posIn/velIn/angBodyIn means the object's current value.
  void predictStaminaAfterDash(double dPower, Stamina *stamina);
  void predictStateAfterDash(double dActualPower, VecPosition *pos, VecPosition *vel,
                             Stamina *sta, double dDirection, ObjectT obj);
  void predictStateAfterTurn(AngDeg dSendAngle, VecPosition *pos, VecPosition *vel,
                             AngDeg *angBody, AngDeg *angNeck, ObjectT obj,
                             Stamina *sta = nullptr);
  // False for a command that does not move the player (say, change_view, ...).
  bool predictStateAfterCommand(SoccerCommand com, VecPosition *pos, VecPosition *vel,
                                AngDeg *angGlobalBody, AngDeg *angGlobalNeck, ObjectT obj,
                                Stamina *sta = nullptr);
  bool predictAgentStateAfterCommand(SoccerCommand com, VecPosition *pos, VecPosition *vel,
                                     AngDeg *angGlobalBody, AngDeg *angGlobalNeck, Stamina *sta);
  bool predictObjectStateAfterCommand(ObjectT obj, SoccerCommand com, VecPosition *pos,
                                      VecPosition *vel, AngDeg *angGlobalBody,
                                      AngDeg *angGlobalNeck, Stamina *sta = nullptr);
  VecPosition predictAgentPosAfterCommand(SoccerCommand com);
  void predictBallInfoAfterCommand(SoccerCommand soc, VecPosition *pos = nullptr,
                                   VecPosition *vel = nullptr);
  VecPosition predictPosAfterNrCycles(ObjectT o, double dCycles, int iDashPower = 100,
                                      VecPosition *posIn = nullptr, VecPosition *velIn = nullptr,
                                      bool bUpdate = true);
  VecPosition predictAgentPos(int iCycles, int iDashPower = 0);
  VecPosition predictFinalAgentPos(VecPosition *pos = nullptr, VecPosition *vel = nullptr);
  int predictNrCyclesForDistance(ObjectT o, double dDist, double dSpeed);
  int predictNrCyclesToPoint(ObjectT o, VecPosition posTo);
  int predictNrCyclesToObject(ObjectT objFrom, ObjectT objTo);
  SoccerCommand predictCommandTurnTowards(ObjectT obj, VecPosition posTo, int iCycles,
                                          double dDistBack, bool bMoveBack,
                                          VecPosition *posIn = nullptr,
                                          VecPosition *velIn = nullptr,
                                          AngDeg *angBodyIn = nullptr);
  SoccerCommand predictCommandToMoveToPos(ObjectT obj, VecPosition posTo, int iCycles,
                                          double dDistBack = 2.5, bool bMoveBack = false,
                                          VecPosition *posIn = nullptr,
                                          VecPosition *velIn = nullptr,
                                          AngDeg *angBodyIn = nullptr);
  bool isCollisionAfterCommand(SoccerCommand soc);
  SoccerCommand predictCommandToInterceptBall(ObjectT obj, SoccerCommand socClose,
                                              int *iCycles = nullptr,
                                              VecPosition *posIntercept = nullptr,
                                              VecPosition *posIn = nullptr,
                                              VecPosition *velIn = nullptr,
                                              AngDeg *angBodyIn = nullptr);

  // ------------------------------------------------------------------------------ drawing log
  // Drawing lines go to LogDraw, in the viewer's frame (the left team's view, y upwards), each
  // only when its level is on. Lines, circles, the players and the coordination line are not
  // drawn in a cycle that isDrawingCycle() refuses; the ball is. Each returns whether it wrote.
  bool logLine(int iLogLevel, VecPosition pos1, VecPosition pos2, bool bAll = false);
  bool logCircle(int iLogLevel, VecPosition pos, double dRadius, bool bAll = false);
  bool logDrawInfo(int iLogLevel);
  bool logDrawBallInfo(int iLogLevel);
  bool logCoordInfo(int iLogLevel);
  // False in cycle 0 and every whole multiple of half_time * simulator_step.
  bool isDrawingCycle() const;
  // Who of the fastest team-mate and its forward partner draws the line between them, and the
  // partner in "logs/coord<number>.txt"; its trace goes to Log at level 701.
  void drawCoordinationGraph();
  // One numeric trace line of the agent, the ball and every player in Log; -10 marks a value not
  // known well enough. OBJECT_ILLEGAL leaves the agent's fields out.
  void logObjectInformation(int iLogLevel, ObjectT objAgent);

  // ---------------------------------------------------------------------------------- output
  void show(std::ostream &os) const;
  // One object's text (nothing without a record), or each member of the usual iteration.
  void show(ObjectT o, std::ostream &os);
  void show(ObjectSetT set, std::ostream &os);
  void showQueuedCommands(std::ostream &os) const;

 private:
  // The member of set closest to pos, leaving out objSkip; shared by both getClosestInSetTo.
  ObjectT closestInSetTo(ObjectSetT set, VecPosition pos, ObjectT objSkip, double *dDist,
                         double dConfThr);
  // The player record of a known player or a goalkeeper alias; none for anything else.
  PlayerObject *getPlayerPtr(ObjectT o);
  const PlayerObject *getPlayerPtr(ObjectT o) const;
  DynamicObject *getDynamicPtr(ObjectT o);
  bool isSide(SideT s) const { return sideSide == s; }
  PlayModeT modeOf(PlayModeT pm) const { return pm == PM_ILLEGAL ? playMode : pm; }
  bool isLeftRight(PlayModeT pm, PlayModeT pmLeft, PlayModeT pmRight, bool bUs) const;
  // The agent's drawing colour; grey until the agent knows its number.
  const char *getAgentColor() const;
  VecPosition toViewer(VecPosition pos) const;
  // The drawings that end every update: fastest players (460), coordination (701), offside (602).
  void logUpdateDrawings();

  // Configuration links (not owned).
  ServerSettings *SS;
  PlayerSettings *PS;
  HeteroPlayerSettings pt[MAX_HETERO_PLAYERS];  // written by the reader under mutex_newInfo
  Formations *formations;

  // Message times: the Recv ones are written by the reader under mutex_newInfo; the others by
  // the update on the main thread.
  Time timeLastSeeMessage;
  Time timeLastRecvSeeMessage;
  Time timeLastSenseMessage;
  Time timeLastRecvSenseMessage;
  Time timeLastHearMessage;
  bool bNewInfo;  // guarded by mutex_newInfo
  Time timeLastCatch;
  Time timeLastRefMessage;

  // Game state, written by the reader under mutex_newInfo.
  char strTeamName[64];
  int iPlayerNumber;  // 0 until the init answer is read
  SideT sideSide;
  PlayModeT playMode;
  bool m_bBallSeenOnSpot = false;  // on the centre spot, seen since the play mode last changed
  int iGoalDiff;

  // Objects: main thread, and the reader for global information under mutex_newInfo.
  BallObject Ball;
  // getObjectPtrFromType for everything but a known player.
  const Object *getOtherObjectPtr(ObjectT o) const;

  AgentObject agentObject;
  PlayerObject Teammates[MAX_TEAMMATES];
  PlayerObject Opponents[MAX_OPPONENTS];
  PlayerObject UnknownPlayers[MAX_UNKNOWN_PLAYERS];
  int iNrUnknownPlayers;
  FixedObject Flags[MAX_FLAGS];
  FixedObject Lines[MAX_LINES];

  VecPosition particlesPosAgent[iNrParticlesAgent];
  // Self-localisation (main thread): the motion by which the candidates were last moved, taken
  // back when a visual message brings a better estimate of it. Per world model rather than per
  // process, so that two models in one process do not move each other's candidates.
  VecPosition m_velParticlesPrev;

  // Command bookkeeping: queuedCommands by the command sender (alarm held off by the main
  // thread), the counters by the body-sense parsing (or the reader with full state on).
  SoccerCommand queuedCommands[CMD_MAX_COMMANDS];
  bool performedCommands[CMD_MAX_COMMANDS];
  int iCommandCounters[CMD_MAX_COMMANDS];

  Time timeCheckBall;
  BallStatusT bsCheckBall;

  std::recursive_mutex mutex_newInfo;
  std::condition_variable_any cond_newInfo;
  std::function<int(int)> m_pump;  // set before the reader starts
  bool m_bMainReads = false;       // guarded by mutex_newInfo
  bool m_bRecvThink;

  // Team communication: m_strPlayerMsg and its companions by the reader under mutex_newInfo,
  // m_strCommunicate by the main thread and the command sender.
  char m_strPlayerMsg[MAX_MSG];
  int m_iCycleInMsg;
  Time m_timePlayerMsg;
  int m_iMessageSender;
  char m_strCommunicate[MAX_COMM_MSG + 1];
  ObjectT m_objFocus;
  double m_dCommOffsideX;
  Time m_timeCommOffsideX;

  Feature m_features[MAX_FEATURES];
  bool m_bPerformedKick;
  std::set<ObjectT> m_setSubstitutedOpp;
  SoccerCommand m_changeViewCommand;
  SideT m_sidePenalty;
  bool m_bWasCollision;
  Time m_timeLastCollision;
  // Our restart taken by the agent (see isSetPieceTaken): set by the main thread, cleared by the
  // reader (a new play mode) and the main thread (another player played the ball); guarded by
  // mutex_newInfo.
  bool m_bSetPieceTaken = false;
  PlayModeT m_pmSetPieceTaken = PM_ILLEGAL;
  // Players sent off, by the reader under mutex_newInfo; read by the set walks.
  bool m_bSentOff[MAX_TEAMMATES + MAX_OPPONENTS] = {};
  Time m_timeBallCourseChanged{-1, 0};  // main thread
  // How far beyond its last seen distance the ball may lie: the rounding of that distance;
  // main thread.
  double m_dBallSeenDistExcess = 0;
  // How far the agent's last kick may have sent the ball off the course it expects; main thread.
  double m_dOwnKickError = 0;
  // The ball's place comes from a team-mate's message (whole metres) since it was last seen;
  // main thread.
  bool m_bBallHeardSinceSeen = false;
  int iNrHoles;
  // Raw texts, written by the reader under mutex_newInfo.
  char strLastSeeMessage[MAX_MSG];
  char strLastSenseMessage[MAX_MSG];
  char strLastHearMessage[MAX_MSG];
  char m_colorPlayers[11][8];
  int m_iMultX;
  int m_iMultY;

  // Kept between calls of updateAll (main thread only). They belong to the one world model of
  // the process, so they live here rather than in function statics.
  Time m_timeLastSenseUpdate;
  Time m_timeLastSeeUpdate;
  Time m_timeLastSayUpdate;
  Time m_timeLastHoleRecorded;
  Time m_timeBeginInterval;
  int m_iNrHolesLastTime;
  // The body-sense time at which isFeatureRelevant last consulted the kick flag.
  Time m_timeKickChecked;
  // The last opponent seen with the goalie mark.
  mutable ObjectT m_objLastOppGoalie;

  // Call guard of createInterceptFeatures (main thread only): the body-sense time of its last
  // call and how often it ran in that cycle.
  Time m_timeLastInterceptCall{0, 0};
  int m_iInterceptCallCount = 0;

  friend class WorldModelTestAccess;
};

#endif
