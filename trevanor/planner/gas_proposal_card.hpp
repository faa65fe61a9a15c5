// The card that reviews the gas set of one plan: its cylinders with depths and reasons, the
// missing bailout cylinders, the agency review, the deficits, an alternative set and accepting.
#pragma once

#include "trevanor/planner/gas_review_header.hpp"
#include "trevanor/planner/oxygen_sheet.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/gas_set_review.hpp"
#include "ostrakel/gas/cert_limits.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/units.hpp"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

class QThreadPool;
class QVBoxLayout;

namespace trevanor {

class OffMainRun;

/// Owns no plan: the owner hands in the plan and limits with `setInput` and carries out every
/// change through the actions. The review runs off the main thread whenever the key changes;
/// the last review stays on screen, dimmed, until the next one arrives.
class GasProposalCard : public QWidget {
    Q_OBJECT
public:
    using Transform = std::function<ostrakel::PlanInput(const ostrakel::PlanInput&)>;
    using Reviewer = std::function<ostrakel::GasSetReview(
        const ostrakel::PlanInput&, const std::optional<ostrakel::GasCapabilities>&)>;

    /// Empty actions are absent: their buttons are not offered.
    struct Actions {
        std::function<void(Transform)> apply;
        /// A cylinder and its index in the plan, −1 for a cylinder still to be appended.
        std::function<void(ostrakel::Cylinder, std::int64_t)> edit;
        std::function<void(std::function<void(ostrakel::PlanSettings&)>)> settings;
        std::function<void(std::int64_t)> remove;
        bool showWhy = false;
        std::function<void()> addCylinder;
        /// Absent accepts the plan's own set; a plan accepts that alternative set.
        std::function<void(std::optional<ostrakel::PlanInput>)> accept;
        /// Sets a rebreather plan's oxygen cylinder: litres, bar.
        std::function<void(double, double)> oxygen;
        GasReviewHeader::Agency agency;
    };

    /// What a review was computed for; a renamed plan keeps its key.
    struct Key {
        ostrakel::PlanInput plan;
        std::optional<ostrakel::CertCapabilities> caps;
        std::string language;
        ostrakel::UnitSystem units;

        bool operator==(const Key&) const = default;
    };

    GasProposalCard(QThreadPool& pool, Actions actions, QWidget* parent = nullptr);
    /// For tests: another review function and time-out.
    GasProposalCard(QThreadPool& pool, Actions actions, Reviewer reviewer,
                    std::chrono::nanoseconds timeout, QWidget* parent = nullptr);
    ~GasProposalCard() override;

    /// Redraws for `input`; a new key starts a new review and drops the running one.
    void setInput(const ostrakel::PlanInput& input,
                  const std::optional<ostrakel::CertCapabilities>& caps);

    static Key keyOf(const ostrakel::PlanInput& input,
                     const std::optional<ostrakel::CertCapabilities>& caps);
    bool fresh() const;
    const std::optional<ostrakel::GasSetReview>& review() const { return review_; }
    const std::optional<Key>& reviewKey() const { return reviewKey_; }
    const std::optional<std::string>& reviewError() const { return reviewError_; }
    /// The agency and programme of the plan as one text, "-" for each that is absent.
    static std::string agencyKey(const ostrakel::PlanInput& input);
    /// The cylinder and index the editor opens for a missing cylinder's proposal.
    static std::pair<ostrakel::Cylinder, std::int64_t>
    missingTarget(const ostrakel::PlanInput& input, const ostrakel::BailoutAdvice::Proposal& p);
    /// The oxygen sheet while it is open.
    OxygenSheet* oxygenSheet() const { return oxygenSheet_; }
    bool editingO2() const { return editingO2_; }

private:
    void startReview(const Key& key);
    void openOxygenSheet();
    void rebuild();
    void buildContent(QVBoxLayout* column, const ostrakel::GasSetReview& review);
    QWidget* cylinderRow(const ostrakel::GasProposal::Row& row, const std::optional<QString>& tag,
                         bool why, QWidget* trailing, QWidget* parent);

    Actions actions_;
    Reviewer reviewer_;
    std::chrono::nanoseconds timeout_;
    OffMainRun* run_;
    std::optional<ostrakel::PlanInput> input_;
    std::optional<ostrakel::CertCapabilities> caps_;
    std::optional<Key> runningKey_;

    bool details_ = false;
    bool assumptions_ = false;
    std::optional<std::string> hiddenAlternative_;
    bool editingO2_ = false;
    QPointer<OxygenSheet> oxygenSheet_;
    std::optional<ostrakel::GasSetReview> review_;
    std::optional<Key> reviewKey_;
    std::optional<std::string> reviewError_;

    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
