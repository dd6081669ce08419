"""Auth: the player's answers to the review request ("enjoying-zevolant-no",
"give-rating-yes", "give-rating-no"), recorded per session in the order they
came and answered {"code": 1}."""

from .registry import method


@method("Auth", "saveReviewRequestAnswer", (("sid", "string"), ("answer", "string")))
def save_review_request_answer(state, args):
    session = state.session(args)
    if not hasattr(session, "review_answers"):
        session.review_answers = []
    session.review_answers.append(args.get("answer"))
    return {"code": 1}
