// The problem report sent to the account server, with personal data removed.
#include "ostrakel/sync/report_payload.hpp"

#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/numeric.hpp"

#include <nlohmann/json.hpp>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>

namespace ostrakel::ReportPayload {

using nlohmann::json;

namespace {

constexpr std::size_t versionCharacters = 40;
constexpr std::size_t platformCharacters = 32;
// Longer keys cannot be sensitive; skipping them keeps lower-casing off large keys.
constexpr std::size_t longestSensitiveKeyBytes = 64;

std::string lowerCased(std::string_view key) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(key.data(), static_cast<int32_t>(key.size())));
    text.toLower(icu::Locale::getRoot());
    std::string out;
    text.toUTF8String(out);
    return out;
}

/// A copy fit for writing, or nothing when a number cannot be written faithfully.
std::optional<json> writable(const json& value) {
    switch (value.type()) {
    case json::value_t::object: {
        json out = json::object();
        for (const auto& [key, member] : value.items()) {
            auto copy = writable(member);
            if (!copy) {
                return std::nullopt;
            }
            out[key] = std::move(*copy);
        }
        return out;
    }
    case json::value_t::array: {
        json out = json::array();
        for (const auto& element : value) {
            auto copy = writable(element);
            if (!copy) {
                return std::nullopt;
            }
            out.push_back(std::move(*copy));
        }
        return out;
    }
    case json::value_t::number_float: {
        const double number = value.get<double>();
        if (!std::isfinite(number)) {
            return std::nullopt;
        }
        // One kind of number: a whole value reads the same written as an integer.
        if (std::abs(number) < 9e15 && std::trunc(number) == number) {
            if (const auto whole = roundedInt64(number)) {
                return json(*whole);
            }
        }
        return value;
    }
    case json::value_t::null:
    case json::value_t::string:
    case json::value_t::boolean:
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::binary:
    case json::value_t::discarded:
        return value;
    }
    return value;
}

json optionalOrNull(const std::optional<json>& value) {
    return value ? *value : json(nullptr);
}

} // namespace

bool isSensitiveKey(std::string_view key) {
    if (key.size() > longestSensitiveKeyBytes) {
        return false;
    }
    const std::string lower = lowerCased(key);
    return std::find(sensitiveKeys.begin(), sensitiveKeys.end(), lower) != sensitiveKeys.end();
}

json scrub(const json& value) {
    if (value.is_object()) {
        json out = json::object();
        for (const auto& [key, member] : value.items()) {
            if (!isSensitiveKey(key)) {
                out[key] = scrub(member);
            }
        }
        return out;
    }
    if (value.is_array()) {
        json out = json::array();
        for (const auto& element : value) {
            out.push_back(scrub(element));
        }
        return out;
    }
    return value;
}

std::optional<json> planInputs(const std::optional<json>& plan) {
    if (!plan || !plan->is_object()) {
        return std::nullopt;
    }
    json out = json::object();
    for (const auto key : planInputKeys) {
        const auto it = plan->find(key);
        if (it != plan->end()) {
            out[std::string(key)] = scrub(*it);
        }
    }
    return out;
}

std::optional<json> settingsLine(const std::optional<json>& settings) {
    if (!settings || !settings->is_object()) {
        return std::nullopt;
    }
    const auto member = [&](std::string_view key) -> json {
        const auto it = settings->find(key);
        // The summary leaves the device too, so it is cleaned like the rest.
        return it == settings->end() ? json(nullptr) : scrub(*it);
    };
    json model = nullptr;
    if (const auto it = settings->find("model"); it != settings->end()) {
        if (it->is_string()) {
            model = *it;
        } else if (it->is_object()) {
            if (const auto type = it->find("type"); type != it->end()) {
                model = scrub(*type);
            }
        }
    }
    json rmv = nullptr;
    if (const auto it = settings->find("rmv"); it != settings->end() && it->is_number()) {
        if (std::isfinite(it->get<double>())) {
            rmv = *it;
        }
    }
    return json{{"model", std::move(model)},
                {"gf", member("gf")},
                {"water", member("water")},
                {"units", member("units")},
                {"rmv", std::move(rmv)}};
}

json build(const std::optional<std::string>& appVersion,
           const std::optional<std::string>& engineVersion,
           const std::optional<std::string>& platform, const std::optional<json>& plan,
           const std::optional<json>& result, const std::optional<json>& settings) {
    const auto cut = [](const std::optional<std::string>& text, std::size_t characters) {
        return text ? firstGraphemes(*text, characters) : std::string();
    };
    json payload = json::object();
    payload["schema"] = std::string(schema);
    payload["appVersion"] = cut(appVersion, versionCharacters);
    payload["engineVersion"] = cut(engineVersion, versionCharacters);
    payload["platform"] = cut(platform, platformCharacters);
    payload["plan"] = json{{"inputs", optionalOrNull(planInputs(plan))},
                           {"result", result ? scrub(*result) : json(nullptr)}};
    payload["settings"] = optionalOrNull(settingsLine(settings));
    return payload;
}

json reportBody(const std::string& text, const std::string& expected, const std::string& got,
                const std::string& platform, const std::string& appVersion,
                const std::string& engineVersion, const std::optional<json>& payload) {
    json body = {
        {"text", text},         {"expected", expected},      {"got", got},
        {"platform", platform}, {"app_version", appVersion}, {"engine_version", engineVersion}};
    if (payload) {
        body["payload"] = *payload;
    }
    return body;
}

std::string serialize(const json& value) {
    const auto copy = writable(value);
    if (!copy) {
        return {};
    }
    try {
        return copy->dump(2);
    } catch (const json::type_error&) {
        return {}; // a text that is not valid UTF-8
    }
}

} // namespace ostrakel::ReportPayload
