// Links that open one of the user's records or a plan shared through the account server.
#include "ostrakel/sync/deep_link.hpp"

#include "ostrakel/docs/plan_share.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/http_url.hpp"
#include "ostrakel/util/text_case.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <vector>

namespace ostrakel {

namespace {

// Parses links to a record into a kind and an identifier, and writes them back. Parsing trims the
// text, splits it into still-encoded URI parts, picks the route from the host, the fragment or the
// path, and only then decodes each piece, so an encoded slash cannot split a piece in two. The
// identifier is checked last, by the rules here or, for shared plans, by PlanShare. The helpers
// pass views into the caller's text, which must outlive them.
constexpr std::string_view scheme = "trevanor";

/// The parts of a URI reference (RFC 3986; characters beyond ASCII allowed as in IRIs), still
/// percent-encoded.
struct UriParts {
    std::string_view scheme; ///< empty for a relative reference
    std::optional<std::string_view> authority;
    std::string_view path;
    std::optional<std::string_view> fragment;
};

// Plain ranges keep the test to ASCII whatever the locale, and avoid std::isalpha, which is
// undefined for negative char values.
bool isAlpha(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHex(char c) {
    return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
// Expects a digit that isHex accepted. Setting bit 0x20 lower-cases a letter, so "F" becomes "f"
// and gives 15.
int hexValue(char c) {
    return isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}

bool validUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // ICU's macros index with int32_t, so the length has to fit one; parse() applies maxLinkBytes
    // before any text gets here.
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        // Advances i past one character and sets c negative for an ill-formed sequence, including
        // overlong forms and surrogates.
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            return false;
        }
    }
    return true;
}

/// Unreserved and sub-delimiter characters, "%" with two hexadecimal digits, bytes of non-ASCII
/// characters, and the characters of `extra`.
bool allowed(std::string_view part, std::string_view extra) {
    static constexpr std::string_view plain = "-._~!$&'()*+,;=";
    for (std::size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '%') {
            // Both digits must lie inside the part: in "a%4" the sign is at 1 and 1 + 2 reaches
            // the size 3, so it is refused, while "a%41" passes.
            if (i + 2 >= part.size() || !isHex(part[i + 1]) || !isHex(part[i + 2])) {
                return false;
            }
            i += 2;
        } else if (!(static_cast<unsigned char>(c) >= 0x80 || isAlpha(c) || isDigit(c) ||
                     plain.find(c) != std::string_view::npos ||
                     extra.find(c) != std::string_view::npos)) {
            return false;
        }
    }
    return true;
}

/// The host of an authority (user information and port left out); nothing when the authority
/// is malformed.
std::optional<std::string_view> hostOf(std::string_view authority) {
    // Splits at the last "@". An earlier one ends up in the user information, where it is not
    // allowed, so "a@b@c" is malformed.
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        if (!allowed(authority.substr(0, at), ":")) {
            return std::nullopt;
        }
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority;
    std::string_view port;
    // An IP literal holds colons itself, so the port is looked for only after the bracket:
    // "[::1]:80" gives the host "[::1]" and the port ":80".
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        host = authority.substr(0, close + 1);
        const std::string_view literal = host.substr(1, host.size() - 2);
        if (literal.empty() || !allowed(literal, ":")) {
            return std::nullopt;
        }
        port = authority.substr(close + 1);
        if (!port.empty() && !port.starts_with(':')) {
            return std::nullopt;
        }
    } else {
        // Everything from the first colon is the port, so a second colon fails the digit check
        // below. Without a colon, substr takes the whole authority.
        const auto colon = authority.find(':');
        host = authority.substr(0, colon);
        port = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
        if (!allowed(host, "")) {
            return std::nullopt;
        }
    }
    // Starts at 1 to skip the colon; a colon with no digits after it is accepted as an empty port.
    for (std::size_t i = 1; i < port.size(); ++i) {
        if (!isDigit(port[i])) {
            return std::nullopt;
        }
    }
    return host;
}

