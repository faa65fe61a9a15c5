// Planner warning codes of a guided summary, kept by catalogue id and shown in any language.
#include "ostrakel/guided/planner_warning_code.hpp"

#include "ostrakel/deco/planner_text.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/text/units.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ostrakel::PlannerWarningCode {

namespace {

using Json = nlohmann::json;

/// More arguments than any catalogue text takes mark a damaged code, as does a longer key than
/// any table has.
constexpr std::size_t maxArguments = 16;
constexpr std::size_t maxKeyLength = 64;
/// Texts nest a few levels deep at most; deeper marks a damaged code.
constexpr int maxNesting = 8;

// Declared ahead because argJson uses it before its definition.
std::string_view quantityName(UnitQuantity q);

// Turns one argument into the JSON shape that argFrom recognises again by value type or marker
// key, so a new kind needs a branch in both. Nested and joined arguments call it again for their
// parts. Numbers must have passed finite first: JSON has no NaN or infinity, and the library would
// write null, which argFrom refuses.
Json argJson(const WarningArg& arg) {
    switch (arg.kind) {
    case WarningArg::Kind::text:
        return arg.text;
    case WarningArg::Kind::integer:
        return arg.integer;
    case WarningArg::Kind::number:
        return arg.number;
    case WarningArg::Kind::quantity:
        // A figure and a measure have the same content and differ in the first key alone, which is
        // what lets objectArg restore the right kind.
        return Json{{"figure", arg.number}, {"unit", quantityName(arg.quantity)}};
    case WarningArg::Kind::measure:
        return Json{{"measure", arg.number}, {"unit", quantityName(arg.quantity)}};
    case WarningArg::Kind::minutes:
        return Json{{"minutes", arg.number}};
    case WarningArg::Kind::gas:
        return Json{{"gas", arg.text}, {"label", arg.integer}};
    case WarningArg::Kind::format: {
        Json json{{"format", arg.key}, {"value", arg.number}};
        // The optional second number of a format sits as the single entry in parts. With a value
        // of 3 and a part of 10 the object holds "value": 3.0 and "of": 10.0.
        if (arg.parts.size() == 1) {
            json["of"] = arg.parts.front().number;
        }
        return json;
    }
    case WarningArg::Kind::nested: {
        Json parts = Json::array();
        for (const auto& part : arg.parts) {
            parts.push_back(argJson(part));
        }
        // An empty text marks a catalogue id, otherwise text holds the table's name. The "args"
        // key added below is what objectArg tests first to tell a nested text from the other
        // objects.
        Json json = arg.text.empty() ? Json{{"id", arg.integer}}
                                     : Json{{"table", arg.text}, {"key", arg.key}};
        json["args"] = std::move(parts);
        return json;
    }
    case WarningArg::Kind::joined: {
        Json parts = Json::array();
        for (const auto& part : arg.parts) {
            parts.push_back(argJson(part));
        }
        // Both ways of joining share one kind, so the flag records whether beforeStop or joined
        // has to rebuild it.
        return Json{{"joined", std::move(parts)}, {"stop", arg.text == "beforeStop"}};
    }
    }
    return arg.text;
}

/// Whether the argument and all it holds are numbers JSON can keep.
bool finite(const WarningArg& arg) {
    switch (arg.kind) {
    case WarningArg::Kind::number:
    case WarningArg::Kind::quantity:
    case WarningArg::Kind::measure:
    case WarningArg::Kind::minutes:
        return std::isfinite(arg.number);
    case WarningArg::Kind::format:
        // Looks at the parts' numbers without descending, as a format's part is written as a bare
        // number.
        return std::isfinite(arg.number) &&
               std::all_of(arg.parts.begin(), arg.parts.end(),
                           [](const WarningArg& part) { return std::isfinite(part.number); });
    case WarningArg::Kind::nested:
    case WarningArg::Kind::joined:
        return std::all_of(arg.parts.begin(), arg.parts.end(), finite);
    case WarningArg::Kind::text:
    case WarningArg::Kind::integer:
    case WarningArg::Kind::gas:
        return true;
    }
    return true;
}

/// The quantity's name in a kept code; only the figures warnings keep have one.
std::string_view quantityName(UnitQuantity q) {
    // These words are stored in kept codes. Renaming one would make quantityNamed refuse codes
    // written earlier.
    switch (q) {
    case UnitQuantity::depth:
        return "depth";
    case UnitQuantity::pressure:
        return "pressure";
    case UnitQuantity::gasVolume:
        return "gasVolume";
    case UnitQuantity::gasRate:
        return "gasRate";
    case UnitQuantity::speed:
        return "speed";
    case UnitQuantity::pressureRate:
        return "pressureRate";
    case UnitQuantity::temperature:
        return "temperature";
    }
    return "pressure";
}

// Searches by calling quantityName on each listed quantity, so the words stand in one place. A new
// quantity has to join this list too, or its codes can be written but not read.
std::optional<UnitQuantity> quantityNamed(std::string_view name) {
    for (const UnitQuantity q :
         {UnitQuantity::depth, UnitQuantity::pressure, UnitQuantity::gasVolume,
          UnitQuantity::gasRate, UnitQuantity::speed, UnitQuantity::pressureRate,
          UnitQuantity::temperature}) {
        if (quantityName(q) == name) {
            return q;
        }
    }
    return std::nullopt;
}

// Declared ahead because reading is mutually recursive: argFrom calls objectArg, which calls
// argsFrom, which calls argFrom for each entry.
std::optional<WarningArg> argFrom(const Json& arg, int depth);

/// The catalogue id, or the keyed table and key, of a kept text; false for neither.
bool textSource(const Json& json, WarningArg& into) {
    const auto id = json.find("id");
    const auto table = json.find("table");
    const auto key = json.find("key");
    // An id takes precedence, and a bad one is refused without trying the table: {"id": 0} fails
    // even with a valid table and key beside it.
    if (id != json.end()) {
        if (!id->is_number_integer()) {
            return false;
        }
        const auto number = id->get<std::int64_t>();
        // Zero stands for "no id" in a PlanWarning, so it cannot be a kept one. The upper bound
        // also lets decoded narrow the number to int without loss.
        if (number <= 0 || number > 1'000'000) {
            return false;
        }
        into.integer = number;
        return true;
    }
    // The types are tested before get_ref, which throws on a mismatch. A table name must be among
    // keyedTables, and a key of 64 bytes still passes while 65 do not.
    if (table != json.end() && key != json.end() && table->is_string() && key->is_string() &&
        key->get_ref<const std::string&>().size() <= maxKeyLength &&
        std::find(keyedTables.begin(), keyedTables.end(), table->get_ref<const std::string&>()) !=
            keyedTables.end()) {
        into.text = table->get<std::string>();
        into.key = key->get<std::string>();
        return true;
    }
    return false;
}

/// The arguments of a kept list, or nothing when one cannot be read.
std::optional<std::vector<WarningArg>> argsFrom(const Json& list, int depth) {
    // decoded starts at depth 0 and each nested or joined level adds one, so a list at depth 8 is
    // still read and one at depth 9 is refused. This bounds the recursion on kept input. Likewise
    // 16 entries pass and 17 do not.
    if (!list.is_array() || list.size() > maxArguments || depth > maxNesting) {
        return std::nullopt;
    }
    std::vector<WarningArg> out;
    for (const auto& arg : list) {
        auto one = argFrom(arg, depth);
        // One unreadable argument gives up the whole list, since leaving it out would move the
        // later ones into the wrong places of the text.
        if (!one) {
            return std::nullopt;
        }
        out.push_back(std::move(*one));
    }
    return out;
}

/// A figure, a gas, a formatted number or a text of its own kept as an object; nothing for any
/// other object.
std::optional<WarningArg> objectArg(const Json& arg, int depth) {
    // The shapes are tried in a fixed order, and an object with "args" is judged as a nested text
    // alone: if that fails, no later shape is tried.
    if (const auto args = arg.find("args"); args != arg.end()) {
        // The 0 is a placeholder id; textSource fills in the real id, or the table and key.
        WarningArg nested = WarningArg::nested(0);
        auto parts = argsFrom(*args, depth + 1);
        if (!parts || !textSource(arg, nested)) {
            return std::nullopt;
        }
        nested.parts = std::move(*parts);
        return nested;
    }
    if (const auto pieces = arg.find("joined"); pieces != arg.end()) {
        const auto stop = arg.find("stop");
        auto parts = argsFrom(*pieces, depth + 1);
        // The flag must be present and boolean. When it is true there must be exactly two pieces,
        // which the indexing of parts 0 and 1 below depends on.
        if (!parts || stop == arg.end() || !stop->is_boolean() ||
            (stop->get<bool>() && parts->size() != 2)) {
            return std::nullopt;
        }
        if (stop->get<bool>()) {
            return WarningArg::beforeStop(std::move((*parts)[0]), std::move((*parts)[1]));
        }
        return WarningArg::joined(std::move(*parts));
    }
    if (const auto name = arg.find("format"); name != arg.end()) {
        const auto value = arg.find("value");
        // The format name must be one of warningFormats, so an unknown name from a kept code does
        // not reach WarningArg::format.
        if (!name->is_string() || value == arg.end() || !value->is_number() ||
            !std::isfinite(value->get<double>()) ||
            std::find(warningFormats.begin(), warningFormats.end(),
                      name->get_ref<const std::string&>()) == warningFormats.end()) {
            return std::nullopt;
        }
        if (const auto of = arg.find("of"); of != arg.end()) {
            if (!of->is_number() || !std::isfinite(of->get<double>())) {
                return std::nullopt;
            }
            return WarningArg::format(name->get<std::string>(), value->get<double>(),
                                      of->get<double>());
        }
        return WarningArg::format(name->get<std::string>(), value->get<double>());
    }
    const auto unit = arg.find("unit");
    // The first pass looks for "figure", the second for "measure". {"figure": 30, "unit": "depth"}
    // becomes a depth figure of 30. An unknown unit ends the reading, while a missing unit lets
    // the later shapes be tried.
    for (const bool withUnit : {false, true}) {
        const auto figure = arg.find(withUnit ? "measure" : "figure");
        if (figure != arg.end() && unit != arg.end() && figure->is_number() && unit->is_string()) {
            const auto q = quantityNamed(unit->get<std::string>());
            const double value = figure->get<double>();
            if (!q || !std::isfinite(value)) {
                return std::nullopt;
            }
            return withUnit ? WarningArg::measure(value, *q) : WarningArg::figure(value, *q);
        }
    }
    // The size test accepts the object only when minutes is its sole key.
    if (const auto minutes = arg.find("minutes");
        minutes != arg.end() && minutes->is_number() && arg.size() == 1) {
        const double value = minutes->get<double>();
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
        return WarningArg::minutes(value);
    }
    const auto gas = arg.find("gas");
    const auto label = arg.find("label");
    if (gas != arg.end() && label != arg.end() && gas->is_string() && label->is_number_integer()) {
        const auto id = label->get<std::int64_t>();
        // Unlike a text id, a label of 0 is accepted here. The range keeps the cast to int exact.
        if (id < 0 || id > 1'000'000) {
            return std::nullopt;
        }
        return WarningArg::gas(gas->get<std::string>(), static_cast<int>(id));
    }
    return std::nullopt;
}

// The JSON type decides the kind: 3 comes back as an integer and 3.0 as a number, which works
// because the library writes whole doubles with their decimal part. Booleans, null and arrays give
// nothing.
std::optional<WarningArg> argFrom(const Json& arg, int depth) {
    if (arg.is_string()) {
        return WarningArg{.kind = WarningArg::Kind::text, .text = arg.get<std::string>()};
    }
    if (arg.is_number_integer()) {
        return WarningArg{.kind = WarningArg::Kind::integer, .integer = arg.get<long long>()};
    }
    if (arg.is_number_float() && std::isfinite(arg.get<double>())) {
        return WarningArg{.kind = WarningArg::Kind::number, .number = arg.get<double>()};
    }
    return arg.is_object() ? objectArg(arg, depth) : std::nullopt;
}

/// The warning the argument keeps, or nothing for a plain text or a damaged argument.
std::optional<PlanWarning> decoded(std::string_view argument) {
    // Plain texts leave here without being parsed. A text that happens to begin with a brace still
    // has to pass the checks below.
    if (!argument.starts_with('{')) {
        return std::nullopt;
    }
    // The false turns exceptions off: malformed input yields a discarded value, which is not an
    // object and so fails the next test.
    const Json json = Json::parse(argument, nullptr, false);
    if (!json.is_object()) {
        return std::nullopt;
    }
    const auto kept = json.find("text");
    const auto args = json.find("args");
    if (kept == json.end() || !kept->is_string() || args == json.end()) {
        return std::nullopt;
    }
    // The severity is not part of the kept code, so a decoded warning gets this fixed one whatever
    // it had before.
    PlanWarning warning(WarningSeverity::warning, kept->get<std::string>());
    if (const auto whole = json.find("whole"); whole != json.end()) {
        // A text that is its one argument.
        auto parts = argsFrom(*args, 0);
        if (!whole->is_boolean() || !whole->get<bool>() || !parts || parts->size() != 1) {
            return std::nullopt;
        }
        // The same name serves as table and key. The key must not be empty, because argument takes
        // a warning with neither id nor key for plain text.
        warning.textTable = std::string(wholeTable);
        warning.textKey = std::string(wholeTable);
        warning.textArgs = std::move(*parts);
        return warning;
    }
    WarningArg source;
    auto parts = argsFrom(*args, 0);
    if (!parts || !textSource(json, source)) {
        return std::nullopt;
    }
    // An empty text in source means textSource found an id, the same mark argJson uses when
    // writing.
    if (source.text.empty()) {
        warning.textId = static_cast<int>(source.integer);
    } else {
        warning.textTable = std::move(source.text);
        warning.textKey = std::move(source.key);
    }
    warning.textArgs = std::move(*parts);
    return warning;
}

} // namespace

