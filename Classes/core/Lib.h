#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace zv {

// Small shared tools: the game's random numbers, time stamps, input rules for
// the player's e-mail and nickname. Static members only; the generator's state
// lives in the source file and, like every random draw, belongs to the main
// thread.
class Lib {
public:
    // Largest value of the raw generator; draws lie in [0, kRandMax].
    static constexpr int kRandMax = 2147483647;
    // Replacement for the built-in generator, for tests that need exact draws.
    // Values outside [0, kRandMax] are clamped into it.
    using RandomSource = std::function<int()>;

    // Seeds the generator with the engine clock's time in whole seconds.
    static void randomize();
    // Seeds the generator with a fixed value (host set-up and tests).
    static void seed(uint32_t value);
    // Draws from `source` instead of the built-in generator; an empty source
    // restores the built-in one.
    static void setRandomSource(RandomSource source);
    // One raw draw in [0, kRandMax].
    static int nextRandom();

    // A value in [min, max], both ends included. min above max gives min.
    static int randInt(int min, int max);
    // A value in [min, max) computed in single precision.
    static float randFloat(float min, float max);
    // A value in [0, 1).
    static float randFloat();
    // A value in [min, max]; max is reached when the raw draw is kRandMax.
    static double randDouble(double min, double max);
    // Fills `out` with `count` distinct values of [min, max], none equal to
    // `exclude`, in the order drawn. When fewer values exist than asked for,
    // `out` gets every one of them in random order and the result is false.
    static bool getRandomNonRepeatSeries(int count, int min, int max, int exclude, std::vector<int>& out);
    // A value from one band of `bounds` chosen by the thresholds in
    // `probabilities` (walked from the last entry), or `fallback`.
    static double getRandomWithProbabilities(const std::vector<double>& probabilities,
                                             const std::vector<double>& bounds, double fallback);

    // Milliseconds since the Unix epoch, from the engine clock.
    static uint64_t getTimestampInMillis();

    // Gives the node the global Z order z, its children z + 1, their children
    // z + 2, and so on down the tree. A null node is ignored.
    static void setGlobalZOrderRecursive(engine::Node* node, float z);
    // Registers the whole picture at `path` as a sprite frame named `path` in
    // the engine's sprite-frame cache. A picture that cannot be had is
    // skipped with a log line.
    static void loadIntoSpriteFrameCache(const std::string& path);
    // The same for each path, in order.
    static void loadIntoSpriteFrameCache(const std::vector<std::string>& paths);

    // Not empty, an "@", a last "." at least two places after the first "@",
    // and something after that ".".
    static bool isEmailValid(const std::string& text);
    // Not empty and no space; other white space is allowed.
    static bool isLoginValid(const std::string& text);
};

// Decimal text as a default output string stream writes it.
std::string to_string(int value);
std::string to_string(unsigned int value);
std::string to_string(long value);
std::string to_string(unsigned long value);
std::string to_string(long long value);
std::string to_string(unsigned long long value);
// At most 6 significant digits, no trailing zeros, scientific form for very
// large or small magnitudes (0.5 gives "0.5", 1234567.0 gives "1.23457e+06").
std::string to_string(float value);
std::string to_string(double value);
std::string to_string(long double value);
// Fixed notation with exactly `precision` digits after the point.
std::string to_string(float value, int precision);

// Leading integer of the text (white space skipped, optional sign); 0 when
// there is none, the nearest limit when it does not fit. Never throws.
int stoi(std::string text);
long long stoll(std::string text);

// The text after the last "/", or the whole text when it has none.
std::string getFileNameFromUrl(const std::string& url);
// The text after the last ".", or the whole text when it has none.
std::string getFileTypeFromUrl(const std::string& url);
// The run of digits that ends the text; empty when it does not end in one.
std::string getNumberFromEnd(const std::string& text);

// Compact JSON text of the value, members in document order.
std::string JSONStringify(const rapidjson::Value& value);
// The content of a JSON string literal: drops the first and last character
// and decodes the escapes between them (\" \\ \/ \b \f \n \r \t and \uXXXX,
// surrogate pairs included, to UTF-8). Escapes that are not valid JSON are
// kept as written; a lone surrogate becomes U+FFFD. Shorter than two
// characters gives the empty text.
std::string JSONUnquote(const std::string& text);

}  // namespace zv
