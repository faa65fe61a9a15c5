// Whether a cave profile is fit to be stored, shared or planned over, and station labels.
#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/cave/survey/vizu_profile_graph.hpp"
#include "ostrakel/caveplan/vizu_chars_internal.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <cmath>
#include <unordered_set>

namespace ostrakel {

namespace {

constexpr double maxLegM = 10000;

bool within(double value, double lo, double hi) {
    return value >= lo && value <= hi;
}

bool optionalWithin(const std::optional<double>& value, double lo, double hi) {
    return !value || within(*value, lo, hi);
}

bool textFits(std::string_view text, std::size_t limit) {
    return graphemesAtMost(text, limit);
}

bool featuresFit(const std::vector<VizuFeature>& features) {
    if (features.size() > 12) {
        return false;
    }
    for (const auto& f : features) {
        if (!textFits(f.name, 40) || !textFits(f.note, 200) || !optionalWithin(f.depthM, 0, 400)) {
            return false;
        }
    }
    return true;
}

std::string cut64(std::string_view id) {
    return firstGraphemes(id, 64);
}

} // namespace

std::optional<WarningArg> VizuProfile::validationProblem() const {
    namespace Text = VizuProfileText;
    if (version < 1) {
        return WarningArg::nested(Text::errProfile);
    }
    if (stations.size() < 2 || stations.size() > VizuProfiles::maxStations || legs.empty() ||
        legs.size() > VizuProfiles::maxLegs) {
        return WarningArg::nested(
            Text::errSize, {WarningArg::of(static_cast<std::int64_t>(VizuProfiles::maxStations))});
    }
    if (!textFits(name, 120) || !textFits(siteName, 120) || !textFits(licence, 80) ||
        !textFits(author, 120) || !textFits(surveyDate, 40) || !textFits(notes, 2000) ||
        !textFits(fileName, 120)) {
        return WarningArg::nested(Text::errProfile);
    }
    if (longitude.has_value() != latitude.has_value() ||
        (longitude && !(std::isfinite(*latitude) && std::isfinite(*longitude) &&
                        std::fabs(*latitude) <= 90 && std::fabs(*longitude) <= 180))) {
        return WarningArg::nested(Text::errProfile);
    }
    std::unordered_set<std::string_view> ids;
    ids.reserve(stations.size());
    for (const auto& s : stations) {
        if (s.id.empty() || !textFits(s.id, 64) || !ids.insert(s.id).second) {
            return WarningArg::nested(Text::errStation, {WarningArg::of(cut64(s.id))});
        }
        if (!textFits(s.name, 40) || !textFits(s.note, 200) || !within(s.depthM, 0, 400) ||
            !optionalWithin(s.distanceM, 0, 100000) || !optionalWithin(s.x, -1e6, 1e6) ||
            !optionalWithin(s.y, -1e6, 1e6) || !optionalWithin(s.z, -10000, 10000) ||
            !featuresFit(s.features)) {
            return WarningArg::nested(Text::errStation, {WarningArg::of(cut64(s.id))});
        }
    }
    for (const auto& leg : legs) {
        if (!ids.contains(leg.from) || !ids.contains(leg.to) || leg.from == leg.to ||
            !within(leg.lengthM, 0, maxLegM) || !textFits(leg.line, 40) ||
            !featuresFit(leg.features)) {
            return WarningArg::nested(Text::errLegRange, {WarningArg::of(cut64(leg.from)),
                                                          WarningArg::of(cut64(leg.to)),
                                                          WarningArg::format("metres", 0),
                                                          WarningArg::format("metres", maxLegM)});
        }
    }
    if (provenance && (provenance->kind != "photo" || !optionalWithin(provenance->errM, 0, 10000) ||
                       !optionalWithin(provenance->errRel, 0, 1))) {
        return WarningArg::nested(Text::errProfile);
    }
    if (visibility == VizuVisibility::shared && (!licenceConfirmed || detail::isBlank(licence))) {
        return WarningArg::nested(Text::errLicence);
    }
    return std::nullopt;
}

std::optional<std::string> VizuProfile::validationError() const {
    if (auto problem = validationProblem()) {
        return problem->shownText();
    }
    return std::nullopt;
}

std::string VizuStation::label() const {
    if (!detail::isBlank(name)) {
        return name;
    }
    if (entrance) {
        return I18n::text(VizuText::entry);
    }
    const bool digits = !id.empty() && id.find_first_not_of("0123456789") == std::string::npos;
    if (digits) {
        return "T" + id;
    }
    if (id.starts_with("jump-")) {
        return {};
    }
    return id;
}

} // namespace ostrakel
