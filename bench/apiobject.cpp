// Parsing and writing back a game server's quiz reply through ApiObject,
// against raw RapidJSON on the same bytes, in one run. Ends with the ratio
// of the two, from separate runs and from runs paired iteration by iteration.

#include "core/json/ApiObject.h"
#include "engine/base/Log.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr size_t kTargetBytes = 50 * 1024;

// JSON text of a string built from words, with the odd quote, line break
// and accented letter that real quiz texts carry.
std::string words(unsigned seed, size_t length) {
    // The entries are already JSON-escaped, since the text is put between quotes as it is; a bare
    // quote or backslash added here would break the reply.
    static const char* const kWords[] = {
        "which", "river", "flows", "through", "the", "capital", "of", "largest", "city", "painted", "famous",
        "portrait", "caf\\u00e9", "known", "as", "\\\"golden\\\"", "first", "century", "island", "mountain",
        "invented", "telephone", "orchestra", "world", "record", "season", "team", "won", "most", "titles",
    };
    const size_t count = sizeof(kWords) / sizeof(kWords[0]);
    std::string text;
    // Unsigned arithmetic wraps by definition, so the same seed gives the same text in every run.
    unsigned state = seed * 2654435761u + 12345u;
    // length counts escaped bytes and is a minimum: the last word may run past it. Length 0 gives
    // an empty string.
    while (text.size() < length) {
        state = state * 1103515245u + 12345u;
        // The top four bits are 0 for about one state in sixteen, which puts an escaped line break
        // in place of the blank.
        if (!text.empty()) text += (state >> 28) == 0 ? "\\n" : " ";
        text += kWords[(state >> 16) % count];
    }
    return text;
}

std::string picture(const char* kind, int quiz, int question) {
    return "https://cdn.zevolant.example/quizes/xxhdpi/" + std::string(kind) + "-" + std::to_string(quiz) + "-" +
           std::to_string(question) + ".jpg";
}

std::string question(int quiz, int index, size_t explanationLength) {
    static const char* const kTypes[] = {"R", "C1", "C2", "P1", "P2", "B1", "B2"};
    // Quiz 48213 gives 700000 + 482130 = 1182130 for question 0 and 1182139 for question 9.
    // Answers take id * 10 + t, so 11821300 to 11821306 for question 0.
    const int id = 700000 + quiz * 10 + index;
    std::string q = "{";
    q += "\"id\":\"" + std::to_string(id) + "\",";
    q += "\"questionText\":\"" + words(id, 140) + "?\",";
    q += "\"questionImage\":\"" + picture("q", quiz, index) + "\",";
    // Some fields stay empty depending on index, here for questions 0, 3, 6 and 9, so the reply
    // mixes empty and filled strings.
    q += "\"answerImage\":\"" + (index % 3 == 0 ? std::string() : picture("a", quiz, index)) + "\",";
    q += "\"questionTextOnImage\":\"" + (index % 2 ? words(id + 1, 40) : std::string()) + "\",";
    q += "\"answerTextOnImage\":\"" + words(id + 2, 60) + "\",";
    // to_string writes six decimals, such as 0.050000 for question 0.
    q += "\"difficulty\":" + std::to_string(0.05 + 0.09 * index) + ",";
    q += "\"category\":{\"id\":" + std::to_string(10 + index % 7) + ",\"name\":\"" + words(id + 3, 12) +
         "\",\"image\":\"https://cdn.zevolant.example/topics/xxhdpi/topic-" + std::to_string(index % 7) +
         ".png\"},";
    q += "\"answers\":{";
    for (int t = 0; t < 7; ++t) {
        if (t) q += ",";
        q += "\"" + std::string(kTypes[t]) + "\":{\"id\":" + std::to_string(id * 10 + t) + ",\"caption\":\"" +
             words(id * 10 + t, 18 + t * 3) + "\"}";
    }
    q += "},";
    q += "\"answerCombo\":\"" + std::string(index % 4 ? "C1P1B1" : "") + "\",";
    q += "\"stats\":{\"shown\":" + std::to_string(18000 + id % 977) + ",\"right\":" + std::to_string(9000 + id % 433) +
         ",\"averageTime\":" + std::to_string(6400 + id % 3100) + ",\"rightRate\":" +
         std::to_string(0.31 + 0.04 * index) + "},";
    q += "\"tags\":[\"" + words(id + 4, 8) + "\",\"" + words(id + 5, 10) + "\",\"" + words(id + 6, 6) + "\"],";
    q += "\"explanation\":\"" + words(id + 7, explanationLength) + "\",";
    q += "\"source\":\"https://facts.zevolant.example/q/" + std::to_string(id) + "\"";
    q += "}";
    return q;
}

// The "getGame" reply of the Game service in its JSON-WSP envelope: a quiz
// of ten questions with their answers and pictures.
std::string quizReply(size_t explanationLength) {
    const int quiz = 48213;
    std::string r = "{\"type\":\"jsonwsp/response\",\"version\":\"1.0\",\"servicename\":\"Game\","
                    "\"methodname\":\"getGame\",\"result\":{\"quiz\":{\"id\":" +
                    std::to_string(quiz) + ",\"questions\":[";
    for (int i = 0; i < 10; ++i) {
        if (i) r += ",";
        r += question(quiz, i, explanationLength);
    }
    r += "]},\"timeout\":19000,\"opponentBehaviour\":{\"rightPercent\":64},";
    r += "\"winImage\":\"https://cdn.zevolant.example/results/xxhdpi/win-3.png\",";
    r += "\"loseImage\":\"https://cdn.zevolant.example/results/xxhdpi/lose-1.png\",";
    r += "\"levelUpCounter\":3}}";
    return r;
}

