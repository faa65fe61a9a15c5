// What the conflict screen says of a record changed on both sides.
#include "ostrakel/sync/sync_conflict_text.hpp"

#include "ostrakel/text/units.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>

namespace ostrakel::SyncConflictText {

namespace {

constexpr std::string_view dash = "—";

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
        out.push_back(Difference{choice.path, valueText(choice.path, choice.mine),
                                 valueText(choice.path, choice.theirs)});
    }
    return out;
}

std::string valueText(std::string_view path, const std::optional<AnyJSON>& value) {
    if (!value || value->isNull()) {
        return std::string(dash);
    }
    if (const auto* text = value->asString()) {
        // An emptied field is a difference too; a blank cell would hide it.
        return text->empty() ? std::string("\"\"") : cut(*text);
    }
    if (const auto* number = value->asNumber(); number != nullptr && std::isfinite(*number)) {
        const auto member = lastMember(path);
        if (const auto quantity = quantityOf(member)) {
            return Units::format(*number, *quantity);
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

} // namespace ostrakel::SyncConflictText
