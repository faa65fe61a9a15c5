// The verdict of a cave plan as a tinted card, and the warning of a plan without a guideline.
#pragma once

#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_warning.hpp"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QLabel;

namespace trevanor {

/// Symbol, word and headline in the level's colour on a faint wash of it, then the reason and
/// the assumptions behind the verdict.
class VizuVerdictCard : public QWidget {
    Q_OBJECT
public:
    VizuVerdictCard(ostrakel::VizuVerdict::Verdict verdict, bool compact,
                    std::optional<std::string> reason,
                    std::vector<ostrakel::PlanWarning> assumption, QWidget* parent = nullptr);

    const ostrakel::VizuVerdict::Verdict& verdict() const { return verdict_; }
    /// The level's colour in the appearance the card is drawn in.
    QColor levelColour() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColours();

    ostrakel::VizuVerdict::Verdict verdict_;
    QLabel* symbol_ = nullptr;
    QLabel* word_ = nullptr;
    QLabel* reason_ = nullptr;
    std::vector<std::pair<QLabel*, ostrakel::WarningSeverity>> assumptions_;
    bool colouring_ = false;
};

/// Shown only for a cave plan whose navigation says there is no guideline; else hidden.
class VizuNoLineBanner : public QWidget {
    Q_OBJECT
public:
    explicit VizuNoLineBanner(const ostrakel::PlanInput& input, QWidget* parent = nullptr);

    /// Whether `input` calls for the banner.
    static bool applies(const ostrakel::PlanInput& input);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColours();

    QLabel* label_ = nullptr;
    bool colouring_ = false;
};

} // namespace trevanor
