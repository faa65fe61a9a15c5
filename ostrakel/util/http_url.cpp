// Reading http and https addresses, and building their path segments from outside text.
#include "ostrakel/util/http_url.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <cstring>
#include <memory>

namespace ostrakel::HttpUrl {

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;
using CurlText = std::unique_ptr<char, TextDeleter>;

std::optional<std::string> part(CURLU* url, CURLUPart which, unsigned flags = 0) {
    char* raw = nullptr;
    if (curl_url_get(url, which, &raw, flags) != CURLUE_OK || raw == nullptr) {
        return std::nullopt;
    }
    CurlText text(raw);
    return std::string(text.get());
}

std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

} // namespace

std::optional<Parsed> parse(std::string_view url) {
    if (url.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    UrlHandle handle(curl_url());
    if (!handle) {
        return std::nullopt;
    }
    const std::string text(url);
    if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    Parsed parsed;
    auto scheme = part(handle.get(), CURLUPART_SCHEME);
    auto host = part(handle.get(), CURLUPART_HOST);
    auto port = part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!scheme || !host || !port || host->empty()) {
        return std::nullopt;
    }
    parsed.origin.scheme = lower(*scheme);
    if (parsed.origin.scheme != "http" && parsed.origin.scheme != "https") {
        return std::nullopt;
    }
    parsed.origin.host = lower(*host);
    try {
        parsed.origin.port = std::stoi(*port);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    parsed.hasUserInfo = part(handle.get(), CURLUPART_USER).has_value() ||
                         part(handle.get(), CURLUPART_PASSWORD).has_value();
    parsed.hasQuery = part(handle.get(), CURLUPART_QUERY).has_value();
    parsed.hasFragment = part(handle.get(), CURLUPART_FRAGMENT).has_value();
    return parsed;
}

bool isLoopbackHost(std::string_view host) {
    if (host == "localhost") {
        return true;
    }
    std::string text(host);
    if (text.size() > 2 && text.front() == '[' && text.back() == ']') {
        text = text.substr(1, text.size() - 2);
        in6_addr v6{};
        if (::inet_pton(AF_INET6, text.c_str(), &v6) != 1) {
            return false;
        }
        if (std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0) {
            return true;
        }
        static constexpr unsigned char mappedPrefix[12] = {0, 0, 0, 0, 0,    0,
                                                           0, 0, 0, 0, 0xff, 0xff};
        return std::memcmp(v6.s6_addr, mappedPrefix, sizeof mappedPrefix) == 0 &&
               v6.s6_addr[12] == 127;
    }
    in_addr v4{};
    if (::inet_pton(AF_INET, text.c_str(), &v4) != 1) {
        return false;
    }
    return (ntohl(v4.s_addr) >> 24) == 127;
}

std::string percentEncoded(std::string_view text, std::string_view keep) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') ||
                           (byte < 0x80 && keep.find(c) != std::string_view::npos);
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}

std::optional<std::string> pathSegment(std::string_view text) {
    if (text.empty() || text == "." || text == "..") {
        return std::nullopt;
    }
    return percentEncoded(text, "-._~");
}

} // namespace ostrakel::HttpUrl
