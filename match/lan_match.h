// The match's LAN messages: the arrangement traded by the two waits of the match load, the
// host's snapshot every frame, the client's input every frame, and how the host applies it.
//
// Everything here runs on the main thread: the receivers are called by PumpLanSession at the
// start of a frame (or inside a wait), never while a frame is drawing or simulating.
#pragma once
#include <cstddef>
#include <cstdint>

#include "lan/lan_messages.h"

// Keyframes of the footballer figure (0 standing to 96 the keepers' stance): a received
// frame outside them is refused.
constexpr int32_t kLanFigureKeyframes = 97;

// The client's copy of what the last snapshot shows, applied by its match view each frame.
struct SnapshotView {
    float camera[6];  // eye x, y, z, focus x, y, z
    float x[kLanPlayers], z[kLanPlayers], facing[kLanPlayers];
    int32_t frame[kLanPlayers];
    float ballPosition[3], ballRotation[3];
    int32_t ballFrame;
    bool ballFree;
    int32_t ballOwner;
    float ballShadowRotation;
};
extern SnapshotView g_snapshotView;

// Receivers, called on the main thread by the session's hand-over; each takes only a payload
// of exactly its record's size with every value in range, and drops anything else.
void ReceiveArrangement(const uint8_t* payload, size_t size);
void ReceiveMatchSnapshot(const uint8_t* payload, size_t size);
void ReceiveInput(const uint8_t* payload, size_t size);

// The arrangement goes guaranteed: each wait sends it once and waits on the answer.
void SendArrangement(int phase);
// Unguaranteed, except a snapshot that carries a one-shot field (a next Token, a cut-in
// start, the restart bytes, a change of the goal flag): losing that one would lose the event.
void SendMatchSnapshot();
void SendInput();
// The host's snapshot of this frame, with the one-shot fields it takes (and clears).
SnapshotMessage BuildMatchSnapshot();

// The two waits inside the match load: as long as the session has the peer, however long
// the other player takes. False when the peer is gone (the lost-peer line) or the player
// gave up waiting with Backspace or the right button (the peer is told): the session is
// closed, and the screen the load leads to leaves for the LAN menu.
bool WaitForPeerLineup();
bool WaitForPeerLoaded();
// The wait's texts in the running set's encoding, and the line under them that says how to
// give up.
const char* PeerLineupWaitText();
const char* PeerLoadWaitText();
const char* GiveUpWaitingText();

// Host: the peer's key presses on its footballer, right after the local human's controls.
void ApplyRemoteInput();

// Every LAN screen after the lobbies, every frame: a peer that went away sends this machine
// back to the LAN menu with the lost-peer line.
void LeaveIfPeerGone();
// A LAN match is being played or set up on this machine.
bool InLanMatch();
// Client: a host's change of screen that arrived while this machine's own change was
// fading in is followed once that change has ended.
void ApplyHeldHostToken();
