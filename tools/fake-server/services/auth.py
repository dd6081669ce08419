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
