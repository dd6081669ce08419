#pragma once

#include "platform/purchases/PurchaseProduct.h"

#include <string>
#include <vector>

namespace platform {

// What the purchase plug-in reports, always on the main thread. Every
// notification does nothing unless overridden.
class PurchaseObserver {
public:
    virtual ~PurchaseObserver() = default;

    // The store connection is ready (or not) after init.
    virtual void onInitialized(bool /*ok*/) {}
    // A purchase went through; the product carries its receipt.
    virtual void onSuccess(const PurchaseProduct& /*product*/) {}
    virtual void onFailure(const PurchaseProduct& /*product*/, const std::string& /*msg*/) {}
    virtual void onCanceled(const PurchaseProduct& /*product*/) {}
    // An earlier purchase given back by restore, with its receipt.
    virtual void onRestored(const PurchaseProduct& /*product*/) {}
    // The product list asked for by init.
    virtual void onProductRequestSuccess(const std::vector<PurchaseProduct>& /*products*/) {}
    virtual void onProductRequestFailure(const std::string& /*msg*/) {}
    // Restore has given back everything it had.
    virtual void onRestoreComplete(bool /*ok*/, const std::string& /*msg*/) {}
    // A purchase started from the store itself: whether to go on with it.
    virtual bool onShouldAddStorePayment(const std::string& /*productName*/) { return true; }
    virtual void onFetchStorePromotionOrder(const std::vector<std::string>& /*productNames*/,
                                            const std::string& /*error*/) {}
    virtual void onFetchStorePromotionVisibility(std::string /*productName*/, bool /*visible*/,
                                                 const std::string& /*error*/) {}
    virtual void onUpdateStorePromotionOrder(const std::string& /*error*/) {}
    virtual void onUpdateStorePromotionVisibility(const std::string& /*error*/) {}
    // The store's purchase history as JSON text.
    virtual void onPurchaseHistory(const std::string& /*history*/) {}
    virtual void onConsumed(const PurchaseProduct& /*product*/, const std::string& /*error*/) {}
    // The purchase waits for someone else's approval; it may end later.
    virtual void onDeferred(const PurchaseProduct& /*product*/) {}
};

}  // namespace platform
