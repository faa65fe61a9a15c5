// The strip of the cave wizard's steps: numbered dots, back and forward, the beta badge.
#pragma once

#include "ostrakel/cave/route/vizu_steps.hpp"
#include "ostrakel/caveplan/vizu_verdict_level.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/uuid.hpp"

#include <QAbstractButton>
#include <QToolButton>
#include <QWidget>

#include <optional>
#include <set>
#include <vector>

class QPushButton;
class QScrollArea;
class QHBoxLayout;

namespace ostrakel {
class Settings;
}

namespace trevanor {

/// The small "β" button whose popup tells the release stage of the cave features.
class VizuBetaBadge : public QToolButton {
    Q_OBJECT
public:
    static constexpr std::string_view plansKey = "vizuBetaNoticePlans";
    static constexpr std::size_t remembered = 200;

    explicit VizuBetaBadge(QWidget* parent = nullptr);

    /// True the first time it is asked about a plan, then never again; the newest
    /// `remembered` plans are kept in `defaults`.
    static bool firstTime(ostrakel::Settings& defaults, const ostrakel::Uuid& plan);
    /// The popup while it is shown.
    QWidget* popup() const { return popup_; }

private:
    void toggle();

    QWidget* popup_ = nullptr;
};

/// One step's dot: a number, a check mark or the verdict symbol on a circle.
class VizuStepDot : public QAbstractButton {
    Q_OBJECT
public:
    VizuStepDot(QString symbol, QColor colour, bool current, bool verdictDot, QString name,
                QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    const QColor& colour() const { return colour_; }
    bool current() const { return current_; }
    /// The circle's fill.
    QColor fill() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    QColor colour_;
    bool current_;
    bool verdictDot_;
    QString name_;
};

/// Shows the five steps of `VizuSteps::all` (after a start dot in the line flavour); writes
/// the step only through `stepChosen` and the start only through `startRequested`.
class VizuStepBar : public QWidget {
    Q_OBJECT
public:
    struct State {
        ostrakel::VizuSteps::Step step = ostrakel::VizuSteps::Step::vizu;
        ostrakel::PlanInput input = ostrakel::PlanInput::sampleTech();
        std::optional<ostrakel::VizuVerdict::Level> level{};
        /// None: visits are not tracked and every step counts as visited.
        std::optional<std::set<ostrakel::VizuSteps::Step>> visited{};
        /// The line flavour: a start dot first, steps numbered from 2.
        bool line = false;
    };

    explicit VizuStepBar(QWidget* parent = nullptr);
    void setState(State state);
    const State& state() const { return state_; }

signals:
    /// The user moved; the bar shows the new step at once.
    void stepChosen(ostrakel::VizuSteps::Step step);
    void startRequested();

private:
    void rebuild();
    void choose(ostrakel::VizuSteps::Step step);
    int currentIndex() const;
    VizuStepDot* dot(std::size_t position);

    State state_;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* row_ = nullptr;
    QHBoxLayout* dots_ = nullptr;
    VizuBetaBadge* badge_ = nullptr;
};

} // namespace trevanor
