// The weighting card: how much lead to carry for a plan, the settings the advice assumes, and
// taking a weight into the plan or the dive log.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/gas/weights.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QFrame>

#include <functional>
#include <vector>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace ostrakel {
class Settings;
}

namespace trevanor {

class CylDecimalField;

/// Never changes the plan itself: every change goes to `edit`. Its settings live in the user's
/// defaults under the cylinder catalogue's keys and are read again after each of its writes.
class WeightsCard : public QFrame {
    Q_OBJECT
public:
    using Change = std::function<void(ostrakel::PlanInput&)>;
    using Edit = std::function<void(const Change&)>;
    using ToLog = std::function<void(double)>;

    /// A read-only card has no suit section and no buttons.
    WeightsCard(const ostrakel::PlanInput& plan, std::vector<ostrakel::DiveLogEntry> log,
                ostrakel::Settings& defaults, bool readOnly, Edit edit, ToLog toLog,
                QWidget* parent = nullptr);

    /// Shows the advice for this plan and log.
    void setPlan(const ostrakel::PlanInput& plan, std::vector<ostrakel::DiveLogEntry> log);

    const ostrakel::Weights::Advice& advice() const { return advice_; }
    /// Raised after each write of a setting.
    int tick() const { return tick_; }
    /// The open prompts; created on first use.
    QDialog* adjustPrompt() const { return adjustPrompt_; }
    QDialog* logPrompt() const { return logPrompt_; }

private:
    void build();
    void redraw();
    void setEndBar(std::optional<double> v);
    void setMass(std::string_view key, std::optional<double> v);
    void openAdjust();
    void openToLog();
    QDialog* prompt(const char* name, const QString& title, const QString& field,
                    const QString& message, const QString& accept,
                    std::function<void(double)> take);
    /// The weight typed in a prompt in kilograms to one decimal; nothing (with the reason shown)
    /// when it is not a number or outside 0 to 40 kg.
    std::optional<double> typedKg(QDialog* prompt);

    ostrakel::Settings& defaults_;
    bool readOnly_;
    Edit edit_;
    ToLog toLog_;
    ostrakel::PlanInput plan_;
    std::vector<ostrakel::Weights::LogDive> log_;
    ostrakel::Weights::Advice advice_{};
    int tick_ = 0;

    QLabel* title_ = nullptr;
    QWidget* suit_ = nullptr;
    QComboBox* suitPick_ = nullptr;
    CylDecimalField* wetsuit_ = nullptr;
    QWidget* dryRows_ = nullptr;
    QComboBox* underPick_ = nullptr;
    QLineEdit* underName_ = nullptr;
    CylDecimalField* endBar_ = nullptr;
    CylDecimalField* valve_ = nullptr;
    CylDecimalField* regulators_ = nullptr;
    QVBoxLayout* lines_ = nullptr;
    QLabel* signNote_ = nullptr;
    QLabel* inPlan_ = nullptr;
    QWidget* buttons_ = nullptr;
    QPushButton* accept_ = nullptr;
    QDialog* adjustPrompt_ = nullptr;
    QDialog* logPrompt_ = nullptr;
};

} // namespace trevanor
