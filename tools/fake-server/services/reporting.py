"""Auth: what the app reports under a session (install referrer, push token,
the ping-back of the notification that opened it). Each call is recorded in
the session's reports and answered with {"code": 1}."""

from .registry import method


def reports(session):
    """The session's record of reports, made on first use."""
    found = getattr(session, "reports", None)
    if found is None:
        found = {"referrers": [], "deviceTokens": [], "pingbacks": [], "timings": [], "purchases": []}
        session.reports = found
    return found


def without_sid(args):
    return {key: value for key, value in args.items() if key != "sid"}


@method("Auth", "saveReferrer", (("sid", "string"),))
def save_referrer(state, args):
    reports(state.session(args))["referrers"].append(without_sid(args))
    return {"code": 1}


@method("Auth", "saveDeviceToken", (("sid", "string"), ("deviceToken", "string")))
def save_device_token(state, args):
    reports(state.session(args))["deviceTokens"].append(args.get("deviceToken"))
    return {"code": 1}


@method("Auth", "pushNotificationPingback", (("sid", "string"), ("msgId", "string"), ("action", "string")))
def push_notification_pingback(state, args):
    reports(state.session(args))["pingbacks"].append(without_sid(args))
    return {"code": 1}
