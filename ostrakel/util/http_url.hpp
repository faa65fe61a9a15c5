// Reading http and https addresses, and building their path segments from outside text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrakel::HttpUrl {

/// The parts of an absolute address that decide where a request goes.
struct Origin {
    std::string scheme; ///< "http" or "https", lower case
    std::string host;   ///< lower case; an IPv6 address in brackets
    int port = 0;       ///< the scheme's port when the address names none

    friend bool operator==(const Origin&, const Origin&) = default;
};

struct Parsed {
    Origin origin;
    bool hasUserInfo = false;
    bool hasQuery = false;
    bool hasFragment = false;
};

/// Reads an absolute "http" or "https" address; nothing for any other scheme, for a
/// relative address and for text that is not an address.
std::optional<Parsed> parse(std::string_view url);

/// "localhost", any IPv4 address in 127.0.0.0/8, "[::1]" and the IPv4-mapped loopback
/// addresses: hosts whose traffic never leaves the machine.
bool isLoopbackHost(std::string_view host);

/// Every byte but the ASCII letters and digits and the ASCII characters of `keep` as "%" and
/// two upper-case hexadecimal digits.
std::string percentEncoded(std::string_view text, std::string_view keep);

/// One path segment made from outside text: every byte but the ASCII letters, digits, "-",
/// ".", "_" and "~" percent-encoded, so the text can neither add a segment nor a query.
/// Nothing for the empty text, "." and "..", which would name another path.
std::optional<std::string> pathSegment(std::string_view text);

} // namespace ostrakel::HttpUrl
