#pragma once

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>

namespace zv::network::newclass {

// One libcurl share object: the kept connections, TLS sessions and DNS
// answers of every transfer that uses it, from any thread, under one lock
// per kind of data. Transfers hold it for as long as their easy handle uses
// it. It is made for one trust setting (the CA file as it was when the share
// was made): a new setting gets a new share, so that nothing verified under
// the old one serves a later transfer.
class CurlShare {
public:
    // The trust setting as a comparable text: the CA file's path with its
    // identity, size and modification time (empty path: the default store).
    static std::string stampOf(const std::string& caFile);

    explicit CurlShare(std::string stamp);
    ~CurlShare();
    CurlShare(const CurlShare&) = delete;
    CurlShare& operator=(const CurlShare&) = delete;

    // Null when libcurl could not make the share; transfers then go alone.
    CURLSH* get() const { return share_; }
    const std::string& stamp() const { return stamp_; }

private:
    static void lock(CURL* handle, curl_lock_data data, curl_lock_access access, void* self);
    static void unlock(CURL* handle, curl_lock_data data, void* self);

    std::string stamp_;
    std::mutex locks_[CURL_LOCK_DATA_LAST];
    CURLSH* share_ = nullptr;
};

}  // namespace zv::network::newclass
