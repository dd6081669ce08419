// 1,000 small POST calls to a loopback HTTPS server through the game's HTTP
// client (immediate sends, each reply handed to the main thread) against a
// plain libcurl loop that reuses one easy handle, in one run, in alternating
// rounds. Prints calls per second of each and their ratio. Both keep their
// connection between calls.

#include "api/HttpClient.h"
#include "core/config/Config.h"
#include "engine/app/Director.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/base/Log.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"
#include "support/TestHttpsServer.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using zv::network::newclass::HttpClient;

// Must divide evenly by kRounds: each round makes 1000 / 5 = 200 calls, and main's exit status
// expects exactly kCalls successes from each side.
constexpr int kCalls = 1000;
constexpr int kRounds = 5;
constexpr int kWarmUp = 20;
const char kBody[] =
    "{\"type\":\"jsonwsp/request\",\"version\":\"1.0\",\"methodname\":\"getTips\",\"args\":{\"count\":3}}";

// libcurl's write callback. Returning anything but the full byte count would make libcurl abort
// the transfer with a write error.
size_t appendBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// Calls through the client one after another; each waits for its reply on
// this thread, which plays the main thread. Returns the calls that succeeded.
int clientCalls(const std::string& url, int count) {
    engine::Director* director = engine::Director::getInstance();
    int succeeded = 0;
    for (int i = 0; i < count; ++i) {
        // Set by the reply callback, which runs inside pumpMainThreadQueue on this same thread, so
        // a plain bool is enough.
        bool done = false;
        auto* request = new engine::HttpRequest();
        request->setRequestType(engine::HttpRequest::Type::POST);
        request->setUrl(url);
        request->setHeaders({"Content-Type: application/json"});
        // The array's size includes the terminating zero, which is not part of the JSON.
        request->setRequestData(kBody, sizeof(kBody) - 1);
        request->setResponseCallback([&](engine::HttpClient*, engine::HttpResponse* response) {
            done = true;
            if (response->isSucceed()) ++succeeded;
        });
        HttpClient::getInstance()->sendImmediate(request);
        request->release();
        const auto limit = Clock::now() + std::chrono::seconds(10);
        // Yields instead of sleeping, since a sleep would add its own length to every measured
        // call. The ten-second limit keeps a lost reply from hanging the run.
        while (!done && Clock::now() < limit) {
            director->pumpMainThreadQueue();
            if (!done) std::this_thread::yield();
        }
        // After a timeout the rest of the batch is given up; the low count then makes main return
        // 1.
        if (!done) break;
    }
    return succeeded;
}

// Expects a handle on which main has already set every option; performing again on the same handle
// lets libcurl reuse its open connection.
int plainCalls(CURL* handle, int count) {
    int succeeded = 0;
    std::string body;
    for (int i = 0; i < count; ++i) {
        body.clear();
        if (curl_easy_perform(handle) != CURLE_OK) continue;
        long status = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        // libcurl reports CURLE_OK for an HTTP error reply too, so the status has to be checked
        // separately.
        if (status == 200) ++succeeded;
    }
    return succeeded;
}

}  // namespace

int main() {
    engine::setLogSink(nullptr);
    testing_support::TempDir dir;
    testing_support::TestCertificates certificates(dir.path());
    testing_support::TestHttpsServer server(certificates.server());
    // Each side makes 20 + 1000 calls, below this limit of 2000. A lower limit could close a
    // connection midway and put a new TLS handshake into the timings.
    server.setKeepAliveMaxCount(kCalls * 2);
    server.reply("/call", {200, "{\"result\":{\"code\":1,\"tips\":[]}}"});
    if (!server.start()) {
        std::fprintf(stderr, "bench_httpclient: the loopback server did not start\n");
        return 1;
    }
    const std::string url = server.url("/call");

    HttpClient* client = HttpClient::getInstance();
    client->setTimeoutForConnect(zv::Config::getInstance()->connectTimeout);
    client->setTimeoutForRead(zv::Config::getInstance()->readTimeout);
    // The server's certificate comes from the test's own authority, so both clients are given its
    // CA file and keep verification on.
    client->setSSLVerification(certificates.caFile());

    std::string plainBody;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    CURL* handle = curl_easy_init();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_CAINFO, certificates.caFile().c_str());
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    // libcurl does not copy this body; kBody is static, so it outlives the handle.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, kBody);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(sizeof(kBody) - 1));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &plainBody);

    // Untimed calls open the connections first, so the handshakes stay out of the measured rounds.
    // Their results are not counted.
    clientCalls(url, kWarmUp);
    plainCalls(handle, kWarmUp);

    Clock::duration clientTime{};
    Clock::duration plainTime{};
    int clientOk = 0;
    int plainOk = 0;
    // Short turns let a change in machine load fall on both sides instead of on one.
    for (int round = 0; round < kRounds; ++round) {
        auto start = Clock::now();
        clientOk += clientCalls(url, kCalls / kRounds);
        clientTime += Clock::now() - start;
        start = Clock::now();
        plainOk += plainCalls(handle, kCalls / kRounds);
        plainTime += Clock::now() - start;
    }

    curl_easy_cleanup(handle);
    // The handle refers to this list without owning it, so the list is freed after the handle's
    // cleanup.
    curl_slist_free_all(headers);
    HttpClient::destroyInstance();
    const auto limit = Clock::now() + std::chrono::seconds(10);
    // The client can still count as live after destroyInstance, so the main-thread queue is pumped
    // until the count reaches zero or ten seconds pass, and only then is the server stopped.
    while (HttpClient::getLiveInstanceCount() > 0 && Clock::now() < limit) {
        engine::Director::getInstance()->pumpMainThreadQueue();
        std::this_thread::yield();
    }
    server.stop();

    const double clientSeconds = std::chrono::duration<double>(clientTime).count();
    const double plainSeconds = std::chrono::duration<double>(plainTime).count();
    // Only successful calls count, but the time of failed ones is included, so failures lower the
    // rate.
    const double clientRate = clientOk / clientSeconds;
    const double plainRate = plainOk / plainSeconds;
    std::printf("%d small POST calls each, loopback HTTPS, %d alternating rounds\n", kCalls, kRounds);
    std::printf("  HttpClient immediate sends, replies on the main thread: %5d ok, %8.1f calls/s\n", clientOk,
                clientRate);
    std::printf("  plain libcurl loop, one reused easy handle:            %5d ok, %8.1f calls/s\n", plainOk,
                plainRate);
    std::printf("  ratio HttpClient / plain: %.3f (target at least 0.7)\n", plainRate > 0 ? clientRate / plainRate : 0.0);
    // One failed call on either side makes the run fail; a missed ratio is only printed.
    return clientOk == kCalls && plainOk == kCalls ? 0 : 1;
}
