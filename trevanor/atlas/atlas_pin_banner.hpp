// The pin block of a cave plan's atlas route: offers to tie the plan to the community atlas,
// confirms the tie while the atlas stays as pinned, and lists newer atlas values for review.
#pragma once

#include "ostrakel/caveplan/vizu_atlas_route.hpp"
#include "ostrakel/community/atlas_pin_apply.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace ostrakel {
class SyncClient;
}

namespace trevanor {

class AtlasCommunityModel;
class AtlasPinReviewSheet;

/// Reads the model's current cache on every change of the model; hidden, taking no room, while
/// the community switch is off or the plan has no atlas route or nothing to show. It never
/// changes the plan itself: `onPin` gets the pinned route, `onRevision` the reviewed version.
/// Object names: "atlas-pin-banner", "atlas-pin-link", "atlas-pin-hint", "atlas-pin-linked",
/// "atlas-pin-changed", "atlas-pin-change" (each change line) and "atlas-pin-review".
class AtlasPinBanner : public QWidget {
    Q_OBJECT
public:
    /// `model` must outlive the banner; so must `client` (may be null), which refreshes borrow.
    AtlasPinBanner(ostrakel::PlanInput input, ostrakel::SyncClient* client,
                   std::function<void(const ostrakel::VizuAtlasRoute&)> onPin,
                   std::function<void(const ostrakel::AtlasPins::Revision&)> onRevision,
                   AtlasCommunityModel& model, QWidget* parent = nullptr);

    /// The review sheet while it is open.
    AtlasPinReviewSheet* reviewSheet() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void pin(const std::string& routeName);
    void openReview();

    ostrakel::PlanInput input_;
    ostrakel::SyncClient* client_;
    std::function<void(const ostrakel::VizuAtlasRoute&)> onPin_;
    std::function<void(const ostrakel::AtlasPins::Revision&)> onRevision_;
    AtlasCommunityModel& model_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
    QPointer<AtlasPinReviewSheet> sheet_;
};

} // namespace trevanor
