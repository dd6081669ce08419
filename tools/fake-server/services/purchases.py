"""Purchases: power-up purchases. Its methods come with the models that call them."""
