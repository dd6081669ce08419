/*
 * Carries a paid receipt from the store to the game server: it is written to the stored settings
 * before it is sent, and onVerified drops it once an answer with a readable status code has come.
 * init() fetches the plug-in's configuration, and its answer runs configure, loadPending and
 * verifyAllProducts in that order. From then on the plug-in reports through the observer methods,
 * which fill `products` or append to `pending_`. verifyAllProducts sends the head of that list and
 * onVerified calls it again, so one call works through the queue until it is empty or a request
 * brings no usable answer.
 */
#include "account/purchases/IAPManager.h"

#include "api/Api.h"
#include "account/profile/PlayerProfile.h"
#include "account/session/Session.h"
#include "core/Lib.h"
#include "core/events/EventBus.h"
#include "core/log/ZVLog.h"
#include "core/native/FirebaseManager.h"
#include "core/services/DialogsCtrl.h"

#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/storage/UserDefault.h"
#include "platform/purchases/PurchaseService.h"

#include <rapidjson/document.h>

#include <algorithm>

namespace zv {

namespace {

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

// Compared as a number, an id ending in 10 comes after one ending in 9; compared as text it would
// come before.
int productNumber(const platform::PurchaseProduct& product) { return zv::stoi(getNumberFromEnd(product.id)); }

// The timer is scheduled and unscheduled under this key together with the manager's address, so
// both places must use the same pair.
const char kRetryKey[] = "IAPManager.productRequestRetry";

// Takes an optional sign and at least one digit: "1" and "-20" pass, while "", "+", "1.0" and " 1"
// do not. It guards the text-to-number conversion in statusFault.
bool isWholeNumber(const rapidjson::Value& value) {
    if (!value.IsString()) return false;
    const std::string text(value.GetString(), value.GetStringLength());
    const size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    return sign < text.size() &&
           std::all_of(text.begin() + static_cast<long>(sign), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const char* kindOf(const rapidjson::Value& value) {
    if (value.IsNull()) return "null";
    if (value.IsString()) return "a string";
    if (value.IsNumber()) return "a number";
    if (value.IsBool()) return "a boolean";
    if (value.IsArray()) return "a list";
    return "an object";
}

// Why a "verifyPurchase" answer says nothing about the receipt (its shape,
// never its content), or null when "status"."code" reads as a number;
// `verified` then tells whether it is 1.
const char* statusFault(const rapidjson::Value& reply, bool& verified) {
    // RapidJSON allows a member lookup on objects only, so each level is tested for its type
    // before it is searched.
    if (!reply.IsObject()) return kindOf(reply);
    auto status = reply.FindMember("status");
    if (status == reply.MemberEnd()) return "an object without \"status\"";
    if (!status->value.IsObject()) return "an object whose \"status\" is not an object";
    auto code = status->value.FindMember("code");
    if (code == status->value.MemberEnd()) return "an object whose \"status\" has no \"code\"";
    const rapidjson::Value& value = code->value;
    // GetInt64 may be called only on a value that fits it, hence the order of the tests. The codes
    // 1, 1.0 and "1" all count as verified; 0 or "0" is a readable refusal, which also returns
    // null but leaves `verified` false.
    if (value.IsInt64()) {
        verified = value.GetInt64() == 1;
    } else if (value.IsNumber()) {
        verified = value.GetDouble() == 1.0;
    } else if (isWholeNumber(value)) {
        verified = zv::stoll(value.GetString()) == 1;
    } else {
        return "an object whose \"status\".\"code\" is not a number";
    }
    return nullptr;
}

}  // namespace

IAPManager* IAPManager::getInstance() {
    static IAPManager instance(*Api::getInstance());
    return &instance;
}

// `self_` is the only lasting strong reference; callbacks take weak copies, so it expires with the
// manager. `pending_` becomes a list at once, because a purchase may append to it before
// loadPending has run.
IAPManager::IAPManager(Api& api) : api_(api), self_(std::make_shared<IAPManager*>(this)) { pending_.setArray(); }

IAPManager::~IAPManager() {
    // Another manager may have registered itself since; its registration must stay.
    if (platform::PurchaseService::observer() == this) platform::PurchaseService::setObserver(nullptr);
    if (engine::Director* director = engine::Director::getInstance())
        if (engine::Scheduler* scheduler = director->getScheduler()) scheduler->unschedule(kRetryKey, this);
}

// `initialised_` is set by the arrival of the product list and not here, so a second call before
// that fetches the configuration again. Reading the pending receipts again then loses nothing, as
// each change to them is stored at once.
void IAPManager::init(const Callback& done) {
    if (initialised_) {
        if (done) done(nullptr);
        return;
    }
    productRetries_ = 0;
    ApiObject args;
    args["sid"] = Session::getSid();
    std::weak_ptr<IAPManager*> alive = self_;
    api_.call(
        "Purchases", "getProductList", args,
        [alive, done](const ApiObject& result) {
            auto owner = alive.lock();
            if (!owner) return;
            (*owner)->configure(result);
            (*owner)->loadPending();
            (*owner)->verifyAllProducts();
            // Does not wait for the store's products or for the verification, and also runs when
            // configure() refused the configuration.
            if (done) done(nullptr);
        },
        [](void*) {});
}

void IAPManager::configure(const ApiObject& result) {
    // The result is a JSON string whose value is the plug-in's configuration.
    const rapidjson::Value& value = result.getData();
    ApiObject parsed;
    // Second parse: the reply's value is itself JSON text, and the object is inside it.
    if (value.IsString()) parsed.parseJSON(std::string(value.GetString(), value.GetStringLength()));
    if (!value.IsString() || !parsed.isObject()) {
        ZV_LOG("IAPManager::init: the product configuration is not a JSON object; the store stays closed");
        return;
    }
    // Kept so that retryProductRequest can start the plug-in again without asking the server.
    // Empty means no usable configuration has come yet.
    configuration_ = parsed.getJSONString();
    // The observer goes in before init, so that an early answer from the plug-in already finds it.
    platform::PurchaseService::setObserver(this);
    platform::PurchaseService::init(configuration_);
    platform::PurchaseService::setUserSideVerification(true);
    platform::PurchaseService::setDebug(settings()->getBoolForKey(kDebugKey, false));
}

void IAPManager::loadPending() {
    pending_.parseJSON(settings()->getStringForKey(kPendingKey, ""));
    // Whatever the setting held, the rest of the class can count on a list; text that is no list
    // means no pending receipts.
    if (!pending_.isArray()) pending_.setArray();
}

void IAPManager::storePending() { settings()->setStringForKey(kPendingKey, pending_.getJSONString()); }

void IAPManager::purchase(const std::string& name) { platform::PurchaseService::purchase(name); }

void IAPManager::sortProducts() {
    // Stable, so products with equal numbers keep the order the store gave them.
    std::stable_sort(products.begin(), products.end(),
                     [](const auto& a, const auto& b) { return productNumber(a) < productNumber(b); });
}

void IAPManager::verifyAllProducts() {
    if (!pending_.isArray()) pending_.setArray();
    if (isVerifying()) {
        // The answer under way goes on with the next receipt.
        ZV_LOG("IAPManager::verifyAllProducts: a verification is under way");
        return;
    }
    if (pending_.size() == 0) return;
    ApiObject sent = ApiObject(pending_[0]);
    // The session id is read at sending time, so a receipt left from an earlier session goes out
    // under the current one.
    sent["sid"] = Session::getSid();
    // Neither callback reads the token; capturing it is what keeps isVerifying() true while the
    // request lives.
    auto token = std::make_shared<bool>(true);
    verification_ = token;
    std::weak_ptr<IAPManager*> alive = self_;
    api_.call(
        "Purchases", "verifyPurchase", sent,
        [alive, sent, token](const ApiObject& reply) {
            if (auto owner = alive.lock()) (*owner)->onVerified(reply, sent);
        },
        [alive, token](void*) {
            if (auto owner = alive.lock()) (*owner)->onVerifyFailed();
        });
}

void IAPManager::onVerified(const ApiObject& reply, const ApiObject& sent) {
    // The running callback still holds the token. Without this reset the verifyAllProducts call at
    // the end would see a verification under way and the queue would stop after one receipt.
    verification_.reset();
    bool verified = false;
    if (const char* fault = statusFault(reply.getData(), verified)) {
        // No answer about the receipt: dropping it would lose a paid pack.
        ZV_LOG("IAPManager::verifyAllProducts: the answer is %s; the receipt stays pending", fault);
        return;
    }
    // A readable code other than 1 grants nothing, yet the receipt is still dropped below; kept at
    // the head, it would be sent again at once, over and over.
    if (verified) {
        if (reply.isKeySet("updatedProfile")) {
            playerProfile().set(ApiObject(reply["updatedProfile"]));
        } else {
            ZV_LOG("IAPManager::verifyAllProducts: verified without a profile; the profile stays");
        }
        // Published after the profile is replaced, so listeners read the new one.
        EventBus::instance()->publish("product.verified");
        ZV_LOG("IAPManager::verifyAllProducts verified");
    }
    const std::string productId = reply.isKeySet("productId") ? reply["productId"].getString() : "";
    if (!productId.empty()) FirebaseManager::logEvent("zv_powerup_purchased_" + getNumberFromEnd(productId), {});
    // Must come before the next call, which sends whatever is at the head of the list.
    setProductVerified(sent);
    verifyAllProducts();
}

void IAPManager::onVerifyFailed() {
    // No new attempt is made from here, so a dead connection does not cause a loop of requests.
    verification_.reset();
    // The receipt stays for the next start, purchase or retry from home.
    ZV_LOG("--- Purchases fail verifyPurchase");
}

void IAPManager::setProductVerified(const ApiObject& sent) {
    const std::string receipt = sent.isKeySet("receipt") ? sent["receipt"].getJSONString() : "";
    if (!pending_.isArray()) pending_.setArray();
    for (int i = 0; i < pending_.size(); ++i) {
        // Matched by the receipt's text and not by position, since the list may have been read
        // again while the request was under way. One answer removes one entry, even if an equal
        // one follows.
        if (pending_[i]["receipt"].getJSONString() == receipt) {
            ZV_LOG("IAPManager::setProductVerified erase %d", i);
            pending_.erase(i);
            break;
        }
    }
    storePending();
}

void IAPManager::onSuccess(const platform::PurchaseProduct& product) {
    ZV_LOG("IAPManager::onSuccess");
    ApiObject receipt;
    receipt.parseJSON(product.receipt);
    if (!receipt.isObject()) {
        ZV_LOG("IAPManager::onSuccess: the receipt is not a JSON object; only the price is kept");
        // The purchase is queued even so, as an entry with only the price and currency, and the
        // server decides about it.
        receipt = ApiObject();
    }
    receipt["priceValue"] = static_cast<double>(product.priceValue);
    receipt["currencyCode"] = product.currencyCode;
    ApiObject entry;
    entry["receipt"] = receipt;
    if (!pending_.isArray()) pending_.setArray();
    pending_.pushBack(entry);
    // Stored before it is sent: if the process ends before the answer, loadPending finds the
    // receipt at the next start.
    storePending();
    verifyAllProducts();
}

void IAPManager::onRestored(const platform::PurchaseProduct& product) { onSuccess(product); }

void IAPManager::onFailure(const platform::PurchaseProduct&, const std::string& msg) {
    ZV_LOG("IAPManager::onFailure: %s", msg.c_str());
    DialogsCtrl().showMessageBox("Cannot connect to Play Store.", "Error");
}

void IAPManager::onProductRequestSuccess(const std::vector<platform::PurchaseProduct>& list) {
    ZV_LOG("IAPManager::onProductRequestSuccess size = %d", static_cast<int>(list.size()));
    // From here on init() only calls its callback.
    initialised_ = true;
    products = list;
    // Sorted before the event, so listeners find `products` in display order.
    sortProducts();
    EventBus::instance()->publish("product.requested");
}

void IAPManager::onProductRequestFailure(const std::string& msg) {
    ZV_LOG("IAPManager::onProductRequestFailure: %s", msg.c_str());
    // Counts the retries already scheduled: 0, 1 and 2 schedule another, 3 gives up. With the
    // first request the store is asked four times.
    if (productRetries_ >= kProductRetries) {
        ZV_LOG("IAPManager: the store gave no products after %d tries; asking again at the next init",
               kProductRetries + 1);
        return;
    }
    // 2, 4, 8 seconds: the store is given time to come back.
    const float delay = kFirstRetryDelay * static_cast<float>(1 << productRetries_);
    ++productRetries_;
    std::weak_ptr<IAPManager*> alive = self_;
    engine::Director::getInstance()->getScheduler()->schedule(
        [alive](float) {
            if (auto owner = alive.lock()) (*owner)->retryProductRequest();
        },
        this, 0.0f, 0, delay, false, kRetryKey);
}

void IAPManager::retryProductRequest() {
    // The list may have arrived while the timer was waiting; then there is nothing left to ask.
    if (initialised_ || configuration_.empty()) return;
    platform::PurchaseService::init(configuration_);
}

bool IAPManager::onShouldAddStorePayment(const std::string&) { return true; }

}  // namespace zv
