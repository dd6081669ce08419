"""Game: single games, level-up games and the quiz stock. Its methods come with the models that call them."""

from .registry import method


@method("Game", "sendQuizLogs", (("sid", "string"), ("data", "array"), ("idQuiz", "number")))
def send_quiz_logs(state, args):
    """Records the logs as sent; the result members come with the games that read them."""
    session = state.session(args)
    session.quiz_logs.append({"idQuiz": args.get("idQuiz"), "data": args.get("data")})
    return {"code": 1}
