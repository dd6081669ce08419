"""GameWithFriend: games with friends."""

from .registry import method

# How many topic pictures "getTopicPictures" lists.
TOPIC_PICTURES = 30


@method("GameWithFriend", "getTopicPictures", (("sid", "string"),))
def get_topic_pictures(state, args):
    state.session(args)
    return [state.picture_url("topic-%02d.jpg" % number) for number in range(1, TOPIC_PICTURES + 1)]


@method("GameWithFriend", "getCurrentGames", (("sid", "string"),))
def get_current_games(state, args):
    return state.session(args).games
