// The game's side of the LAN session: the one session of this machine, the host list the join
// lobby shows, and the hand-over of whatever the peer sent to the screen that expects it.
//
// Everything here runs on the main thread. PumpLanSession, at the start of every frame (and in
// the waits of the match load), reads the network and hands each received payload to the
// receiver the current Token picks; nothing writes game state anywhere else.
//
// The receivers belong to the screens above the session (the lobbies, the match), so the
// session knows them only through g_lanReceivers, which the game's wiring fills.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/lan_session.h"

constexpr int kLanHostRows = 4;

// Who takes what the peer sent while a Token runs: the payloads carry no type, the screen
// knows what it expects. A Token without an entry drops what arrives.
struct LanReceiver {
    int32_t token;
    void (*receive)(const uint8_t* payload, size_t size);
};
constexpr int kLanReceiverCount = 6;
extern const LanReceiver g_lanReceivers[kLanReceiverCount];

extern bool g_lanConnected;       // the client's join has completed
extern int32_t g_lanPlayerCount;  // players in the session, the local one included

// The join lobby's host list: rows 0 to g_hostCount - 1 in the order hosts first answered.
extern uint32_t g_hostInstances[kLanHostRows];
extern int32_t g_hostPlayers[kLanHostRows];  // 1 joinable, 2 in a match, 0 empty row
extern bool g_joinRequests[kLanHostRows];
extern int32_t g_hostCount;

// Set when the LAN match ended from this machine's side: a peer that had joined left or fell
// silent, or a wait was given up; the LAN menu shows the line that says why
// (g_lanEndReason) until the player leaves it.
extern bool g_lanPeerLost;
enum LanEndReason : int32_t {
    kLanEndPeerLost = 0,    // the other machine left or fell silent
    kLanEndGaveUp = 1,      // this player gave up waiting for the other one
    kLanEndPeerGaveUp = 2,  // the other player gave up waiting for this one
};
extern int32_t g_lanEndReason;
// The reason byte a closing session gives its peer when this player gives up waiting.
constexpr uint8_t kLanLeaveGaveUp = 1;

void LanInit();
void LanClose();  // safe twice and without LanInit
void LanHost();
void LanEnumHosts();
bool LanConnect(const LanHostInfo& host);
void ClearHostList();
// One host's answer to discovery: a new host becomes the next row (four at most), a known
// one keeps its row and the count first seen, and a join asked for on its row starts now.
void UpdateHostList(const LanHostInfo& host);

// Reads the network and hands every event over: player counts, the host list, connect
// completion, and each received payload to the current Token's receiver.
void PumpLanSession();
// A received payload to the receiver the current Token picks (dropped where none expects it).
void DispatchLanPayload(const uint8_t* payload, size_t size);
// g_lanPeerLost, as the LAN screens after the lobbies (and the join lobby once joined) check
// it every frame before they call LeaveForLanMenuPeerLost. The pump sets the flag when the
// peer leaves or falls silent anywhere but in the host lobby.
bool LanPeerGone();
// The session has the other machine in it now (joined, and not silent for too long).
bool LanPeerPresent();
// The peer went away while a LAN screen after the lobbies runs: closes the session and starts
// the change to the LAN menu with the lost-peer line. Safe to call every frame and from
// inside a scene change's steps: the change starts at the next frame's pump, once no fade-in
// is running (a fade-out takes the LAN menu as its new target).
void LeaveForLanMenuPeerLost();
// The same for this player giving up a wait: the peer is told why as the session closes.
void LeaveForLanMenuGivingUp();

// To the other player: unguaranteed (a later one replaces a lost one) or guaranteed (resent
// until it arrives). False with no peer; the game carries on either way.
bool LanSend(const void* data, size_t size);
bool LanSendGuaranteed(const void* data, size_t size);

// The session itself, for tests that drive it alongside a peer of their own.
LanSession& LanSessionForTests();
