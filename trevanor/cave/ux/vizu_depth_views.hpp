// Depths that are not known yet: the choice of how the whole cave's depths are assumed, the
// entry of one unknown depth, and the sheet that edits one point's depth.
#pragma once

#include "trevanor/cave/ux/vizu_ux_parts.hpp"

#include "ostrakel/caveplan/vizu_depth_assumption.hpp"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace trevanor {

/// One point's depth that is not known yet: typed, applied, cleared. Keeps only the text and
/// whether the last apply was refused.
class VizuUnknownDepthField : public QWidget {
    Q_OBJECT
public:
    /// `apply` receives metres inside [lower, upper] and answers whether it was taken.
    VizuUnknownDepthField(double lower, double upper, const QString& id,
                          std::function<bool(double)> apply, QWidget* parent = nullptr);
    ~VizuUnknownDepthField() override;

    bool refused() const { return refused_; }
    /// The typed depth in metres when it is a number inside the range.
    std::optional<double> inRange() const;

private:
    void applyTyped();
    void showState();

    double lower_;
    double upper_;
    std::function<bool(double)> apply_;
    bool refused_ = false;
    QLineEdit* edit_;
    QPushButton* applyButton_;
    QPushButton* clear_;
    QLabel* range_;
};

/// The depth of one route point: the unknown-depth entry while the depth is not known, else a
/// number field. It never closes itself after an edit.
class VizuDepthSheet : public QDialog {
    Q_OBJECT
public:
    VizuDepthSheet(ostrakel::PlanInput input, std::int64_t index, VizuUx::Edit edit,
                   std::function<void()> close, QWidget* parent = nullptr);

    /// Redraws from the host's plan after an edit.
    void setInput(ostrakel::PlanInput input);

private:
    using Change = std::function<std::optional<ostrakel::PlanInput>(const ostrakel::PlanInput&)>;
    /// Tries `change` on the sheet's plan; when it applies, hands it to the host's current plan.
    bool checkThenEdit(const Change& change);
    void rebuild();

    ostrakel::PlanInput input_;
    std::int64_t index_;
    VizuUx::Edit edit_;
    std::function<void()> close_;
    QVBoxLayout* form_;
    QWidget* content_ = nullptr;
};

/// How the depths of the whole cave are assumed: one maximum, one average, or per point. The
/// choice changes the plan only when applied.
class VizuDepthChoiceView : public QWidget {
    Q_OBJECT
public:
    /// `fix181On` is the diver's switch of that name: on, nothing is chosen at first.
    VizuDepthChoiceView(ostrakel::PlanInput input, VizuUx::Edit edit, bool fix181On,
                        QWidget* parent = nullptr);

    void setInput(ostrakel::PlanInput input);
    std::optional<ostrakel::VizuDepthMode> chosen() const { return chosen_; }
    /// Picks a mode in the view only (as the radio buttons do).
    void choose(std::optional<ostrakel::VizuDepthMode> mode);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    /// Takes the stored assumption, as on every appearance.
    void appear();
    void showState();

    ostrakel::PlanInput input_;
    VizuUx::Edit edit_;
    std::optional<ostrakel::VizuDepthMode> chosen_;
    QLabel* title_;
    QButtonGroup* modes_;
    QWidget* depthRow_;
    QLineEdit* depth_;
    QPushButton* apply_;       ///< beside the depth field
    QPushButton* applyPoints_; ///< for depths per point
    QLabel* tooDeep_;
    QLabel* need_;
};

} // namespace trevanor
