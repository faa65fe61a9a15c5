// One dive of the recreational series: verdict, five figures, the no-stop warning, the repeat
// block, the gas facts at depth, the explanation, the warnings and the stops it requires.
#pragma once

#include "trevanor/state/rec_state.hpp"

#include "ostrakel/model/plan_result.hpp"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace trevanor {

/// Everything one card shows, taken from one finished run of the series and the state of now.
struct RecCardData {
    explicit RecCardData(ostrakel::PlanResult planned) : result(std::move(planned)) {}

    std::int64_t index = 0;
    RecDive dive{};
    ostrakel::PlanResult result;
    std::int64_t ndl = 0; ///< 0 while the run gave no limit for the dive
    std::optional<std::int64_t> gasMax{};
    std::optional<std::int64_t> minInterval{};
    RecState state{};
    /// The run's list lengths and whether the dive before computed cleanly.
    std::size_t resultCount = 0;
    std::size_t minIntervalCount = 0;
    bool previousClean = false;
    bool owUi = true;
    bool gasMaxSwitch = true;
    std::optional<ostrakel::PlanInput> whyInput{};
};

/// The dive has stops: stop time, or a failed plan.
bool recHasStops(const ostrakel::PlanResult& result);

class RecDiveCard : public QWidget {
    Q_OBJECT
public:
    /// `setMinutes` sets the dive's bottom time to the offered minutes.
    RecDiveCard(const RecCardData& in, std::function<void(std::int64_t minutes)> setMinutes,
                QWidget* parent = nullptr);

    /// The minutes the limit button offers; none when no button is shown.
    static std::optional<std::int64_t> offeredMinutes(const RecCardData& in);
    /// The dive's plan on its own: the figures its title and its limit name.
    static ostrakel::PlanInput alonePlan(const RecCardData& in);
    /// The minutes at depth after the descent, the time the no-stop limit is set against.
    static double minutesAtDepth(const RecCardData& in);
    /// Gas density at the dive's depth, g/L.
    static double gasDensity(double fO2, double depthM, const ostrakel::DiveEnvironment& env);

private:
    void header(const RecCardData& in);
    void cards(const RecCardData& in);
    void repetitive(const RecCardData& in, const std::function<void(std::int64_t)>& set);
    void details(const RecCardData& in);
};

} // namespace trevanor
