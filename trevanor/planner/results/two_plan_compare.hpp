// The current plan (A) against a second plan (B): a model variant of A or a saved plan, both
// planned together off the main thread; their profiles in one chart and a table of B − A.
#pragma once

#include "ostrakel/docs/plan_comparison.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"

#include <QThreadPool>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

class QChartView;
class QComboBox;
class QLabel;
class QVBoxLayout;

namespace trevanor {

class ChoiceChips;
class OffMainRun;
class Store;

class TwoPlanCompare : public QWidget {
    Q_OBJECT
public:
    explicit TwoPlanCompare(Store& store, QWidget* parent = nullptr);
    ~TwoPlanCompare() override;

    /// Reads the plan and the saved plans again; plans A and B again when the choice or A's
    /// calculation input changed.
    void refresh();
    void setSource(int source);
    void setVariant(int variant);
    void setSavedId(std::optional<ostrakel::Uuid> id);
    /// The plans offered from the saved list.
    std::vector<ostrakel::PlanInput> others() const;
    std::optional<ostrakel::PlanInput> planB() const;
    const std::optional<ostrakel::PlanResult>& a() const { return a_; }
    const std::optional<ostrakel::PlanResult>& b() const { return b_; }
    bool pending() const;

private:
    void rebuildPicker();
    void showComparison();

    Store& store_;
    int source_ = 0;
    int variant_ = 0;
    std::optional<ostrakel::Uuid> savedId_;
    std::optional<ostrakel::PlanResult> a_;
    std::optional<ostrakel::PlanResult> b_;
    /// The plans `a_` and `b_` were calculated from; their gas lines read the use as the plans'
    /// own outputs do.
    std::optional<std::pair<ostrakel::PlanInput, ostrakel::PlanInput>> inputs_;
    struct Key {
        int source;
        int variant;
        std::optional<ostrakel::Uuid> savedId;
        ostrakel::PlanInput plan;
        friend bool operator==(const Key&, const Key&) = default;
    };
    std::optional<Key> key_;
    QLabel* titleA_;
    ChoiceChips* sourcePicker_;
    QComboBox* picker_;
    QLabel* noOther_;
    QVBoxLayout* body_;
    QThreadPool pool_;
    std::unique_ptr<OffMainRun> run_;
};

} // namespace trevanor
