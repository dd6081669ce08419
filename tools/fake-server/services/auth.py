"""Auth: sessions and the player's profile."""

from .registry import Fault, method


def string_list(args, name):
    """The call's array of strings `name`; empty when not sent."""
    value = args.get(name, [])
    if not isinstance(value, list) or not all(isinstance(item, str) for item in value):
        raise Fault("client", "%s must be an array of strings" % name)
    return list(value)


@method("Auth", "createSession", (("deviceType", "string"), ("deviceInfo", "object")))
def create_session(state, args):
    if not isinstance(args, dict) or not isinstance(args.get("deviceType"), str):
        raise Fault("client", "deviceType missing")
    return state.new_session(args["deviceType"])


@method("Auth", "checkSession", (("sid", "string"), ("deviceInfo", "object"),
                                        ("activityDuration", ["string"]), ("activityTimestamp", ["string"])))
def check_session(state, args):
    session = state.find_session(args)
    if session is None:
        return {"code": 2}
    durations = string_list(args, "activityDuration")
    timestamps = string_list(args, "activityTimestamp")
    session.checks += 1
    session.activity.append((durations, timestamps))
    return {"code": 1}


@method("Auth", "getMyProfile", (("sid", "string"),))
def get_my_profile(state, args):
    return state.session(args).profile


# How many default avatars "getDefaultAvatars" lists.
DEFAULT_AVATARS = 6


@method("Auth", "getDefaultAvatars", (("sid", "string"),))
def get_default_avatars(state, args):
    state.session(args)
    return [state.picture_url("avatar-%d.png" % number) for number in range(1, DEFAULT_AVATARS + 1)]


@method("Auth", "loginFB", (("sid", "string"), ("accessToken", "string")))
def login_fb(state, args):
    """Code 1 for the token of a roster player with Facebook: the session
    becomes that player's; code 0 for any other token."""
    session = state.session(args)
    token = args.get("accessToken")
    player = state.world.find_player("token", token) if isinstance(token, str) and token else None
    if player is None or "fb_id" not in player:
        return {"code": 0}
    session.fb_player = player["id"]
    session.profile.update({
        "id": player["id"],
        "nickname": player["userName"],
        "email": player["email"],
        "image": state.picture_url(player["picture"]),
        "level": player["level"],
        "fbConnected": 1,
        "authLevel": 2,
    })
    # Nobody is their own friend.
    session.friends = [(pid, status) for pid, status in session.friends if pid != player["id"]]
    return {"code": 1}
