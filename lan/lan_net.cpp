// The one LAN session of this machine and its hand-over to the game: the player count, the
// join lobby's host list, connect completion and every received payload, all on the main
// thread at the start of a frame.
#include "lan/lan_net.h"

#include "core/app.h"
#include "core/named_globals.h"
#include "core/tokens.h"
#include "core/transition.h"

bool g_lanConnected = false;
int32_t g_lanPlayerCount = 0;
uint32_t g_hostInstances[kLanHostRows] = {};
int32_t g_hostPlayers[kLanHostRows] = {};
bool g_joinRequests[kLanHostRows] = {};
int32_t g_hostCount = 0;
bool g_lanPeerLost = false;
int32_t g_lanEndReason = kLanEndPeerLost;

namespace {

LanSession g_session;
// A peer has been in this session since it opened (the count reached two).
bool g_peerWasPresent = false;
// The change to the LAN menu asked for by LeaveForLanMenuPeerLost, started by the next
// frame's pump once a scene change can take a new target.
bool g_lanLeavePending = false;
// What the peer's leave said: it gave up waiting for this machine.
bool g_peerGaveUp = false;

// Marks the match as ended for the LAN menu's line; the first reason given stands.
void EndLanMatch(int32_t reason) {
    if (!g_lanPeerLost) g_lanEndReason = reason;
    g_lanPeerLost = true;
}

void LeaveForLanMenu(int32_t reason, uint8_t leaveReason) {
    EndLanMatch(reason);
    g_session.Close(leaveReason);
    g_lanConnected = false;
    g_peerWasPresent = false;
    // Called every frame until the change has run: asked once, and never from the LAN menu
    // or on the way into it.
    if (g_token == kLanMenu || (g_fading && g_nextToken == kLanMenu)) return;
    g_lanLeavePending = true;
}

}  // namespace

VN_GLOBALS(VN_VAR(g_lanConnected), VN_VAR(g_lanPlayerCount), VN_VAR(g_hostInstances), VN_VAR(g_hostPlayers),
           VN_VAR(g_joinRequests), VN_VAR(g_hostCount), VN_VAR(g_lanPeerLost), VN_VAR(g_lanEndReason),
           VN_VAR(g_lanLeavePending));

void LanInit() {
    // A session still open from before goes first, as a second peer object would.
    g_session.Close();
    g_peerWasPresent = false;
    g_peerGaveUp = false;
}

void LanClose() {
    g_session.Close();
    g_lanConnected = false;
    g_peerWasPresent = false;
}

void LanHost() {
    // A port already taken leaves the lobby waiting alone, as a host that nobody finds.
    g_session.Host(LanPort());
}

void LanEnumHosts() { g_session.StartDiscovery(LanPort()); }

bool LanConnect(const LanHostInfo& host) { return g_session.Connect(host); }

void ClearHostList() {
    g_hostCount = 0;
    for (int i = 0; i < kLanHostRows; ++i) {
        g_hostInstances[i] = 0;
        g_hostPlayers[i] = 0;
        g_joinRequests[i] = false;
    }
}

void UpdateHostList(const LanHostInfo& host) {
    if (g_hostCount <= 0) {
        g_hostInstances[0] = host.instance;
        g_hostPlayers[0] = host.players;
        g_hostCount = 1;
        return;
    }
    const int rows = g_hostCount < kLanHostRows ? g_hostCount : kLanHostRows;
    for (int i = 0; i < rows; ++i) {
        if (g_hostInstances[i] != host.instance) continue;
        // A row keeps the count it was first seen with; only a pending join acts here.
        if (!g_lanConnected && g_joinRequests[i]) {
            if (LanConnect(host)) {
                g_session.CancelDiscovery();
                g_leftClickArmed = 0;
                g_hostPlayers[i] = 2;
                g_joinRequests[i] = false;
            } else {
                ClearHostList();
            }
        }
        return;
    }
    if (g_hostCount < kLanHostRows) {
        g_hostInstances[g_hostCount] = host.instance;
        g_hostPlayers[g_hostCount] = host.players;
        ++g_hostCount;
    }
}

void DispatchLanPayload(const uint8_t* payload, size_t size) {
    for (const LanReceiver& r : g_lanReceivers) {
        if (r.token != g_token) continue;
        if (r.receive) r.receive(payload, size);
        return;
    }
    // No screen expects anything now.
}

void HandleLanEvent(const LanEvent& e) {
    switch (e.type) {
    case LanEventType::ConnectComplete:
        if (e.ok) g_lanConnected = true;
        break;
    case LanEventType::CreatePlayer:
        ++g_lanPlayerCount;
        g_peerGaveUp = false;
        if (g_lanPlayerCount >= 2) g_peerWasPresent = true;
        break;
    case LanEventType::DestroyPlayer:
        --g_lanPlayerCount;
        g_peerGaveUp = e.leaveReason == kLanLeaveGaveUp;
        break;
    case LanEventType::EnumResponse:
        UpdateHostList(e.host);
        break;
    case LanEventType::Receive:
        DispatchLanPayload(e.payload.data(), e.payload.size());
        break;
    }
}

void PumpLanSession() {
    if (g_session.IsOpen()) {
        g_session.Pump(0);
        LanEvent e;
        while (g_session.PollEvent(e)) HandleLanEvent(e);
    }
    // A peer that left is lost everywhere but in the host lobby, which goes on hosting and
    // waits for the next one.
    if (g_peerWasPresent && !g_session.HasPeer() && g_token != kHostLobby)
        EndLanMatch(g_peerGaveUp ? kLanEndPeerGaveUp : kLanEndPeerLost);
    if (g_lanLeavePending) {
        // A fade-out may change its target; a fade-in has already switched and must end
        // first, and the switch itself is never redirected from inside its steps. Once in
        // the LAN menu there is nowhere left to go (a change from it to itself has no steps).
        // A match that has ended goes on to its result screen first: the other machine may
        // well leave its own result screen before this one, lagging behind, has got there,
        // and the result screen then leaves for the LAN menu in its turn.
        const bool toResult = g_fading && g_nextToken == kResultScreen;
        if (g_token == kLanMenu || (!toResult && ForceToken(kLanMenu))) g_lanLeavePending = false;
    }
}

bool LanPeerGone() { return g_lanPeerLost; }

bool LanPeerPresent() { return g_session.HasPeer(); }

void LeaveForLanMenuPeerLost() { LeaveForLanMenu(kLanEndPeerLost, 0); }

void LeaveForLanMenuGivingUp() { LeaveForLanMenu(kLanEndGaveUp, kLanLeaveGaveUp); }

bool LanSend(const void* data, size_t size) { return g_session.Send(data, size); }

bool LanSendGuaranteed(const void* data, size_t size) { return g_session.SendGuaranteed(data, size); }

LanSession& LanSessionForTests() { return g_session; }
