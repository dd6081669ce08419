"""GameWithFriend: games with friends. Its methods come with the models that call them."""
