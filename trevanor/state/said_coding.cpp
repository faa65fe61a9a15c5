// A notice's kept form written down, so that a text kept across launches reads in the language
// and units of the moment.
#include "trevanor/state/said_coding.hpp"

#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace trevanor {

namespace {

using Json = nlohmann::json;
using Arg = ostrakel::WarningArg;

// Converts a kept text to compact JSON and back through two recursive walks that mirror each
// other. No kind is written: the exact set of member names tells the reader what to rebuild, so a
// kind that is to be stored needs its own distinct set and a branch in both walks. The outer
// object adds a time stamp, which must match before the content is read. One part that cannot be
// converted makes the whole result empty, so a text never comes back with a piece missing.
constexpr std::size_t maxBytes = 64u * 1024u;
/// The settings may write a time to the millisecond.
constexpr double stampToleranceS = 1e-3;
/// The most parts one joined text or one catalogue text holds.
constexpr std::size_t maxParts = 64;

// Reads the value as long long first, so that 2147483648 is refused here instead of being narrowed
// by the later get<int>.
bool isId(const Json& json) {
    return json.is_number_integer() && json.get<long long>() > 0 &&
           json.get<long long>() <= std::numeric_limits<int>::max();
}

/// An object whose members are exactly `names`.
bool hasExactly(const Json& json, std::initializer_list<std::string_view> names) {
    // Equal size plus the presence of each name leaves no room for an extra member, as long as the
    // names differ. Callers test this before they index, because operator[] on a const object
    // requires the member to exist.
    if (!json.is_object() || json.size() != names.size()) {
        return false;
    }
    for (const auto name : names) {
        if (!json.contains(name)) {
            return false;
        }
    }
    return true;
}

std::optional<Json> leafJson(const Arg& leaf) {
    // A leaf with a key or parts holds more than the single value written below, so it is refused
    // rather than cut down.
    if (!leaf.key.empty() || !leaf.parts.empty()) {
        return std::nullopt;
    }
    switch (leaf.kind) {
    case Arg::Kind::text:
        return Json{{"text", leaf.text}};
    case Arg::Kind::integer:
        return Json{{"integer", leaf.integer}};
    case Arg::Kind::number:
        // JSON has no form for NaN or infinity; the library would write null, which could not be
        // read back as a number.
        if (!std::isfinite(leaf.number)) {
            return std::nullopt;
        }
        return Json{{"number", leaf.number}};
    case Arg::Kind::quantity:
    case Arg::Kind::measure:
    case Arg::Kind::minutes:
    case Arg::Kind::gas:
    case Arg::Kind::format:
    case Arg::Kind::nested:
    case Arg::Kind::joined:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Arg> leafFromJson(const Json& json) {
    if (hasExactly(json, {"text"}) && json["text"].is_string()) {
        return Arg{.kind = Arg::Kind::text, .text = json["text"].get<std::string>()};
    }
    if (hasExactly(json, {"integer"}) && json["integer"].is_number_integer()) {
        return Arg{.kind = Arg::Kind::integer, .integer = json["integer"].get<long long>()};
    }
    // The member name, not the spelling of the value, separates the two numeric kinds: {"number":
    // 5} gives the double 5 and {"integer": 5} the integer.
    if (hasExactly(json, {"number"}) && json["number"].is_number() &&
        std::isfinite(json["number"].get<double>())) {
        return Arg{.kind = Arg::Kind::number, .number = json["number"].get<double>()};
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> SaidCoding::encode(const Said& said, double at) {
    if (!std::isfinite(at)) {
        return std::nullopt;
    }
    if (auto json = toJson(said, 0)) {
        return Json{{"at", at}, {"said", std::move(*json)}}.dump();
    }
    return std::nullopt;
}

std::optional<Said> SaidCoding::decode(std::string_view text, double at, Said::DateRender dates) {
    // The size is tested before parsing, so an oversized text costs no parse.
    if (text.size() > maxBytes || !std::isfinite(at)) {
        return std::nullopt;
    }
    try {
        // Each level of parts takes two JSON levels, an object and its array. The deepest kept
        // level, 8, lies in an object at JSON level 18 with its array at 19, within the limit of 2
        // * 8 + 4 = 20.
        const Json json = ostrakel::parseJson(
            text, {.maxDepth = 2 * maxDepth + 4, .maxBytes = maxBytes, .maxValues = 4096});
        // With a stamp of 100, a wanted time of 100.0005 passes and 100.002 does not. The negated
        // comparison also refuses a difference that is NaN.
        if (!hasExactly(json, {"at", "said"}) || !json["at"].is_number() ||
            !(std::abs(json["at"].get<double>() - at) < stampToleranceS)) {
            return std::nullopt;
        }
        return fromJson(json["said"], 0, dates);
    } catch (const ostrakel::JsonReadError&) {
        return std::nullopt;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

std::optional<nlohmann::json> SaidCoding::toJson(const Said& said, int depth) {
    // The outermost text has depth 0, so nine levels, 0 to 8, can be written. fromJson counts the
    // same way.
    if (depth > maxDepth) {
        return std::nullopt;
    }
    // Writes the arguments one level deeper and gives up at the first that fails, since dropping
    // one would shift the placeholders of those after it.
    const auto parts = [&said, depth]() -> std::optional<Json> {
        if (said.args_.size() > maxParts) {
            return std::nullopt;
        }
        Json out = Json::array();
        for (const auto& part : said.args_) {
            auto json = toJson(part, depth + 1);
            if (!json) {
                return std::nullopt;
            }
            out.push_back(std::move(*json));
        }
        return out;
    };
    switch (said.kind_) {
    case Said::Kind::given:
        return Json{{"given", said.leaf_.text}};
    case Said::Kind::leaf:
        return leafJson(said.leaf_);
    case Said::Kind::catalogue: {
        auto args = parts();
        // Ids start at 1 on the reading side too (isId), so a smaller one could not be read back.
        if (!args || said.id_ <= 0) {
            return std::nullopt;
        }
        return Json{{"id", said.id_}, {"args", std::move(*args)}};
    }
    case Said::Kind::counted:
        // Only the integer of the one leaf is written, so any other shape would lose content.
        if (said.args_.size() != 1 || said.args_.front().kind_ != Said::Kind::leaf) {
            return std::nullopt;
        }
        return Json{{"forms", said.forms_}, {"count", said.args_.front().leaf_.integer}};
    case Said::Kind::joined: {
        // Separators are parts by now and count towards maxParts: 32 texts with separators make 63
        // parts and fit, 33 make 65 and do not.
        auto all = parts();
        if (!all) {
            return std::nullopt;
        }
        return Json{{"parts", std::move(*all)}};
    }
    case Said::Kind::clause: {
        if (said.args_.size() != 1) {
            return std::nullopt;
        }
        auto sentence = toJson(said.args_.front(), depth + 1);
        if (!sentence) {
            return std::nullopt;
        }
        return Json{{"clause", std::move(*sentence)}};
    }
    case Said::Kind::dateTime:
        if (!std::isfinite(said.value_)) {
            return std::nullopt;
        }
        // Only the seconds are written. The renderer is a function pointer, so the caller of
        // decode supplies one anew.
        return Json{{"dateTime", said.value_}};
    case Said::Kind::keyed:
    case Said::Kind::named:
    case Said::Kind::pair:
    case Said::Kind::number:
    case Said::Kind::measure:
    case Said::Kind::unit:
    case Said::Kind::failure:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Said> SaidCoding::fromJson(const nlohmann::json& json, int depth,
                                         Said::DateRender dates) {
    if (depth > maxDepth) {
        return std::nullopt;
    }
    const auto parts = [depth, dates](const Json& list) -> std::optional<std::vector<Said>> {
        // The length is checked before the reserve and the recursion, which bounds the work for
        // each list.
        if (!list.is_array() || list.size() > maxParts) {
            return std::nullopt;
        }
        std::vector<Said> out;
        out.reserve(list.size());
        for (const auto& part : list) {
            auto said = fromJson(part, depth + 1, dates);
            if (!said) {
                return std::nullopt;
            }
            out.push_back(std::move(*said));
        }
        return out;
    };
    if (hasExactly(json, {"given"}) && json["given"].is_string()) {
        return Said::asGiven(json["given"].get<std::string>());
    }
    if (hasExactly(json, {"id", "args"}) && isId(json["id"])) {
        auto args = parts(json["args"]);
        if (!args) {
            return std::nullopt;
        }
        // Filled in by hand because Said::text takes its arguments as a template pack, while here
        // their number is known only at run time.
        Said said(Said::Kind::catalogue);
        said.id_ = json["id"].get<int>();
        said.args_ = std::move(*args);
        return said;
    }
    if (hasExactly(json, {"forms", "count"}) && json["forms"].is_array() &&
        json["forms"].size() == 3 && json["count"].is_number_integer()) {
        Said said(Said::Kind::counted);
        for (std::size_t i = 0; i < 3; ++i) {
            if (!isId(json["forms"][i])) {
                return std::nullopt;
            }
            said.forms_[i] = json["forms"][i].get<int>();
        }
        // Builds the argument just as Said::counted does, so a decoded text compares equal to the
        // one that was encoded.
        said.args_ = {Said::of(Arg::of(ostrakel::TextArg(json["count"].get<long long>())))};
        return said;
    }
    if (hasExactly(json, {"dateTime"}) && json["dateTime"].is_number() &&
        std::isfinite(json["dateTime"].get<double>())) {
        // A null dates is allowed; the date then shows in the internet form.
        return Said::dateTime(ostrakel::Date{json["dateTime"].get<double>()}, dates);
    }
    if (hasExactly(json, {"parts"})) {
        auto all = parts(json["parts"]);
        if (!all) {
            return std::nullopt;
        }
        return Said::joined(std::move(*all));
    }
    if (hasExactly(json, {"clause"})) {
        auto sentence = fromJson(json["clause"], depth + 1, dates);
        if (!sentence) {
            return std::nullopt;
        }
        return Said::clause(std::move(*sentence));
    }
    // Leaves come last, and whatever matches no known set of members ends as nothing.
    if (auto leaf = leafFromJson(json)) {
        return Said::of(std::move(*leaf));
    }
    return std::nullopt;
}

} // namespace trevanor
