// The turn-rule step of the guided planner with a preview of the turn pressures it gives, and
// the team preview of the team step. Previews run off the main thread keyed by what they read
// (the answers that matter and the run context); a preview of an older key stays on screen
// dimmed with a busy mark until the current one arrives.
#pragma once

#include "ostrakel/guided/plan_summary.hpp"
#include "ostrakel/guided/prov_enums.hpp"
#include "ostrakel/guided/tree_answers.hpp"

#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ostrakel {
struct DuzeduridRun;
}

namespace trevanor {

class GuidedStepper;
class OffMainRun;
class Store;

/// Runs the mode's plan summary off the main thread for a key; newest wins, 300 ms pause.
class GuidedPreview : public QObject {
    Q_OBJECT
public:
    /// Typing pauses this long before a preview starts.
    static constexpr std::chrono::milliseconds pause{300};
    /// `whole`: every answer is part of the key; otherwise the turn rule, share, depth, time.
    GuidedPreview(Store& store, ostrakel::ProvMode mode, bool whole, QObject* parent = nullptr);
    ~GuidedPreview() override;
    const std::optional<ostrakel::PlanSummary>& summary() const { return summary_; }
    /// The run that summary came from; none before the first.
    const ostrakel::DuzeduridRun* shownRun() const { return shownRun_.get(); }
    /// The turn rule that run was computed with; none before the first.
    std::optional<ostrakel::TurnRule> shownRule() const {
        return shownKey_ ? std::optional(shownKey_->rule) : std::nullopt;
    }
    /// Whether that run had the cylinders the diver chose, not the set proposed before the
    /// cylinders step was answered; true before the first.
    bool shownKitChosen() const { return !shownKey_ || shownKey_->kitChosen; }
    /// The summary shown was computed for other answers or another context than now.
    bool stale() const;
    /// Starts a run when the key changed since the last one; nothing otherwise.
    void update();
    void stop();
    int runs() const { return runs_; }

signals:
    void arrived();

private:
    struct Key {
        ostrakel::TurnRule rule;
        std::optional<double> share;
        double depth;
        double time;
        std::optional<ostrakel::TreeAnswers> answers;
        bool kitChosen;
        std::size_t run;
        friend bool operator==(const Key&, const Key&) = default;
    };
    Key key() const;

    Store& store_;
    ostrakel::ProvMode mode_;
    bool whole_;
    OffMainRun* run_;
    std::optional<Key> asked_;
    std::optional<Key> shownKey_;
    std::optional<ostrakel::PlanSummary> summary_;
    std::shared_ptr<const ostrakel::DuzeduridRun> shownRun_;
    int runs_ = 0;
};

/// The divers of the group with breathing rate and reserve or turn pressure.
class TeamLines : public QWidget {
    Q_OBJECT
public:
    TeamLines(const std::vector<ostrakel::MemberLine>& lines, bool vizu, QWidget* parent = nullptr);
};

class RuleNode : public QWidget {
    Q_OBJECT
public:
    /// The preview's line: a cave plan's slate turn line, else the turn pressures; with the
    /// rule that set them, and, for a run without the diver's cylinders, that its set is the
    /// proposed one. Empty without a turn.
    static QString turnPreview(const ostrakel::DuzeduridRun* run, ostrakel::TurnRule rule,
                               bool kitChosen);
    RuleNode(Store& store, ostrakel::ProvMode mode, QWidget* parent = nullptr);
    GuidedPreview& preview() { return *preview_; }
    void refresh();

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void set(const std::function<ostrakel::TreeAnswers(ostrakel::TreeAnswers)>& change);
    void drawPreview();

    Store& store_;
    ostrakel::ProvMode mode_;
    GuidedPreview* preview_;
    std::vector<std::pair<ostrakel::TurnRule, QPushButton*>> rules_;
    QLabel* retired_;
    QLabel* soft_;
    QWidget* share_;
    QLabel* shareValue_;
    QPushButton* shareMinus_;
    QPushButton* sharePlus_;
    QLabel* busy_;
    QLabel* turn_;
};

class TeamPreview : public QWidget {
    Q_OBJECT
public:
    TeamPreview(Store& store, ostrakel::ProvMode mode, QWidget* parent = nullptr);
    GuidedPreview& preview() { return *preview_; }

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void draw();

    ostrakel::ProvMode mode_;
    GuidedPreview* preview_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
