/*
 * Sends one GET, or a POST when a body is passed, and returns the outcome by value in a Reply.
 */
#pragma once

#include <curl/curl.h>

#include <string>
#include <vector>

namespace tools_test {

// One HTTPS call to the fake game server with plain libcurl: whether it was
// performed, the HTTP status and the body.
struct Reply {
    bool performed = false;
    // Stays -1 unless the transfer was performed.
    long status = -1;
    std::string body;
};

inline size_t appendBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// A null postBody means GET, while an empty string still sends a POST of length 0.
inline Reply fetch(const std::string& url, const std::string& caFile, const std::string* postBody = nullptr,
                   const std::vector<std::string>& headerLines = {}) {
    Reply reply;
    CURL* curl = curl_easy_init();
    if (!curl) return reply;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 15L);
    // The empty string offers every encoding this libcurl supports, and the body arrives already
    // decoded.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    if (!caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    curl_slist* headers = nullptr;
    // curl_slist_append copies the line, but the list itself must live until the transfer is over.
    for (const auto& line : headerLines) headers = curl_slist_append(headers, line.c_str());
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (postBody) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(postBody->size()));
    }
    // A 404 counts as performed too, so callers have to check status as well.
    reply.performed = curl_easy_perform(curl) == CURLE_OK;
    if (reply.performed) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return reply;
}

}  // namespace tools_test
