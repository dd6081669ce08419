"""Game: single games, level-up games and the quiz stock. Its methods come with the models that call them."""
