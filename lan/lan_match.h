// The match's LAN messages: the arrangement traded by the two waits of the match load, the
// host's snapshot every frame, the client's input every frame, and how the host applies it.
#pragma once
#include <cstddef>
#include <cstdint>

// Receivers, called on the main thread by the session's hand-over; each takes only a payload
// of exactly its record's size with every value in range, and drops anything else.
void ReceiveArrangement(const uint8_t* payload, size_t size);
void ReceiveMatchSnapshot(const uint8_t* payload, size_t size);
void ReceiveInput(const uint8_t* payload, size_t size);

void SendArrangement(int phase);
void SendMatchSnapshot();
void SendInput();

// The two waits inside the match load. False when the peer is gone or silent too long: the
// load stops and the game is on its way back to the LAN menu.
bool WaitForPeerLineup();
bool WaitForPeerLoaded();

// Host: the peer's key presses on its footballer, right after the local human's controls.
void ApplyRemoteInput();
