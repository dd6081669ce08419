/*
 * Plays the part of a store without charging anything: init turns a configuration text into the
 * product list, and purchase and restore look names up in that list. What happened goes to the
 * observers through PurchaseService::notify, with the outcome picked by the current settings. The
 * list, the settings, the flags and the request counter share one mutex, while parsing and receipt
 * making are static and touch none of them. A purchase or restore can succeed only after an init
 * has delivered a list.
 */
#include "platform/desktop/DesktopPurchases.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "platform/purchases/PurchaseService.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <atomic>
#include <cmath>
#include <random>

namespace platform {
namespace {

// One draw yields up to eight digits, lowest four bits first, so a draw of 0x1234abcd appends
// "dcba4321". A length of 40 takes five draws; a length that is no multiple of eight drops the
// rest of the last one.
std::string randomHex(size_t length) {
    static const char digits[] = "0123456789abcdef";
    std::random_device source;
    std::string text;
    while (text.size() < length) {
        unsigned value = source();
        for (int i = 0; i < 8 && text.size() < length; ++i, value >>= 4) text += digits[value & 0xF];
    }
    return text;
}

const char* outcomeName(DesktopPurchases::Outcome outcome) {
    switch (outcome) {
    case DesktopPurchases::Outcome::Success: return "success";
    case DesktopPurchases::Outcome::Failure: return "failure";
    case DesktopPurchases::Outcome::Cancel: return "cancel";
    case DesktopPurchases::Outcome::Deferred: return "deferred";
    }
    return "?";
}

}  // namespace

DesktopPurchases::DesktopPurchases() : DesktopPurchases(Settings()) {}

DesktopPurchases::DesktopPurchases(Settings settings) : settings_(std::move(settings)) {}

// The request counter is not reset, so a new productListFailures is measured against all inits so
// far: after two inits, a value of 3 makes just one more fail.
void DesktopPurchases::setSettings(Settings settings) {
    std::lock_guard<std::mutex> lock(mutex_);
    settings_ = std::move(settings);
}

bool DesktopPurchases::userSideVerification() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return userSideVerification_;
}

bool DesktopPurchases::debug() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return debug_;
}

void DesktopPurchases::setUserSideVerification(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    userSideVerification_ = on;
}

void DesktopPurchases::setDebug(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    debug_ = on;
}

// An empty "products" array is a valid, empty list, unlike the null result for malformed text.
// Duplicate names are kept; a later find returns the first of them.
std::optional<std::vector<PurchaseProduct>> DesktopPurchases::parseConfiguration(const std::string& configuration) {
    rapidjson::Document document;
    document.Parse(configuration.c_str(), configuration.size());
    if (document.HasParseError() || !document.IsObject()) return std::nullopt;
    const auto products = document.FindMember("products");
    if (products == document.MemberEnd() || !products->value.IsArray()) return std::nullopt;

    std::vector<PurchaseProduct> list;
    for (rapidjson::SizeType i = 0; i < products->value.Size(); ++i) {
        const auto& entry = products->value[i];
        // Gives null for a missing key, a non-string, an empty string or an entry that is no
        // object, so one null test below covers them all. The object check comes first because
        // FindMember may be called only on an object.
        const auto text = [&entry](const char* key) -> const rapidjson::Value* {
            if (!entry.IsObject()) return nullptr;
            const auto found = entry.FindMember(key);
            return found != entry.MemberEnd() && found->value.IsString() && found->value.GetStringLength() > 0
                       ? &found->value
                       : nullptr;
        };
        const rapidjson::Value* name = text("name");
        const rapidjson::Value* id = text("id");
        const rapidjson::Value* currency = text("currencyCode");
        const rapidjson::Value* price = nullptr;
        if (entry.IsObject()) {
            const auto found = entry.FindMember("priceValue");
            // The type is tested before GetDouble, which needs a number. A price of zero passes, a
            // negative one does not.
            if (found != entry.MemberEnd() && found->value.IsNumber() && std::isfinite(found->value.GetDouble()) &&
                found->value.GetDouble() >= 0)
                price = &found->value;
        }
        if (!name || !id || !currency || !price) {
            engine::log("desktop purchases: product %u of the configuration lacks a name, id, currencyCode or "
                        "priceValue; left out",
                        static_cast<unsigned>(i));
            continue;
        }
        PurchaseProduct product;
        product.name = name->GetString();
        product.id = id->GetString();
        product.currencyCode = currency->GetString();
        // Narrowing rounds to the nearest float: 4.99 is kept as about 4.98999977.
        product.priceValue = static_cast<float>(price->GetDouble());
        list.push_back(std::move(product));
    }
    return list;
}

