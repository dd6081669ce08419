"""Logging: the timing log. Its methods come with the models that call them."""
