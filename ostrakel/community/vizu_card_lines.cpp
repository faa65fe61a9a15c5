// Ready-made display lines of a community cave card.
#include "ostrakel/community/vizu_card_lines.hpp"

#include "ostrakel/cave/nav/vizu_rule_presets.hpp"
#include "ostrakel/caveplan/vizu_card_text.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/physics/gas_text_internal.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_join.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ostrakel::VizuCards {

namespace {

constexpr std::string_view lineDot = " · ";

// The result is an offset that the name functions below add to the id of the first text in a run.
// The case table and the text ids must therefore keep the same order. A value that is not in the
// table gives 0 and so the first text.
template <class E> int position(E value) {
    const auto& cases = RawEnum<E>::cases;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (cases[i].first == value) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

bool isBlankLine(std::string_view text) {
    return detail::trimWhitespace(text).empty();
}

std::string depthText(double metres) {
    // The figure the card's edit form shows: a halocline at 12.5 m is not read as 13 m.
    const double shown = Units::display(metres, UnitQuantity::depth);
    // Measured in the unit shown: 12.96 lies within 0.05 of 13 and is written without decimals,
    // while 12.5 keeps one. For 30 m shown in feet, 98.43 also keeps its decimal. A value that is
    // not finite takes the form without decimals.
    const bool whole = !std::isfinite(shown) || std::fabs(shown - roundHalfAway(shown)) < 0.05;
    return Units::number(metres, UnitQuantity::depth, whole ? 0 : 1) + " " +
           Units::label(UnitQuantity::depth);
}

// Leaves out parts that are empty or white space, so an unset field does not leave a separator
// with nothing beside it. The rest keep their order.
std::string joinedNotBlank(std::initializer_list<std::string> parts, std::string_view separator) {
    std::vector<std::string> kept;
    for (const auto& part : parts) {
        if (!isBlankLine(part)) {
            kept.push_back(part);
        }
    }
    return joinText(kept, separator);
}

// Gives the bare number, because `factRows` adds the unit once after the whole range.
std::string typicalBound(double metres) {
    if (!std::isfinite(metres)) {
        return "—";
    }
    // Converted before rounding: 18 m becomes 59.06 ft and then 59. Rounding the metres first
    // would add error. If no integer results, the bound shows a dash.
    const double shown =
        Units::system() == UnitSystem::imperial ? metres * 3.280839895013123 : metres;
    const auto whole = roundedInt64(shown);
    return whole ? std::to_string(*whole) : std::string("—");
}

} // namespace

std::string statusName(VizuCardStatus status) {
    // The third status in the table, for instance, reads the text two ids after `statusDraft`. A
    // new status needs its text at the matching place in that run.
    return I18n::text(VizuCardText::statusDraft.value + position(status));
}

std::string entryName(VizuEntryType type) {
    return I18n::text(VizuCardText::entryCenote.value + position(type));
}

// Counted from `pointTee`. `targets` also uses this name for a station whose own name is blank.
std::string kindName(VizuCardPointKind kind) {
    return I18n::text(VizuCardText::pointTee.value + position(kind));
}

std::string sourceTypeName(VizuSourceType type) {
    return I18n::text(VizuCardText::srcOpen.value + position(type));
}

std::string waterName(const VizuCard& card) {
    switch (card.water) {
    case VizuWater::fresh:
        return I18n::text(VizuCardText::waterFresh);
    case VizuWater::salt:
        return I18n::text(VizuCardText::waterSalt);
    case VizuWater::halocline: {
        std::string out = I18n::text(VizuCardText::waterHalocline);
        // The depth is optional even for a halocline; without it the line names the water alone.
        if (card.haloclineDepthM) {
            out += ", " + I18n::text(VizuCardText::haloclineAt, depthText(*card.haloclineDepthM));
        }
        return out;
    }
    }
    // Reached only by a value outside the three cases above.
    return {};
}

std::string statusLine(const VizuCard& card) {
    std::string out = statusName(card.status);
    // A verifier's name left on a card with any other status is not shown, nor is a blank one.
    if (card.status == VizuCardStatus::verified && !detail::trimBlanks(card.verifiedBy).empty()) {
        out += std::string(lineDot) + I18n::text(VizuCardText::verifiedBy, card.verifiedBy);
    }
    return out;
}

std::string confirmedLine(const VizuCard& card) {
    // Without a date the number of confirmations is not mentioned either.
    if (!card.lastConfirmed) {
        return I18n::text(VizuCardText::notConfirmed);
    }
    return I18n::text(VizuCardText::lastConfirmed, *card.lastConfirmed,
                      std::to_string(card.confirmations));
}

// Entry, water and required level have a row on every card; the other rows appear only when the
// card has something to say. The row order here is the display order.
std::vector<std::pair<std::string, std::string>> factRows(const VizuCard& card) {
    std::vector<std::pair<std::string, std::string>> rows;
    const auto add = [&rows](TextId label, std::string value) {
        rows.emplace_back(I18n::text(label), std::move(value));
    };
    add(VizuCardText::fEntry, entryName(card.entryType));
    add(VizuCardText::fWater, waterName(card));
    if (card.maxDepthM) {
        add(VizuCardText::fMaxDepth, depthText(*card.maxDepthM));
    }
    if (card.typicalDepthMinM || card.typicalDepthMaxM) {
        std::vector<std::string> bounds;
        // With both bounds, 18 and 27 give "18–27" and the unit; with one, the figure stands alone
        // and does not tell which bound it is.
        for (const auto& bound : {card.typicalDepthMinM, card.typicalDepthMaxM}) {
            if (bound) {
                bounds.push_back(typicalBound(*bound));
            }
        }
        add(VizuCardText::fTypical,
            joinText(bounds, "–") + " " + Units::label(UnitQuantity::depth));
    }
    if (card.entryDepthM) {
        add(VizuCardText::fEntryDepth, depthText(*card.entryDepthM));
    }
    if (!isBlankLine(card.visibilityNote)) {
        add(VizuCardText::fVisibility, card.visibilityNote);
    }
    if (!isBlankLine(card.flowNote)) {
        add(VizuCardText::fFlow, card.flowNote);
    }
    // A missing level is spelled out, while a guide that is not required simply has no row.
    add(VizuCardText::fLevel, card.requiredLevel ? VizuRules::levelName(*card.requiredLevel)
                                                 : I18n::text(VizuCardText::formLevelNone));
    if (card.guideRequired) {
        add(VizuCardText::fGuide, I18n::text(VizuCardText::fGuideYes));
    }
    if (!isBlankLine(card.seasonalNotes)) {
        add(VizuCardText::fSeason, card.seasonalNotes);
    }
    if (!isBlankLine(card.hazards)) {
        add(VizuCardText::fHazards, card.hazards);
    }
    return rows;
}

std::vector<std::string> pointLines(const VizuCard& card) {
    // Sorts pointers so that the card itself keeps its order; they stay valid because the card is
    // not changed here.
    std::vector<const VizuCardPoint*> sorted;
    for (const auto& point : card.points) {
        sorted.push_back(&point);
    }
    // The stable sort keeps points at the same distance in card order, so the list does not change
    // from one call to the next.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto* a, const auto* b) { return a->distanceM < b->distanceM; });
    std::vector<std::string> lines;
    for (const auto* point : sorted) {
        lines.push_back(
            joinedNotBlank({VizuFormat::metres(point->distanceM), depthText(point->depthM),
                            kindName(point->kind), point->name, point->note},
                           lineDot));
    }
    return lines;
}

// Sumps stay in card order, unlike points, since a sump may have no distance to sort by.
std::vector<std::string> sumpLines(const VizuCard& card) {
    std::vector<std::string> lines;
    for (const auto& sump : card.sumps) {
        std::string line =
            I18n::text(VizuCardText::sumpLine,
                       isBlankLine(sump.name) ? I18n::text(VizuCardText::pointSump) : sump.name,
                       depthText(sump.depthM), VizuFormat::metres(sump.lengthM));
        // A sump without a distance ends after its length; `unplacedSumps` picks out the same
        // sumps for the card's notes.
        if (sump.distanceM) {
            line += std::string(lineDot) +
                    I18n::text(VizuCardText::sumpAt, VizuFormat::metres(*sump.distanceM));
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string sourceLine(const VizuCardSource& source) {
    // A missing access date is passed as an empty text, which `joinedNotBlank` drops together with
    // its separator.
    return joinedNotBlank(
        {source.title, sourceTypeName(source.type),
         source.accessed ? I18n::text(VizuCardText::sourceAccessed, *source.accessed) : ""},
        " — ");
}

std::optional<std::string> attributionLine(const VizuCard& card) {
    // An OpenStreetMap id is enough on its own, even when the card carries no attribution. The
    // text is the same either way.
    if (card.site.osmId || card.attribution) {
        return I18n::text(VizuCardText::osmAttribution);
    }
    return std::nullopt;
}

std::optional<std::string> attributionLine(const VizuCardSummary& summary) {
    // For a summary the attribution field alone decides.
    if (summary.attribution) {
        return I18n::text(VizuCardText::osmAttribution);
    }
    return std::nullopt;
}

std::optional<std::string> contributorsLine(const VizuCard& card) {
    // A copy, so the anonymous entry can be added without touching the card. Two names and three
    // anonymous contributors give three entries, the last one carrying the count.
    std::vector<std::string> names = card.contributors;
    if (card.anonymousContributors >= 1) {
        names.push_back(
            I18n::text(VizuCardText::anonymous, std::to_string(card.anonymousContributors)));
    }
    if (names.empty()) {
        return std::nullopt;
    }
    return I18n::text(VizuCardText::contributors, joinText(names, ", "));
}

} // namespace ostrakel::VizuCards