// The counter is shared by all instances and is atomic because no lock is held here. It keeps
// order ids distinct within a process even in the same millisecond: at time 1700000000000 the
// first two receipts end in "-1700000000000-1" and "-1700000000000-2".
std::string DesktopPurchases::makeReceipt(const std::string& productId) {
    static std::atomic<unsigned> orders{0};
    const uint64_t time = engine::Clock::nowMillis();
    const std::string orderId = "DESKTOP-" + std::to_string(time) + "-" + std::to_string(++orders);
    const std::string token = randomHex(40);

    // The writer escapes quotes and backslashes in the product id, which plain concatenation would
    // let break the JSON.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("orderId");
    writer.String(orderId.c_str(), static_cast<rapidjson::SizeType>(orderId.size()));
    writer.Key("productId");
    writer.String(productId.c_str(), static_cast<rapidjson::SizeType>(productId.size()));
    writer.Key("purchaseToken");
    writer.String(token.c_str(), static_cast<rapidjson::SizeType>(token.size()));
    writer.Key("purchaseTime");
    writer.Uint64(time);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The caller must hold mutex_; locking it again here would be an error, as it is not recursive.
// The result is a copy, so callers can add a receipt without altering the stored list.
std::optional<PurchaseProduct> DesktopPurchases::find(const std::string& name) const {
    if (!products_) return std::nullopt;
    for (const auto& product : *products_)
        if (product.name == name) return product;
    return std::nullopt;
}

void DesktopPurchases::init(const std::string& configuration) {
    auto products = parseConfiguration(configuration);
    if (!products) {
        engine::log("desktop purchases: the configuration is not a product list; not initialised");
        // A bad configuration ends here: it does not count as a product request, and a list
        // delivered earlier stays usable.
        PurchaseService::notify([](PurchaseObserver& observer) { observer.onInitialized(false); });
        return;
    }
    bool fails = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counting before comparing makes the first request number 1: with productListFailures at
        // 2, requests 1 and 2 fail and the third delivers; with 0 none fails.
        fails = ++productRequests_ <= settings_.productListFailures;
        // Copied rather than moved, since the log line and the notification below still need the
        // list. A failing request leaves the previous list in place.
        if (!fails) products_ = *products;
        if (debug_)
            engine::log("desktop purchases: init with %u products; product list %s",
                        static_cast<unsigned>(products->size()), fails ? "fails" : "delivered");
    }
    // Initialisation is reported as successful even when the product list then fails; the two
    // results are separate and come in this order.
    PurchaseService::notify([](PurchaseObserver& observer) { observer.onInitialized(true); });
    if (fails) {
        PurchaseService::notify([](PurchaseObserver& observer) {
            observer.onProductRequestFailure("The product list is not available.");
        });
    } else {
        PurchaseService::notify(
            [list = std::move(*products)](PurchaseObserver& observer) { observer.onProductRequestSuccess(list); });
    }
}

void DesktopPurchases::purchase(const std::string& name) {
    // Held to the end so that the lookup and the settings belong to the same state; find relies on
    // it too.
    std::lock_guard<std::mutex> lock(mutex_);
    std::optional<PurchaseProduct> product = find(name);
    if (!product) {
        const std::string reason =
            products_ ? "No product is called so." : "The product list has not been loaded.";
        engine::log("desktop purchases: purchase of %s fails: %s", name.c_str(), reason.c_str());
        // With no product to report, the observer gets one that carries just the requested name.
        PurchaseService::notify([failed = PurchaseProduct{name, "", 0, "", ""}, reason](PurchaseObserver& observer) {
            observer.onFailure(failed, reason);
        });
        return;
    }
    if (debug_) engine::log("desktop purchases: purchase of %s: %s", name.c_str(), outcomeName(settings_.outcome));
    switch (settings_.outcome) {
    case Outcome::Success:
        // The receipt goes into the local copy, and only a successful purchase gets one.
        product->receipt = makeReceipt(product->id);
        PurchaseService::notify([bought = *product](PurchaseObserver& observer) { observer.onSuccess(bought); });
        break;
    case Outcome::Failure:
        PurchaseService::notify([failed = *product, message = settings_.failureMessage](PurchaseObserver& observer) {
            observer.onFailure(failed, message);
        });
        break;
    case Outcome::Cancel:
        PurchaseService::notify([cancelled = *product](PurchaseObserver& observer) { observer.onCanceled(cancelled); });
        break;
    case Outcome::Deferred:
        // A deferred purchase stays deferred: no later success or failure follows from here.
        PurchaseService::notify([waiting = *product](PurchaseObserver& observer) { observer.onDeferred(waiting); });
        break;
    }
}

// Without a list there is a single failed completion. Otherwise each known name in
// settings_.restored is reported in order, followed by one completion.
void DesktopPurchases::restore() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!products_) {
        PurchaseService::notify([](PurchaseObserver& observer) {
            observer.onRestoreComplete(false, "The product list has not been loaded.");
        });
        return;
    }
    for (const std::string& name : settings_.restored) {
        std::optional<PurchaseProduct> product = find(name);
        if (!product) {
            // An unknown name is skipped and does not turn the final completion into a failure.
            engine::log("desktop purchases: restored product %s is not in the product list; left out", name.c_str());
            continue;
        }
        product->receipt = makeReceipt(product->id);
        PurchaseService::notify([restored = *product](PurchaseObserver& observer) { observer.onRestored(restored); });
    }
    PurchaseService::notify([](PurchaseObserver& observer) { observer.onRestoreComplete(true, ""); });
}

}  // namespace platform
