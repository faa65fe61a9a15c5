// The account server's application configuration: the certification check's mode and the photo
// quota.
#pragma once

#include "ostrakel/cert/cert_check_switch.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

class HttpClient;

namespace AppConfigFetch {

inline constexpr std::chrono::milliseconds timeout{15'000};
/// A configuration is a small object; anything longer is refused unread.
inline constexpr std::size_t maxReplyBytes = 64u * 1024u;

struct Config {
    /// None when the reply has no "certCheck" text or one that is no mode.
    std::optional<CertCheckSwitch::ServerMode> certCheck{};
    /// "photoQuotaMb" cut toward zero; none when missing, not a number or beyond 64 bits.
    std::optional<std::int64_t> photoQuotaMb{};

    friend bool operator==(const Config&, const Config&) = default;
};

/// The server and "/v1/app/config"; none for an address that is not absolute, carries user
/// information, a query or a fragment, or is plain http to another machine.
std::optional<std::string> requestURL(std::string_view server);

/// The configuration in a reply body; none when it is not a JSON object.
std::optional<Config> parse(std::string_view body);

/// One GET of `requestURL`. None in an isolated build (no request made), for a refused
/// address, on any transport failure or time-out, a status other than 200, a reply over
/// `maxReplyBytes`, or a body `parse` refuses. Never throws.
std::optional<Config> fetch(HttpClient& http, std::string_view server, bool isolated);

} // namespace AppConfigFetch

} // namespace ostrakel
