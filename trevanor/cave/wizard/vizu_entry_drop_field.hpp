// The depth at which a stage left at the cave's entry is dropped, inside a stage row.
#pragma once

#include "ostrakel/caveplan/vizu_stage.hpp"
#include "ostrakel/caveroute/vizu_entry_drop.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace trevanor {

/// Writes the plan only through `edit`; the host hands the changed plan back with `setPlan`.
/// What the diver types stays until the stored depth changes.
class VizuEntryDropField : public QWidget {
    Q_OBJECT
public:
    using Transform = std::function<ostrakel::PlanInput(const ostrakel::PlanInput&)>;
    using Edit = std::function<void(const Transform&)>;

    /// The typed text read as a depth: absent text, or the metres it says (none when it is
    /// no number).
    struct Typed {
        bool empty = true;
        std::optional<double> metres{};
    };

    VizuEntryDropField(ostrakel::PlanInput input, ostrakel::VizuStage stage, int index, Edit edit,
                       QWidget* parent = nullptr);

    /// Shows the plan as it is now; a changed stored depth replaces the typed text.
    void setPlan(ostrakel::PlanInput input, ostrakel::VizuStage stage);

    /// Spaces and tabs trimmed, commas read as decimal points, display units to metres.
    static Typed read(const QString& text);
    /// The stored depth as the field shows it: display units, one decimal, the language's
    /// decimal sign; empty without a depth.
    static QString depthText(std::optional<double> depthM);

    /// Stores what is typed: an empty text clears the depth.
    void apply();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void copyStored();
    void refresh();

    ostrakel::PlanInput input_;
    ostrakel::VizuStage stage_;
    int index_;
    Edit edit_;
    std::optional<ostrakel::VizuEntryDrop::Field> model_{};
    std::optional<std::optional<double>> shownFor_{};
    QLabel* label_;
    QLineEdit* depth_;
    QPushButton* apply_;
    QLabel* hint_;
    QLabel* error_;
};

} // namespace trevanor
