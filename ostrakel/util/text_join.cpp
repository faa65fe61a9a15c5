// Joining texts with a separator.
#include "ostrakel/util/text_join.hpp"

namespace ostrakel {

std::string joinText(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty()) {
            out += separator;
        }
        out += part;
    }
    return out;
}

} // namespace ostrakel
