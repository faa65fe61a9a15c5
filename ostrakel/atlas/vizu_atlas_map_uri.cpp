// The parts of a map address, and resolving a relative address against a base.
#include "ostrakel/atlas/vizu_atlas_map_uri_internal.hpp"

#include <charconv>

namespace ostrakel::detail {

namespace {

// Splits an address into its parts, checks the characters of each, and resolves a relative address
// against a base along the lines of RFC 3986. `parseMapUri` yields nothing as soon as one part is
// malformed, and `resolveMapUri` combines two parsed addresses without checking them again, so its
// inputs should come from the parser. `MapUri::text` joins the parts back together. Escapes are
// checked for form but never decoded, and an absent part stays distinct from an empty one
// throughout.
bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isUnreservedOrSub(char c) {
    return isAlpha(c) || isDigit(c) ||
           std::string_view("-._~!$&'()*+,;=").find(c) != std::string_view::npos;
}

/// Every byte is one an address may hold in `extra` besides the common ones, escapes well
/// formed.
bool validPart(std::string_view part, std::string_view extra) {
    for (std::size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '%') {
            // Both hex digits must lie inside the part: "%2F" passes, "%2" at the end does not.
            if (i + 2 >= part.size() || !isHex(part[i + 1]) || !isHex(part[i + 2])) {
                return false;
            }
            i += 2;
        } else if (!isUnreservedOrSub(c) && extra.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// The bracketed form is checked by character only, not for a well-formed numeric address; "[]"
// fails by its size. Without brackets a colon is refused, and an empty host passes.
bool validHost(std::string_view host) {
    if (host.starts_with('[')) {
        if (!host.ends_with(']') || host.size() < 3) {
            return false;
        }
        for (const char c : host.substr(1, host.size() - 2)) {
            if (!isHex(c) && c != ':' && c != '.') {
                return false;
            }
        }
        return true;
    }
    return validPart(host, "");
}

// Moves the path from `in` to `out` one segment at a time. For "/a/b/../c", `out` grows to "/a/b",
// the ".." cuts it back to "/a", and "/c" is added to give "/a/c".
std::string removeDotSegments(std::string_view input) {
    std::string in(input);
    std::string out;
    while (!in.empty()) {
        if (in.starts_with("../")) {
            in.erase(0, 3);
        } else if (in.starts_with("./")) {
            in.erase(0, 2);
        } else if (in.starts_with("/./")) {
            in.erase(0, 2);
        } else if (in == "/.") {
            in = "/";
        } else if (in.starts_with("/../") || in == "/..") {
            in = in == "/.." ? std::string("/") : in.substr(3);
            // Drops the last segment written. With nothing left to drop `out` stays empty, so
            // "/../a" becomes "/a" and cannot climb above the root.
            const auto slash = out.rfind('/');
            out.erase(slash == std::string::npos ? 0 : slash);
        } else if (in == "." || in == "..") {
            in.clear();
        } else {
            // A leading slash belongs to the segment, so the search starts behind it. At least one
            // character is taken each time, which ensures the loop ends.
            const auto next = in.find('/', in.front() == '/' ? 1 : 0);
            const auto take = next == std::string::npos ? in.size() : next;
            out.append(in, 0, take);
            in.erase(0, take);
        }
    }
    return out;
}

std::string merge(const MapUri& base, std::string_view path) {
    // Without this slash the path would run straight into the host when the address is written
    // out.
    if (base.hasAuthority && base.path.empty()) {
        return "/" + std::string(path);
    }
    // Replaces whatever follows the last slash: "/maps/cave/index.html" with "plan.pdf" gives
    // "/maps/cave/plan.pdf".
    const auto slash = base.path.rfind('/');
    return slash == std::string::npos ? std::string(path)
                                      : base.path.substr(0, slash + 1) + std::string(path);
}

} // namespace

std::string MapUri::text() const {
    std::string out;
    if (scheme) {
        out += *scheme + ":";
    }
    if (hasAuthority) {
        out += "//";
        if (userInfo) {
            out += *userInfo + "@";
        }
        out += host;
        if (port) {
            out += ":" + *port;
        }
    }
    out += path;
    if (query) {
        out += "?" + *query;
    }
    if (fragment) {
        out += "#" + *fragment;
    }
    return out;
}

std::optional<MapUri> parseMapUri(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Spaces, control characters and bytes outside ASCII must already be escaped by the
        // caller.
        if (u <= 0x20 || u >= 0x7F ||
            std::string_view("\"<>\\^`{|}").find(c) != std::string_view::npos) {
            return std::nullopt;
        }
    }
    MapUri uri;
    std::string_view rest = text;
    if (const auto colon = rest.find(':'); colon != std::string_view::npos && colon > 0) {
        const auto candidate = rest.substr(0, colon);
        // A colon behind a slash, question mark or hash belongs to a later part, so "a/b:c" has no
        // scheme.
        if (candidate.find_first_of("/?#") == std::string_view::npos) {
            if (!isAlpha(candidate.front())) {
                return std::nullopt;
            }
            for (const char c : candidate) {
                if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') {
                    return std::nullopt;
                }
            }
            uri.scheme = std::string(candidate);
            rest.remove_prefix(colon + 1);
        }
    }
    // The order of cuts matters: a fragment may hold "?" and a query may hold "/", so both must be
    // gone before the authority and path are split.
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        uri.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
        if (!validPart(*uri.fragment, ":@/?")) {
            return std::nullopt;
        }
    }
    if (const auto mark = rest.find('?'); mark != std::string_view::npos) {
        uri.query = std::string(rest.substr(mark + 1));
        rest = rest.substr(0, mark);
        if (!validPart(*uri.query, ":@/?")) {
            return std::nullopt;
        }
    }
    if (rest.starts_with("//")) {
        uri.hasAuthority = true;
        rest.remove_prefix(2);
        const auto end = rest.find('/');
        std::string_view authority = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        // Splits at the last "@". An earlier one then lands in the user part, where it is not
        // allowed, so "a@b@host" is refused.
        if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
            uri.userInfo = std::string(authority.substr(0, at));
            authority.remove_prefix(at + 1);
            if (!validPart(*uri.userInfo, ":")) {
                return std::nullopt;
            }
        }
        const auto close = authority.rfind(']');
        const auto colon = authority.rfind(':');
        // Only a colon behind the closing bracket starts a port: "[::1]:8080" has port 8080, while
        // the colons of "[::1]" belong to the host.
        if (colon != std::string_view::npos && (close == std::string_view::npos || colon > close)) {
            uri.port = std::string(authority.substr(colon + 1));
            authority = authority.substr(0, colon);
            for (const char c : *uri.port) {
                if (!isDigit(c)) {
                    return std::nullopt;
                }
            }
            // The length test comes first and keeps the number small enough to read. 65535 passes,
            // 65536 does not, and an empty port as in "host:" is kept.
            if (uri.port->size() > 5 || mapUriPort(uri).value_or(0) > 65535) {
                return std::nullopt;
            }
        }
        if (!validHost(authority)) {
            return std::nullopt;
        }
        uri.host = std::string(authority);
    } else if (!uri.scheme && rest.find(':') < rest.find('/')) {
        // In effect this catches a leading colon such as ":80/x"; a later one was already handled
        // as a scheme above.
        return std::nullopt; // a first segment with a colon would read as a scheme
    }
    if (!validPart(rest, ":@/")) {
        return std::nullopt;
    }
    uri.path = std::string(rest);
    return uri;
}

