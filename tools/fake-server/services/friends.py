"""Friends: friends and invitations, per session, among the world's roster."""

import re

from .registry import method

AWAITING = "friendAwaitingResponse"
INVITED_BY = "friendAccept"
INVITATION_TEXTS = {
    "": "",
    AWAITING: "Waiting for an answer.",
    INVITED_BY: "Wants to be your friend.",
}
EMAIL = re.compile(r"[^@\s]+@[^@\s]+\.[^@\s]+")


def friend_record(state, player, status):
    """One "getFriendList" record; an accepted friend has a null status."""
    return {
        "id": player["id"],
        "userName": player["userName"],
        "fb_name": player.get("fb_name", ""),
        "email": player["email"],
        "status": status or None,
        "image": state.picture_url(player["picture"]),
        "level": player["level"],
        "text": INVITATION_TEXTS.get(status, ""),
    }


def friend_records(state, session):
    records = []
    for player_id, status in session.friends:
        player = state.world.player(player_id)
        if player is not None:
            records.append(friend_record(state, player, status))
    return records


def find_entry(session, player_id, statuses=None):
    for at, (pid, status) in enumerate(session.friends):
        if pid == player_id and (statuses is None or status in statuses):
            return at
    return -1


@method("Friends", "getFriendList", (("sid", "string"),))
def get_friend_list(state, args):
    return friend_records(state, state.session(args))


@method("Friends", "addFriend", (("sid", "string"), ("email", "string"), ("userName", "string")))
def add_friend(state, args):
    """1 added (as awaiting the player's answer), 0 empty or malformed, 2 for
    a guest, 3 for oneself, 11 for nobody of that address or nickname."""
    session = state.session(args)
    email, name = args.get("email"), args.get("userName")
    if (email is None) == (name is None):
        return {"code": 0}
    if email is not None:
        key, value = "email", email
        if not isinstance(email, str) or not EMAIL.fullmatch(email):
            return {"code": 0}
    else:
        key, value = "userName", name
        if not isinstance(name, str) or not name.strip():
            return {"code": 0}
    if not session.profile.get("authLevel"):
        return {"code": 2}
    own = session.profile.get("email") if key == "email" else session.profile.get("nickname")
    if value == own:
        return {"code": 3}
    player = state.world.find_player(key, value)
    if player is None:
        return {"code": 11}
    if find_entry(session, player["id"]) < 0:
        session.friends.append((player["id"], AWAITING))
    return {"code": 1}


@method("Friends", "refreshFbFriends", (("sid", "string"), ("accessToken", "string")))
def refresh_fb_friends(state, args):
    """1 when Facebook friends joined the list, 2 when nothing changed, 0 for
    a token of nobody, 3 for a token marked expired."""
    session = state.session(args)
    token = args.get("accessToken")
    if isinstance(token, str) and token in session.expired_tokens:
        return {"code": 3}
    player = state.world.find_player("token", token) if isinstance(token, str) and token else None
    if player is None or "fb_id" not in player:
        return {"code": 0}
    joined = False
    for other in state.world.roster:
        if "fb_id" in other and other["id"] != player["id"] and find_entry(session, other["id"]) < 0:
            session.friends.append((other["id"], ""))
            joined = True
    return {"code": 1 if joined else 2}


def answer_invitation(statuses, becomes):
    """A method that finds the entry of "id" with one of `statuses` and
    removes it (`becomes` None) or gives it the status `becomes`."""

    def handler(state, args):
        from . import home_feed  # it imports this module

        session = state.session(args)
        at = find_entry(session, str(args.get("id")), statuses)
        if at >= 0:
            if becomes is None:
                del session.friends[at]
            else:
                session.friends[at] = (session.friends[at][0], becomes)
        rows = home_feed.drop_invitation_games(session, handler.method_name, str(args.get("id")))
        return {"code": 1 if at >= 0 or rows else 0}

    return handler


INVITATION_METHODS = {
    "withdrawInvitation": answer_invitation((AWAITING,), None),
    "acceptInvitation": answer_invitation((INVITED_BY,), ""),
    "declineInvitation": answer_invitation((INVITED_BY,), None),
    "dismissInvitation": answer_invitation((AWAITING, INVITED_BY), None),
    "removeInvitation": answer_invitation(None, None),
}

for _name, _handler in INVITATION_METHODS.items():
    _handler.method_name = _name
    method("Friends", _name, (("sid", "string"), ("id", "string")))(_handler)
