// Inline Russian and English text pairs of the screens.
#pragma once

#include <string>
#include <string_view>

namespace ostrakel::ProvL10n {

/// The Russian text when the interface language is Russian, the English one otherwise.
inline std::string s(std::string_view ru, std::string_view en, std::string_view language) {
    return std::string(language == "ru" ? ru : en);
}

} // namespace ostrakel::ProvL10n
