// Requests to the public place services: one sender, the status rule, and the reply readers.
#include "ostrakel/places/place_http.hpp"

#include "ostrakel/places/place_text_util.hpp"
#include "ostrakel/util/http_client.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/network_error.hpp"
#include "ostrakel/util/numeric.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace ostrakel {

namespace {

// Carries requests to the place services, sorts what went wrong into a PlaceError, and reads
// values out of the replies. PlaceHttp::call runs the sender made by network, asks errorOf about a
// thrown send and statusFailure about a reply, and gives only a 2xx body to its parser. The JSON
// readers throw on a wrong overall shape, which call turns into a parse failure, while the readers
// of single members answer with nothing or empty text. The decimal writer at the end stands alone
// and works on digit strings.
constexpr JsonLimits replyLimits{32, 16u * 1024u * 1024u};

/// A Retry-After in whole seconds; an HTTP date or anything else gives nothing.
std::optional<std::int64_t> retryAfterSeconds(const std::optional<std::string>& header) {
    if (!header) {
        return std::nullopt;
    }
    std::string_view text = *header;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    // std::from_chars refuses a leading plus, so it is taken off first.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed: "120" gives 120, while "120s" stops at the s and gives
    // nothing. A number too large for 64 bits sets error and gives nothing either.
    if (text.empty() || error != std::errc() || at != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string PlaceServices::userAgent() const {
    return "Trevanor/1.2 (+" + contactUrl + ")";
}

PlaceHttp PlaceHttp::network(std::shared_ptr<HttpClient> client, const PlaceServices& services,
                             bool isolated, std::size_t maxReplyBytes) {
    // The closure shares ownership of the client and holds a finished agent string, so the sender
    // may outlive services, and a later change of contactUrl does not reach it.
    return PlaceHttp([client = std::move(client), agent = services.userAgent(), isolated,
                      maxReplyBytes](const std::string& method, const std::string& url,
                                     const std::optional<std::string>& body,
                                     const std::optional<std::string>& accept,
                                     const CancellationToken& cancel) {
        // Throws before the client is touched, so nothing is sent; errorOf reads this code as
        // offline.
        if (isolated) {
            throw NetworkError(NetworkError::Code::notConnectedToInternet, "isolated build");
        }
        HttpRequest request;
        request.method = method;
        request.url = url;
        request.timeout = std::chrono::milliseconds(30'000);
        request.maxReplyBytes = maxReplyBytes;
        request.cancellation = cancel;
        request.setHeader("User-Agent", agent);
        if (accept) {
            request.setHeader("Accept", *accept);
        }
        // The presence of a body, not the method, decides the content type, so callers must hand
        // over form text.
        if (body) {
            request.body = *body;
            request.setHeader("Content-Type", "application/x-www-form-urlencoded");
        }
        auto reply = client->send(request);
        return PlaceHttpReply{reply.status, detail::validUtf8(reply.body),
                              retryAfterSeconds(reply.retryAfter)};
    });
}

// Rethrows the stored exception so that the catch clauses can sort it by type. The pointer must
// not be null; call takes it inside a catch block, where an exception is current.
PlaceError PlaceHttp::errorOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const NetworkError& e) {
        return e.code() == NetworkError::Code::timedOut ? PlaceError::timeout : PlaceError::offline;
    } catch (const CancellationError&) {
        // PlaceError has no value for a cancelled request, so a caller who must tell it from a
        // lost connection has to look at its own token.
        return PlaceError::offline;
    } catch (...) {
        return PlaceError::parse;
    }
}

// Works byte by byte, so é, stored as C3 A9, comes out as %C3%A9. A literal plus becomes %2B,
// which keeps it apart from an encoded space. Encode one name or value at a time, since & and =
// are escaped as well.
std::string PlaceHttp::formEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || byte == '*' || byte == '-' || byte == '.' ||
            byte == '_') {
            out.push_back(c);
        } else if (byte == ' ') {
            out.push_back('+');
        } else {
            out += fmt::format("%{:02X}", byte);
        }
    }
    return out;
}

