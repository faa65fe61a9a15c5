// A sentence put inside a longer one: composed texts never show ".." or ".;".
#include "ostrakel/text/clause.hpp"

#include <array>

namespace ostrakel {

std::string asClause(std::string_view sentence) {
    static constexpr std::array<std::string_view, 4> ends = {".", "\u3002", "\uff0e", " "};
    bool trimmed = true;
    while (trimmed && !sentence.empty()) {
        trimmed = false;
        for (const auto end : ends) {
            // An ellipsis stays: it is a word of its own, not a full stop.
            if (sentence.ends_with(end) && !sentence.ends_with("...")) {
                sentence.remove_suffix(end.size());
                trimmed = true;
            }
        }
    }
    return std::string(sentence);
}

} // namespace ostrakel
