// The gear step's card of what the cave calculation assumes, with the back-gas check.
#pragma once

#include "trevanor/cave/fix/vizu_fix_card_frame.hpp"
#include "trevanor/state/vizu_wizard_context.hpp"

#include "ostrakel/cave/engine/vizu_back_gas.hpp"
#include "ostrakel/model/deco_model.hpp"

#include <QThreadPool>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace trevanor {

class OffMainRun;

/// The back-gas check runs off the main thread whenever what it depends on changes (and when
/// the card is drawn again); a new run supersedes the one before. Hidden without a cave plan or
/// with the switch off. `defaults`, when given, must outlive the card.
class VizuCalcFactsCard : public VizuFixCardFrame {
    Q_OBJECT
public:
    VizuCalcFactsCard(VizuWizardContext ctx, std::function<void()> change,
                      QWidget* parent = nullptr);
    VizuCalcFactsCard(VizuWizardContext ctx, std::function<void()> change,
                      const ostrakel::Settings& defaults, QWidget* parent = nullptr);
    ~VizuCalcFactsCard() override;

    void setContext(VizuWizardContext ctx);

    /// Back-gas checks started so far.
    std::uint64_t backChecks() const { return backChecks_; }

private:
    /// What the back-gas check reads of the plan.
    struct BackKey {
        std::vector<double> depths; ///< -1 for a depth not known
        bool ccr = false;
        ostrakel::DecoModel model = ostrakel::DecoModel::vpmB(0);
        std::vector<std::string> gases; ///< gas name, "+"/"-" for enabled, role
        std::optional<bool> proposed;

        bool operator==(const BackKey&) const = default;
    };

    VizuCalcFactsCard(VizuWizardContext ctx, std::function<void()> change,
                      const ostrakel::Settings* defaults, QWidget* parent);
    static BackKey keyOf(const ostrakel::PlanInput& input);
    void refresh();
    void checkBackGas();
    void showBackGas();
    void change();

    VizuWizardContext ctx_;
    std::function<void()> change_;
    const ostrakel::Settings* defaults_;
    std::optional<BackKey> key_;
    std::optional<ostrakel::VizuFix181Cards::BackGas> back_;
    std::uint64_t backChecks_ = 0;
    QLabel* title_;
    QLabel* rmv_;
    QLabel* model_;
    QPushButton* modelTake_;
    QLabel* setpoints_;
    QLabel* o2_;
    QLabel* decoProposed_;
    QLabel* backGas_;
    QWidget* backButtons_;
    QPushButton* backAccept_;
    QPushButton* backFix_;
    QPushButton* changeButton_;
    // The pool outlives the run, which stops its worker when it goes.
    QThreadPool pool_;
    std::unique_ptr<OffMainRun> run_;
};

} // namespace trevanor
