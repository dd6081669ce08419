#include "desktop/NetworkWarmUp.h"

#include <curl/curl.h>

namespace desktop {

NetworkWarmUp::NetworkWarmUp() {
    // An older libcurl must be set up on one thread at a time: the client
    // does it then, as before.
    if (!(curl_version_info(CURLVERSION_NOW)->features & CURL_VERSION_THREADSAFE)) return;
    thread_ = std::thread([this] { ready_ = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK; });
}

NetworkWarmUp::~NetworkWarmUp() {
    if (!thread_.joinable()) return;
    thread_.join();
    if (ready_) curl_global_cleanup();
}

}  // namespace desktop
