/*
 * Turns observer notifications into text, so that a test can compare a whole sequence with one
 * list of strings. The purchase and Facebook recorders override the callbacks of their interfaces;
 * each override builds its text and passes it to hear, which appends it with the current thread to
 * the list in Recording. Tests read that list directly or through texts and allOn. There is no
 * lock, so callbacks and reads have to happen on one thread or be separated by a join.
 */
#pragma once

#include "platform/facebook/FacebookObserver.h"
#include "platform/purchases/PurchaseObserver.h"

#include <string>
#include <thread>
#include <vector>

namespace platform_tests {

// One notification as text, e.g. "onFailure(pack3, Declined)", and the
// thread it arrived on.
struct Heard {
    // Booleans are written as true or false and lists as their size.
    std::string text;
    // The thread that ran the callback, which need not be the one that sent the notification.
    std::thread::id thread;
};

// Mixed in beside the observer interface, so that both recorders share one list and the same
// checks.
class Recording {
public:
    // Leaves the threads out, so the result can be compared directly with a vector of strings in
    // the order of arrival.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& entry : heard) out.push_back(entry.text);
        return out;
    }
    // True when every notification came on `thread`.
    bool allOn(std::thread::id thread) const {
        // An empty list gives true as well, so a test also has to check that something was heard.
        for (const auto& entry : heard)
            if (entry.thread != thread) return false;
        return true;
    }
    // Forgets texts and threads; the products kept by a purchase recorder stay.
    void clear() { heard.clear(); }

    std::vector<Heard> heard;

protected:
    // Has to be called from within the callback, because the thread id is taken here and allOn
    // relies on it.
    void hear(std::string text) { heard.push_back({std::move(text), std::this_thread::get_id()}); }
};

// Hears every purchase notification; keeps the products it was given.
class RecordingPurchaseObserver : public platform::PurchaseObserver, public Recording {
public:
    using Product = platform::PurchaseProduct;
    // The first literal is wrapped in std::string because the conditional yields a const char*,
    // and two char pointers cannot be joined with +.
    void onInitialized(bool ok) override { hear(std::string("onInitialized(") + (ok ? "true" : "false") + ")"); }
    // The text has just the product's name; keep stores the whole product for tests that compare
    // the other fields.
    void onSuccess(const Product& p) override { keep(p); hear("onSuccess(" + p.name + ")"); }
    void onFailure(const Product& p, const std::string& msg) override { keep(p); hear("onFailure(" + p.name + ", " + msg + ")"); }
    void onCanceled(const Product& p) override { keep(p); hear("onCanceled(" + p.name + ")"); }
    void onRestored(const Product& p) override { keep(p); hear("onRestored(" + p.name + ")"); }
    // Replaces the list of an earlier request instead of adding to it. These products do not go
    // into given.
    void onProductRequestSuccess(const std::vector<Product>& list) override {
        products = list;
        hear("onProductRequestSuccess(" + std::to_string(list.size()) + ")");
    }
    void onProductRequestFailure(const std::string& msg) override { hear("onProductRequestFailure(" + msg + ")"); }
    void onRestoreComplete(bool ok, const std::string& msg) override {
        hear(std::string("onRestoreComplete(") + (ok ? "true" : "false") + ", " + msg + ")");
    }
    bool onShouldAddStorePayment(const std::string& name) override {
        hear("onShouldAddStorePayment(" + name + ")");
        // The interface wants an answer here, and this recorder gives true for every name.
        return true;
    }
    // An empty error still leaves the comma and the space, as in "(3, )", and expected texts have
    // to include them.
    void onFetchStorePromotionOrder(const std::vector<std::string>& names, const std::string& error) override {
        hear("onFetchStorePromotionOrder(" + std::to_string(names.size()) + ", " + error + ")");
    }
    // name is taken by value because an override has to match the parameter types of the
    // interface.
    void onFetchStorePromotionVisibility(std::string name, bool visible, const std::string& error) override {
        hear("onFetchStorePromotionVisibility(" + name + ", " + (visible ? "true" : "false") + ", " + error + ")");
    }
    void onUpdateStorePromotionOrder(const std::string& error) override { hear("onUpdateStorePromotionOrder(" + error + ")"); }
    void onUpdateStorePromotionVisibility(const std::string& error) override {
        hear("onUpdateStorePromotionVisibility(" + error + ")");
    }
    void onPurchaseHistory(const std::string& history) override { hear("onPurchaseHistory(" + history + ")"); }
    void onConsumed(const Product& p, const std::string& error) override { keep(p); hear("onConsumed(" + p.name + ", " + error + ")"); }
    void onDeferred(const Product& p) override { keep(p); hear("onDeferred(" + p.name + ")"); }

    std::vector<Product> products;  // the last product list
    std::vector<Product> given;     // the product of each single-product notification

private:
    // Stores a copy, since the reference may not be valid after the callback has returned.
    void keep(const Product& p) { given.push_back(p); }
};

// Hears every Facebook notification.
class RecordingFacebookObserver : public platform::FacebookObserver, public Recording {
public:
    // Returns a std::string rather than a char pointer, so that the literals around it can be
    // joined with +.
    static std::string flag(bool ok) { return ok ? "true" : "false"; }
    void onLogin(bool ok, const std::string& msg) override { hear("onLogin(" + flag(ok) + ", " + msg + ")"); }
    void onSharedSuccess(const std::string& m) override { hear("onSharedSuccess(" + m + ")"); }
    void onSharedFailed(const std::string& m) override { hear("onSharedFailed(" + m + ")"); }
    void onSharedCancel() override { hear("onSharedCancel()"); }
    void onAPI(const std::string& key, const std::string& data) override { hear("onAPI(" + key + ", " + data + ")"); }
    void onPermission(bool ok, const std::string& msg) override { hear("onPermission(" + flag(ok) + ", " + msg + ")"); }
    void onFetchFriends(bool ok, const std::string& msg) override { hear("onFetchFriends(" + flag(ok) + ", " + msg + ")"); }
    // Writes the number of friends and the cursor, so ids and names of the friends do not show in
    // the text.
    void onRequestInvitableFriends(const platform::FacebookInvitableFriends& f) override {
        hear("onRequestInvitableFriends(" + std::to_string(f.friends.size()) + ", " + f.nextPageCursor + ")");
    }
    void onInviteFriendsWithInviteIdsResult(bool ok, const std::string& msg) override {
        hear("onInviteFriendsWithInviteIdsResult(" + flag(ok) + ", " + msg + ")");
    }
    void onInviteFriendsResult(bool ok, const std::string& msg) override {
        hear("onInviteFriendsResult(" + flag(ok) + ", " + msg + ")");
    }
    // The picture address is left out: a user with id 7 and name Me reads "onGetUserInfo(7, Me)"
    // whatever the picture is.
    void onGetUserInfo(const platform::FacebookUser& user) override { hear("onGetUserInfo(" + user.id + ", " + user.name + ")"); }
    void onGiftSent(bool ok, const std::string& msg) override { hear("onGiftSent(" + flag(ok) + ", " + msg + ")"); }
    void onGiftAsked(bool ok, const std::string& msg) override { hear("onGiftAsked(" + flag(ok) + ", " + msg + ")"); }
};

}  // namespace platform_tests
