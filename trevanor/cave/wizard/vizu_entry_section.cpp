// The cave step's section that opens a plan from the site's entry profile.
#include "trevanor/cave/wizard/vizu_entry_section.hpp"

#include "trevanor/cave/ux/vizu_depth_views.hpp"
#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/tab_chain.hpp"

#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/cave/network/vizu_entry.hpp"
#include "ostrakel/cave/network/vizu_route_planner.hpp"
#include "ostrakel/cave/survey/vizu_profile_edit.hpp"
#include "ostrakel/cave/survey/vizu_profile_graph.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/text_case.hpp"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <unordered_map>
#include <utility>

namespace trevanor {

using ostrakel::PlanInput;
using ostrakel::VizuProfile;
using ostrakel::VizuStation;
using VizuUx::q;

namespace {

constexpr double depthLowerM = 0;
constexpr double depthUpperM = 300;

// An id the profile does not know is shown as it is, and a station without an entry in distances
// gets 0, so a label comes out for any id, the empty one included.
std::string stationLabel(const VizuProfile& profile,
                         const std::unordered_map<std::string, double>& distances,
                         const std::string& id) {
    const VizuStation* station = profile.station(id);
    std::string label = station ? station->label() : id;
    label += " \u00B7 ";
    const auto found = distances.find(id);
    label += ostrakel::VizuFormat::metres(found == distances.end() ? 0.0 : found->second);
    return label;
}

/// The route target of the plan when its route was laid over this profile.
std::optional<std::string> planTarget(const PlanInput& input, const VizuProfile& profile) {
    if (!input.vizu || !input.vizu->nav) {
        return std::nullopt;
    }
    const auto& nav = *input.vizu->nav;
    // Ids that differ in letter case alone count as the same profile; a route laid over another
    // profile gives no target here.
    if (ostrakel::lowerCased(nav.profileId) != ostrakel::lowerCased(profile.id)) {
        return std::nullopt;
    }
    return nav.targetId;
}

void wrapInWidth(QLabel* label) {
    label->setWordWrap(true);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void setWeight(QWidget* widget, QFont::Weight weight) {
    QFont font = widget->font();
    font.setWeight(weight);
    widget->setFont(font);
}

} // namespace

// Members initialise in the header's order, so box_ has to stay declared ahead of the widgets that
// take it as parent. The two inner layouts get their owner only when they are added to the column
// below.
VizuEntrySection::VizuEntrySection(VizuWizardContext ctx, std::function<void()> openPath,
                                   QWidget* parent)
    : QWidget(parent), ctx_(std::move(ctx)), openPath_(std::move(openPath)),
      box_(new QGroupBox(this)), noProfile_(new QLabel(box_)), draw_(new QPushButton(box_)),
      intro_(new QLabel(box_)), target_(new QLabel(box_)), chipsHost_(new QVBoxLayout),
      missing_(new QLabel(box_)), depthRows_(new QVBoxLayout),
      openPathButton_(new QPushButton(box_)) {
    setObjectName("vizu.entry");
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box_);

    auto* column = new QVBoxLayout(box_);
    column->setSpacing(8);
    noProfile_->setObjectName("vizu.entry.noProfile");
    wrapInWidth(noProfile_);
    setWeight(noProfile_, QFont::DemiBold);
    draw_->setObjectName("vizu.entry.draw");
    intro_->setObjectName("vizu.entry.intro");
    wrapInWidth(intro_);
    VizuUx::colour(intro_, VizuUx::secondary());
    target_->setObjectName("vizu.entry.targetText");
    wrapInWidth(target_);
    chipsHost_->setContentsMargins(0, 0, 0, 0);
    missing_->setObjectName("vizu.entry.depthMissing");
    wrapInWidth(missing_);
    setWeight(missing_, QFont::DemiBold);
    VizuUx::colour(missing_, VizuUx::orange());
    depthRows_->setContentsMargins(0, 0, 0, 0);
    depthRows_->setSpacing(8);
    openPathButton_->setObjectName("vizu.entry.open");

