"""Tips: the tips of the home feed."""

from .registry import method


@method("Tips", "getTips", (("sid", "string"),))
def get_tips(state, args):
    return state.session(args).tips


@method("Tips", "dismissTip", (("sid", "string"), ("id", "string")))
def dismiss_tip(state, args):
    session = state.session(args)
    tip_id = str(args.get("id"))
    session.tips = [tip for tip in session.tips if tip["id"] != tip_id]
    return {"code": 1}
