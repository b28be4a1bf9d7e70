// The five records the two machines of a LAN match trade, as they travel: packed little-endian,
// fixed size, no type field (the receiver knows the record by its screen). Each is encoded
// and decoded field by field, and a receiver takes a payload only through its Accept check,
// which drops a payload of any other size or with a value the game would misuse.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kLanLineupSize = 10;  // 0 to 4 outfield, 5 keeper, 6 to 9 bench
constexpr int kLanPlayers = 12;     // 0 to 5 the host's side, 6 to 11 the client's
constexpr int32_t kLanKeeperA = 5, kLanKeeperB = 11;  // the two sides' keepers
constexpr int32_t kLanBallFrames = 20;                // the ball's rolling frames
// (The match numbers its footballers and the ball's frames the same way: match/lan_match.cpp
// holds it to that.)

// Every field sits at its natural alignment on the wire, so with the filler written out the
// records below have exactly the wire's layout (checked in the source); the bytes are still
// written and read one field at a time, never by copying the record.

// Client to host in the join lobby: the client's line-up.
struct LineupMessage {
    int32_t lineup[kLanLineupSize];  // character indices 0 to 120
};
constexpr size_t kLineupMessageBytes = 40;

// Host to client in the host lobby.
struct LobbyStateMessage {
    uint8_t start;                   // non-zero while the host moves into team setup
    uint8_t filler[3];
    int32_t lineup[kLanLineupSize];  // the host's line-up
};
constexpr size_t kLobbyStateMessageBytes = 44;

// Both ways, once from each of the two waits of the match load.
struct ArrangementMessage {
    uint8_t lineupReady;
    uint8_t loadReady;
    uint8_t filler[2];
    int32_t lineup[kLanLineupSize];
    int32_t formation;  // 1 to 6 from the client; the host's is filler, never read
    uint8_t phase;      // 0 from the line-up wait, 1 from the load wait
    uint8_t filler2[3];
};
constexpr size_t kArrangementMessageBytes = 52;

// Host to client every frame of the match and of the goal screen.
struct SnapshotMessage {
    int32_t nextToken;  // 0 none, -10 restart after the ball went out, 3 half time, 13 full time
    float camera[6];    // eye x, y, z, focus x, y, z
    float footballerX[kLanPlayers];
    float footballerZ[kLanPlayers];
    float footballerFacing[kLanPlayers];
    int32_t footballerFrame[kLanPlayers];
    int32_t hp[kLanPlayers];
    int32_t mp[kLanPlayers];
    float markerX, markerZ;  // the free-ball marker
    float ballPosition[3];
    float ballRotation[3];
    int32_t ballFrame;  // rolling frame 0 to 19
    uint8_t ballFree;
    uint8_t filler1[3];
    int32_t ballOwner;  // -1 none
    float ballShadowRotation;
    int32_t emotion[kLanPlayers];  // icon 0 to 5, 6 none
    uint8_t skillReady[kLanPlayers];
    uint8_t restartPending;  // set only in a snapshot whose next Token is -10
    uint8_t restartEndLine;
    uint8_t duelFrozen;
    uint8_t duelActive;
    uint8_t actionRunning;
    uint8_t filler2[3];
    int32_t actionActor;
    uint8_t specialActive;
    uint8_t filler3[3];
    int32_t actionEffect;
    uint8_t cutInStarted[2];        // team A, team B; one-shot
    uint8_t cutInShowsKeeper[2];    // team A, team B
    int32_t specialShooter;
    int32_t specialShotId;
    uint8_t specialSaveArmed;
    uint8_t filler4[3];
    int32_t duelKeeper;     // 5 or 11 (0 before the host's first duel)
    int32_t keeperSkillId;  // a 16-bit value, sign-extended
    int32_t minutes, seconds;
    int32_t goalsA, goalsB;
    int32_t duelGauge[3];  // save power, shot power, keeper factor
    uint8_t goalScored;
    uint8_t filler5[3];
    int32_t scorer;
};
constexpr size_t kSnapshotMessageBytes = 504;

// Client to host every frame of the client's match view.
struct InputMessage {
    int32_t player;         // the client's player, 6 to 10
    int32_t actionRequest;  // 1 move
    float inputAngle;       // radians
    uint8_t moving;
    uint8_t vPressed, xPressed, cPressed, enterPressed;
    uint8_t filler[3];
    int32_t passTarget;  // -1 none, else 6 to 10
    int32_t duelBonus;   // the client's keeper's bonus in the shot duel
};
constexpr size_t kInputMessageBytes = 28;

// The record as bytes, filler zero.
void EncodeLineupMessage(const LineupMessage& m, uint8_t out[kLineupMessageBytes]);
void EncodeLobbyStateMessage(const LobbyStateMessage& m, uint8_t out[kLobbyStateMessageBytes]);
void EncodeArrangementMessage(const ArrangementMessage& m, uint8_t out[kArrangementMessageBytes]);
void EncodeSnapshotMessage(const SnapshotMessage& m, uint8_t out[kSnapshotMessageBytes]);
void EncodeInputMessage(const InputMessage& m, uint8_t out[kInputMessageBytes]);

// The bytes as the record, unchecked; filler reads as zero whatever the sender left there.
LineupMessage DecodeLineupMessage(const uint8_t in[kLineupMessageBytes]);
LobbyStateMessage DecodeLobbyStateMessage(const uint8_t in[kLobbyStateMessageBytes]);
ArrangementMessage DecodeArrangementMessage(const uint8_t in[kArrangementMessageBytes]);
SnapshotMessage DecodeSnapshotMessage(const uint8_t in[kSnapshotMessageBytes]);
InputMessage DecodeInputMessage(const uint8_t in[kInputMessageBytes]);

// A receiver's check: true and the record in `out` when the payload is exactly the record's
// size and every value lies in its range and every float is finite; otherwise false and
// `out` untouched. `figureKeyframes` is the keyframe count of the figures the receiver
// draws: a footballer frame must select one of them. Only the host reads the formation of an
// arrangement, so it is checked only in one `fromClient`.
bool AcceptLineupMessage(const uint8_t* payload, size_t size, LineupMessage& out);
bool AcceptLobbyStateMessage(const uint8_t* payload, size_t size, LobbyStateMessage& out);
bool AcceptArrangementMessage(const uint8_t* payload, size_t size, bool fromClient,
                              ArrangementMessage& out);
bool AcceptSnapshotMessage(const uint8_t* payload, size_t size, int32_t figureKeyframes,
                           SnapshotMessage& out);
bool AcceptInputMessage(const uint8_t* payload, size_t size, InputMessage& out);
