// The LAN role and ready flags; no LAN road is open when the program starts.
#include "lan/lan_state.h"

#include "core/named_globals.h"

bool g_lanHost = false;
bool g_lanClient = false;
bool g_hostLineupReady = false, g_hostLoadReady = false;
bool g_clientLineupReady = false, g_clientLoadReady = false;

VN_GLOBALS(Var("g_lanHost", g_lanHost), Var("g_lanClient", g_lanClient),
           Var("g_hostLineupReady", g_hostLineupReady), Var("g_hostLoadReady", g_hostLoadReady),
           Var("g_clientLineupReady", g_clientLineupReady),
           Var("g_clientLoadReady", g_clientLoadReady));
