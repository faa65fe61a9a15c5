// The sheet that edits one logged dive: a new entry (blank or drafted from the plan) or one
// already in the log. Nothing reaches the log until the owner's save action runs.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QDateTimeEdit;
class QFormLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class ChoiceChips;
class FieldNote;
class GasUseSection;
class LogUndersuitFields;
class NumField;
class Store;

class DiveLogEditor : public QDialog {
    Q_OBJECT
public:
    using OnSave = std::function<void(const ostrakel::DiveLogEntry&)>;

    DiveLogEditor(Store& store, ostrakel::DiveLogEntry entry, bool isNew, bool fromPlan,
                  OnSave onSave, QWidget* parent = nullptr);

    const ostrakel::DiveLogEntry& entry() const { return entry_; }
    /// The problem line of a refused save; none before one.
    const std::optional<std::string>& problem() const { return problem_; }
    /// Checks a new hand-made entry (with the log switch on), then hands the copy to the owner
    /// and closes; a refused entry keeps the sheet open with its problem line. A date in the
    /// future is asked about once, inside the sheet ("log.future"); kept, it saves. A logged
    /// dive's date left as stored (to the minute shown) is not asked about again. A date before
    /// 1900 or more than a year ahead is refused under the date field ("log.dateProblem").
    void save();

    /// Splits a gases text at commas, trimming blanks (not line breaks) and dropping empties;
    /// the interface language's word for air is stored as "Air".
    static std::vector<std::string> gasesFrom(const QString& text);

    /// Closes without saving; an entry changed since the sheet opened is closed only once the
    /// diver confirms the discard question, asked inside the sheet ("log.discard").
    void reject() override;
    /// When set, answers the discard question in the diver's place; unset, the sheet asks.
    std::function<bool()> confirmDiscard;

protected:
    /// Return in a field finishes that field only; a focused button still takes it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildForm();
    QWidget* buildKitOffers();
    QWidget* buildCompare();
    void edited();
    /// The future date not yet confirmed: asks inside the sheet and returns true.
    bool askFutureDate();
    /// Asks inside the sheet whether to throw the changes away; a yes closes it.
    void askDiscard();
    /// The note on comparing the dive with its plan, for the entry as it is now.
    void showCompareNote();
    void showSuit();
    void showWeights();
    bool imperialWeights() const;

    Store& store_;
    ostrakel::DiveLogEntry entry_;
    ostrakel::DiveLogEntry opened_;
    bool isNew_;
    bool fromPlan_;
    bool logOn_;
    bool hasProfile_;
    OnSave onSave_;
    std::optional<std::string> problem_;
    /// The minute of the future date the diver kept; the same date is not asked about again.
    std::optional<double> futureKept_;
    QPointer<QWidget> futureAsk_;
    QPointer<QWidget> discardAsk_;
    QDateTimeEdit* dateField_ = nullptr;
    FieldNote* dateProblem_ = nullptr;

    QFormLayout* form_ = nullptr;
    QWidget* compareNote_ = nullptr;
    QLabel* compareNoteText_ = nullptr;
    FieldNote* problemLine_ = nullptr;
    QLabel* wetsuitLabel_ = nullptr;
    QLabel* undersuitLabel_ = nullptr;
    QLabel* undersuitNote_ = nullptr;
    QLabel* modelsNote_ = nullptr;
    LogUndersuitFields* undersuitFields_ = nullptr;
    NumField* wetsuit_ = nullptr;
    NumField* undersuit_ = nullptr;
    NumField* weights_ = nullptr;
    ChoiceChips* suit_ = nullptr;
    GasUseSection* gasUse_ = nullptr;
    QPushButton* saveButton_ = nullptr;
};

} // namespace trevanor
