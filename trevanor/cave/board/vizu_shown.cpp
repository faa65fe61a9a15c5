// The display data of one computed cave plan, each piece computed once.
#include "trevanor/cave/board/vizu_shown.hpp"

#include "trevanor/cave/ux/vizu_ux_fix.hpp"

#include "ostrakel/cave/sheet/vizu_sheet.hpp"
#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/text/i18n.hpp"

#include <algorithm>

#include <cmath>

namespace trevanor {

VizuShown::VizuShown(ostrakel::PlanInput input, ostrakel::Vizu::VizuResult result,
                     std::optional<ostrakel::VizuProfile> profile, Summary summary)
    : input_(std::move(input)), result_(std::move(result)), profile_(std::move(profile)),
      wording_(std::move(summary)) {}

const std::optional<ostrakel::VizuTrack>& VizuShown::track() {
    if (!track_) {
        if (result_.error || !input_.vizu) {
            track_.emplace(std::nullopt);
        } else {
            track_.emplace(ostrakel::VizuTrack::of(result_));
        }
    }
    return *track_;
}

const std::vector<std::pair<double, double>>& VizuShown::reds() {
    if (!reds_) {
        const auto& t = track();
        reds_.emplace(t ? t->redIntervals(0.5) : std::vector<std::pair<double, double>>{});
    }
    return *reds_;
}

// A rebreather has no back gas to give a verdict on: its bailout and supplies take that line,
// as the sheet names them, rather than a word that the plan is not yet calculated.
void VizuShown::withRebreather(std::vector<ostrakel::VizuTrackText::Line>& lines) const {
    const auto ccr = ostrakel::VizuSheet::ccrLines(input_, result_);
    if (!ccr || ccr->lines.empty()) {
        return;
    }
    const std::string nothing = ostrakel::I18n::text(ostrakel::VizuGasText::noVerdict);
    const auto at = std::ranges::find(lines, nothing, &ostrakel::VizuTrackText::Line::text);
    if (at == lines.end()) {
        return;
    }
    // Each line warns only of what fails itself: a supply that reaches the target is no
    // warning because the bailout or the turn falls short.
    std::vector<ostrakel::VizuTrackText::Line> own;
    for (std::size_t i = 0; i < ccr->lines.size(); ++i) {
        const bool passes = i < ccr->passes.size() ? ccr->passes[i] : ccr->reachesEnd;
        own.push_back({ccr->lines[i], passes ? ostrakel::WarningSeverity::info
                                             : ostrakel::WarningSeverity::warning});
    }
    const auto index = at - lines.begin();
    lines.erase(at);
    lines.insert(lines.begin() + index, own.begin(), own.end());
}

const std::vector<ostrakel::VizuTrackText::Line>& VizuShown::summary() {
    if (!summary_) {
        const auto& t = track();
        if (!t) {
            summary_.emplace();
        } else {
            summary_.emplace(wording_ ? wording_(*t) : VizuUxFix::summary(*t));
            withRebreather(*summary_);
        }
    }
    return *summary_;
}

std::optional<ostrakel::VizuMap::Views> VizuShown::views(double timeMin, bool diver) {
    // A time that is not a number can be neither a key nor a diver's place.
    diver = diver && std::isfinite(timeMin);
    const double key = diver ? timeMin : -1;
    if (const auto it = views_.find(key); it != views_.end()) {
        return it->second;
    }
    const auto& t = track();
    if (!t) {
        return std::nullopt;
    }
    auto built = ostrakel::VizuMap::build(input_, result_, profile_ ? &*profile_ : nullptr, &*t,
                                          diver ? std::optional<double>(timeMin) : std::nullopt,
                                          true, false);
    if (views_.size() > maxViews) {
        views_.clear();
    }
    views_.emplace(key, built);
    return built;
}

} // namespace trevanor
