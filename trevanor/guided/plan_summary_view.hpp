// The result screen of a guided plan: quick edits, the model and ppO2 lines, gas banners, the
// headline tiles, the stops table, gas left, turn pressures, bailout, team, suggestions,
// warnings, the profile chart and the actions, guarded against numbers that no longer match
// the answers.
#pragma once

#include "trevanor/nav/app_section.hpp"

#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/mode_tree.hpp"
#include "ostrakel/guided/prov_enums.hpp"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>

class QVBoxLayout;

namespace trevanor {

class Store;

/// Hosted by the plan pane (or any window) for one mode; it never runs the planner itself but
/// asks the guided model for a run whenever its key (tree, units, bailout choice) changes.
class PlanSummaryView : public QWidget {
    Q_OBJECT
public:
    using Go = SectionGo;
    using Action = std::function<void()>;

    PlanSummaryView(Store& store, ostrakel::ProvMode mode, Go go = {}, QWidget* parent = nullptr);
    ~PlanSummaryView() override;

    ostrakel::ProvMode mode() const { return mode_; }
    /// The open slate and share sheets and the questions, for hosts and tests.
    QDialog* slateSheet() const { return slateSheet_; }
    QDialog* shareSheet() const { return shareSheet_; }
    bool asking() const { return bool(ask_); }
    bool askingRecalc() const { return bool(recalcFirst_); }

    /// The actions of the row, as their buttons run them.
    void openSlate();
    void shareCurrent();
    void dived(const ostrakel::ModeTree& tree);
    /// Recalculates the stale plan, runs it again and then `action` when no step is stale.
    void recalcThen(Action action);
    void openAll();
    void openAllNow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Key {
        ostrakel::ModeTree tree;
        int units = 0;
        std::optional<ostrakel::BailoutChoice> bailout;
        bool operator==(const Key& other) const;
    };

    /// What the screen shows; an announcement that changes none of it keeps the widgets.
    struct Drawn {
        ostrakel::ModeTree tree;
        ostrakel::ModeTree shown;
        std::optional<ostrakel::PlanSummary> run;
        std::size_t samples = 0;
        bool bailout = false;
        std::optional<ostrakel::PlanSummary> saved;
        std::optional<ostrakel::PlanSummary> dived;
        bool computing = false;
        int units = 0;
        std::string language;
        bool operator==(const Drawn&) const = default;
    };

    void refresh();
    /// Brings the texts of the answers up to date in place; false when `now` needs a rebuild.
    bool retext(const Drawn& was, const Drawn& now);
    /// The same when the plan turns out of date or comes back to its computed answers: only
    /// what marks the numbers out of date changes, the numbers themselves stay drawn.
    bool restale(const Drawn& was, const Drawn& now);
    /// `was` and `now` differ in the answers alone, which the head's texts show.
    bool sameBesidesAnswers(const Drawn& was, const Drawn& now) const;
    /// Sets the head's texts that follow the answers; false when they are not drawn.
    bool answerTexts(const ostrakel::ModeTree& tree);
    void rebuild();
    void request();
    QWidget* quickEdit();
    QWidget* tiles(const ostrakel::PlanSummary& summary, bool through);
    QWidget* stopsTable(const ostrakel::DuzeduridRun& run);
    QWidget* actions(const ostrakel::PlanSummary& summary, const ostrakel::ModeTree& shown,
                     const std::optional<ostrakel::DuzeduridRun>& run, bool stale);
    /// The buttons of an actions row made by `actions` set for the plan now out of date or now
    /// current again; false when the row must be made anew (a plan shown as saved).
    bool restateActions(QWidget& box, const ostrakel::PlanSummary& summary,
                        const std::optional<ostrakel::DuzeduridRun>& run, bool wasStale,
                        bool isStale);
    /// `marks` holds `summary` for this mode.
    bool marked(const std::map<ostrakel::ProvMode, ostrakel::PlanSummary>& marks,
                const ostrakel::PlanSummary& summary) const;
    QWidget* suggestions(const ostrakel::ModeTree& tree, const ostrakel::DuzeduridRun& run);
    void askStale(Action action);
    void askRecalc(Action action);
    void askFullForm();
    void chooseStep();
    bool stale() const;

    Store& store_;
    ostrakel::ProvMode mode_;
    Go go_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    /// The actions row of `content_`, whose buttons follow whether the plan is out of date.
    QWidget* actions_ = nullptr;
    /// The suggestions drawn and the answers they were made for: hidden while the plan is out
    /// of date, shown again when it comes back to those answers.
    QWidget* advice_ = nullptr;
    std::optional<ostrakel::ModeTree> adviceTree_;
    std::optional<Key> requested_;
    std::optional<Drawn> drawn_;
    bool wasStale_ = false;
    Action ask_;
    Action recalcFirst_;
    QPointer<QDialog> slateSheet_;
    QPointer<QDialog> shareSheet_;
    QPointer<QMessageBox> question_;
    /// Tells a run or recalculation that comes back after the screen is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace trevanor
