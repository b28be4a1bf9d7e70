// The LAN role and ready flags; no LAN road is open when the program starts.
#include "lan/lan_state.h"

#include "core/named_globals.h"

bool g_lanHost = false;
bool g_lanClient = false;
bool g_hostLineupReady = false, g_hostLoadReady = false;
bool g_clientLineupReady = false, g_clientLoadReady = false;

VN_GLOBALS(VN_VAR(g_lanHost), VN_VAR(g_lanClient), VN_VAR(g_hostLineupReady), VN_VAR(g_hostLoadReady),
           VN_VAR(g_clientLineupReady), VN_VAR(g_clientLoadReady));
