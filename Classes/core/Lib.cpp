/*
 * Implements the shared helpers for random draws, sprite frames, input rules, number texts and
 * JSON texts. The random methods all draw through nextRandom(), which asks the replacement source
 * if one is set and the single built-in generator otherwise. With a fixed seed the results
 * therefore depend on the order and number of earlier draws, and adding one draw shifts those that
 * follow. The remaining helpers keep no state in this file.
 */
#include "core/Lib.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

#include <rapidjson/document.h>
#include <rapidjson/encodings.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <set>
#include <sstream>

namespace zv {
namespace {

// The one generator of the game. Used on the main thread only.
struct RandomState {
    // Begins with the fixed seed 1, so the sequence is the same on each run until randomize() or
    // seed() is called.
    std::mt19937 engine{1u};
    Lib::RandomSource source;
};

RandomState& randomState() {
    static RandomState state;
    return state;
}

// 2^31 as a float: the divisor of the single-precision formulas.
constexpr float kRandRangeFloat = 2147483648.0f;
// 2^31 - 1, the largest raw draw. Dividing by it can give exactly 1, which is why the
// double-precision range includes its upper end.
constexpr double kRandMaxDouble = 2147483647.0;

// Keeps a single-precision result inside [min, max) when rounding reached max.
float belowMax(float result, float min, float max) {
    // A raw draw of 2147483647 becomes 2147483648.0f when converted, so the quotient can be
    // exactly 1 and the result exactly max. nextafter then steps back by one representable float.
    if (max > min && result >= max) return std::nextafter(max, min);
    return result;
}

template <typename T>
std::string streamText(T value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

template <typename T>
T streamNumber(const std::string& text) {
    std::istringstream in(text);
    T value = 0;
    in >> value;  // leaves 0 when nothing is read, the nearest limit on overflow
    return value;
}

// Writer front that turns numbers JSON cannot hold (NaN, infinities) into null.
template <typename Writer>
class FiniteWriter {
public:
    using Ch = typename Writer::Ch;
    // Keeps a reference, so the wrapped writer must outlive this object.
    explicit FiniteWriter(Writer& writer) : writer_(writer) {}
    bool Null() { return writer_.Null(); }
    bool Bool(bool b) { return writer_.Bool(b); }
    bool Int(int i) { return writer_.Int(i); }
    bool Uint(unsigned u) { return writer_.Uint(u); }
    bool Int64(int64_t i) { return writer_.Int64(i); }
    bool Uint64(uint64_t u) { return writer_.Uint64(u); }
    bool Double(double d) { return std::isfinite(d) ? writer_.Double(d) : writer_.Null(); }
    bool RawNumber(const Ch* s, rapidjson::SizeType n, bool copy) { return writer_.RawNumber(s, n, copy); }
    bool String(const Ch* s, rapidjson::SizeType n, bool copy) { return writer_.String(s, n, copy); }
    bool StartObject() { return writer_.StartObject(); }
    bool Key(const Ch* s, rapidjson::SizeType n, bool copy) { return writer_.Key(s, n, copy); }
    bool EndObject(rapidjson::SizeType n) { return writer_.EndObject(n); }
    bool StartArray() { return writer_.StartArray(); }
    bool EndArray(rapidjson::SizeType n) { return writer_.EndArray(n); }

private:
    Writer& writer_;
};

// The little that rapidjson's UTF-8 encoder needs of an output: a character type and Put(). Bytes
// go straight into the referenced string.
struct StringOutput {
    using Ch = char;
    std::string& text;
    void Put(char c) { text.push_back(c); }
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads four hex digits at p (before end); false when they are not there.
bool readHex4(const char* p, const char* end, unsigned& out) {
    // The length is checked first, so the loop cannot read past end. `out` is written only after
    // four good digits and keeps its value on failure.
    if (end - p < 4) return false;
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexDigit(p[i]);
        if (digit < 0) return false;
        // Each digit shifts the value by four bits: "00e9" runs through 0, 0, 14 and ends at 233.
        value = value * 16 + static_cast<unsigned>(digit);
    }
    out = value;
    return true;
}

}  // namespace

// Whole seconds are used, so two calls within the same second start the same sequence.
void Lib::randomize() { seed(static_cast<uint32_t>(engine::Clock::nowMillis() / 1000)); }

void Lib::seed(uint32_t value) { randomState().engine.seed(value); }

void Lib::setRandomSource(RandomSource source) { randomState().source = std::move(source); }

int Lib::nextRandom() {
    RandomState& state = randomState();
    // The built-in generator does not advance while a source is set, so removing the source
    // resumes its sequence where it stopped.
    if (state.source) return std::clamp(state.source(), 0, kRandMax);
    return static_cast<int>(state.engine() >> 1);  // 32 random bits down to 31
}

int Lib::randInt(int min, int max) {
    if (max < min) {
        engine::log("Lib::randInt: empty range [%d, %d], giving %d", min, max, min);
        return min;
    }
    // Counted in 64 bits, because the full int range has 2^32 values. For [1, 6] the span is 6,
    // and a raw draw of 13 gives 1 + 13 % 6 = 2.
    const long long span = static_cast<long long>(max) - min + 1;
    return static_cast<int>(min + nextRandom() % span);
}

float Lib::randFloat(float min, float max) {
    // Returns before drawing, so equal ends use up no raw draw.
    if (max == min) return min;
    // The width is folded into the divisor: for [0, 4) it is 2^31 / 4 = 2^29, and a raw draw of
    // 2^30 gives 2.
    const float result = min + static_cast<float>(nextRandom()) / (kRandRangeFloat / (max - min));
    return belowMax(result, min, max);
}

float Lib::randFloat() {
    const float result = static_cast<float>(nextRandom()) * (1.0f / kRandRangeFloat);
    return belowMax(result, 0.0f, 1.0f);
}

double Lib::randDouble(double min, double max) {
    if (max == min) return min;
    return min + nextRandom() / (kRandMaxDouble / (max - min));
}

// Draws and rejects repeats first, then walks the range if the allowed draws run out. A count of
// zero or less empties `out` and succeeds.
bool Lib::getRandomNonRepeatSeries(int count, int min, int max, int exclude, std::vector<int>& out) {
    out.clear();
    if (count <= 0) return true;
    long long available = max < min ? 0 : static_cast<long long>(max) - min + 1;
    // `exclude` costs a value only when it lies in the range: [1, 5] without 3 leaves 4, without 9
    // it leaves 5.
    if (available > 0 && exclude >= min && exclude <= max) --available;
    const bool enough = count <= available;
    if (!enough) {
        engine::log("Lib::getRandomNonRepeatSeries: %d distinct values asked of [%d, %d] without %d, only %lld exist",
                    count, min, max, exclude, available);
        count = static_cast<int>(available);
        // Leaving here also protects the modulo below: with max just under min the span would be
        // 0.
        if (count == 0) return false;
    }

    const long long span = static_cast<long long>(max) - min + 1;
    std::set<int> drawn;
    // A sound generator finishes long before this; a stuck source must not hang the game.
    long long drawsLeft = 100LL * count + 100;
    while (static_cast<int>(out.size()) < count && drawsLeft-- > 0) {
        const int v = static_cast<int>(min + nextRandom() % span);
        // insert() reports false for a value already drawn. `exclude` is tested first and so never
        // enters the set.
        if (v == exclude || !drawn.insert(v).second) continue;
        out.push_back(v);
    }
    if (static_cast<int>(out.size()) < count) {
        // Walk the range from a random start and take what was not drawn yet.
        long long offset = nextRandom() % span;
        // Wraps round the range once: for [1, 5] and offset 3 it visits 4, 5, 1, 2, 3. One lap is
        // enough, since count was cut to the values that exist.
        for (long long step = 0; step < span && static_cast<int>(out.size()) < count; ++step) {
            const int v = static_cast<int>(min + (offset + step) % span);
            if (v == exclude || !drawn.insert(v).second) continue;
            out.push_back(v);
        }
    }
    return enough;
}

// One draw picks the band and a second places the value in it. With probabilities {1.0, 0.3} and
// bounds {100, 10}, r = 0.2 gives a value from 0 to 10, and r = 0.5 one from 10 to 100. When r is
// below no threshold, `fallback` is returned.
double Lib::getRandomWithProbabilities(const std::vector<double>& probabilities, const std::vector<double>& bounds,
                                       double fallback) {
    const double r = nextRandom() / kRandMaxDouble;
    size_t entries = probabilities.size();
    if (bounds.size() < entries) {
        engine::log("Lib::getRandomWithProbabilities: %zu thresholds but %zu bounds; using %zu", entries,
                    bounds.size(), bounds.size());
        entries = bounds.size();
    }
    double low = 0;
    // The test comes before the decrement, so the unsigned index runs from entries - 1 to 0
    // without wrapping, and no entries means no pass.
    for (size_t i = entries; i-- > 0;) {
        if (r < probabilities[i]) {
            const double width = bounds[i] - low;
            if (width == 0) return low;
            return low + nextRandom() / (kRandMaxDouble / width);
        }
        // The bound of a band passed over becomes the lower edge of the next one.
        low = bounds[i];
    }
    return fallback;
}

uint64_t Lib::getTimestampInMillis() { return engine::Clock::nowMillis(); }

void Lib::setGlobalZOrderRecursive(engine::Node* node, float z) {
    if (!node) return;
    node->setGlobalZOrder(z);
    // z is passed by value, so siblings share one order: a root at 10 has children at 11 and
    // grandchildren at 12.
    for (engine::Node* child : node->getChildren()) setGlobalZOrderRecursive(child, z + 1);
}

void Lib::loadIntoSpriteFrameCache(const std::string& path) {
    engine::Sprite* sprite = engine::Sprite::create(path);
    if (!sprite) {
        engine::log("Lib::loadIntoSpriteFrameCache: no picture %s", path.c_str());
        return;
    }
    const engine::Size& size = sprite->getContentSize();
    // The sprite serves only to load the texture and tell its size; a rectangle of that size from
    // the origin covers the whole picture.
    engine::SpriteFrame* frame =
        engine::SpriteFrame::createWithTexture(sprite->getTexture(), engine::Rect(0, 0, size.width, size.height));
    if (frame) engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, path);
}

void Lib::loadIntoSpriteFrameCache(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) loadIntoSpriteFrameCache(path);
}

