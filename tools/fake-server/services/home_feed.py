"""The home feed's side of the server: a session's feed of every game stage,
and the feed rows that the invitation answers change.

"getCurrentGames" records are {"id", "stage", "declined", "roundNum",
"friend": {"id", "userName", "image", "level", "text"}}. The control route
POST /control/home-feed {"sid"} gives a session one game of every stage the
game shows, a declined result and one of an unknown stage, against the
roster's players, and the default tips (four known types and an unknown one).
"""

import copy

from aiohttp import web

from .state import DEFAULT_TIPS

# Every stage the home feed shows, then one it does not know.
FEED_STAGES = ["challenged", "results", "wait", "wait_a_while", "nudged", "waittimeout", "playtimeout",
               "friendAwaitingResponse", "friendAccept", "friendDidNoAcceptInvitation",
               "friendAcceptedInvitation", "no-such-stage"]

# The stages of invitation rows that each invitation answer takes away.
INVITATION_STAGES = {
    "withdrawInvitation": ("friendAwaitingResponse",),
    "acceptInvitation": ("friendAccept",),
    "declineInvitation": ("friendAccept",),
    "dismissInvitation": ("friendAwaitingResponse", "friendAccept"),
    "removeInvitation": ("friendAwaitingResponse", "friendAccept", "friendDidNoAcceptInvitation",
                         "friendAcceptedInvitation"),
}


def feed_record(state, game_id, player, stage, declined=False):
    return {
        "id": game_id,
        "stage": stage,
        "declined": declined,
        "roundNum": 1,
        "friend": {"id": player["id"], "userName": player["userName"],
                   "image": state.picture_url(player["picture"]), "level": player["level"],
                   "text": "%s: %s" % (player["userName"], stage)},
    }


def feed_games(state):
    """One game of every stage, a declined result and an unknown stage; the
    players of the roster in turn."""
    roster = state.world.roster
    games = []
    for at, stage in enumerate(FEED_STAGES):
        games.append(feed_record(state, "hf%d" % (at + 1), roster[at % len(roster)], stage))
    games.append(feed_record(state, "hf%d" % (len(FEED_STAGES) + 1), roster[0], "results", declined=True))
    return games


def drop_invitation_games(session, method_name, friend_id):
    """Drops the session's invitation rows of that friend that the answer
    takes away; whether there was one."""
    stages = INVITATION_STAGES.get(method_name, ())
    kept = [g for g in session.games
            if not (g.get("stage") in stages and (g.get("friend") or {}).get("id") == friend_id)]
    dropped = len(kept) != len(session.games)
    session.games = kept
    return dropped


def add_routes(app, server):
    async def home_feed(request):
        try:
            body = await request.json()
        except ValueError:
            body = None
        sid = body.get("sid") if isinstance(body, dict) else None
        session = server.state.sessions.get(sid) if isinstance(sid, str) else None
        if session is None:
            return web.json_response({"ok": False, "error": "unknown session"}, status=404)
        session.friend_games_seeded = True
        session.games = feed_games(server.state)
        session.tips = copy.deepcopy(DEFAULT_TIPS)
        return web.json_response({"ok": True, "games": session.games, "tips": session.tips})

    app.router.add_post("/control/home-feed", home_feed)
