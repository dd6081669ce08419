#pragma once

#include "platform/purchases/PurchasePlugin.h"
#include "platform/purchases/PurchaseProduct.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The purchase plug-in on a Linux desktop. The products come from the
// configuration text given to init (format in platform/README.md); every
// purchase ends a frame later as the settings say. Nothing is charged.
class DesktopPurchases : public PurchasePlugin {
public:
    enum class Outcome { Success, Failure, Cancel, Deferred };

    struct Settings {
        Outcome outcome = Outcome::Success;
        std::string failureMessage = "The purchase failed.";
        // The first this many product-list requests fail.
        int productListFailures = 0;
        // Names of the products that restore gives back, each with a new receipt.
        std::vector<std::string> restored;
    };

    DesktopPurchases();
    explicit DesktopPurchases(Settings settings);

    void init(const std::string& configuration) override;
    void setUserSideVerification(bool on) override;
    void setDebug(bool on) override;
    void purchase(const std::string& name) override;
    void restore() override;

    void setSettings(Settings settings);
    bool userSideVerification() const;
    bool debug() const;

    // The products of a configuration text: {"products": [{"name", "id",
    // "priceValue", "currencyCode"}, ...]}. Null when the text is not such an
    // object; entries that lack a field are left out with a log line.
    static std::optional<std::vector<PurchaseProduct>> parseConfiguration(const std::string& configuration);
    // A receipt's JSON text: {"orderId", "productId", "purchaseToken", "purchaseTime"}.
    static std::string makeReceipt(const std::string& productId);

private:
    std::optional<PurchaseProduct> find(const std::string& name) const;

    mutable std::mutex mutex_;
    Settings settings_;
    bool userSideVerification_ = false;
    bool debug_ = false;
    int productRequests_ = 0;
    // Set once a product list has been delivered.
    std::optional<std::vector<PurchaseProduct>> products_;
};

}  // namespace platform
