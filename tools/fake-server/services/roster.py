"""The roster's side of inviting: each roster player accepts an invitation
at once or waits for the tests to make them answer, and "refreshFbFriends"
can be made to answer any code.

Control routes:
  POST /control/roster {"player", "accepts": "at-once"|"wait"}
  POST /control/roster/answer {"player", "answer": "accept"|"decline"}
  POST /control/roster/refresh-code {"code": n | null}
  GET  /control/roster  -> {"accepts", "peerFeeds", "pretendInvitations", "refreshCode"}
An invitation to a waiting player puts a "friendAwaitingResponse" game in
the inviting session's feed and a "friendAccept" game in the player's own
feed (peerFeeds); an e-mail of nobody (code 11) is kept as a pretend
invitation.
"""

import logging

from aiohttp import web

from . import friends
from .home_feed import feed_record
from .registry import method

log = logging.getLogger("fake-server")

AT_ONCE, WAIT = "at-once", "wait"


def roster_state(world):
    """The roster's invitation settings, kept in the world so a reset clears them."""
    if not hasattr(world, "roster_invites"):
        world.roster_invites = {"accepts": {}, "peerFeeds": {}, "pretendInvitations": [], "refreshCode": None}
    return world.roster_invites


def inviter_record(session):
    """The inviting player as a peer's feed shows them."""
    profile = session.profile
    return {"id": profile.get("id"), "userName": profile.get("nickname"), "picture": "default.png",
            "level": profile.get("level", 1)}


@method("Friends", "addFriend", (("sid", "string"), ("email", "string"), ("userName", "string")))
def add_friend(state, args):
    session = state.session(args)
    before = len(session.friends)
    reply = friends.add_friend(state, args)
    kept = roster_state(state.world)
    if reply["code"] == 11 and isinstance(args.get("email"), str):
        kept["pretendInvitations"].append({"by": session.profile.get("id"), "email": args["email"]})
    if reply["code"] != 1 or len(session.friends) == before:
        return reply
    player_id = session.friends[-1][0]
    if kept["accepts"].get(player_id, WAIT) == AT_ONCE:
        session.friends[-1] = (player_id, "")
        return reply
    player = state.world.player(player_id)
    game_id = "inv%d" % next(state.game_numbers)
    session.games.append(feed_record(state, game_id, player, friends.AWAITING))
    kept["peerFeeds"].setdefault(player_id, []).append(
        feed_record(state, game_id, inviter_record(session), friends.INVITED_BY))
    return reply


@method("Friends", "refreshFbFriends", (("sid", "string"), ("accessToken", "string")))
def refresh_fb_friends(state, args):
    code = roster_state(state.world)["refreshCode"]
    if code is not None:
        state.session(args)
        return {"code": code}
    return friends.refresh_fb_friends(state, args)


def answer(state, player_id, accepted):
    """The waiting player answers every invitation to them; how many."""
    answered = 0
    for session in state.sessions.values():
        at = friends.find_entry(session, player_id, (friends.AWAITING,))
        if at < 0:
            continue
        answered += 1
        if accepted:
            session.friends[at] = (player_id, "")
        else:
            del session.friends[at]
        stage = "friendAcceptedInvitation" if accepted else "friendDidNoAcceptInvitation"
        for game in session.games:
            if game.get("stage") == friends.AWAITING and (game.get("friend") or {}).get("id") == player_id:
                game["stage"] = stage
    roster_state(state.world)["peerFeeds"].pop(player_id, None)
    return answered


def add_routes(app, server):
    async def body_of(request):
        try:
            body = await request.json()
        except ValueError:
            body = None
        return body if isinstance(body, dict) else {}

    def refused(error):
        return web.json_response({"ok": False, "error": error}, status=400)

    async def set_accepts(request):
        body = await body_of(request)
        player, accepts = body.get("player"), body.get("accepts")
        if not isinstance(player, str) or server.state.world.player(player) is None:
            return refused("unknown player")
        if accepts not in (AT_ONCE, WAIT):
            return refused("accepts is \"at-once\" or \"wait\"")
        roster_state(server.state.world)["accepts"][player] = accepts
        log.info("control: %s accepts %s", player, accepts)
        return web.json_response({"ok": True})

    async def answer_route(request):
        body = await body_of(request)
        player, choice = body.get("player"), body.get("answer")
        if not isinstance(player, str) or server.state.world.player(player) is None:
            return refused("unknown player")
        if choice not in ("accept", "decline"):
            return refused("answer is \"accept\" or \"decline\"")
        answered = answer(server.state, player, choice == "accept")
        log.info("control: %s answered %d invitations (%s)", player, answered, choice)
        return web.json_response({"ok": True, "answered": answered})

    async def refresh_code(request):
        body = await body_of(request)
        code = body.get("code")
        if code is not None and (not isinstance(code, int) or isinstance(code, bool)):
            return refused("code is a whole number or null")
        roster_state(server.state.world)["refreshCode"] = code
        log.info("control: refreshFbFriends answers %s", "as usual" if code is None else code)
        return web.json_response({"ok": True})

    async def view(_request):
        return web.json_response(roster_state(server.state.world))

    app.router.add_post("/control/roster", set_accepts)
    app.router.add_post("/control/roster/answer", answer_route)
    app.router.add_post("/control/roster/refresh-code", refresh_code)
    app.router.add_get("/control/roster", view)
