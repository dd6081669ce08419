/*
 * Sets up a libcurl share whose locks are supplied here, so that transfers on several threads can
 * use the same connections, TLS sessions and DNS answers. The stamp lets a caller compare the
 * trust setting a share was made for with the present one.
 */
#include "api/CurlShare.h"

#include "core/log/ZVLog.h"

#include <sys/stat.h>

namespace zv::network::newclass {

std::string CurlShare::stampOf(const std::string& caFile) {
    if (caFile.empty()) return std::string();
    struct stat info {};
    // A missing file gets its own stamp, so its later appearance changes the text.
    if (stat(caFile.c_str(), &info) != 0) return caFile + "|missing";
    return caFile + "|" + std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + "|" +
           std::to_string(info.st_size) + "|" + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec);
}

CurlShare::CurlShare(std::string stamp) : stamp_(std::move(stamp)), share_(curl_share_init()) {
    if (!share_) {
        ZV_LOG("--- http: no connection share; every transfer connects anew");
        return;
    }
    // libcurl hands this pointer back to the static lock functions, which find the mutexes through
    // it; the object must therefore stay at its address.
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &CurlShare::lock);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &CurlShare::unlock);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
}

CurlShare::~CurlShare() {
    // Closes the kept connections; every easy handle has let go of it.
    if (share_ && curl_share_cleanup(share_) != CURLSHE_OK) ZV_LOG("--- http: connection share still in use");
}

void CurlShare::lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    if (data >= 0 && data < CURL_LOCK_DATA_LAST) static_cast<CurlShare*>(self)->locks_[data].lock();
}

void CurlShare::unlock(CURL*, curl_lock_data data, void* self) {
    if (data >= 0 && data < CURL_LOCK_DATA_LAST) static_cast<CurlShare*>(self)->locks_[data].unlock();
}

}  // namespace zv::network::newclass
