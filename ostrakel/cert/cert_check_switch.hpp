// Whether plans are checked against the diver's cards: the diver's setting, else the server's.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace ostrakel::CertCheckSwitch {

/// The account server's default; `beta_off` is kept but decides like `on`.
enum class ServerMode { on, off, beta_off };

/// Blanks around it, letter case and "-" for "_" are forgiven; "betaoff" is `beta_off`.
std::optional<ServerMode> parse(const std::optional<std::string_view>& text);

/// The diver's setting when made; otherwise on unless the server says `off`. The tester flags
/// do not change the result.
bool enabled(std::optional<bool> userSetting, std::optional<ServerMode> server, bool testerBuild,
             bool testerAccount);

} // namespace ostrakel::CertCheckSwitch

namespace ostrakel {

template <> struct RawEnum<CertCheckSwitch::ServerMode> {
    static constexpr std::array cases{
        std::pair{CertCheckSwitch::ServerMode::on, std::string_view{"on"}},
        std::pair{CertCheckSwitch::ServerMode::off, std::string_view{"off"}},
        std::pair{CertCheckSwitch::ServerMode::beta_off, std::string_view{"beta_off"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
