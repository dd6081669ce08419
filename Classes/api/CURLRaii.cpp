/*
 * Wraps one libcurl easy handle and takes a transfer from set-up to a yes-or-no result plus a
 * status number. The order is init, then the method's options, then perform, which registers with
 * the client, runs the transfer and judges it. A transfer driven from outside calls begin, outcome
 * and end itself. The cancel flag ties these together: the progress callback reads it during the
 * transfer, and outcome reads it once more at the end.
 */
#include "api/CURLRaii.h"

#include "api/CurlShare.h"
#include "api/HttpClient.h"
#include "core/log/ZVLog.h"
#include "engine/network/HttpRequest.h"

namespace zv::network::newclass {

namespace {
// Passed for an empty body: libcurl would otherwise read the body from a
// read callback.
const char kNoData[] = "";
}  // namespace

CURLRaii::CURLRaii() : handle_(curl_easy_init()) {}

// The easy handle goes first because it still points at the header list. share_ is released only
// after this body has run, so the share is still there during the cleanup.
CURLRaii::~CURLRaii() {
    if (handle_) curl_easy_cleanup(handle_);
    if (headers_) curl_slist_free_all(headers_);
}

bool CURLRaii::init(HttpClient* client, engine::HttpRequest* request, WriteCallback bodySink, void* bodyTarget,
                    WriteCallback headerSink, void* headerTarget, char* errorBuffer) {
    // Stored before the checks, so getRequest and getClient answer even when init fails.
    request_ = request;
    client_ = client;
    errorBuffer_ = errorBuffer;
    if (!handle_ || !client || !request) return false;

    if (curl_easy_setopt(handle_, CURLOPT_ERRORBUFFER, errorBuffer) != CURLE_OK) return false;
    if (curl_easy_setopt(handle_, CURLOPT_TIMEOUT, static_cast<long>(client->getTimeoutForRead())) != CURLE_OK) {
        return false;
    }
    if (curl_easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT, static_cast<long>(client->getTimeoutForConnect())) !=
        CURLE_OK) {
        return false;
    }

    // Verification stays on in every case; without a CA file the TLS
    // library's default trust store is used.
    const std::string caFile = client->getSSLVerification();
    curl_easy_setopt(handle_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle_, CURLOPT_SSL_VERIFYHOST, 2L);
    // libcurl copies string options, so caFile, cookieFile and the URL need not outlive this call.
    if (!caFile.empty()) curl_easy_setopt(handle_, CURLOPT_CAINFO, caFile.c_str());
    // Every new connection reads the CA file as it is now; kept connections
    // and sessions belong to the share of the trust setting they were made
    // under.
    curl_easy_setopt(handle_, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    // Kept as a member because the handle uses the share until its cleanup; a local pointer could
    // let the share go too early.
    share_ = client->connectionShare(caFile);
    if (share_ && share_->get()) curl_easy_setopt(handle_, CURLOPT_SHARE, share_->get());

    // Keeps libcurl from using signals for its time-outs, which would be unsound with transfers on
    // several threads.
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    // The empty string offers every encoding libcurl can decode.
    curl_easy_setopt(handle_, CURLOPT_ACCEPT_ENCODING, "");

    const auto& lines = request->getHeaders();
    if (!lines.empty()) {
        for (const auto& line : lines) {
            // The append returns null on failure and leaves the old list intact. Assigning only a
            // non-null result keeps headers_ valid for the destructor to free.
            curl_slist* appended = curl_slist_append(headers_, line.c_str());
            if (!appended) return false;
            headers_ = appended;
        }
        if (curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headers_) != CURLE_OK) return false;
    }

    const std::string cookieFile = client->getCookieFilename();
    if (!cookieFile.empty()) {
        // The same file is both source and target: cookies are read from it for the transfer and
        // written back when the handle is cleaned up, so in the destructor.
        if (curl_easy_setopt(handle_, CURLOPT_COOKIEFILE, cookieFile.c_str()) != CURLE_OK) return false;
        if (curl_easy_setopt(handle_, CURLOPT_COOKIEJAR, cookieFile.c_str()) != CURLE_OK) return false;
    }

    // A redirect must not leave TLS.
    if (curl_easy_setopt(handle_, CURLOPT_REDIR_PROTOCOLS_STR, "https") != CURLE_OK) return false;
    if (curl_easy_setopt(handle_, CURLOPT_MAXREDIRS, 10L) != CURLE_OK) return false;

    // The chain stops at the first refused option. NOPROGRESS must be 0, since libcurl otherwise
    // never calls the progress callback and a cancel could not stop a running transfer.
    return curl_easy_setopt(handle_, CURLOPT_URL, request->getUrl().c_str()) == CURLE_OK &&
           curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, bodySink) == CURLE_OK &&
           curl_easy_setopt(handle_, CURLOPT_WRITEDATA, bodyTarget) == CURLE_OK &&
           curl_easy_setopt(handle_, CURLOPT_HEADERFUNCTION, headerSink) == CURLE_OK &&
           curl_easy_setopt(handle_, CURLOPT_HEADERDATA, headerTarget) == CURLE_OK &&
           curl_easy_setopt(handle_, CURLOPT_XFERINFOFUNCTION, &CURLRaii::curl_progress_callback) == CURLE_OK &&
           curl_easy_setopt(handle_, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
           curl_easy_setopt(handle_, CURLOPT_XFERINFODATA, this) == CURLE_OK;
}

