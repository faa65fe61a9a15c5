// What the conflict screen says of a record changed on both sides.
#include "ostrakel/sync/sync_conflict_text.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/sync/sync_merge.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/date_coding.hpp"
#include "ostrakel/util/error.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

namespace ostrakel::SyncConflictText {

namespace {

constexpr std::string_view dash = "—";

/// Catalogue labels of the fields a diver edits, by collection and member.
struct Label {
    std::string_view collection;
    std::string_view member;
    int text;
};
constexpr Label labels[] = {
    {"log", "date", 548},
    {"log", "site", 549},
    {"log", "maxDepthM", 550},
    {"log", "notes", 555},
    {"log", "durationMin", 588},
    {"log", "avgDepthM", 881},
    {"log", "minTempC", 587},
    {"log", "suit", 531},
    {"log", "undersuitName", 535},
    {"log", "weightsKg", 536},
    {"log", "mode", 589},
    {"log", "gases", 553},
    {"log", "cylinders", 868},
    {"log", "waterDensity", 552},
    {"plans", "name", 427},
    {"plans", "cylinders", 1305},
    {"plans", "equipmentChoice", 20800},
    {"plans", "savedAt", 20803},
    {"trips", "name", 2298},
    {"trips", "destination", 2299},
    {"trips", "startDate", 2300},
    {"trips", "endDate", 2301},
    {"trips", "notes", 2303},
    {"certifications", "agency", 595},
    {"certifications", "agencyName", 595},
    {"certifications", "level", 596},
    {"certifications", "number", 597},
    {"certifications", "issueDate", 598},
    {"certifications", "expirationDate", 599},
    {"certifications", "instructor", 601},
    {"certifications", "diveCenter", 602},
    {"certifications", "notes", 603},
};
constexpr int otherDetailsText = 19428;
constexpr int wetSuitText = 532;
constexpr int drySuitText = 533;
constexpr int equipmentText = 20800;
constexpr int typicalEquipmentText = 20801;
constexpr int ownEquipmentText = 20802;

/// A plan's cylinder as the planner names it: its gas, its size (water litres, or cubic feet of
/// gas at its size pressure) and its fill; nothing for an element that is not a cylinder.
std::optional<std::string> cylinderText(const AnyJSON& element) {
    try {
        const Cylinder cylinder = cylinderFromJson(toJson(element));
        if (!std::isfinite(cylinder.volumeL) || !std::isfinite(cylinder.sizePressureBar())) {
            return std::nullopt;
        }
        const std::string size =
            Units::isImperial()
                ? Units::fixed(
                      Units::cylinderCubicFeet(cylinder.volumeL, cylinder.sizePressureBar()), 0)
                : Units::fixed(cylinder.volumeL, std::fmod(cylinder.volumeL, 1.0) == 0 ? 0 : 1);
        return cylinder.gas.name() + " " + size + " " + Units::label(UnitQuantity::gasVolume) +
               " · " + Units::format(cylinder.startPressureBar, UnitQuantity::pressure);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// A plan's cylinder list as "Tx21/35 24 L · 200 bar, EAN50 7 L · 200 bar"; nothing when an
/// element is not a cylinder.
std::optional<std::string> cylindersText(const AnyJSON& value) {
    const auto* list = value.asArray();
    if (list == nullptr) {
        return std::nullopt;
    }
    std::string out;
    for (const auto& element : *list) {
        auto text = cylinderText(element);
        if (!text) {
            return std::nullopt;
        }
        if (!out.empty()) {
            out += ", ";
        }
        out += *text;
    }
    return out.empty() ? std::string(dash) : out;
}

bool holdsKeyedList(const AnyJSON& value, std::size_t depth) {
    if (depth >= SyncMerge::maxDepth) {
        return false;
    }
    if (const auto* list = value.asArray()) {
        return std::any_of(list->begin(), list->end(),
                           [](const AnyJSON& element) {
                               return SyncMerge::identifierKey(element).has_value();
                           }) ||
               std::any_of(list->begin(), list->end(), [depth](const AnyJSON& element) {
                   return holdsKeyedList(element, depth + 1);
               });
    }
    if (const auto* object = value.asObject()) {
        return std::any_of(object->begin(), object->end(), [depth](const auto& member) {
            return holdsKeyedList(member.second, depth + 1);
        });
    }
    return false;
}

/// A member named as a moment: "date", or ending in "Date" or "At" after a lower-case letter.
bool isMoment(std::string_view member) {
    const auto endsWith = [&](std::string_view suffix) {
        return member.size() > suffix.size() && member.ends_with(suffix) &&
               std::islower(static_cast<unsigned char>(member[member.size() - suffix.size() - 1]));
    };
    return member == "date" || endsWith("Date") || endsWith("At");
}

/// A moment of the wire form (milliseconds since 1970) as "YYYY-MM-DD HH:MM" UTC.
std::optional<std::string> momentText(double milliseconds) {
    try {
        auto text = formatInternetDateTime(Date::fromMillisecondsSince1970(milliseconds),
                                           InternetDatePrecision::seconds);
        if (text.size() < 16) {
            return std::nullopt;
        }
        text[10] = ' ';
        return text.substr(0, 16);
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::optional<std::string> nameIn(const std::optional<SyncItem>& item) {
    if (!item || item->deleted || !item->data) {
        return std::nullopt;
    }
    for (const std::string_view key : {"name", "site", "title"}) {
        if (const AnyJSON* value = item->data->find(key)) {
            if (const auto* text = value->asString(); text != nullptr && !text->empty()) {
                return *text;
            }
        }
    }
    return std::nullopt;
}

std::string_view lastMember(std::string_view path) {
    const auto dot = path.rfind('.');
    return dot == std::string_view::npos ? path : path.substr(dot + 1);
}

/// The quantity a member's name carries by its unit suffix, after a lower-case letter so that
/// a name of capitals alone ("SAC") is not taken for one.
std::optional<UnitQuantity> quantityOf(std::string_view member) {
    const auto endsWith = [&](std::string_view suffix) {
        return member.size() > suffix.size() && member.ends_with(suffix) &&
               std::islower(static_cast<unsigned char>(member[member.size() - suffix.size() - 1]));
    };
    if (endsWith("Bar")) {
        return UnitQuantity::pressure;
    }
    if (endsWith("M")) {
        return UnitQuantity::depth;
    }
    if (endsWith("C")) {
        return UnitQuantity::temperature;
    }
    return std::nullopt;
}

std::string cut(std::string text) {
    if (graphemeCount(text) <= valueCharacters) {
        return text;
    }
    return firstGraphemes(text, valueCharacters - 1) + "…";
}

} // namespace

std::optional<std::string> recordName(const SyncRecordConflict& conflict) {
    if (auto name = nameIn(conflict.mine)) {
        return name;
    }
    return nameIn(std::optional<SyncItem>(conflict.theirs));
}

std::string heading(const SyncRecordConflict& conflict) {
    return recordName(conflict).value_or(conflict.id());
}

std::vector<Difference> differences(const SyncRecordConflict& conflict) {
    const std::optional<AnyJSON> mine =
        conflict.mine && !conflict.mine->deleted ? conflict.mine->data : std::nullopt;
    const std::optional<AnyJSON> theirs =
        conflict.theirs.deleted ? std::nullopt : conflict.theirs.data;
    // A side without data counts as an empty record, so the other side's fields show one by one.
    const auto orEmpty = [](const std::optional<AnyJSON>& data,
                            const std::optional<AnyJSON>& other) {
        return !data && other && other->asObject() != nullptr
                   ? std::optional<AnyJSON>(AnyJSON(AnyJSON::Object{}))
                   : data;
    };
    std::vector<Difference> out;
    for (const auto& choice :
         SyncMerge::fieldChoices(orEmpty(mine, theirs), orEmpty(theirs, mine))) {
        if (choice.path == "id") {
            continue; // the record's own identifier, the same on both sides: never a difference
        }
        out.push_back(Difference{choice.path,
                                 valueText(conflict.collection, choice.path, choice.mine),
                                 valueText(conflict.collection, choice.path, choice.theirs)});
    }
    // Against a deletion the kept side would list every member of the record, a plan's settings
    // and surroundings as they are stored: only the fields with their own label show, unless
    // none has one.
    if (!mine || !theirs) {
        const auto other = I18n::text(otherDetailsText);
        std::vector<Difference> named;
        std::copy_if(out.begin(), out.end(), std::back_inserter(named), [&](const auto& d) {
            return fieldLabel(conflict.collection, d.path) != other;
        });
        if (!named.empty()) {
            return named;
        }
    }
    return out;
}

std::string fieldLabel(std::string_view collection, std::string_view path) {
    if (path != SyncMerge::rootPath) {
        const auto dot = path.find('.');
        const auto member = path.substr(0, dot);
        for (const auto& label : labels) {
            if (label.collection == collection && label.member == member) {
                return I18n::text(label.text);
            }
        }
        // The same member means the same thing in another collection (a plan's "maxDepthM").
        for (const auto& label : labels) {
            if (label.member == member) {
                return I18n::text(label.text);
            }
        }
    }
    return I18n::text(otherDetailsText);
}

std::string valueText(std::string_view path, const std::optional<AnyJSON>& value) {
    if (!value || value->isNull()) {
        return std::string(dash);
    }
    if (const auto* list = value->asArray(); list != nullptr && list->empty()) {
        return std::string(dash);
    }
    if (const auto* text = value->asString()) {
        // An emptied field is a difference too; a blank cell would hide it.
        return text->empty() ? std::string("\"\"") : cut(*text);
    }
    if (const auto* number = value->asNumber(); number != nullptr && std::isfinite(*number)) {
        const auto member = lastMember(path);
        if (const auto quantity = quantityOf(member)) {
            // Depths and temperatures in tenths: two values a few centimetres apart never read
            // alike.
            return *quantity == UnitQuantity::pressure ? Units::format(*number, *quantity)
                                                       : Units::format(*number, *quantity, 1);
        }
        if (isMoment(member)) {
            if (auto moment = momentText(*number)) {
                return *moment;
            }
        }
        if (member.size() > 3 && member.ends_with("Min")) {
            return Units::fixed(*number, std::fmod(*number, 1.0) == 0 ? 0 : 1) + " " +
                   Units::minuteLabel();
        }
    }
    try {
        return cut(toJson(*value).dump());
    } catch (const nlohmann::json::exception&) {
        return std::string(dash);
    }
}

std::string valueText(std::string_view collection, std::string_view path,
                      const std::optional<AnyJSON>& value) {
    if (collection == "log" && value) {
        // Log entries travel as the data folder keeps them: the dive's moment in seconds since
        // 2001. A count of milliseconds since 1970 (from 1973 on, 10^11 and more) reads as such.
        if (const auto* number = value->asNumber(); number != nullptr && path == "date" &&
                                                    std::isfinite(*number) &&
                                                    std::abs(*number) < 1e11) {
            if (auto moment = momentText((*number + Date::kSecondsFrom1970To2001) * 1000)) {
                return *moment;
            }
        }
        if (const auto* text = value->asString()) {
            if (path == "mode" && (*text == "oc" || *text == "ccr")) {
                return *text == "oc" ? "OC" : "CCR";
            }
            if (path == "suit" && (*text == "wet" || *text == "dry")) {
                return I18n::text(*text == "wet" ? wetSuitText : drySuitText);
            }
        }
    }
    if (collection == "plans" && value && !value->isNull()) {
        if (path == "cylinders") {
            if (auto text = cylindersText(*value)) {
                return cut(std::move(*text));
            }
        } else if (path == "equipmentChoice") {
            if (const auto* text = value->asString()) {
                if (*text == PlanInput::equipmentTypical) {
                    return I18n::text(typicalEquipmentText);
                }
                if (*text == PlanInput::equipmentOwn) {
                    return I18n::text(ownEquipmentText);
                }
            }
        }
    }
    return valueText(path, value);
}

bool mergesListsById(const SyncRecordConflict& conflict) {
    const auto holds = [](const std::optional<SyncItem>& item) {
        return item && !item->deleted && item->data && holdsKeyedList(*item->data, 0);
    };
    return holds(conflict.mine) || holds(std::optional<SyncItem>(conflict.theirs));
}

} // namespace ostrakel::SyncConflictText
