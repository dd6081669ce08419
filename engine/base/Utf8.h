#pragma once

#include <string>

namespace engine {

// UTF-8 decoding and encoding for text layout.
class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    // Decodes text; each malformed sequence (bad lead or continuation byte,
    // overlong form, surrogate, beyond U+10FFFF, cut short) becomes one
    // U+FFFD. Returns false when there was any.
    static bool decode(const std::string& text, std::u32string& out);
    static std::u32string decode(const std::string& text);
    static std::string encode(const std::u32string& text);
    static void append(char32_t codepoint, std::string& out);
    static bool isValid(const std::string& text);
    // Number of code points (malformed sequences count one each).
    static size_t length(const std::string& text);
};

}  // namespace engine
