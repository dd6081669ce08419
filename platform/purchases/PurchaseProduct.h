#pragma once

#include <string>

namespace platform {

// One store product as the purchase plug-in reports it.
struct PurchaseProduct {
    std::string name;          // what a purchase is asked by
    std::string id;            // the store's product id
    float priceValue = 0;      // the price in the currency below
    std::string currencyCode;  // e.g. "EUR"
    std::string receipt;       // the store's receipt, the text of a JSON object; empty until bought

    bool operator==(const PurchaseProduct& other) const {
        return name == other.name && id == other.id && priceValue == other.priceValue &&
               currencyCode == other.currencyCode && receipt == other.receipt;
    }
};

}  // namespace platform
