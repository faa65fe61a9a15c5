// Trimming white space from both ends of a text.
#include "ostrakel/util/text_trim.hpp"

namespace ostrakel {

std::string trimmedSpace(std::string_view text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    std::size_t a = 0;
    std::size_t b = text.size();
    while (a < b && blank(text[a])) {
        ++a;
    }
    while (b > a && blank(text[b - 1])) {
        --b;
    }
    return std::string(text.substr(a, b - a));
}

} // namespace ostrakel