std::optional<UriParts> uriParts(std::string_view text) {
    if (text.empty() || !validUtf8(text)) {
        return std::nullopt;
    }
    UriParts parts;
    std::string_view rest = text;
    // A colon counts as the end of a scheme only after a letter followed by letters, digits, "+",
    // "-" or "."; otherwise it stays in the rest and the text is read as relative.
    if (const auto colon = text.find(':');
        colon != std::string_view::npos && colon > 0 && isAlpha(text[0]) &&
        text.substr(0, colon).find_first_not_of(
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
            "0123456789+-.") == std::string_view::npos) {
        parts.scheme = text.substr(0, colon);
        rest.remove_prefix(colon + 1);
    }
    // The fragment must go before the query is looked for, because a "?" after the "#" belongs to
    // the fragment.
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        parts.fragment = rest.substr(hash + 1);
        if (!allowed(*parts.fragment, ":@/?")) {
            return std::nullopt;
        }
        rest = rest.substr(0, hash);
    }
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        // The query is checked for form but not kept, since no route uses it.
        if (!allowed(rest.substr(question + 1), ":@/?")) {
            return std::nullopt;
        }
        rest = rest.substr(0, question);
    }
    if (rest.starts_with("//")) {
        const auto end = rest.find('/', 2);
        // For "//host/x" the slash is at 6, so the authority is the 4 characters from 2. Without a
        // slash the authority runs to the end and the path is empty.
        parts.authority = rest.substr(2, end == std::string_view::npos ? end : end - 2);
        if (!hostOf(*parts.authority)) {
            return std::nullopt;
        }
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    }
    if (!allowed(rest, ":@/")) {
        return std::nullopt;
    }
    // Without a scheme, a colon in the first segment would have made it one.
    if (parts.scheme.empty() &&
        rest.substr(0, rest.find('/')).find(':') != std::string_view::npos) {
        return std::nullopt;
    }
    parts.path = rest;
    return parts;
}

/// `%XX` sequences decoded; nothing when the result is not UTF-8.
std::optional<std::string> decoded(std::string_view piece) {
    std::string out;
    out.reserve(piece.size());
    for (std::size_t i = 0; i < piece.size(); ++i) {
        if (piece[i] == '%' && i + 2 < piece.size() && isHex(piece[i + 1]) && isHex(piece[i + 2])) {
            out += static_cast<char>(hexValue(piece[i + 1]) * 16 + hexValue(piece[i + 2]));
            i += 2;
        } else {
            out += piece[i];
        }
    }
    // Checked on the whole result, since the bytes of one character may come from several
    // sequences, as in "%C3%A9".
    if (!validUtf8(out)) {
        return std::nullopt;
    }
    return out;
}

/// Only the kind and the identifier of a route are used.
constexpr std::size_t usedPieces = 2;

/// The non-empty pieces between slashes, each decoded, until `usedPieces` are there.
bool appendSegments(std::string_view path, std::vector<std::string>& pieces) {
    // The count includes pieces already in the list, so after a host only one more is taken.
    // "/log//ab/x" gives "log" and "ab"; "x" is not even decoded.
    while (!path.empty() && pieces.size() < usedPieces) {
        const auto slash = path.find('/');
        const auto piece = path.substr(0, slash);
        if (!piece.empty()) {
            auto text = decoded(piece);
            if (!text) {
                return false;
            }
            pieces.push_back(std::move(*text));
        }
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    return true;
}

// Removes Unicode white space from both ends, not just ASCII blanks, and returns a view into the
// text. An ill-formed byte stops the trimming and stays for uriParts to refuse.
std::string_view trimmed(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t start = 0;
    while (start < length) {
        std::int32_t next = start;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !u_isUWhiteSpace(c)) {
            break;
        }
        start = next;
    }
    std::int32_t end = length;
    while (end > start) {
        // The last character starts at the last byte that is not a continuation byte.
        std::int32_t previous = end - 1;
        // Steps back at most three bytes, as a UTF-8 character has no more than four. For a
        // no-break space, C2 A0, it moves from A0 to C2.
        while (previous > start && (bytes[previous] & 0xC0) == 0x80 && end - previous < 4) {
            --previous;
        }
        std::int32_t next = previous;
        UChar32 c = 0;
        U8_NEXT(bytes, next, end, c);
        // The decoded character must end exactly at end; otherwise stray continuation bytes would
        // be cut off with the space before them.
        if (c < 0 || next != end || !u_isUWhiteSpace(c)) {
            break;
        }
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

/// Letters and numbers of any script, "." "_" "-", and marks that extend a letter or number;
/// at least one letter or number; at most `DeepLink::maxIdCharacters` characters.
bool validIdentifier(std::string_view id) {
    if (id.empty() || !graphemesAtMost(id, DeepLink::maxIdCharacters)) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(id.data());
    const auto length = static_cast<std::int32_t>(id.size());
    bool any = false;
    // True after a letter or number and the marks that follow it. A combining accent is accepted
    // after "e" but refused after "-" or at the start.
    bool extendable = false;
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            return false;
        }
        if (c == '.' || c == '_' || c == '-') {
            extendable = false;
            continue;
        }
        const auto category = U_GET_GC_MASK(c);
        if ((category & (U_GC_L_MASK | U_GC_N_MASK)) != 0) {
            any = true;
            extendable = true;
        } else if ((category & U_GC_M_MASK) == 0 || !extendable) {
            return false;
        }
    }
    // Punctuation alone, such as "..", is no identifier.
    return any;
}

