// The saved plans as a table: filter by kind of dive, open, duplicate, share and delete, paste a
// shared plan, the records that failed to load, and each plan's run time worked out in turn.
#pragma once

#include "trevanor/state/store.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/team_member.hpp"
#include "ostrakel/util/uuid.hpp"

#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QTableWidget;
class QTableWidgetItem;
class QVBoxLayout;

namespace trevanor {

class ChoiceChips;
class DamagedPlansBox;
class OffMainRun;

class SavedPlansView : public QWidget {
    Q_OBJECT
public:
    /// `onOpen` runs after a plan was opened here (from a row or pasted).
    SavedPlansView(Store& store, std::function<void()> onOpen, QWidget* parent = nullptr);
    ~SavedPlansView() override;

    int kind() const { return kind_; }
    /// The plans the filter lets through, in saved order.
    std::vector<ostrakel::PlanInput> listed() const;
    /// Puts a renamed copy with a new id right after the plan and saves; nothing for a plan
    /// that is not an editable draft or no longer saved.
    void duplicate(const ostrakel::PlanInput& plan);
    /// The run time worked out for this plan as it is now, if any.
    std::optional<double> runtime(const ostrakel::PlanInput& plan) const;
    /// The run time of a guided plan that a change of units left out of date, as its opened
    /// result shows it until it is calculated again; none for any other plan.
    std::optional<double> outOfDateRuntime(const ostrakel::PlanInput& plan);
    /// The plan is held in a sync conflict.
    bool held(const ostrakel::PlanInput& plan) const;
    QMessageBox* deleteQuestion() const { return question_; }
    DamagedPlansBox* damagedBox() const { return damaged_; }

    /// Cell texts.
    static QString levelsText(const ostrakel::PlanInput& plan);
    static QString gasesText(const ostrakel::PlanInput& plan);
    static QString runtimeText(std::optional<double> minutes);
    /// The run time a plan's own result screen shows: a cave plan's total from the cave engine,
    /// any other plan's schedule run time; none when the plan cannot be calculated.
    static std::optional<double>
    planRuntime(const ostrakel::PlanInput& plan,
                const std::optional<std::vector<ostrakel::TeamMember>>& crew);

    /// Set once by a screen that opens this page for cave plans; read and cleared here.
    static bool& cavesOnlyOnce();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    void fillTable();
    /// Widens the levels and gases columns to their texts as far as the names leave room.
    void fitColumns();
    /// Makes the buttons of the rows in and near the view that have none yet.
    void makeVisibleButtons();
    void makeButtons(int row);
    /// Writes a new run time into the rows of that plan, leaving the rest of the table alone.
    void showRuntime(const ostrakel::Uuid& id);
    void fillRuntime(QTableWidgetItem& cell, const ostrakel::PlanInput& plan);
    void askDelete(const ostrakel::PlanInput& plan);
    void paste();
    /// Works out the next plan that has no run time for its calculation input.
    void nextRuntime();

    Store& store_;
    std::function<void()> onOpen_;
    int kind_ = 0;
    QVBoxLayout* column_;
    ChoiceChips* chips_ = nullptr;
    QLabel* count_ = nullptr;
    QWidget* body_ = nullptr;
    DamagedPlansBox* damaged_ = nullptr;
    QTableWidget* table_ = nullptr;
    /// Each column's smallest width in the current language.
    std::array<int, 7> baseWidths_{};
    QPointer<QMessageBox> question_;
    /// The plans in the table's rows, and which rows have their buttons made.
    std::vector<ostrakel::PlanInput> rows_;
    std::vector<bool> buttonsMade_;
    struct RowIcons {
        QIcon duplicate;
        QIcon share;
        QIcon remove;
    };
    std::unique_ptr<RowIcons> icons_;
    /// Run times by plan id, with the plan they were worked out for: a plan saved again under
    /// its id with another calculation input is worked out again.
    std::map<ostrakel::Uuid, std::pair<ostrakel::PlanInput, double>> runtimes_;
    std::map<ostrakel::Uuid, ostrakel::PlanInput> failed_;
    OffMainRun* run_;
    bool running_ = false;
};

} // namespace trevanor
