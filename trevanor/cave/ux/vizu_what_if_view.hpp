// The what-if table of a computed cave plan, computed off the main thread, one card per row.
#pragma once

#include "ostrakel/cave/timeline/vizu_what_if.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QThreadPool>
#include <QWidget>

#include <optional>
#include <string>

class QVBoxLayout;

namespace trevanor {

class OffMainRun;

class VizuWhatIfView : public QWidget {
    Q_OBJECT
public:
    VizuWhatIfView(ostrakel::PlanInput input, ostrakel::Vizu::VizuResult result,
                   QWidget* parent = nullptr);
    ~VizuWhatIfView() override;

    /// A new plan and result; the table is computed again when what it depends on changed.
    void setPlan(ostrakel::PlanInput input, ostrakel::Vizu::VizuResult result);
    /// Starts a calculation when the plan, the result's check, the language or the unit system
    /// changed since the last one; the working row shows until its table arrives.
    void refresh();

    /// None while the table is being computed.
    const std::optional<ostrakel::VizuWhatIf::Table>& table() const { return table_; }
    /// No calculation of the view runs, a stopped one included: once this holds and the posted
    /// events are handled, nothing more is delivered.
    bool workersIdle() const { return pool_.activeThreadCount() == 0; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Key {
        ostrakel::PlanInput input;
        bool checked = false;
        std::string lang;
        bool imperial = false;
        bool operator==(const Key&) const = default;
    };

    void rebuild();

    ostrakel::PlanInput input_;
    ostrakel::Vizu::VizuResult result_;
    std::optional<ostrakel::VizuWhatIf::Table> table_;
    std::optional<Key> key_;
    QThreadPool pool_;
    OffMainRun* run_;
    QWidget* content_ = nullptr;
    QVBoxLayout* column_;
};

} // namespace trevanor