// An absent and an empty port both give nothing, leaving the choice of a default to the caller.
// The range is checked in `parseMapUri`, not here.
std::optional<long> mapUriPort(const MapUri& uri) {
    if (!uri.port || uri.port->empty()) {
        return std::nullopt;
    }
    long value = 0;
    const auto* end = uri.port->data() + uri.port->size();
    if (std::from_chars(uri.port->data(), end, value).ptr != end) {
        return std::nullopt;
    }
    return value;
}

MapUri resolveMapUri(const MapUri& base, const MapUri& reference) {
    MapUri target;
    if (reference.scheme) {
        target = reference;
        target.path = removeDotSegments(reference.path);
    } else {
        if (reference.hasAuthority) {
            target = reference;
            target.path = removeDotSegments(reference.path);
        } else {
            target.hasAuthority = base.hasAuthority;
            target.userInfo = base.userInfo;
            target.host = base.host;
            target.port = base.port;
            if (reference.path.empty()) {
                target.path = base.path;
                target.query = reference.query ? reference.query : base.query;
            } else {
                // Dots are removed after merging, so "../b.pdf" against "/maps/cave/i" passes
                // through "/maps/cave/../b.pdf" to "/maps/b.pdf".
                target.path = reference.path.starts_with('/')
                                  ? removeDotSegments(reference.path)
                                  : removeDotSegments(merge(base, reference.path));
                target.query = reference.query;
            }
        }
        // Set after the branches, because copying the whole reference would overwrite it with an
        // absent scheme.
        target.scheme = base.scheme;
    }
    // The fragment of the base is never carried over.
    target.fragment = reference.fragment;
    return target;
}

} // namespace ostrakel::detail
