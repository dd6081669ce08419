"""Purchases: power-up packs. "getProductList" gives the purchase plug-in's
configuration as a JSON string; "verifyPurchase" takes a stored receipt once
and raises the session's power-ups by the pack's size."""

import json
import re

from .registry import Fault, method
from .reporting import reports

# The plug-in's configuration as the store console writes it: the strings
# carry escapes ("\\", "\n", "\/", "\u") that the game must decode once.
PRODUCT_CONFIGURATION = (
    '{"products":['
    '{"name":"pack30","id":"com.zevolant.powerups.30","priceValue":4.99,"currencyCode":"EUR"},'
    '{"name":"pack3","id":"com.zevolant.powerups.3","priceValue":0.99,"currencyCode":"EUR"},'
    '{"name":"pack12","id":"com.zevolant.powerups.12","priceValue":2.99,"currencyCode":"EUR"}],'
    '"store":"Caf\\u00e9 \\/ desktop","note":"line one\\nline two \\\\ end"}'
)

POWER_UPS = ("copyCat", "remove2", "doubleDown")


def verified_receipts(world):
    """Every receipt verified in this run, by its identity."""
    found = getattr(world, "verified_receipts", None)
    if found is None:
        found = set()
        world.verified_receipts = found
    return found


def receipt_identity(receipt):
    order = receipt.get("orderId")
    if isinstance(order, str) and order:
        return order
    return json.dumps(receipt, sort_keys=True)


def pack_size(product_id):
    digits = re.search(r"(\d+)$", product_id)
    return int(digits.group(1)) if digits else 0


@method("Purchases", "getProductList", (("sid", "string"),))
def get_product_list(state, args):
    state.session(args)
    return PRODUCT_CONFIGURATION


@method("Purchases", "verifyPurchase", (("receipt", "object"), ("sid", "string")))
def verify_purchase(state, args):
    session = state.session(args)
    receipt = args.get("receipt")
    if not isinstance(receipt, dict):
        raise Fault("client", "receipt must be an object")
    product_id = receipt.get("productId") if isinstance(receipt.get("productId"), str) else ""
    reports(session)["purchases"].append(receipt)
    identity = receipt_identity(receipt)
    seen = verified_receipts(state.world)
    if identity in seen or not product_id:
        return {"status": {"code": 0}, "productId": product_id}
    seen.add(identity)
    size = pack_size(product_id)
    power_ups = session.profile.setdefault("powerUps", {})
    for name in POWER_UPS:
        power_ups[name] = int(power_ups.get(name, 0)) + size
    return {"status": {"code": 1}, "updatedProfile": session.profile, "productId": product_id}
