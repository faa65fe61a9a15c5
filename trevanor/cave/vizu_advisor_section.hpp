// The stage advisor of the cave form: on request, which stages the plan needs, applied one by
// one or all at once, and the stage sizes the advice may choose from.
#pragma once

#include "trevanor/cave/vizu_proposal_edit_sheet.hpp"
#include "trevanor/planner/results/calculated_view.hpp"

#include "ostrakel/cave/engine/vizu_stage_advice.hpp"
#include "ostrakel/cave/timeline/vizu_advice_check.hpp"
#include "ostrakel/caveplan/vizu_stage.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/team_member.hpp"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace trevanor {

class Store;
class VizuAdviceView;

class VizuAdvisorSection : public QWidget {
    Q_OBJECT
public:
    /// Everything the advice depends on: a different key calculates it again.
    struct Key {
        ostrakel::PlanInput input;
        std::optional<std::vector<ostrakel::TeamMember>> team{};
        std::optional<std::vector<ostrakel::StageSize>> fixed{};
        std::string language{};
        bool imperial = false;
        std::optional<std::int64_t> stageCap{};

        bool operator==(const Key&) const = default;
    };

    explicit VizuAdvisorSection(Store& store, QWidget* parent = nullptr);

    bool requested() const { return requested_; }
    const std::vector<ostrakel::StageSize>& stock() const { return stock_; }
    /// The key the advice is asked for with now.
    Key key() const;
    VizuAdviceView* adviceView() const { return advice_; }
    VizuProposalEditSheet* editing() const { return editing_; }

private:
    using Proposal = ostrakel::VizuStageAdvisor::Proposal;
    using Sizes = std::vector<ostrakel::StageSize>;

    /// What the plan held when a proposal was opened for editing.
    struct Opened {
        ostrakel::Uuid planId;
        std::set<std::string> cylinders;
        std::set<std::string> stages;
    };

    void refresh();
    void ask();
    void rebuildGroups();
    void showAdvice(QVBoxLayout* column, const ostrakel::VizuStageAdvisor::StageAdvice& advice,
                    const ostrakel::VizuAdviceCheck::Outcome& applied,
                    const ostrakel::PlanInput& input, const std::optional<Sizes>& fixed);
    void edit(const Proposal& proposal);
    void applyEdited(const Proposal& proposal, const Opened& opened);
    QWidget* sizes(const std::function<Sizes()>& read, const std::function<void(Sizes)>& write,
                   std::size_t minimum, const QString& stem, QWidget* parent);

    Store& store_;
    bool requested_;
    bool fixedOn_ = false;
    Sizes stock_;
    bool fixedOpen_ = false;
    bool sizesOpen_ = false;
    QPointer<VizuProposalEditSheet> editing_;
    QPushButton* request_;
    VizuAdviceView* advice_;
    QVBoxLayout* groupsColumn_;
    QWidget* groups_ = nullptr;
};

/// The advice worked out off the main thread for one key; a result of an older key is never
/// shown.
class VizuAdviceView : public CalculatedView {
    Q_OBJECT
public:
    using Sizes = std::vector<ostrakel::StageSize>;
    /// The advice with the check of the plan Apply all builds from it.
    struct Checked {
        ostrakel::VizuStageAdvisor::StageAdvice advice;
        ostrakel::VizuAdviceCheck::Outcome applied;
    };
    using Show = std::function<void(QVBoxLayout*, const Checked&, const ostrakel::PlanInput&,
                                    const std::optional<Sizes>&)>;

    VizuAdviceView(Show show, QWidget* parent = nullptr);

    /// Calculates for `whole`, the plan the key was taken from, unless the key is the last one,
    /// and checks the plan its proposals build; a calculation past `timeout` fails.
    void setKey(const VizuAdvisorSection::Key& key, const ostrakel::PlanInput& whole,
                std::chrono::nanoseconds timeout);

private:
    Show show_;
    std::optional<VizuAdvisorSection::Key> key_;
};

} // namespace trevanor
