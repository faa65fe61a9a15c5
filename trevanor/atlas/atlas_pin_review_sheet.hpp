// The sheet in which the user answers, per changed navigation value of a pinned plan, whether
// to adopt the atlas value or keep the plan's, and then has a new plan version made.
#pragma once

#include "ostrakel/caveplan/atlas_pin.hpp"
#include "ostrakel/community/atlas_feed_cache.hpp"
#include "ostrakel/community/atlas_pin_apply.hpp"
#include "ostrakel/community/atlas_pin_review.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QDialog>

#include <functional>
#include <map>
#include <optional>
#include <string>

class QLabel;
class QPushButton;

namespace trevanor {

/// Framed at least 520 × 480 and ideally 640 × 640 points, within the screen's height. Nothing
/// of the plan changes here: `onDone` gets the new version, or none on cancel. Object names:
/// "atlas-review-sheet", "atlas-review-hint", "atlas-review-item-" and a change key,
/// "atlas-review-" and a change key (the choice, with buttons "adopt" and "keep"),
/// "atlas-review-reason-" and a key, "atlas-review-reference", "atlas-review-nothing",
/// "atlas-review-need", "atlas-review-apply" and "atlas-review-cancel".
class AtlasPinReviewSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int minWidth = 520;
    static constexpr int idealWidth = 640;
    static constexpr int minHeight = 480;
    static constexpr int idealHeight = 640;

    AtlasPinReviewSheet(ostrakel::PlanInput input, ostrakel::AtlasCache cache,
                        std::function<void(std::optional<ostrakel::AtlasPins::Revision>)> onDone,
                        QWidget* parent = nullptr);

    const std::map<std::string, ostrakel::AtlasDecision>& decisions() const { return decisions_; }
    /// Adoptable items still without an answer.
    int undecided() const;
    /// Cancel, the Escape key and closing the window: `onDone` with none.
    void reject() override;

private:
    void decide(const std::string& key, ostrakel::AtlasDecision decision);
    void refreshClosing();
    void apply();

    ostrakel::PlanInput input_;
    ostrakel::AtlasCache cache_;
    std::function<void(std::optional<ostrakel::AtlasPins::Revision>)> onDone_;
    std::optional<ostrakel::AtlasPins::Review> review_;
    std::map<std::string, ostrakel::AtlasDecision> decisions_;
    QLabel* need_ = nullptr;
    QPushButton* apply_ = nullptr;
};

} // namespace trevanor