    column->addWidget(noProfile_);
    column->addWidget(draw_, 0, Qt::AlignLeft);
    column->addWidget(intro_);
    column->addWidget(target_);
    column->addLayout(chipsHost_);
    column->addWidget(missing_);
    column->addLayout(depthRows_);
    column->addWidget(openPathButton_, 0, Qt::AlignLeft);

    connect(draw_, &QPushButton::clicked, this, &VizuEntrySection::drawByHand);
    connect(openPathButton_, &QPushButton::clicked, this, [this] {
        // "Open" means the route to the target shown, not an empty line: build it first when
        // the plan does not go there yet.
        if (ctx_.entryProfile && !shownTarget_.empty() &&
            planTarget(ctx_.input, *ctx_.entryProfile) != std::optional(shownTarget_)) {
            // Copies, because open can bring in a new context and run refresh, which replace ctx_
            // and shownTarget_ while open still uses its arguments.
            const VizuProfile profile = *ctx_.entryProfile;
            const std::string target = shownTarget_;
            open(profile, target);
        }
        if (openPath_) {
            openPath_();
        }
    });
    refresh();
}

void VizuEntrySection::setContext(VizuWizardContext ctx) {
    // pending_ is left alone, so a tapped target that could not open yet stays selected under the
    // new context.
    ctx_ = std::move(ctx);
    refresh();
}

std::optional<std::string> VizuEntrySection::depthTarget(const VizuProfile& profile) const {
    // A tapped target wins over the plan's route, and that over the profile's default; depths are
    // checked for the first one found.
    if (pending_) {
        return pending_;
    }
    if (auto target = planTarget(ctx_.input, profile)) {
        return target;
    }
    return ostrakel::VizuEntry::defaultTarget(profile);
}

void VizuEntrySection::refresh() {
    // The site name has to be present past this point, since the intro falls back on it when the
    // profile has no name.
    const bool shown = ctx_.input.vizu.has_value() && ctx_.siteName.has_value();
    setVisible(shown);
    if (!shown) {
        return;
    }
    using ostrakel::I18n::text;
    box_->setTitle(q(text(2742)));
    const bool hasProfile = ctx_.entryProfile.has_value();
    noProfile_->setVisible(!hasProfile);
    draw_->setVisible(!hasProfile);
    intro_->setVisible(hasProfile);
    target_->setVisible(hasProfile);
    openPathButton_->setVisible(hasProfile);
    if (!hasProfile) {
        noProfile_->setText(q(text(2743)));
        draw_->setText(q(text(2744)));
        // Empty lists clear the chips and depth rows of an earlier profile, along with any text
        // typed in those rows.
        showChips({}, {}, std::nullopt);
        missing_->setVisible(false);
        showDepthRows({}, {});
        return;
    }

    const VizuProfile& profile = *ctx_.entryProfile;
    const auto targets = ostrakel::VizuEntry::targets(profile);
    const auto distances = ostrakel::VizuProfiles::distances(profile);
    const std::optional<std::string> selected =
        pending_ ? pending_ : planTarget(ctx_.input, profile);
    // With targets A and B and a plan that goes to B, B is named; after a tap on A it is A, even
    // while depths on the way are missing. With neither tap nor route the first target is named.
    const std::string shownTarget = selected          ? *selected
                                    : targets.empty() ? std::string()
                                                      : targets.front();
    shownTarget_ = shownTarget;
    std::vector<VizuStation> missing;
    if (const auto target = depthTarget(profile)) {
        missing = ostrakel::VizuRoutePlanner::missingDepths(profile, *target, {}, std::nullopt);
    }

    intro_->setText(q(text(2746, profile.name.empty() ? *ctx_.siteName : profile.name)));
    target_->setText(q(text(2748, stationLabel(profile, distances, shownTarget))));
    // A single target leaves nothing to choose, so chips appear from two on; the highlight falls
    // back to the first target just as shownTarget does.
    showChips(profile, targets.size() >= 2 ? targets : std::vector<std::string>{},
              selected ? selected : (targets.empty() ? std::nullopt : std::optional(targets[0])));

    missing_->setVisible(!missing.empty());
    if (!missing.empty()) {
        std::string labels;
        for (const auto& station : missing) {
            if (!labels.empty()) {
                labels += ", ";
            }
            labels += station.label();
        }
        missing_->setText(q(text(2886, labels)));
    }
    // Without a save action a typed depth could not be stored, so only the message appears, and
    // the button stays disabled while a depth is missing.
    showDepthRows(profile, ctx_.saveProfile ? missing : std::vector<VizuStation>{});
    openPathButton_->setText(q(text(2749)));
    openPathButton_->setEnabled(missing.empty());
}

void VizuEntrySection::showChips(const VizuProfile& profile,
                                 const std::vector<std::string>& targets,
                                 const std::optional<std::string>& highlighted) {
    const auto distances = ostrakel::VizuProfiles::distances(profile);
    std::vector<std::string> labels;
    for (const auto& target : targets) {
        labels.push_back(stationLabel(profile, distances, target));
    }
    // The chip being tapped must outlive its own click, so chips are only swapped when they
    // differ and the old ones go later.
    std::vector<std::string> key = targets;
    // Labels are part of the key, so a changed station name or distance rebuilds the chips even
    // when the ids are the same. Targets a and b give four entries: a, b, then their two labels.
    key.insert(key.end(), labels.begin(), labels.end());
    if (chips_ && key == chipsShown_ && highlighted == chipsHighlight_) {
        return;
    }
    chipsShown_ = key;
    chipsHighlight_ = highlighted;
    if (chips_) {
        chips_->hide();
        chips_->deleteLater();
    }
    chips_ = new QWidget(box_);
    TabChain::placeSoon(chips_);
    chipsHost_->addWidget(chips_);
    auto* flow = new FlowLayout(6, 4, chips_);
    flow->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        auto* chip = new QPushButton(q(labels[i]), chips_);
        chip->setObjectName("vizu.entry.target");
        chip->setCheckable(true);
        VizuUx::tint(chip, highlighted == targets[i]);
        // The handler outlives this loop, so it needs its own copy of the id. tapTarget gets a
        // reference to that copy, which lives as long as the chip's connection does.
        const std::string target = targets[i];
        connect(chip, &QPushButton::clicked, this, [this, chip, target] {
            // A click toggles the chip; its tint follows the selection, not the toggle.
            VizuUx::tint(chip, chipsHighlight_ == target);
            tapTarget(target);
        });
        flow->addWidget(chip);
    }
    chips_->setVisible(!targets.empty());
}