// Failed is nested in PlaceResult and so is a different type for each T; call copies the three
// fields into the one it returns.
std::optional<PlaceResult<std::monostate>::Failed> statusFailure(const PlaceHttpReply& reply) {
    using Failed = PlaceResult<std::monostate>::Failed;
    // Tested before the range below, which would also catch 429 and report it as a plain http
    // failure.
    if (reply.status == 429) {
        return Failed{PlaceError::rateLimited, reply.status, reply.retryAfterS};
    }
    if (reply.status < 200 || reply.status > 299) {
        const bool slow = reply.status == 408 || reply.status == 504;
        return Failed{slow ? PlaceError::timeout : PlaceError::http, reply.status,
                      reply.retryAfterS};
    }
    return std::nullopt;
}

namespace PlaceJSON {

nlohmann::json object(std::string_view text) {
    auto json = parseJson(text, replyLimits);
    if (!json.is_object()) {
        throw PlaceParseError();
    }
    return json;
}

nlohmann::json array(std::string_view text) {
    auto json = parseJson(text, replyLimits);
    if (!json.is_array()) {
        throw PlaceParseError();
    }
    return json;
}

// An empty row list is a valid answer and gives an empty vector. The rows are copied out because
// the parsed document dies with this function.
std::vector<nlohmann::json> bindings(std::string_view text) {
    const auto json = object(text);
    const auto results = json.find("results");
    if (results == json.end() || !results->is_object()) {
        throw PlaceParseError();
    }
    const auto rows = results->find("bindings");
    if (rows == results->end() || !rows->is_array()) {
        throw PlaceParseError();
    }
    std::vector<nlohmann::json> out;
    for (const auto& row : *rows) {
        if (row.is_object()) {
            out.push_back(row);
        }
    }
    return out;
}

std::optional<std::string> value(const nlohmann::json& binding, std::string_view name) {
    if (!binding.is_object()) {
        return std::nullopt;
    }
    const auto member = binding.find(name);
    if (member == binding.end() || !member->is_object()) {
        return std::nullopt;
    }
    const auto v = member->find("value");
    if (v == member->end() || !v->is_string()) {
        return std::nullopt;
    }
    auto trimmed = detail::trimmedWhite(v->get_ref<const std::string&>());
    if (trimmed.empty()) {
        return std::nullopt;
    }
    return trimmed;
}

std::optional<std::pair<double, double>> point(std::string_view text) {
    // The wrapper is optional: "Point(30.5 59.9)" and "30.5 59.9" both give 59.9, 30.5, swapped to
    // latitude first.
    if (text.substr(0, 6) == "Point(") {
        text.remove_prefix(6);
        if (!text.empty() && text.back() == ')') {
            text.remove_suffix(1);
        }
    }
    std::vector<double> numbers;
    for (const auto& piece : detail::splitAll(text, ' ')) {
        if (piece.empty()) {
            continue;
        }
        if (const auto n = parseDouble(piece)) {
            numbers.push_back(*n);
        }
    }
    if (numbers.size() != 2) {
        return std::nullopt;
    }
    const double longitude = numbers[0];
    const double latitude = numbers[1];
    // The bounds themselves pass, such as longitude 180. A zero in one coordinate is fine as long
    // as the other is not zero too.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::fabs(longitude) > 180 ||
        std::fabs(latitude) > 90 || (latitude == 0 && longitude == 0)) {
        return std::nullopt;
    }
    return std::pair{latitude, longitude};
}

std::string text(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) {
        return {};
    }
    const auto member = object.find(key);
    if (member == object.end()) {
        return {};
    }
    if (member->is_string()) {
        return member->get<std::string>();
    }
    // Integers are written without passing through double, which would lose digits above 2^53.
    if (member->is_number_integer()) {
        return member->dump();
    }
    if (member->is_number_float()) {
        const double d = member->get<double>();
        return std::isfinite(d) ? shortestText(d) : std::string();
    }
    return {};
}

} // namespace PlaceJSON