bool Lib::isEmailValid(const std::string& text) {
    if (text.empty()) return false;
    const size_t at = text.find('@');
    const size_t dot = text.rfind('.');
    if (at == std::string::npos || dot == std::string::npos) return false;
    if (dot < at + 2) return false;
    return dot != text.size() - 1;
}

bool Lib::isLoginValid(const std::string& text) { return !text.empty() && text.find(' ') == std::string::npos; }

std::string to_string(int value) { return streamText(value); }
std::string to_string(unsigned int value) { return streamText(value); }
std::string to_string(long value) { return streamText(value); }
std::string to_string(unsigned long value) { return streamText(value); }
std::string to_string(long long value) { return streamText(value); }
std::string to_string(unsigned long long value) { return streamText(value); }
std::string to_string(float value) { return streamText(value); }
std::string to_string(double value) { return streamText(value); }
std::string to_string(long double value) { return streamText(value); }

std::string to_string(float value, int precision) {
    std::ostringstream out;
    // std::fixed makes the precision count digits after the point instead of significant digits:
    // 2.5 with precision 2 gives "2.50".
    out << std::fixed << std::setprecision(precision) << value;
    return out.str();
}

// Reading stops at the first character that does not fit, so "12ab" gives 12 and "ab" gives 0.
int stoi(std::string text) { return streamNumber<int>(text); }
long long stoll(std::string text) { return streamNumber<long long>(text); }

