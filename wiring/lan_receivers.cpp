// Which screen takes what the peer sent: the LAN session's hand-over by Token.
#include "core/tokens.h"
#include "lan/lan_net.h"
#include "lan_screens/lan_lobby.h"
#include "match/lan_match.h"

// clang-format off
const LanReceiver g_lanReceivers[kLanReceiverCount] = {
    {kHostLobby,    ReceiveLineup},
    {kJoinLobby,    ReceiveLobbyState},
    {kTeamSetup,    ReceiveArrangement},
    {kLanMatchView, ReceiveMatchSnapshot},
    {kGoalScreen,   ReceiveMatchSnapshot},
    {kMatch,        ReceiveInput},
};
// clang-format on
