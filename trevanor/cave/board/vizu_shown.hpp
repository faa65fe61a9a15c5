// The display data of one computed cave plan, each piece computed once: its time track, red
// stretches, summary lines and map drawings by time.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/drawing/vizu_map.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace trevanor {

/// One per computed result, shared by the board's views on the main thread; never refreshed:
/// its owner makes a new one for each new result.
class VizuShown {
public:
    using Summary =
        std::function<std::vector<ostrakel::VizuTrackText::Line>(const ostrakel::VizuTrack&)>;

    /// Only the drawings built at the whole dive, plus this many playback times, are kept.
    static constexpr std::size_t maxViews = 40;

    /// `summary` words the track's summary lines; without it the cave screens' wording is used.
    VizuShown(ostrakel::PlanInput input, ostrakel::Vizu::VizuResult result,
              std::optional<ostrakel::VizuProfile> profile, Summary summary = {});

    const ostrakel::PlanInput& input() const { return input_; }
    const ostrakel::Vizu::VizuResult& result() const { return result_; }
    const std::optional<ostrakel::VizuProfile>& profile() const { return profile_; }

    /// None for a failed result or an input without a cave plan.
    const std::optional<ostrakel::VizuTrack>& track();
    const std::vector<std::pair<double, double>>& reds();
    const std::vector<ostrakel::VizuTrackText::Line>& summary();
    /// The maps at `timeMin` with the diver placed, or of the whole dive when `diver` is false
    /// (the time is then ignored); none without a track.
    std::optional<ostrakel::VizuMap::Views> views(double timeMin, bool diver);
    std::size_t cachedViews() const { return views_.size(); }

private:
    void withRebreather(std::vector<ostrakel::VizuTrackText::Line>& lines) const;

    ostrakel::PlanInput input_;
    ostrakel::Vizu::VizuResult result_;
    std::optional<ostrakel::VizuProfile> profile_;
    Summary wording_;
    std::optional<std::optional<ostrakel::VizuTrack>> track_{};
    std::optional<std::vector<std::pair<double, double>>> reds_{};
    std::optional<std::vector<ostrakel::VizuTrackText::Line>> summary_{};
    std::map<double, ostrakel::VizuMap::Views> views_{};
};

} // namespace trevanor
