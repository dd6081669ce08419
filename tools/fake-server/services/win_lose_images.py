"""Game.getWinLoseImages: the pictures shown after a quiz."""

from .registry import method


@method("Game", "getWinLoseImages", (("sid", "string"),))
def get_win_lose_images(state, args):
    state.session(args)
    return {"winImage": state.picture_url("result-win.jpg"), "loseImage": state.picture_url("result-lose.jpg"),
            "tiedImage": state.picture_url("result-tied.png")}
