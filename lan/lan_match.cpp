// Placeholder until the match's LAN messages land: nothing sent, everything received dropped.
#include "lan/lan_match.h"

void ReceiveArrangement(const uint8_t*, size_t) {}
void ReceiveMatchSnapshot(const uint8_t*, size_t) {}
void ReceiveInput(const uint8_t*, size_t) {}
void SendArrangement(int) {}
void SendMatchSnapshot() {}
void SendInput() {}
bool WaitForPeerLineup() { return true; }
bool WaitForPeerLoaded() { return true; }
void ApplyRemoteInput() {}