// Packs a warning into one string that decoded can open again. A warning with neither a catalogue
// id nor a key has nothing to render anew, so its text is returned as it is.
std::string argument(const PlanWarning& warning) {
    if (warning.textId == 0 && warning.textKey.empty()) {
        return warning.text;
    }
    Json args = Json::array();
    for (const auto& arg : warning.textArgs) {
        if (!finite(arg)) {
            // A number JSON cannot hold: the text alone is kept.
            return warning.text;
        }
        args.push_back(argJson(arg));
    }
    Json json = Json::object();
    // The id goes first, as in textSource. A whole text needs neither table nor key in the code,
    // since decoded restores both from the flag.
    if (warning.textId != 0) {
        json["id"] = warning.textId;
    } else if (warning.textTable == wholeTable) {
        json["whole"] = true;
    } else {
        json["table"] = warning.textTable;
        json["key"] = warning.textKey;
    }
    json["args"] = std::move(args);
    // The finished wording travels with its source, so computedText can return it without
    // rendering. decoded refuses a code that lacks it.
    json["text"] = warning.text;
    return json.dump();
}

// Renders the warning anew from its id or key and its arguments. An argument that decoded cannot
// open comes back unchanged, which is how plain texts pass through.
std::string text(std::string_view argument) {
    if (const auto warning = decoded(argument)) {
        return warning->rendered();
    }
    return std::string(argument);
}

// Gives the wording stored when the code was made, where text would render it again. Plain
// arguments come back unchanged here too.
std::string computedText(std::string_view argument) {
    if (const auto warning = decoded(argument)) {
        return warning->text;
    }
    return std::string(argument);
}

bool cnsOverLimit(std::string_view argument) {
    // The bailout's own wording of the same limit (its plan names it apart from the loop's).
    constexpr int bailoutCnsCritical = 28700;
    const auto warning = decoded(argument);
    // Compares catalogue ids, not wording, so the answer does not depend on the language. A plain
    // text gives false even if it speaks of the same limit, and so does a keyed text, whose id is
    // not set by decoded.
    return warning && (warning->textId == PlannerText::cnsCritical.value ||
                       warning->textId == bailoutCnsCritical);
}

} // namespace ostrakel::PlannerWarningCode