// Rows are matched by station id: known ones move from depthFields_ to kept, new stations get a
// fresh row, and what remains in depthFields_ is no longer missing and goes. With rows for 1 and 2
// and depths missing at 2 and 3, row 2 is reused, 3 is built and 1 is dropped.
void VizuEntrySection::showDepthRows(const VizuProfile& profile,
                                     const std::vector<VizuStation>& missing) {
    const auto distances = ostrakel::VizuProfiles::distances(profile);
    while (depthRows_->count() > 0) {
        // Deletes the layout item, not the widget in it; the row is still a child of box_ and can
        // be added again.
        delete depthRows_->takeAt(0);
    }
    TabChain::placeSoon(depthRows_);
    std::map<std::string, QWidget*> kept;
    for (const auto& station : missing) {
        QWidget* row = nullptr;
        if (const auto found = depthFields_.find(station.id); found != depthFields_.end()) {
            row = found->second;
            depthFields_.erase(found);
        } else {
            row = new QWidget(box_);
            auto* column = new QVBoxLayout(row);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(2);
            auto* label = new QLabel(row);
            label->setObjectName("vizu.entry.depthLabel");
            wrapInWidth(label);
            setWeight(label, QFont::DemiBold);
            column->addWidget(label);
            const std::string id = station.id;
            column->addWidget(new VizuUnknownDepthField(
                depthLowerM, depthUpperM, q("vizu.entry.depth." + id),
                [this, id](double depthM) { return applyDepth(id, depthM); }, row));
        }
        row->findChild<QLabel*>("vizu.entry.depthLabel")
            ->setText(q(stationLabel(profile, distances, station.id)));
        depthRows_->addWidget(row);
        row->show();
        kept.emplace(station.id, row);
    }
    // A row may be the one whose apply asked for this redraw: it goes later.
    for (auto& [id, row] : depthFields_) {
        row->hide();
        row->deleteLater();
    }
    depthFields_ = std::move(kept);
}

