// The landing page of the four-section layout.
#include "trevanor/guided/four/four_landing.hpp"

#include "trevanor/certs/cert_dates.hpp"
#include "trevanor/controls/held_badge.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/four/four_parts.hpp"
#include "trevanor/guided/guided_ui.hpp"
#include "trevanor/guided/pane/plan_tab_context.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_drafts.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_sync.hpp"
#include "trevanor/state/vizu_ux_drafts.hpp"

#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/plan_codes.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <bit>

namespace trevanor {

namespace {

using Catalog::text;
using ostrakel::PlanInput;

// Offers the ways into planning: create a plan, continue unfinished work, open the newest saved
// plan or go to one of the planners. The constructor builds the widgets once and refresh fills
// them from the store and the pane's state, keeping the newest plan in lastPlan_ for the row and
// its conflict badge. Presses either change PlanTabState, which selects a page inside the pane, or
// call ctx_.go to open a section. The static helpers hold the rules for what is offered, and
// continueItem runs both when drawing and again on the press.
constexpr std::size_t recentCount = 5;
// The collection name the sync store is asked with. The badge's visibility, its press and openLast
// must all use the same one to speak of the same conflict.
constexpr std::string_view planCollection = "plans";

// Only the breathing mode counts, so a cave plan also opens in the planner of its circuit and not
// in the caves section.
AppSection landingSectionOf(const PlanInput& plan) {
    return plan.isCCR() ? AppSection::ccr : AppSection::ocTech;
}

QString landingKindText(const PlanInput& plan) {
    // The cave test comes first, so a rebreather cave plan reads as the cave text followed by " ·
    // CCR" and does not get the plain circuit name.
    if (plan.vizu) {
        return text(2617) + (plan.isCCR() ? QStringLiteral(" · CCR") : QString());
    }
    return FourParts::nav(plan.isCCR() ? "fsCcrShort" : "fsOcShort");
}

QString lastSymbol(const PlanInput& plan) {
    if (plan.vizu) {
        return QStringLiteral("▲");
    }
    return plan.isCCR() ? QStringLiteral("↻") : QStringLiteral("↗");
}

} // namespace

/// One row of the card of all planners: a section to open, or a multilevel plan to start for
/// the circuit given.
struct FourLanding::Planner {
    // Becomes the row's object name.
    const char* name;
    const char* symbol;
    // Functions and not strings, because the table is built once: refresh calls them each time, so
    // the texts follow the current language.
    QString (*title)();
    QString (*sub)();
    // Empty marks a row that starts a multilevel plan; only then is ccr read.
    std::optional<AppSection> section;
    bool ccr = false;
};

// The table is static, so its rows keep their addresses for as long as the page's click handlers
// refer to them. Its order fixes the order on the card and pairs by index with planners_, so both
// arrays must have the same length.
const std::array<FourLanding::Planner, 9>& FourLanding::planners() {
    static const std::array<Planner, 9> rows = {{
        {"nav.planner.noDeco", "≈", [] { return FourParts::nav("pNoDeco"); },
         [] { return text(929); }, AppSection::noDeco},
        {"nav.planner.ocTech", "↗", [] { return FourParts::nav("pOc"); }, [] { return text(930); },
         AppSection::ocTech},
        {"nav.planner.ocMulti", "↗", [] { return FourParts::menu("pMultiOc"); },
         [] { return FourParts::menu("pMultiSub"); }, std::nullopt, false},
        {"nav.planner.ccr", "↻", [] { return FourParts::nav("pCcr"); }, [] { return text(931); },
         AppSection::ccr},
        {"nav.planner.ccrMulti", "↻", [] { return FourParts::menu("pMultiCcr"); },
         [] { return FourParts::menu("pMultiCcrSub"); }, std::nullopt, true},
        {"nav.planner.gasSet", "☰", [] { return text(1391); }, [] { return text(1392); },
         AppSection::gasSet},
        {"nav.planner.caves", "▲", [] { return text(2617); }, [] { return text(2618); },
         AppSection::caves},
        {"nav.planner.team", "⚇", [] { return text(1245); }, [] { return text(1246); },
         AppSection::team},
        {"nav.planner.tools", "ƒ", [] { return GuidedUi::pt("Расчёты", "Calculations"); },
         [] { return text(938); }, AppSection::tools},
    }};
    return rows;
}

std::vector<PlanInput> FourLanding::recent(const std::vector<PlanInput>& saved) {
    // Sorting works on a copy; the store's own list keeps its order.
    std::vector<PlanInput> plans = saved;
    std::stable_sort(plans.begin(), plans.end(), [](const PlanInput& a, const PlanInput& b) {
        return a.savedAt.secondsSince2001 > b.savedAt.secondsSince2001;
    });
    // The guard is needed because begin() + recentCount would lie past the end of a shorter list.
    // Of seven plans the two oldest are dropped.
    if (plans.size() > recentCount) {
        plans.erase(plans.begin() + recentCount, plans.end());
    }
    return plans;
}

// Decides in order: a cave draft worth keeping wins over an interview, and without an active mode
// there is nothing to offer. The actions hold ctx by reference, so ctx must outlive the returned
// item.
std::optional<FourLanding::Continue> FourLanding::continueItem(PlanTabContext& ctx) {
    Store& store = ctx.store();
    const PlanInput& open = store.tech();
    if (open.vizu && VizuUxDrafts::worthKeeping(open, store.saved())) {
        // The cave draft is continued in the planner of its breathing mode at the time of the
        // press.
        return Continue{q(ostrakel::PlanCodes::shownName(open)),
                        [&ctx] { ctx.go(landingSectionOf(ctx.store().tech())); }};
    }
    const auto mode = ctx.vm().activeMode();
    if (!mode) {
        return std::nullopt;
    }
    // Each set bit is counted as one filled step: bits 0100 give 1 and offer nothing, bits 0101
    // give 2 and offer the interview.
    if (std::popcount(ctx.vm().tree(*mode).filled.bits()) < 2) {
        return std::nullopt;
    }
    return Continue{q(ostrakel::PT::mode(*mode)),
                    [&ctx] { ctx.update([](PlanTabState& s) { s.started = true; }); }};
}

bool FourLanding::signedIn(const ostrakel::SyncAccount& account) {
    return account.refreshToken.has_value() && !account.server.empty();
}

FourLanding::FourLanding(PlanTabContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("FourLanding"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    hero_ = new FourRowButton(FourRowButton::Look::hero, this);
    hero_->setObjectName(q(ostrakel::FourSectionNav::anchorCreate));
    hero_->setSymbol(QStringLiteral("⊕"));
    connect(hero_, &QAbstractButton::clicked, this, [this] {
        // pickKind is left as it is. The creation page shows no further step until a circuit is
        // pressed, and that press resets the kind.
        ctx_.update([](PlanTabState& s) {
            s.pickRig.reset();
            s.picked = false;
            s.fourPage = FourPage::create;
        });
    });
    column->addWidget(hero_);

    auto* edit = new FourCard(4, this);
    edit->setObjectName(QStringLiteral("nav.plan.edit"));
    editHeading_ = FourParts::heading({}, edit);
    edit->column()->addWidget(editHeading_);
    continue_ = new FourRowButton(FourRowButton::Look::tinted, edit);
    continue_->setObjectName(QStringLiteral("nav.plan.continue"));
    continue_->setSymbol(QStringLiteral("↪"));
    connect(continue_, &QAbstractButton::clicked, this, [this] {
        // The item is read again: the work may have changed since the row was drawn.
        if (auto item = continueItem(ctx_)) {
            item->action();
        }
    });
    edit->column()->addWidget(continue_);
    last_ = new FourRowButton(FourRowButton::Look::plain, edit);
    last_->setObjectName(QStringLiteral("nav.plan.last"));
    connect(last_, &QAbstractButton::clicked, this, &FourLanding::openLast);
    // A plan held in a sync conflict carries the badge the list of plans gives it, beside its
    // row rather than over it, so the row keeps its whole width for the name.
    auto* lastLine = new QHBoxLayout;
    lastLine->setContentsMargins(0, 0, 0, 0);
    lastLine->setSpacing(4);
    lastLine->addWidget(last_, 1);
    lastHeld_ = new HeldBadge(edit);
    lastHeld_->setObjectName(QStringLiteral("nav.plan.last.held"));
    lastHeld_->setVisible(false);
    connect(lastHeld_, &QAbstractButton::clicked, this, [this] {
        // refresh hides the badge when there is no last plan; the check also guards the access to
        // the plan's id.
        if (lastPlan_) {
            ctx_.store().sync().reviewConflict(planCollection, lastPlan_->id.text());
        }
    });
    lastLine->addWidget(lastHeld_, 0, Qt::AlignVCenter);
    edit->column()->addLayout(lastLine);
    none_ = new QLabel(edit);
    none_->setObjectName(QStringLiteral("nav.plan.none"));
    none_->setWordWrap(true);
    none_->setContentsMargins(0, 2, 0, 2);
    GuidedUi::tone(none_, GuidedUi::Tone::secondary);
    edit->column()->addWidget(none_);
    allPlans_ = new FourRowButton(FourRowButton::Look::plain, edit);
    allPlans_->setObjectName(q(ostrakel::FourSectionNav::anchorPlanHome));
    allPlans_->setSymbol(QStringLiteral("▤"));
    connect(allPlans_, &QAbstractButton::clicked, this, [this] { ctx_.go(AppSection::plans); });
    edit->column()->addWidget(allPlans_);
    column->addWidget(edit);

    auto* card = new FourCard(2, this);
    card->setObjectName(QStringLiteral("nav.plan.planners"));
    plannersHeading_ = FourParts::heading({}, card);
    plannersHeading_->setContentsMargins(0, 0, 0, 2);
    card->column()->addWidget(plannersHeading_);
    for (std::size_t i = 0; i < planners().size(); ++i) {
        const Planner& planner = planners()[i];
        auto* row = new FourRowButton(FourRowButton::Look::plain, card);
        row->setObjectName(QString::fromLatin1(planner.name));
        row->setSymbol(QString::fromUtf8(planner.symbol));
        // The multilevel rows sit indented under the planner they start.
        row->setBranch(!planner.section);
        // Capturing planner by reference binds to the element of the static table, not to the
        // loop's local name, so the handler stays valid after the loop ends.
        connect(row, &QAbstractButton::clicked, this, [this, &planner] {
            if (planner.section) {
                ctx_.go(*planner.section);
            } else {
                multiLevel(planner.ccr);
            }
        });
        card->column()->addWidget(row);
        planners_[i] = row;
    }
    column->addWidget(card);
    column->addStretch(1);

    // Comes after all widgets exist, since refresh writes to each of them.
    refresh();
}

void FourLanding::refresh() {
    hero_->setTitle(FourParts::nav("fsCreatePlan"));
    hero_->setSubtitle(FourParts::nav("fsHeroSub"));
    editHeading_->setText(FourParts::nav("fsEditPlan"));
    // Worked out once and used twice: for the continue row here and for the decision further down
    // whether the page has nothing to show.
    const auto item = continueItem(ctx_);
    continue_->setTitle(FourParts::nav("fsContinue"));
    continue_->setSubtitle(item ? item->sub : QString());
    continue_->setVisible(item.has_value());

    // Only the newest plan gets a row; the list of all plans is one press away.
    const auto plans = recent(ctx_.store().saved());
    // A copy is kept, so a press opens the plan the row names even if the saved list has changed
    // since the last refresh.
    lastPlan_ = plans.empty() ? std::nullopt : std::make_optional(plans.front());
    if (lastPlan_) {
        last_->setSymbol(lastSymbol(*lastPlan_));
        // Named as the list of plans names it: a name the planner made in today's words.
        last_->setTitle(lastPlan_->name.empty() ? GuidedUi::pt("Мои планы", "My plans")
                                                : q(ostrakel::PlanCodes::shownName(*lastPlan_)));
        last_->setSubtitle(landingKindText(*lastPlan_) + QStringLiteral(" · ") +
                           CertDates::shortText(lastPlan_->savedAt));
        // Replaces the row's default "›" with a worded link in the accent colour.
        last_->setTrailing(FourParts::nav("fsOpenLink"), true);
    }
    last_->setVisible(lastPlan_.has_value());
    // The left side must be tested first: without a last plan there is no id to ask about.
    lastHeld_->setVisible(lastPlan_ &&
                          ctx_.store().sync().heldInConflict(planCollection, lastPlan_->id.text()));

    none_->setText(
        FourParts::nav(signedIn(ctx_.store().sync().syncAccount()) ? "fsNoPlans" : "fsGuestPlans"));
    // The hint shows only when there is neither work to continue nor a saved plan. Its wording,
    // chosen just above, depends on whether an account is signed in.
    none_->setVisible(!item && !lastPlan_);
    allPlans_->setTitle(FourParts::nav("fsAllMyPlans"));

    plannersHeading_->setText(FourParts::menu("m3Plan"));
    for (std::size_t i = 0; i < planners_.size(); ++i) {
        planners_[i]->setTitle(planners()[i].title());
        planners_[i]->setSubtitle(planners()[i].sub());
    }
}

void FourLanding::openLast() {
    if (!lastPlan_) {
        return;
    }
    // A local copy keeps load and go on the same plan even if a refresh replaces lastPlan_ in
    // between.
    const PlanInput plan = *lastPlan_;
    // A plan in a sync conflict is settled before it is worked on.
    if (ctx_.store().sync().reviewConflict(planCollection, plan.id.text())) {
        return;
    }
    // The plan is loaded before its section opens, so the planner is entered with this plan and
    // not the previous one.
    ctx_.store().plans().load(plan);
    ctx_.go(landingSectionOf(plan));
}

// Starts the plan through the same call as the creation page's multilevel choice, but leaves the
// pane's circuit and kind choices untouched.
void FourLanding::multiLevel(bool ccr) {
    // A failed start has already said why; the page stays where it is.
    if (ctx_.store().drafts().newMultiLevelPlan(ccr)) {
        ctx_.go(ccr ? AppSection::ccr : AppSection::ocTech);
    }
}

} // namespace trevanor
