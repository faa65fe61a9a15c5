// The extended analysis of a calculated cave plan as report cards, the map card and the logged
// dives made with the plan, each of which opens into a comparison of plan and dive.
#pragma once

#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/uuid.hpp"

#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QVBoxLayout;

namespace trevanor {

class Store;
class VizuPassingTarget;

class VizuMaxResultCards : public QWidget {
    Q_OBJECT
public:
    /// The dive log the dives card lists and the profile stored for a logged dive.
    struct Dives {
        std::function<std::vector<ostrakel::DiveLogEntry>()> log;
        std::function<std::optional<ostrakel::DiveProfile>(const ostrakel::DiveLogEntry&)> profile;
    };
    /// The plans a logged dive can be linked to and the store of the link.
    struct Link {
        std::function<std::vector<ostrakel::PlanInput>()> plans;
        std::function<void(const ostrakel::Uuid&, const std::optional<ostrakel::Uuid>&)> link;
    };

    /// Without a log, the dives card says that no dive was logged with the plan; without a
    /// link, an unfolded dive offers no plan picker.
    explicit VizuMaxResultCards(Store& store, Dives dives = {}, QWidget* parent = nullptr,
                                Link link = {});

    /// Shows the block for `result` of `input`; a result with an error or without the extended
    /// analysis hides it. The same plan and result again keep the block as it is.
    void setResult(const ostrakel::PlanInput& input, const ostrakel::Vizu::VizuResult& result);

    /// Moves the current plan's target to `distanceM`; an edit that changes nothing assigns
    /// nothing.
    void makeTarget(double distanceM);

    /// The logged dives whose comparison is unfolded.
    const std::set<ostrakel::Uuid>& open() const { return open_; }

private:
    struct Shown {
        ostrakel::PlanInput input;
        std::size_t inputHash = 0;
        bool checked = false;
        std::string language;
        bool imperial = false;

        bool operator==(const Shown&) const = default;
    };

    void rebuild();
    QWidget* divesList(QWidget* parent);

    Store& store_;
    Dives dives_;
    Link link_;
    std::optional<ostrakel::PlanInput> input_;
    std::optional<ostrakel::Vizu::VizuResult> result_;
    std::optional<Shown> shown_;
    std::set<ostrakel::Uuid> open_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
    VizuPassingTarget* passing_;
};

} // namespace trevanor