std::optional<std::string_view> alias(std::string_view piece) {
    if (piece == "sites") {
        return "s";
    }
    if (piece == "plans") {
        return "plan";
    }
    if (piece == "log") {
        return "log";
    }
    if (piece == "certs") {
        return "cert";
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> routePieces(const UriParts& parts) {
    std::vector<std::string> pieces;
    if (lowerCased(parts.scheme) == scheme) {
        std::string host;
        if (parts.authority) {
            // Dereferenced without a check because uriParts already refused any authority for
            // which hostOf gives nothing.
            auto text = decoded(*hostOf(*parts.authority));
            if (!text) {
                return std::nullopt;
            }
            host = std::move(*text);
        }
        // Pushed even when empty, so the path never supplies the kind: "trevanor:/s/ab" yields an
        // empty piece and "s".
        pieces.push_back(std::move(host));
        if (!appendSegments(parts.path, pieces)) {
            return std::nullopt;
        }
        return pieces;
    }
    // A fragment that starts with a slash takes precedence over the path; only this form has its
    // first piece translated by alias().
    if (parts.fragment && parts.fragment->starts_with('/')) {
        if (!appendSegments(*parts.fragment, pieces)) {
            return std::nullopt;
        }
        if (!pieces.empty()) {
            if (const auto kind = alias(pieces.front())) {
                pieces.front() = std::string(*kind);
            }
        }
        return pieces;
    }
    if (!appendSegments(parts.path, pieces)) {
        return std::nullopt;
    }
    return pieces;
}

/// The identifier as one path segment: as it stands when it is one, else percent-encoded.
std::string segment(std::string_view id) {
    if (auto plain = HttpUrl::pathSegment(id)) {
        return std::move(*plain);
    }
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : id) {
        // char may be signed; without the cast a byte from 0x80 up could give a negative index
        // into the digits.
        const auto byte = static_cast<unsigned char>(c);
        // Every byte is encoded here, even plain letters: "a" becomes "%61", which decoded() turns
        // back.
        out += '%';
        out += digits[byte >> 4];
        out += digits[byte & 0x0F];
    }
    return out;
}

} // namespace

std::optional<DeepLink> DeepLink::parse(std::string_view text) {
    // Tested before trimming, so surrounding white space counts towards the limit and overlong
    // text is never scanned.
    if (text.size() > maxLinkBytes) {
        return std::nullopt;
    }
    const std::string_view link = trimmed(text);
    const auto parts = uriParts(link);
    if (!parts) {
        return std::nullopt;
    }
    const auto pieces = routePieces(*parts);
    if (!pieces || pieces->size() < 2) {
        return std::nullopt;
    }
    // Only the kind ignores case; the identifier keeps the case it has in the link.
    const auto kind = fromRawValue<Kind>(lowerCased((*pieces)[0]));
    if (!kind) {
        return std::nullopt;
    }
    if (*kind == Kind::sharedPlan) {
        // Reads the identifier from the whole trimmed link by PlanShare's own rules, so the second
        // piece and validIdentifier are not used for this kind.
        auto id = PlanShare::linkId(link);
        if (!id) {
            return std::nullopt;
        }
        return DeepLink{*kind, std::move(*id)};
    }
    const std::string& id = (*pieces)[1];
    if (!validIdentifier(id)) {
        return std::nullopt;
    }
    return DeepLink{*kind, id};
}

std::string DeepLink::url(std::string_view server) const {
    std::string link = server.empty() ? std::string(scheme) + "://" : std::string(server) + "/";
    link += rawValue(kind);
    link += '/';
    link += segment(id);
    return link;
}

} // namespace ostrakel

// Combines just the kind and the identifier, in a fixed order, so links that agree in both hash
// alike.
std::size_t
std::hash<ostrakel::DeepLink>::operator()(const ostrakel::DeepLink& link) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, static_cast<std::size_t>(link.kind));
    ostrakel::hashCombine(seed, std::hash<std::string>{}(link.id));
    return seed;
}
