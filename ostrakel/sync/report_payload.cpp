// The problem report sent to the account server, with personal data removed.
#include "ostrakel/sync/report_payload.hpp"

#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_text_internal.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::ReportPayload {

namespace {

// Builds the JSON of a problem report and drops members with sensitive or location keys from the
// plan, result and settings. `build` puts the payload together: `planInputs` and `settingsLine`
// pick members by name, and `scrub` cleans nested values through the recursive `scrubAt`.
// `reportBody` places a payload beside the user's own texts and copies it as given, without
// scrubbing it again. `serialize` then writes the value as indented text.
constexpr std::size_t versionCharacters = 40;
constexpr std::size_t platformCharacters = 32;
// Longer keys cannot be sensitive; skipping them keeps lower-casing off large keys.
constexpr std::size_t longestSensitiveKeyBytes = 64;

// Copies the value without the members whose key `isSensitiveKey` or `isLocationKey` recognizes;
// such a key takes everything below it along. Keys alone decide. Array elements have none, so each
// keeps its place and is searched in turn.
AnyJSON scrubAt(const AnyJSON& value, std::size_t depth) {
    // The depth counts from 0 at the value given to `scrub`. Beyond the limit a null replaces the
    // subtree, which bounds the recursion and keeps the rest of the value.
    if (depth > kMaxJsonNesting) {
        return nullptr;
    }
    if (const auto* object = value.asObject()) {
        AnyJSON::Object out;
        for (const auto& [key, member] : *object) {
            if (!isSensitiveKey(key) && !isLocationKey(key)) {
                out.emplace(key, scrubAt(member, depth + 1));
            }
        }
        return out;
    }
    if (const auto* array = value.asArray()) {
        AnyJSON::Array out;
        out.reserve(array->size());
        for (const auto& element : *array) {
            out.push_back(scrubAt(element, depth + 1));
        }
        return out;
    }
    return value;
}

AnyJSON orNull(const std::optional<AnyJSON>& value) {
    return value ? *value : AnyJSON(nullptr);
}

// Two spaces per level: depth 2 gives a line break and four spaces.
void newline(std::string& out, std::size_t depth) {
    out += '\n';
    out.append(2 * depth, ' ');
}

/// Throws `EncodingError` where the value cannot be written faithfully.
void writePretty(std::string& out, const AnyJSON& value, std::size_t depth) {
    // Where `scrubAt` puts a null, this gives up on the whole value, and `serialize` turns the
    // exception into an empty string.
    if (depth > kMaxJsonNesting) {
        throw EncodingError("the value is nested too deeply");
    }
    switch (value.kind()) {
    case AnyJSON::Kind::null:
        out += "null";
        return;
    case AnyJSON::Kind::boolean:
        out += *value.asBool() ? "true" : "false";
        return;
    case AnyJSON::Kind::number:
        detail::appendNumber(out, *value.asNumber());
        return;
    case AnyJSON::Kind::string:
        detail::appendQuoted(out, *value.asString());
        return;
    case AnyJSON::Kind::array: {
        const auto& array = *value.asArray();
        // Without this case the general path would put a line break between the two brackets.
        if (array.empty()) {
            out += "[]";
            return;
        }
        out += '[';
        for (std::size_t i = 0; i < array.size(); ++i) {
            // The comma goes before each element but the first, because JSON allows none after the
            // last. At depth 0, [true, null] becomes the four lines "[", "  true,", "  null" and
            // "]".
            out += i == 0 ? "" : ",";
            newline(out, depth + 1);
            writePretty(out, array[i], depth + 1);
        }
        newline(out, depth);
        out += ']';
        return;
    }
    case AnyJSON::Kind::object: {
        const auto& object = *value.asObject();
        if (object.empty()) {
            out += "{}";
            return;
        }
        out += '{';
        bool first = true;
        for (const auto& [key, member] : object) {
            out += first ? "" : ",";
            first = false;
            newline(out, depth + 1);
            detail::appendQuoted(out, key);
            out += ": ";
            writePretty(out, member, depth + 1);
        }
        newline(out, depth);
        out += '}';
        return;
    }
    }
}

} // namespace

// Compares the whole key, not parts of it. Only the key is lower-cased, so the entries of
// `sensitiveKeys` have to be written in lower case to match.
bool isSensitiveKey(std::string_view key) {
    if (key.size() > longestSensitiveKeyBytes) {
        return false;
    }
    const std::string lower = lowerCased(key);
    return std::find(sensitiveKeys.begin(), sensitiveKeys.end(), lower) != sensitiveKeys.end();
}

