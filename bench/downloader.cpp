// 200 pictures of about 30 KB from a loopback HTTPS server: through the
// batch downloader (a first batch of 22, then the batch size it adapts to,
// at most 22 transfers at once on kept connections, replies on the main
// thread) against the curl tool fetching the same URLs with
// --parallel --parallel-max 22 (which keeps its connections), in one run, in
// alternating rounds. Prints both wall times and their ratio, and for
// reference curl's time when it too opens a connection per picture.

#include "api/Downloader.h"
#include "api/HttpClient.h"
#include "core/config/Config.h"
#include "engine/app/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/textures/Image.h"
#include "engine/base/Log.h"
#include "support/TempDir.h"
#include "support/TestCertificates.h"
#include "support/TestHttpsServer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using zv::network::newclass::HttpClient;

constexpr int kPictures = 200;
constexpr int kRounds = 5;
constexpr int kWidth = 256;
constexpr int kHeight = 192;

// A JPEG of grainy pixels, about 30 KB.
std::string makePicture(const std::string& folder) {
    std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    std::mt19937 random(7);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const int x = static_cast<int>((i / 4) % kWidth);
        pixels[i] = static_cast<unsigned char>(i % 4 == 3 ? 255 : (x + static_cast<int>(random() % 72)) & 0xFF);
    }
    engine::Image image;
    image.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), kWidth, kHeight);
    const std::string path = folder + "/picture.jpg";
    if (!image.saveToFile(path)) return std::string();
    std::string bytes;
    engine::FileUtils::getInstance()->readFile(path, bytes);
    return bytes;
}

// One pass of the downloader over the URLs, waiting on this thread, which
// plays the main thread. Returns the bytes received, or -1 when it failed.
long long downloaderRound(const std::vector<std::string>& urls) {
    zv::newclass::Downloader downloader;
    long long bytes = 0;
    bool finished = false;
    bool succeeded = false;
    downloader.batchDownload(
        urls,
        [&](const zv::newclass::DownloadedItem& item) {
            bytes += static_cast<long long>(item.data->size());
            return true;
        },
        nullptr,
        [&](void*) {
            finished = true;
            succeeded = true;
        },
        [&](void*) { finished = true; }, 0);
    engine::Director* director = engine::Director::getInstance();
    const auto limit = Clock::now() + std::chrono::seconds(60);
    while (!finished && Clock::now() < limit) {
        director->pumpMainThreadQueue();
        if (!finished) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return succeeded ? bytes : -1;
}

bool curlRound(const std::string& command) { return std::system(command.c_str()) == 0; }

}  // namespace

int main() {
    engine::setLogSink(nullptr);
    testing_support::TempDir dir;
    testing_support::TestCertificates certificates(dir.path());
    testing_support::TestHttpsServer server(certificates.server());
    server.setKeepAliveMaxCount(kPictures * 2);
    // Every connection of either side is served at once.
    server.setThreadCount(kPictures + 8);
    const std::string picture = makePicture(dir.path());
    if (picture.empty()) {
        std::fprintf(stderr, "bench_downloader: cannot make the picture\n");
        return 1;
    }
    std::vector<std::string> urls;
    std::string config;
    for (int i = 0; i < kPictures; ++i) {
        testing_support::TestReply reply(200, picture);
        reply.contentType = "image/jpeg";
        server.reply("/pictures/iphone6/p" + std::to_string(i) + ".jpg", reply);
    }
    if (!server.start()) {
        std::fprintf(stderr, "bench_downloader: the loopback server did not start\n");
        return 1;
    }
    // The port is known once the server runs.
    urls.clear();
    for (int i = 0; i < kPictures; ++i) {
        urls.push_back(server.url("/pictures/iphone6/p" + std::to_string(i) + ".jpg"));
        config += "url = \"" + urls.back() + "\"\noutput = \"/dev/null\"\n";
    }
    const std::string configFile = dir.path() + "/urls.txt";
    std::ofstream(configFile) << config;
    const std::string command = std::string("curl --no-progress-meter --fail --parallel --parallel-max 22 --cacert '") +
                                certificates.caFile() + "' --config '" + configFile + "'";

    HttpClient* client = HttpClient::getInstance();
    client->setTimeoutForConnect(zv::Config::getInstance()->connectTimeout);
    client->setTimeoutForRead(zv::Config::getInstance()->readTimeout);
    client->setSSLVerification(certificates.caFile());

    // Warm-up of both.
    const long long expected = static_cast<long long>(picture.size()) * kPictures;
    // The same with a new connection for every picture: shows what the
    // connection reuse is worth.
    const std::string closingCommand = command + " --header 'Connection: close'";
    bool ok = downloaderRound(urls) == expected && curlRound(command) && curlRound(closingCommand);

    Clock::duration downloaderTime{};
    Clock::duration curlTime{};
    Clock::duration closingTime{};
    for (int round = 0; round < kRounds && ok; ++round) {
        auto start = Clock::now();
        ok = downloaderRound(urls) == expected;
        downloaderTime += Clock::now() - start;
        start = Clock::now();
        ok = ok && curlRound(command);
        curlTime += Clock::now() - start;
        start = Clock::now();
        ok = ok && curlRound(closingCommand);
        closingTime += Clock::now() - start;
    }

    HttpClient::destroyInstance();
    const auto limit = Clock::now() + std::chrono::seconds(10);
    while (HttpClient::getLiveInstanceCount() > 0 && Clock::now() < limit) {
        engine::Director::getInstance()->pumpMainThreadQueue();
        std::this_thread::yield();
    }
    server.stop();
    if (!ok) {
        std::fprintf(stderr, "bench_downloader: a round failed\n");
        return 1;
    }

    const double downloaderSeconds = std::chrono::duration<double>(downloaderTime).count() / kRounds;
    const double curlSeconds = std::chrono::duration<double>(curlTime).count() / kRounds;
    std::printf("%d pictures of %zu bytes, loopback HTTPS, %d alternating rounds (mean wall time)\n", kPictures,
                picture.size(), kRounds);
    std::printf("  Downloader (batches from 22, adapted):     %8.1f ms\n", downloaderSeconds * 1000);
    const double closingSeconds = std::chrono::duration<double>(closingTime).count() / kRounds;
    std::printf("  curl --parallel --parallel-max 22:         %8.1f ms\n", curlSeconds * 1000);
    std::printf("  the same, a new connection per picture:    %8.1f ms\n", closingSeconds * 1000);
    std::printf("  ratio Downloader / curl: %.2f (target at most 1.2)\n",
                curlSeconds > 0 ? downloaderSeconds / curlSeconds : 0.0);
    std::printf("  ratio Downloader / curl with a new connection per picture: %.2f\n",
                closingSeconds > 0 ? downloaderSeconds / closingSeconds : 0.0);
    return 0;
}
