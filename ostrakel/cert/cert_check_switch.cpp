// Whether plans are checked against the diver's cards: the diver's setting, else the server's.
#include "ostrakel/cert/cert_check_switch.hpp"

#include <string>

namespace ostrakel::CertCheckSwitch {

std::optional<ServerMode> parse(const std::optional<std::string_view>& text) {
    if (!text) {
        return std::nullopt;
    }
    // Line breaks are not trimmed: a value carrying one is not a mode.
    constexpr std::string_view blanks = " \t";
    const std::size_t first = text->find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t last = text->find_last_not_of(blanks);
    std::string word(text->substr(first, last - first + 1));
    for (char& c : word) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        } else if (c == '-') {
            c = '_';
        }
    }
    if (word == "on") {
        return ServerMode::on;
    }
    if (word == "off") {
        return ServerMode::off;
    }
    if (word == "beta_off" || word == "betaoff") {
        return ServerMode::beta_off;
    }
    return std::nullopt;
}

bool enabled(std::optional<bool> userSetting, std::optional<ServerMode> server, bool, bool) {
    if (userSetting) {
        return *userSetting;
    }
    return server != ServerMode::off;
}

} // namespace ostrakel::CertCheckSwitch
