// This machine's part in a LAN match and the ready flags of the two machines' line-up and
// loading exchange, read and reset by the screens around a match.
#pragma once

extern bool g_lanHost;    // this machine hosts the coming LAN match
extern bool g_lanClient;  // this machine joined a host for the coming LAN match

// Line-up ready and load ready of each side: on the host its own flags are the host's and the
// client's are received; on the client the other way round.
extern bool g_hostLineupReady, g_hostLoadReady;
extern bool g_clientLineupReady, g_clientLoadReady;
