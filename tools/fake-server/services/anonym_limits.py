"""Auth: a guest's daily quiz allowance, as the daily-limit prompt reads it.

The profile's "limitsInfo" holds "quizzesLeft", "quizzes", "hours",
"hoursLeft", "minutesLeft" and "notifyMe". A test may take the record away
(the state route's profile patch {"limitsInfo": null}) to play a profile
without one; "notifyWhenAnonymLimitUpdated" then starts a record holding
only "notifyMe".
"""

from .registry import method


@method("Auth", "notifyWhenAnonymLimitUpdated", (("sid", "string"),))
def notify_when_anonym_limit_updated(state, args):
    """1: the guest is told when the allowance renews ("notifyMe" 1)."""
    session = state.session(args)
    limits = session.profile.get("limitsInfo")
    if not isinstance(limits, dict):
        limits = session.profile["limitsInfo"] = {}
    limits["notifyMe"] = 1
    return {"code": 1}
