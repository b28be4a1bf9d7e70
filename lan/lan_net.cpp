// Placeholder until the session's game side lands: no session, nothing received.
#include "lan/lan_net.h"

bool g_lanConnected = false;
int32_t g_lanPlayerCount = 0;
uint32_t g_hostInstances[kLanHostRows] = {};
int32_t g_hostPlayers[kLanHostRows] = {};
bool g_joinRequests[kLanHostRows] = {};
int32_t g_hostCount = 0;
bool g_lanPeerLost = false;

void LanInit() {}
void LanClose() {}
void LanHost() {}
void LanEnumHosts() {}
bool LanConnect(const LanHostInfo&) { return false; }
void ClearHostList() {}
void PumpLanSession() {}
void LeaveForLanMenuPeerLost() {}
bool LanSend(const void*, size_t) { return false; }
bool LanSendGuaranteed(const void*, size_t) { return false; }