void VizuEntrySection::tapTarget(const std::string& target) {
    if (auto busy = ostrakel::VizuRoutePlanner::atlasBusy(ctx_.input)) {
        if (ctx_.say) {
            ctx_.say(atlasBusyNotice());
        }
        return;
    }
    if (!ctx_.entryProfile) {
        return;
    }
    // Set before refresh, so the chip, the target text and the missing depths follow the tap even
    // if open then fails.
    pending_ = target;
    const VizuProfile profile = *ctx_.entryProfile;
    refresh();
    open(profile, target);
}

void VizuEntrySection::open(const VizuProfile& profile, const std::string& target) {
    // A trial on the current plan: the result is dropped and only success counts. On failure
    // pending_ stays, so applyDepth can try the same target again once the depths are filled in.
    if (!ostrakel::VizuEntry::open(ctx_.input, profile, target)) {
        return;
    }
    // Cleared before the actions run, because a refresh they trigger would otherwise still put the
    // tapped target ahead of the plan's own.
    pending_.reset();
    // The context's actions may hand this section a new context at once; keep copies.
    const auto useProfile = ctx_.useProfile;
    const auto edit = ctx_.edit;
    if (useProfile) {
        useProfile(profile);
    }
    if (edit) {
        edit([profile, target](const PlanInput& plan) {
            // Opened afresh on the plan handed in, which may differ from ctx_.input; when that
            // fails the plan comes back unchanged.
            return ostrakel::VizuEntry::open(plan, profile, target).value_or(plan);
        });
    }
    refresh();
}

bool VizuEntrySection::applyDepth(const std::string& stationId, double depthM) {
    if (!ctx_.entryProfile || !ctx_.saveProfile) {
        return false;
    }
    // Read before saving, since save may hand this section a new context and so change the answer.
    const std::optional<std::string> target = depthTarget(*ctx_.entryProfile);
    const VizuProfile changed =
        ostrakel::VizuProfileEdit::updateStationDepth(*ctx_.entryProfile, stationId, depthM);
    // A copy here too: replacing ctx_ during the call would otherwise destroy the function being
    // run.
    const auto save = ctx_.saveProfile;
    if (!save(changed)) {
        return false;
    }
    // The route opens once the last depth is in. With stations A and B missing, saving A leaves B
    // on the list and opens nothing; saving B empties the list and open runs. The check uses
    // changed, as ctx_ may still hold the old profile.
    if (target &&
        ostrakel::VizuRoutePlanner::missingDepths(changed, *target, {}, std::nullopt).empty()) {
        open(changed, *target);
    }
    return true;
}

void VizuEntrySection::drawByHand() {
    if (auto busy = ostrakel::VizuRoutePlanner::atlasBusy(ctx_.input)) {
        if (ctx_.say) {
            ctx_.say(atlasBusyNotice());
        }
        return;
    }
    const auto edit = ctx_.edit;
    const auto openPath = openPath_;
    if (ctx_.input.vizu && ostrakel::VizuFree::canStart(*ctx_.input.vizu) && edit) {
        edit([](const PlanInput& plan) { return ostrakel::VizuFree::start(plan); });
    }
    // The path opens even when canStart refuses or there is no edit action; only a busy atlas
    // stops it.
    if (openPath) {
        openPath();
    }
}

} // namespace trevanor
