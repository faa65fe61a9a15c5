// A cave plan set against a logged dive: the plan is calculated and compared with the dive's
// sampled profile off the main thread, and the comparison shown with its two tables.
#pragma once

#include "ostrakel/cave/team/vizu_compare.hpp"
#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QWidget>

#include <chrono>
#include <optional>
#include <string>

class QThreadPool;
class QVBoxLayout;

namespace trevanor {

class OffMainRun;

class VizuCompareBody : public QWidget {
    Q_OBJECT
public:
    /// What one comparison was made for: a change of any of these compares again.
    struct Key {
        ostrakel::PlanInput plan;
        ostrakel::DiveProfile profile;
        std::string language;
        bool imperial = false;

        bool operator==(const Key&) const = default;
    };

    VizuCompareBody(QThreadPool& pool, std::chrono::nanoseconds timeout,
                    const ostrakel::PlanInput& plan, const ostrakel::DiveProfile& profile,
                    QWidget* parent = nullptr);
    ~VizuCompareBody() override;

    /// Compares again when the plan, profile, language or unit system changed; the last
    /// comparison stays on screen until the new one replaces it.
    void refresh();

    const std::optional<ostrakel::VizuCompare::Result>& result() const { return res_; }

private:
    void rebuild();

    OffMainRun* run_;
    std::chrono::nanoseconds timeout_;
    ostrakel::PlanInput plan_;
    ostrakel::DiveProfile profile_;
    std::optional<Key> runningKey_;
    std::optional<ostrakel::VizuCompare::Result> res_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
