/*
 * Shows a notice only while its key in the data store does not read "1", and sends it to the
 * dialogs chosen at that moment.
 */
#include "ui/notices/CommingSoon.h"

#include "core/config/DataStore.h"
#include "core/services/DialogsCtrl.h"

#include <utility>

namespace zv {

namespace {
CommingSoon::DialogsSource& dialogsSource() {
    // A function-local static is built on first use, so a source can be set at any point of
    // start-up.
    static CommingSoon::DialogsSource source;
    return source;
}

}  // namespace

void CommingSoon::setDialogsSource(DialogsSource source) { dialogsSource() = std::move(source); }

DialogsCtrl& CommingSoon::dialogs() {
    // Asked anew for each box, so a source set later takes over from the next one.
    if (dialogsSource()) return dialogsSource()();
    static DialogsCtrl own;
    return own;
}

void CommingSoon::showOncePowerUps() { showOnce(kPowerUpsKey, kPowerUpsMessage); }

void CommingSoon::showOnceStats() { showOnce(kStatsKey, kStatsMessage); }

void CommingSoon::showOnce(const char* key, const char* message) {
    DataStore* store = DataStore::getInstance();
    if (store->getItem(key, "0") == "1") return;
    store->setItem(key, "1", true);
    dialogs().showMessageBox(message, kTitle);
}

}  // namespace zv
