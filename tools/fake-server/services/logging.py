"""Logging: the timing log. "saveMixedTiming" records the document it gets."""

from .registry import method
from .reporting import reports


@method("Logging", "saveMixedTiming", (("sid", "string"), ("id", "string"), ("appLoadingLogs", ["object"]),
                                       ("quizLoadingLogs", ["object"])))
def save_mixed_timing(state, args):
    session = state.session(args)
    reports(session)["timings"].append({key: args.get(key) for key in ("id", "appLoadingLogs", "quizLoadingLogs")})
    return {"code": 1}