const std::string& replyText() {
    // Built on the first call and then shared, so both round trips work on the same bytes and the
    // timed loops never include building them.
    static const std::string text = [] {
        // Raised in steps of 20 for each of the ten questions, about 200 bytes a step, until the
        // reply has at least kTargetBytes.
        size_t explanation = 100;
        std::string t = quizReply(explanation);
        while (t.size() < kTargetBytes) t = quizReply(explanation += 20);
        return t;
    }();
    return text;
}

// Parses into a fresh document and copies the written text out as a string, the same form
// apiObjectRoundTrip returns, so the results can be compared byte by byte.
std::string rawRoundTrip(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string apiObjectRoundTrip(const std::string& text) {
    zv::ApiObject reply;
    reply.parseJSON(text);
    return reply.getJSONString();
}

void BM_RawRapidJson(benchmark::State& state) {
    const std::string& text = replyText();
    for (auto _ : state) {
        std::string out = rawRoundTrip(text);
        // Makes the result count as used, so the compiler cannot drop the work.
        benchmark::DoNotOptimize(out.data());
    }
    // Counts the bytes read in, not those written back.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ApiObject(benchmark::State& state) {
    const std::string& text = replyText();
    for (auto _ : state) {
        std::string out = apiObjectRoundTrip(text);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Both round trips in every iteration, in alternating order, each timed on
// its own: drift of a busy machine falls on both alike.
void BM_Paired(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string& text = replyText();
    Clock::duration raw{}, api{};
    bool rawFirst = true;
    for (auto _ : state) {
        for (int half = 0; half < 2; ++half) {
            // With rawFirst true, half 0 is raw and half 1 ApiObject; with it false, half 0 gives
            // true == false, so ApiObject goes first.
            const bool doRaw = (half == 0) == rawFirst;
            const auto start = Clock::now();
            // out is freed after the second clock reading, so that is not timed; freeing the
            // parsed data inside the round trip is.
            std::string out = doRaw ? rawRoundTrip(text) : apiObjectRoundTrip(text);
            benchmark::DoNotOptimize(out.data());
            (doRaw ? raw : api) += Clock::now() - start;
        }
        rawFirst = !rawFirst;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["raw_us"] = std::chrono::duration<double, std::micro>(raw).count() / iterations;
    state.counters["api_us"] = std::chrono::duration<double, std::micro>(api).count() / iterations;
    // A ratio of summed times, so longer iterations weigh more; 0 stands for no measurement, and
    // main then prints no paired ratio.
    state.counters["ratio"] = raw.count() > 0 ? static_cast<double>(api.count()) / raw.count() : 0;
}

// Repetitions make the library report the median aggregate that RatioReporter picks up.
BENCHMARK(BM_RawRapidJson)->Repetitions(5)->MinTime(0.2);
BENCHMARK(BM_ApiObject)->Repetitions(5)->MinTime(0.2);
BENCHMARK(BM_Paired)->Repetitions(5)->MinTime(0.4);

// Console output as usual, keeping the median CPU time of each benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                // Keyed by the bare function name, without the suffixes the library adds for
                // settings such as the minimum time, so main can look it up.
                medians[run.run_name.function_name] = run.GetAdjustedCPUTime();
                // BM_Paired alone sets this counter; for the other two the search finds nothing
                // and pairedRatio stays as it is.
                const auto ratio = run.counters.find("ratio");
                if (ratio != run.counters.end()) pairedRatio = ratio->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
    double pairedRatio = 0;
};

}  // namespace

int main(int argc, char** argv) {
    engine::setLogSink(nullptr);
    const std::string& text = replyText();
    const std::string raw = rawRoundTrip(text);
    // The times compare only if both sides produce the same bytes, so a difference in member order
    // or number format ends the program with 1.
    if (raw.empty() || apiObjectRoundTrip(text) != raw) {
        std::fprintf(stderr, "the two round trips disagree\n");
        return 1;
    }
    // The two sizes differ: RapidJSON writes 0.050000 as 0.05, and an escaped accented letter as
    // two UTF-8 bytes instead of six.
    std::printf("reply: %zu bytes, written back: %zu bytes\n", text.size(), raw.size());

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // A filter on the command line can leave a benchmark out; its entry is then missing and this
    // ratio is not printed.
    const auto rawTime = reporter.medians.find("BM_RawRapidJson");
    const auto apiTime = reporter.medians.find("BM_ApiObject");
    if (rawTime != reporter.medians.end() && apiTime != reporter.medians.end() && rawTime->second > 0) {
        std::printf("ApiObject / raw RapidJSON, separate runs (median CPU time): %.3fx\n",
                    apiTime->second / rawTime->second);
    }
    if (reporter.pairedRatio > 0) {
        std::printf("ApiObject / raw RapidJSON, paired (median): %.3fx (target 1.15x)\n", reporter.pairedRatio);
    }
    return 0;
}
