#pragma once

#include <string>

namespace zv {

// The mark-up of an FAQ answer: the first span between "[" and "]" is a
// feedback link, the first span between "<" and ">" an address. The
// brackets go from the shown text; later brackets of either kind stay.
// Spans are [first, end) in characters of the shown text, -1 when absent.
struct FAQMarkup {
    std::string text;
    int linkFirst = -1;
    int linkEnd = -1;
    int addressFirst = -1;
    int addressEnd = -1;
    std::string address;

    static FAQMarkup parse(const std::string& answer);
};

}  // namespace zv