bool CURLRaii::setFollowRedirects() {
    return handle_ && curl_easy_setopt(handle_, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
}

bool CURLRaii::setPost(const char* data, size_t size) {
    return handle_ && curl_easy_setopt(handle_, CURLOPT_POST, 1L) == CURLE_OK && setPostData(data, size);
}

// Replaces only the method word of the request; a body is added separately through setPostData.
bool CURLRaii::setCustomRequest(const char* method) {
    return handle_ && curl_easy_setopt(handle_, CURLOPT_CUSTOMREQUEST, method) == CURLE_OK;
}

// libcurl keeps the pointer and does not copy the body, so data must stay valid until the transfer
// has ended. The explicit size lets a body contain zero bytes, as no string length is taken.
bool CURLRaii::setPostData(const char* data, size_t size) {
    if (!handle_) return false;
    if (!data || size == 0) {
        data = kNoData;
        size = 0;
    }
    return curl_easy_setopt(handle_, CURLOPT_POSTFIELDS, data) == CURLE_OK &&
           curl_easy_setopt(handle_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(size)) == CURLE_OK;
}

bool CURLRaii::perform(int64_t* status) {
    if (!handle_ || !client_) return false;
    // A request that a cancel-all reached before it started is not performed.
    if (!begin()) {
        *status = 420;
        return false;
    }
    // Leaves the registry on every way out.
    struct Unregister {
        CURLRaii* handle;
        ~Unregister() { handle->end(); }
    } unregister{this};

    // Stands for a transfer that never ran: a cancel arriving between begin and the check below
    // skips libcurl, and outcome then reports 420.
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    if (!isCancelled()) {
        code = curl_easy_perform(handle_);
        // At most one repeat, because retried_ makes a second call return false.
        if (retryOnNewConnection(code)) code = curl_easy_perform(handle_);
    }
    return outcome(code, status);
}

bool CURLRaii::begin() { return handle_ && client_ && client_->registerPerformingRequest(this); }

void CURLRaii::end() { client_->unregisterPerformingRequest(this); }

// A 204 gives true; a 404 gives false but still stores 404 in status. When the transfer itself
// failed, status is not touched unless it was cancelled.
bool CURLRaii::outcome(CURLcode code, int64_t* status) {
    bool ok = false;
    if (code == CURLE_OK) {
        long httpStatus = 0;
        const CURLcode info = curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &httpStatus);
        if (info == CURLE_OK) *status = httpStatus;
        if (info != CURLE_OK || httpStatus < 200 || httpStatus > 299) {
            ZV_LOG("Curl curl_easy_getinfo failed: %s", curl_easy_strerror(info));
        } else {
            ok = true;
        }
    }
    // Tested last so that cancelling wins over a finished reply: a 200 whose flag was set
    // meanwhile still becomes 420 and false.
    if (isCancelled()) {
        *status = 420;
        ok = false;
    }
    return ok;
}

bool CURLRaii::retryOnNewConnection(CURLcode code) {
    if (retried_ || isCancelled()) return false;
    // These three codes are what a connection closed by the other end can produce; other errors,
    // such as a time-out, are not repeated.
    if (code != CURLE_SEND_ERROR && code != CURLE_RECV_ERROR && code != CURLE_GOT_NOTHING) return false;
    // A new connection that fails is a real failure; so is one that brought
    // any part of a reply.
    long connects = -1;
    long headerBytes = -1;
    // Zero new connections means that a kept one was reused. The start value of -1 cannot pass for
    // that zero.
    if (curl_easy_getinfo(handle_, CURLINFO_NUM_CONNECTS, &connects) != CURLE_OK || connects != 0) return false;
    if (curl_easy_getinfo(handle_, CURLINFO_HEADER_SIZE, &headerBytes) != CURLE_OK || headerBytes != 0) return false;
    retried_ = true;
    // Clears the first attempt's message, so that it is not read as the result of the second.
    if (errorBuffer_) errorBuffer_[0] = '\0';
    ZV_LOG("--- http: a kept connection was closed by the server; sent again on a new one");
    return curl_easy_setopt(handle_, CURLOPT_FRESH_CONNECT, 1L) == CURLE_OK;
}

// A non-zero return makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK, which outcome
// turns into 420.
int CURLRaii::curl_progress_callback(void* clientData, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* self = static_cast<CURLRaii*>(clientData);
    return self && self->isCancelled() ? 1 : 0;
}

}  // namespace zv::network::newclass
