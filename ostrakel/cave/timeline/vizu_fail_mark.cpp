// The fail mark's decision read from a cave calculation: its error, track and shown verdict.
#include "ostrakel/cave/timeline/vizu_fail_mark.hpp"

#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"

#include <memory>

namespace ostrakel::PrintFailMark {

namespace {

TrackGas gasOf(VizuTrack::Verdict verdict) {
    switch (verdict) {
    case VizuTrack::Verdict::ok:
        return TrackGas::ok;
    case VizuTrack::Verdict::belowReserve:
        return TrackGas::belowReserve;
    case VizuTrack::Verdict::outOfGas:
        return TrackGas::outOfGas;
    case VizuTrack::Verdict::notApplicable:
        return TrackGas::notApplicable;
    }
    return TrackGas::notApplicable;
}

VerdictLevel levelOf(VizuVerdict::Level level) {
    switch (level) {
    case VizuVerdict::Level::green:
        return VerdictLevel::green;
    case VizuVerdict::Level::yellow:
        return VerdictLevel::yellow;
    case VizuVerdict::Level::red:
        return VerdictLevel::red;
    case VizuVerdict::Level::unknown:
        return VerdictLevel::unknown;
    }
    return VerdictLevel::unknown;
}

} // namespace

Outcome outcomeOf(const Vizu::VizuResult& result) {
    Outcome outcome;
    if (result.error) {
        outcome.hasError = true;
        return outcome;
    }
    auto track = VizuTrack::of(result);
    if (!track) {
        return outcome;
    }
    outcome.trackGas = gasOf(track->verdict());
    // The outcome may outlive the call: it owns the track and the result it grades.
    auto shared =
        std::make_shared<std::pair<VizuTrack, Vizu::VizuResult>>(std::move(*track), result);
    outcome.shownLevel = [shared] {
        return levelOf(VizuVerdict::level(shared->first, shared->second));
    };
    return outcome;
}

bool fails(const Vizu::VizuResult& result) {
    return fails(outcomeOf(result));
}

std::string shareText(std::string_view text, const Vizu::VizuResult& result) {
    return shareText(text, fails(result));
}

} // namespace ostrakel::PrintFailMark
