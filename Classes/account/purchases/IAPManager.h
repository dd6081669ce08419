#pragma once

#include "core/json/ApiObject.h"
#include "core/flow/Callback.h"
#include "platform/purchases/PurchaseObserver.h"
#include "platform/purchases/PurchaseProduct.h"

#include <memory>
#include <string>
#include <vector>

namespace zv {

class Api;

// The link between the game, the store plug-in and the game server for
// power-up packs. It initialises the plug-in with the configuration the
// server gives ("getProductList"), keeps the store's products sorted for the
// shop, and keeps every purchase receipt in the stored setting
// "notVerifyProducts" until the server has answered its verification
// ("verifyPurchase"), which replaces the player's profile. Receipts are
// verified one at a time, oldest first. Main thread.
class IAPManager : public platform::PurchaseObserver {
public:
    static constexpr const char* kPendingKey = "notVerifyProducts";
    // A stored bool: turns the plug-in's debug switch on (it may log receipts).
    static constexpr const char* kDebugKey = "zv.purchases.debug";
    // Product-list failures answered by asking again, with growing delays.
    static constexpr int kProductRetries = 3;
    static constexpr float kFirstRetryDelay = 2.0f;

    static IAPManager* getInstance();

    // Works through `api`; the game gives the process-wide facade.
    explicit IAPManager(Api& api);
    ~IAPManager() override;
    IAPManager(const IAPManager&) = delete;
    IAPManager& operator=(const IAPManager&) = delete;

    // Once the store's products have arrived, only calls `done`. Otherwise
    // fetches the configuration, initialises the plug-in, reads the pending
    // receipts, verifies them and calls `done`; a failed "getProductList"
    // calls nothing (the network-failure handling takes over).
    void init(const Callback& done);
    void purchase(const std::string& name);
    // Ascending by the number that ends each product's id (none counts 0).
    void sortProducts();
    // Sends the oldest pending receipt, unless one is under way: an answer
    // goes on with the next receipt. A request that ends without an answer
    // (failed, cancelled, dropped) leaves its receipt for the next call.
    void verifyAllProducts();
    // Drops the pending receipt equal to `sent`'s "receipt" and stores the rest.
    void setProductVerified(const ApiObject& sent);

    bool isInitialised() const { return initialised_; }
    // The receipts waiting for the server, oldest first.
    const ApiObject& pendingReceipts() const { return pending_; }

    // The store's products in display order; the shop copies them.
    std::vector<platform::PurchaseProduct> products;

    void onSuccess(const platform::PurchaseProduct& product) override;
    void onFailure(const platform::PurchaseProduct& product, const std::string& msg) override;
    void onRestored(const platform::PurchaseProduct& product) override;
    void onProductRequestSuccess(const std::vector<platform::PurchaseProduct>& list) override;
    void onProductRequestFailure(const std::string& msg) override;
    bool onShouldAddStorePayment(const std::string& productName) override;

    // No product list, as before the store's first answer.
    void resetProductsForTests() {
        products.clear();
        initialised_ = false;
    }

private:
    void configure(const ApiObject& result);
    void loadPending();
    void storePending();
    void onVerified(const ApiObject& reply, const ApiObject& sent);
    void onVerifyFailed();
    bool isVerifying() const { return !verification_.expired(); }
    void retryProductRequest();

    Api& api_;
    bool initialised_ = false;
    std::string configuration_;
    ApiObject pending_;
    // The request under way: its callbacks hold the token, so it expires
    // however the request ends, also when it is cancelled and calls nothing.
    std::weak_ptr<void> verification_;
    int productRetries_ = 0;
    // Replies and timers that come after this manager is gone find it expired.
    std::shared_ptr<IAPManager*> self_;
};

}  // namespace zv