namespace QueryNumbers {

// Turns the shortest text into one run of digits plus a position for the point, rounds the run by
// hand and cuts it again. For 2.675 and 2 decimals the run is 2675 with the point after 1; 3
// digits are kept, the next is 5, so 267 becomes 268 and prints as 2.68.
std::string fixed(double value, int digits) {
    if (!std::isfinite(value) || digits < 0 || digits > 17) {
        return fixedText(value, std::max(0, std::min(digits, 17)));
    }
    // Halves are judged on the shortest text, so 2.675 rounds up as a person reads it.
    std::string shortest = shortestText(value);
    bool negative = false;
    if (!shortest.empty() && shortest.front() == '-') {
        negative = true;
        shortest.erase(0, 1);
    }
    std::string mantissa = shortest;
    int exponent = 0;
    // An exponent only moves the point: 5e-7 has one whole digit, so the point lands at 1 - 7 =
    // -6.
    if (const auto e = shortest.find_first_of("eE"); e != std::string::npos) {
        mantissa = shortest.substr(0, e);
        const std::string_view ex = std::string_view(shortest).substr(e + 1);
        const auto* begin = ex.data() + (!ex.empty() && ex.front() == '+' ? 1 : 0);
        if (std::from_chars(begin, ex.data() + ex.size(), exponent).ec != std::errc()) {
            return fixedText(value, digits);
        }
    }
    std::string whole = mantissa;
    std::string fraction;
    if (const auto dot = mantissa.find('.'); dot != std::string::npos) {
        whole = mantissa.substr(0, dot);
        fraction = mantissa.substr(dot + 1);
    }
    std::string allDigits = whole + fraction;
    int pointAt = static_cast<int>(whole.size()) + exponent;
    // Six zeros in front turn that 5 into 0000005 with the point at 0, which prints as 0.0000005
    // at 7 decimals.
    if (pointAt < 0) {
        allDigits.insert(0, static_cast<std::size_t>(-pointAt), '0');
        pointAt = 0;
    }
    if (pointAt > static_cast<int>(allDigits.size())) {
        allDigits.append(static_cast<std::size_t>(pointAt) - allDigits.size(), '0');
    }
    const std::size_t keep = static_cast<std::size_t>(pointAt + digits);
    if (allDigits.size() < keep) {
        allDigits.append(keep - allDigits.size(), '0');
    }
    const bool roundUp = allDigits.size() > keep && allDigits[keep] >= '5';
    allDigits.resize(keep);
    // The carry walks left over nines. 9.995 to 2 decimals keeps 999, which becomes 000; the 1 put
    // in front moves the point to 2, and 1000 reads 10.00.
    if (roundUp) {
        std::size_t i = keep;
        while (i > 0) {
            --i;
            if (allDigits[i] == '9') {
                allDigits[i] = '0';
            } else {
                ++allDigits[i];
                break;
            }
            if (i == 0) {
                allDigits.insert(0, 1, '1');
                ++pointAt;
            }
        }
        // With the point at 0 and no decimals asked for, no digit is kept, so the loop has nothing
        // to raise and the carry itself becomes the number.
        if (keep == 0) {
            // Character assignments: g++ 12 at -O3 warns falsely on assigning a literal here.
            allDigits.assign(1, '1');
            ++pointAt;
        }
    }
    std::string intPart = allDigits.substr(0, static_cast<std::size_t>(pointAt));
    std::string fracPart = allDigits.substr(static_cast<std::size_t>(pointAt));
    while (intPart.size() > 1 && intPart.front() == '0') {
        intPart.erase(0, 1);
    }
    if (intPart.empty()) {
        intPart.assign(1, '0');
    }
    // A value that rounds to zero loses its sign: -0.004 to 2 decimals is 0.00.
    const bool zero = intPart.find_first_not_of('0') == std::string::npos &&
                      fracPart.find_first_not_of('0') == std::string::npos;
    std::string out = (negative && !zero) ? "-" : "";
    out += intPart;
    if (digits > 0) {
        out += "." + fracPart;
    }
    return out;
}

} // namespace QueryNumbers

} // namespace ostrakel
