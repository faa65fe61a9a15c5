// The help card of one parameter: what, why, how, sources, impact on the plan, glossary links.
#pragma once

#include "trevanor/help/help_info.hpp"

#include "ostrakel/help/help_impact.hpp"
#include "ostrakel/help/help_text.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QDialog>
#include <QWidget>

#include <optional>
#include <string>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace trevanor {

/// How the plan's figures move when the parameter changes; computed off the main thread.
class HelpImpactBlock : public QWidget {
    Q_OBJECT
public:
    HelpImpactBlock(std::string id, ostrakel::HelpText::Mode mode, ostrakel::PlanInput input,
                    QWidget* parent = nullptr);
    bool working() const { return working_; }
    /// The text read out when the result arrived; empty before.
    const QString& announced() const { return announced_; }

signals:
    void done();

protected:
    /// A block shown again in another language or unit system works its lines out anew.
    void showEvent(QShowEvent* event) override;

private:
    void start();
    void clearColumn();
    void show(const std::optional<ostrakel::HelpImpact::Impact>& impact);

    std::string id_;
    ostrakel::HelpText::Mode mode_;
    ostrakel::PlanInput input_;
    QVBoxLayout* column_ = nullptr;
    bool working_ = true;
    int run_ = 0;
    std::string language_;
    bool imperial_ = false;
    QString announced_;
};

class HelpCardView : public QDialog {
    Q_OBJECT
public:
    HelpCardView(std::string id, ostrakel::HelpText::Mode mode,
                 std::optional<ostrakel::PlanInput> input, HelpFactorsNote factorsNote = {},
                 QWidget* parent = nullptr);
    const std::string& id() const { return id_; }
    HelpImpactBlock* impact() const { return impact_; }
    /// Shows the glossary inside the card at `term`; its back button returns to the card.
    void openTerm(const std::string& term);

private:
    void build(const HelpFactorsNote& factorsNote);
    std::string id_;
    ostrakel::HelpText::Mode mode_;
    std::optional<ostrakel::PlanInput> input_;
    QStackedWidget* pages_ = nullptr;
    QWidget* cardPage_ = nullptr;
    QWidget* glossary_ = nullptr;
    HelpImpactBlock* impact_ = nullptr;
};

} // namespace trevanor