bool isLocationKey(std::string_view key) {
    // An entry of more than 16 bytes added to `locationKeys` needs a higher bound here, or this
    // return would hide it.
    if (key.size() > 16) {
        return false;
    }
    const std::string lower = lowerCased(key);
    return std::find(locationKeys.begin(), locationKeys.end(), lower) != locationKeys.end();
}

AnyJSON scrub(const AnyJSON& value) {
    return scrubAt(value, 0);
}

// Works as an allow list: a new plan field stays out of reports until its name is added to
// `planInputKeys`. A listed member that the plan lacks is left out, not sent as null.
std::optional<AnyJSON> planInputs(const std::optional<AnyJSON>& plan) {
    if (!plan || !plan->asObject()) {
        return std::nullopt;
    }
    AnyJSON::Object out;
    for (const auto key : planInputKeys) {
        if (const auto* member = plan->find(key)) {
            // `scrub` tests the keys inside the member; the member's own name comes from the list
            // and is not tested.
            out.emplace(std::string(key), scrub(*member));
        }
    }
    return AnyJSON(std::move(out));
}

// Reduces the settings to five fixed keys. Each of them is written even when the settings lack it,
// then with null, whereas settings that are missing or no object give nothing at all.
std::optional<AnyJSON> settingsLine(const std::optional<AnyJSON>& settings) {
    if (!settings || !settings->asObject()) {
        return std::nullopt;
    }
    const auto member = [&](std::string_view key) {
        const auto* found = settings->find(key);
        // The summary leaves the device too, so it is cleaned like the rest.
        return found ? scrub(*found) : AnyJSON(nullptr);
    };
    AnyJSON model = nullptr;
    // The model may be a plain text or an object, of which only "type" is sent: {"type": "x", "n":
    // 1} gives "x". Any other form leaves null.
    if (const auto* found = settings->find("model")) {
        if (found->asString()) {
            model = *found;
        } else if (const auto* type = found->asObject() ? found->find("type") : nullptr) {
            model = scrub(*type);
        }
    }
    AnyJSON rmv = nullptr;
    if (const auto* found = settings->find("rmv")) {
        // JSON cannot express infinity or NaN, so such a number becomes null here and does not
        // stand in the way of writing the rest of the report.
        if (const auto* number = found->asNumber(); number && std::isfinite(*number)) {
            rmv = *number;
        }
    }
    return AnyJSON(AnyJSON::Object{{"model", std::move(model)},
                                   {"gf", member("gf")},
                                   {"water", member("water")},
                                   {"units", member("units")},
                                   {"rmv", std::move(rmv)}});
}

AnyJSON build(const std::optional<std::string>& appVersion,
              const std::optional<std::string>& engineVersion,
              const std::optional<std::string>& platform, const std::optional<AnyJSON>& plan,
              const std::optional<AnyJSON>& result, const std::optional<AnyJSON>& settings) {
    // Cuts by grapheme, not by byte, so a letter with a combining accent is not split: a version
    // of 45 characters keeps its first 40. A missing text becomes an empty string, unlike a
    // missing plan or settings, which become null.
    const auto cut = [](const std::optional<std::string>& text, std::size_t characters) {
        return AnyJSON(text ? firstGraphemes(*text, characters) : std::string());
    };
    AnyJSON::Object planPart{{"inputs", orNull(planInputs(plan))},
                             {"result", result ? scrub(*result) : AnyJSON(nullptr)}};
    return AnyJSON(AnyJSON::Object{{"schema", AnyJSON(schema)},
                                   {"appVersion", cut(appVersion, versionCharacters)},
                                   {"engineVersion", cut(engineVersion, versionCharacters)},
                                   {"platform", cut(platform, platformCharacters)},
                                   {"plan", AnyJSON(std::move(planPart))},
                                   {"settings", orNull(settingsLine(settings))}});
}

AnyJSON reportBody(const std::string& text, const std::string& expected, const std::string& got,
                   const std::string& platform, const std::string& appVersion,
                   const std::string& engineVersion, const std::optional<AnyJSON>& payload) {
    AnyJSON::Object body{
        {"text", text},         {"expected", expected},      {"got", got},
        {"platform", platform}, {"app_version", appVersion}, {"engine_version", engineVersion}};
    // Without a payload the key is absent from the body, not null.
    if (payload) {
        body.emplace("payload", *payload);
    }
    return AnyJSON(std::move(body));
}

std::string serialize(const AnyJSON& value) {
    std::string out;
    // Text written before a failure is dropped, so the caller gets the complete document or an
    // empty string. Even a null value writes four characters, so an empty result can only mean
    // failure.
    try {
        writePretty(out, value, 0);
    } catch (const EncodingError&) {
        return {};
    }
    return out;
}

} // namespace ostrakel::ReportPayload