std::string getFileNameFromUrl(const std::string& url) {
    const size_t slash = url.rfind('/');
    // A text ending in "/" gives an empty name, since substr() accepts a start equal to the
    // length.
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

std::string getFileTypeFromUrl(const std::string& url) {
    const size_t dot = url.rfind('.');
    return dot == std::string::npos ? url : url.substr(dot + 1);
}

std::string getNumberFromEnd(const std::string& text) {
    size_t start = text.size();
    while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
    // For "level12" start has moved from 7 back to 5, leaving "12". Without final digits it is
    // still the length, which gives the empty text.
    return text.substr(start);
}

std::string JSONStringify(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    if (!value.Accept(writer)) {
        // Only a number JSON cannot hold stops the writer; write those as null.
        engine::log("JSONStringify: a number that is not finite was written as null");
        // The stopped attempt left partial text behind, which must go before writing again. A new
        // writer is used because the first still holds its nesting state.
        buffer.Clear();
        rapidjson::Writer<rapidjson::StringBuffer> retry(buffer);
        FiniteWriter<rapidjson::Writer<rapidjson::StringBuffer>> finite(retry);
        value.Accept(finite);
    }
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string JSONUnquote(const std::string& text) {
    // The outer characters are dropped without being checked, so the caller must pass the literal
    // with its quotes.
    if (text.size() < 2) return std::string();
    const char* p = text.data() + 1;
    const char* const end = text.data() + text.size() - 1;
    std::string out;
    out.reserve(static_cast<size_t>(end - p));
    StringOutput sink{out};
    while (p < end) {
        const char c = *p++;
        // A backslash that ends the content has nothing to escape and is copied like any other
        // character.
        if (c != '\\' || p == end) {
            out.push_back(c);
            continue;
        }
        const char escape = *p++;
        switch (escape) {
            case '"':
            case '\\':
            case '/': out.push_back(escape); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'u': {
                unsigned code = 0;
                if (!readHex4(p, end, code)) {
                    // p still stands after the "u", so whatever follows is read again as ordinary
                    // text.
                    out += "\\u";
                    break;
                }
                p += 4;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    unsigned low = 0;
                    if (end - p >= 6 && p[0] == '\\' && p[1] == 'u' && readHex4(p + 2, end, low) && low >= 0xDC00 &&
                        low <= 0xDFFF) {
                        // Each half supplies ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200
                        // = 0x1F600. p then skips the second escape as well.
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                        p += 6;
                    } else {
                        // Only the first escape is used up; what follows it is decoded on its own
                        // in the next passes.
                        code = 0xFFFD;
                    }
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    code = 0xFFFD;
                }
                rapidjson::UTF8<>::Encode(sink, code);
                break;
            }
            default:
                out.push_back('\\');
                out.push_back(escape);
                break;
        }
    }
    return out;
}

}  // namespace zv
