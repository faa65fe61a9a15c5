// The guided line flow's start screen: the apparatus chips and the ways into a cave plan.
#pragma once

#include "trevanor/cave/ux/vizu_plan_start_buttons.hpp"

#include "ostrakel/guided/vizu_line.hpp"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace ostrakel {
class Settings;
}

namespace trevanor {

/// The large buttons come from the host (`big`) so they match its other start buttons. The
/// only write is the apparatus choice into `defaults`, which must outlive the screen.
class VizuLineStart : public QWidget {
    Q_OBJECT
public:
    struct Options {
        /// Absent: no continue button.
        std::optional<ostrakel::VizuLine::Continue> target{};
        /// True when the rebreather is chosen.
        std::function<void(bool)> onNew{};
        std::function<void(const ostrakel::VizuLine::Continue&)> onContinue{};
        std::function<void()> onPlans{};
        VizuPlanStartButtons::Big big{};
    };

    VizuLineStart(Options options, ostrakel::Settings& defaults, QWidget* parent = nullptr);

    /// The plan the continue button reopens; the chosen apparatus stays.
    void setTarget(std::optional<ostrakel::VizuLine::Continue> target);
    ostrakel::VizuLine::Apparatus apparatus() const { return app_; }

private:
    void choose(ostrakel::VizuLine::Apparatus app);
    void showChips();
    QWidget* bigButton(const QString& title, const QString& subtitle, const char* symbol,
                       const QString& id, std::function<void()> action);

    Options options_;
    ostrakel::Settings& defaults_;
    ostrakel::VizuLine::Apparatus app_;
    QVBoxLayout* column_;
    struct Chip {
        QAbstractButton* button;
        QLabel* name;
    };
    std::map<ostrakel::VizuLine::Apparatus, Chip> chips_;
    QWidget* continue_ = nullptr;
};

} // namespace trevanor
