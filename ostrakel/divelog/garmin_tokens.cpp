// The OAuth tokens of a signed-in Garmin Connect account.
#include "ostrakel/divelog/garmin_tokens.hpp"

#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/base64url.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <vector>

namespace ostrakel {

namespace {

std::optional<std::string> text(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

// The payload of a token is tiny; anything larger is not a token worth reading.
constexpr std::size_t maxPayloadBytes = 64u * 1024u;

} // namespace

std::optional<double> GarminTokens::expiresAt() const {
    std::vector<std::string_view> pieces;
    std::string_view rest = accessToken;
    while (!rest.empty()) {
        const auto dot = rest.find('.');
        const auto piece = rest.substr(0, dot);
        if (!piece.empty()) {
            pieces.push_back(piece);
        }
        if (dot == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(dot + 1);
    }
    if (pieces.size() < 2 || pieces[1].size() > maxPayloadBytes) {
        return std::nullopt;
    }
    // Either alphabet is accepted: the standard one's "+" and "/" map onto the URL one's.
    std::string payload(pieces[1]);
    for (auto& c : payload) {
        if (c == '+') {
            c = '-';
        } else if (c == '/') {
            c = '_';
        }
    }
    const auto bytes = Base64Url::decode(payload);
    if (!bytes) {
        return std::nullopt;
    }
    try {
        const auto json = parseJson(*bytes);
        if (!json.is_object()) {
            return std::nullopt;
        }
        const auto exp = json.find("exp");
        if (exp == json.end() || !exp->is_number()) {
            return std::nullopt;
        }
        return exp->get<double>();
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::optional<GarminTokens>
GarminTokens::fromGarminconnectStore(const std::filesystem::path& file) {
    try {
        const auto bytes = AtomicFile::read(file, maxStoreFileBytes);
        if (!bytes) {
            return std::nullopt;
        }
        const auto json = parseJson(*bytes);
        if (!json.is_object()) {
            return std::nullopt;
        }
        auto access = text(json, "di_token");
        auto client = text(json, "di_client_id");
        if (!access || !client) {
            return std::nullopt;
        }
        return GarminTokens{.accessToken = std::move(*access),
                            .refreshToken = text(json, "di_refresh_token"),
                            .clientId = std::move(*client),
                            .displayName = std::nullopt};
    } catch (const Error&) {
        return std::nullopt;
    }
}

nlohmann::json toJson(const GarminTokens& tokens) {
    nlohmann::json json = nlohmann::json::object();
    json["accessToken"] = tokens.accessToken;
    if (tokens.refreshToken) {
        json["refreshToken"] = *tokens.refreshToken;
    }
    json["clientId"] = tokens.clientId;
    if (tokens.displayName) {
        json["displayName"] = *tokens.displayName;
    }
    return json;
}

GarminTokens garminTokensFromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        throw DecodingError("Garmin tokens: not an object");
    }
    auto required = [&](const char* key) {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_string()) {
            throw DecodingError(std::string("Garmin tokens: ") + key);
        }
        return it->get<std::string>();
    };
    auto optional = [&](const char* key) -> std::optional<std::string> {
        const auto it = json.find(key);
        if (it == json.end()) {
            return std::nullopt;
        }
        if (!it->is_string()) {
            throw DecodingError(std::string("Garmin tokens: ") + key);
        }
        return it->get<std::string>();
    };
    return GarminTokens{.accessToken = required("accessToken"),
                        .refreshToken = optional("refreshToken"),
                        .clientId = required("clientId"),
                        .displayName = optional("displayName")};
}

} // namespace ostrakel
