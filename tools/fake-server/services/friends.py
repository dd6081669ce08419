"""Friends: friends and invitations. Its methods come with the models that call them."""
