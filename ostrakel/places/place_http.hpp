// Requests to the public place services: one sender, the status rule, and the reply readers.
#pragma once

#include "ostrakel/util/cancellation.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ostrakel {

class HttpClient;

enum class PlaceError { offline, timeout, rateLimited, http, parse };

/// Well-formed JSON of the wrong shape.
class PlaceParseError : public std::runtime_error {
public:
    PlaceParseError() : std::runtime_error("unexpected reply shape") {}
};

template <class T> class PlaceResult {
public:
    struct Failed {
        PlaceError error = PlaceError::offline;
        std::optional<int> status{};
        std::optional<std::int64_t> retryAfter{};
    };

    static PlaceResult ok(T value) { return PlaceResult(std::move(value)); }
    static PlaceResult failed(PlaceError error, std::optional<int> status = std::nullopt,
                              std::optional<std::int64_t> retryAfter = std::nullopt) {
        return PlaceResult(Failed{error, status, retryAfter});
    }

    const T* value() const { return std::get_if<T>(&state_); }
    const Failed* failure() const { return std::get_if<Failed>(&state_); }
    std::optional<PlaceError> error() const {
        const auto* f = failure();
        return f ? std::optional(f->error) : std::nullopt;
    }

private:
    explicit PlaceResult(T value) : state_(std::move(value)) {}
    explicit PlaceResult(Failed failed) : state_(failed) {}
    std::variant<T, Failed> state_;
};

/// The addresses of the public services and the program's identity towards them. Every
/// address is a setting; tests point them at loopback stand-ins.
struct PlaceServices {
    std::string nominatim = "https://nominatim.openstreetmap.org";
    std::vector<std::string> overpass{"https://overpass-api.de/api/interpreter",
                                      "https://overpass.kumi.systems/api/interpreter"};
    std::string wikidataQuery = "https://query.wikidata.org/sparql";
    /// The entity-search host named inside the SPARQL program.
    std::string wikidataApiHost = "www.wikidata.org";
    std::string contactUrl = "https://trevanor.org";
    /// The entity service of Wikidata.
    std::string wikidataEntities = "https://www.wikidata.org/w/api.php";
    /// The domain under which each Wikipedia edition has its host, as Wikidata names them.
    std::string wikipediaDomain = "wikipedia.org";
    /// One Wikipedia edition's address; "{lang}" stands for the edition's language code.
    std::string wikipedia = "https://{lang}.wikipedia.org";
    /// The licence of Wikipedia's texts, linked beside every briefing.
    std::string wikipediaLicenseUrl = "https://creativecommons.org/licenses/by-sa/4.0/legalcode";

    /// "Trevanor/1.2 (+" contact address ")".
    std::string userAgent() const;
};

struct PlaceHttpReply {
    int status = 0;
    std::string body;
    std::optional<std::int64_t> retryAfterS{};
};

/// Sends one request; throws what the transport throws (classified by `errorOf`).
class PlaceHttp {
public:
    using Send = std::function<PlaceHttpReply(
        const std::string& method, const std::string& url, const std::optional<std::string>& body,
        const std::optional<std::string>& accept, const CancellationToken& cancel)>;

    explicit PlaceHttp(Send send) : send_(std::move(send)) {}

    /// Over `client` (TLS verified there): the User-Agent of `services`, 30 s time-out, replies
    /// capped at `maxReplyBytes`. An isolated build fails every request as offline.
    static PlaceHttp network(std::shared_ptr<HttpClient> client, const PlaceServices& services,
                             bool isolated, std::size_t maxReplyBytes = 8u * 1024u * 1024u);

    PlaceHttpReply send(const std::string& method, const std::string& url,
                        const std::optional<std::string>& body,
                        const std::optional<std::string>& accept,
                        const CancellationToken& cancel = {}) const {
        return send_(method, url, body, accept, cancel);
    }

    /// The status rule: 429 rate limited, 408/504 time-out, other non-2xx http, a reply that
    /// `parse` refuses parse; a failed send by `errorOf`. Never throws.
    template <class T, class Parse>
    PlaceResult<T> call(const std::string& method, const std::string& url,
                        const std::optional<std::string>& body,
                        const std::optional<std::string>& accept, Parse parse,
                        const CancellationToken& cancel = {}) const;

    /// The current exception: a time-out, any other transport failure (offline), or anything
    /// else (parse).
    static PlaceError errorOf(std::exception_ptr error);
    /// application/x-www-form-urlencoded: [A-Za-z0-9*-._] kept, space as "+", the rest %XX.
    static std::string formEncode(std::string_view text);

private:
    Send send_;
};

/// The failure of a reply by its status; nothing for 2xx.
std::optional<PlaceResult<std::monostate>::Failed> statusFailure(const PlaceHttpReply& reply);

template <class T, class Parse>
PlaceResult<T> PlaceHttp::call(const std::string& method, const std::string& url,
                               const std::optional<std::string>& body,
                               const std::optional<std::string>& accept, Parse parse,
                               const CancellationToken& cancel) const {
    PlaceHttpReply reply;
    try {
        reply = send(method, url, body, accept, cancel);
    } catch (...) {
        return PlaceResult<T>::failed(errorOf(std::current_exception()));
    }
    if (const auto f = statusFailure(reply)) {
        return PlaceResult<T>::failed(f->error, f->status, f->retryAfter);
    }
    try {
        return PlaceResult<T>::ok(parse(reply.body));
    } catch (...) {
        return PlaceResult<T>::failed(PlaceError::parse, reply.status);
    }
}

namespace PlaceJSON {
/// Bounded reading of a reply; the top level must be an object (`object`) or an array
/// (`array`), else `PlaceParseError`; malformed text throws `JsonReadError`.
nlohmann::json object(std::string_view text);
nlohmann::json array(std::string_view text);
/// The object rows of "results"."bindings" of a SPARQL JSON result.
std::vector<nlohmann::json> bindings(std::string_view text);
/// The trimmed, non-empty "value" text of a binding's variable.
std::optional<std::string> value(const nlohmann::json& binding, std::string_view name);
/// "Point(lon lat)" as latitude, longitude; nothing when out of range or exactly 0, 0.
std::optional<std::pair<double, double>> point(std::string_view text);
/// The text of a member: a string as is, a number in its decimal form, else empty.
std::string text(const nlohmann::json& object, std::string_view key);
} // namespace PlaceJSON

namespace QueryNumbers {
/// Exactly `digits` decimals, halves away from zero judged on the shortest decimal text.
std::string fixed(double value, int digits);
} // namespace QueryNumbers

} // namespace ostrakel
