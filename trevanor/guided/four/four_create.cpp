// The creation page of the four-section layout.
#include "trevanor/guided/four/four_create.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/four/four_parts.hpp"
#include "trevanor/guided/pane/plan_tab_context.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_drafts.hpp"

#include "ostrakel/docs/four_section_nav.hpp"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trevanor {

namespace {

using ostrakel::ProvMode;

// Leads through starting a plan in steps: circuit, kind of dive, then one or several levels. The
// widgets are built once, while the choices live in the shared PlanTabState; press handlers change
// them through ctx_.update, and refresh derives from them which step is visible. pickKind and
// pickLevel close the walk by activating a mode or starting a multilevel plan and then moving to
// another page or section. Besides the constructor, only the circuit buttons call refresh here, so
// other changes show when refresh next runs.
constexpr int kindNdl = 0;
constexpr int kindDeco = 1;
constexpr int kindVizu = 2;

// Created without text; refresh fills it in.
QLabel* stepHeading(QWidget* parent) {
    auto* label = FourParts::heading({}, parent);
    label->setContentsMargins(0, 4, 0, 0);
    return label;
}

} // namespace

FourCreate::FourCreate(PlanTabContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("FourCreate"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    back_ = FourParts::backButton(Catalog::text(2763), QStringLiteral("nav.back"), this);
    connect(back_, &QAbstractButton::clicked, this,
            [this] { ctx_.update([](PlanTabState& s) { s.fourPage = FourPage::landing; }); });
    column->addWidget(back_, 0, Qt::AlignLeft);

    title_ = new QLabel(this);
    QFont big = title_->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    title_->setFont(big);
    title_->setWordWrap(true);
    column->addWidget(title_);

    // The question is the choice's heading; it is said once.
    circuit_ = FourParts::heading({}, this);
    column->addWidget(circuit_);
    circuitSub_ = FourParts::heading({}, this);
    // heading() makes its label demi-bold and describes it as a heading to assistive tools. This
    // line and the next undo both for the explanatory text, which keeps only the muted colour and
    // the wrapping.
    circuitSub_->setFont(QWidget::font());
    circuitSub_->setAccessibleDescription({});
    column->addWidget(circuitSub_);

    auto* rigRow = new QWidget(this);
    rigRow->setObjectName(q(ostrakel::FourSectionNav::anchorRig));
    auto* rigLayout = new QHBoxLayout(rigRow);
    rigLayout->setContentsMargins(0, 0, 0, 0);
    rigLayout->setSpacing(10);
    for (int id = 0; id < 2; ++id) {
        auto* option = new FourRowButton(FourRowButton::Look::choice, rigRow);
        option->setObjectName(QStringLiteral("nav.new.rig.%1").arg(id));
        option->setCheckable(true);
        connect(option, &QAbstractButton::clicked, this, [this, id] {
            ctx_.update([id](PlanTabState& s) {
                s.pickRig = id != 0 ? PickRig::rebreather : PickRig::openCircuit;
                // A new circuit drops the kind chosen before. If kindDeco were kept, refresh would
                // skip the kind step and go straight to the levels.
                s.pickKind.reset();
            });
            // The check follows the pane's choice, never the press alone.
            refresh();
        });
        rigLayout->addWidget(option, 1);
        rigs_[static_cast<std::size_t>(id)] = option;
    }
    column->addWidget(rigRow);

    kindStep_ = new QWidget(this);
    auto* kindColumn = new QVBoxLayout(kindStep_);
    kindColumn->setContentsMargins(0, 0, 0, 0);
    kindColumn->setSpacing(12);
    kindHeading_ = stepHeading(kindStep_);
    kindColumn->addWidget(kindHeading_);
    auto* kindList = new QWidget(kindStep_);
    kindList->setObjectName(QStringLiteral("nav.new.kind"));
    auto* kindLayout = new QVBoxLayout(kindList);
    kindLayout->setContentsMargins(0, 0, 0, 0);
    kindLayout->setSpacing(8);
    // The loop index is the kind's number: it ends the object name, indexes kinds_ and is what
    // pickKind receives. The order must therefore match kindNdl, kindDeco and kindVizu, and the
    // kindTexts array in refresh.
    for (int kind = 0; kind < 3; ++kind) {
        auto* button = new FourRowButton(FourRowButton::Look::kind, kindList);
        button->setObjectName(QStringLiteral("nav.new.kind.%1").arg(kind));
        connect(button, &QAbstractButton::clicked, this, [this, kind] { pickKind(kind); });
        kindLayout->addWidget(button);
        kinds_[static_cast<std::size_t>(kind)] = button;
    }
    kindBack_ = FourParts::backButton({}, QStringLiteral("nav.new.back"), kindList);
    // Clearing the circuit is enough to leave this step, because refresh shows it only while
    // pickRig is set.
    connect(kindBack_, &QAbstractButton::clicked, this,
            [this] { ctx_.update([](PlanTabState& s) { s.pickRig.reset(); }); });
    kindLayout->addWidget(kindBack_, 0, Qt::AlignLeft);
    kindColumn->addWidget(kindList);
    column->addWidget(kindStep_);

    levelStep_ = new QWidget(this);
    auto* levelColumn = new QVBoxLayout(levelStep_);
    levelColumn->setContentsMargins(0, 0, 0, 0);
    levelColumn->setSpacing(12);
    levelHeading_ = stepHeading(levelStep_);
    levelColumn->addWidget(levelHeading_);
    auto* levelList = new QWidget(levelStep_);
    levelList->setObjectName(QStringLiteral("nav.new.level"));
    auto* levelLayout = new QVBoxLayout(levelList);
    levelLayout->setContentsMargins(0, 0, 0, 0);
    levelLayout->setSpacing(8);
    one_ = new FourRowButton(FourRowButton::Look::framed, levelList);
    one_->setObjectName(QStringLiteral("nav.new.level.one"));
    // A framed row gets a "›" from its constructor; the empty text removes it.
    one_->setTrailing({});
    connect(one_, &QAbstractButton::clicked, this, [this] { pickLevel(true); });
    levelLayout->addWidget(one_);
    multi_ = new FourRowButton(FourRowButton::Look::framed, levelList);
    multi_->setObjectName(QStringLiteral("nav.new.level.multi"));
    multi_->setTrailing({});
    connect(multi_, &QAbstractButton::clicked, this, [this] { pickLevel(false); });
    levelLayout->addWidget(multi_);
    levelBack_ = FourParts::backButton({}, QStringLiteral("nav.new.level.back"), levelList);
    // Only the kind is cleared. The circuit stays chosen, so the page falls back to the kind step
    // and not to the start.
    connect(levelBack_, &QAbstractButton::clicked, this,
            [this] { ctx_.update([](PlanTabState& s) { s.pickKind.reset(); }); });
    levelLayout->addWidget(levelBack_, 0, Qt::AlignLeft);
    levelColumn->addWidget(levelList);
    column->addWidget(levelStep_);

    // Takes up the spare height, so the visible steps stay at the top when others are hidden.
    column->addStretch(1);
    // Must come last: refresh writes to every widget built above.
    refresh();
}

// Carries the state over to the widgets and changes no state itself, so it can be called
// repeatedly. Texts are looked up on each call, which lets a changed language show without
// rebuilding the page.
void FourCreate::refresh() {
    const PlanTabState& state = ctx_.state();
    const QString backText = Catalog::text(2763);
    // setText replaces the whole label, including the arrow backButton put there, so the arrow is
    // added again. The accessible name is set without it.
    back_->setText(QStringLiteral("‹ ") + backText);
    back_->setAccessibleName(backText);
    title_->setText(FourParts::nav("fsCreatePlan"));
    circuit_->setText(FourParts::nav("gCircuit"));
    circuitSub_->setText(FourParts::nav("gCircuitSub"));

    // The order must match the ids in the constructor's click handler: 0 is open circuit, 1 is
    // rebreather.
    const std::array<std::pair<const char*, PickRig>, 2> rigs = {
        {{"fsOpenCircuit", PickRig::openCircuit}, {"fsRebreather", PickRig::rebreather}}};
    for (std::size_t i = 0; i < rigs.size(); ++i) {
        // pickRig is optional, and an unset value equals neither entry, so both buttons start
        // unchecked.
        const bool on = state.pickRig == rigs[i].second;
        rigs_[i]->setChecked(on);
        rigs_[i]->setTitle((on ? QStringLiteral("✓ ") : QString()) + FourParts::nav(rigs[i].first));
        rigs_[i]->update();
    }

    const bool rebreather = state.pickRig == PickRig::rebreather;
    // At most one of the two steps is visible. With a rebreather and kindDeco chosen, levels is
    // true and the kind step hides; with no circuit both are hidden, whatever pickKind holds.
    const bool levels = state.pickRig && state.pickKind == kindDeco;
    kindStep_->setVisible(state.pickRig && !levels);
    levelStep_->setVisible(levels);
    kindHeading_->setText(FourParts::nav("gKind"));
    const std::array<const char*, 3> kindTexts = {"gKindNdl", "gKindDeco", "gKindVizu"};
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
        kinds_[i]->setTitle(FourParts::nav(kindTexts[i]));
    }
    // No-stop dives are planned on open circuit only.
    kinds_[kindNdl]->setVisible(!rebreather);
    const QString gBack = FourParts::nav("gBack");
    for (auto* back : {kindBack_, levelBack_}) {
        back->setText(QStringLiteral("‹ ") + gBack);
        back->setAccessibleName(gBack);
    }
    levelHeading_->setText(FourParts::nav("gLevels"));
    one_->setTitle(FourParts::menu("m3OneLevel"));
    one_->setSubtitle(FourParts::menu("m3OneLevelSub"));
    multi_->setTitle(FourParts::menu("pMulti"));
    multi_->setSubtitle(FourParts::menu(rebreather ? "pMultiCcrSub" : "pMultiSub"));
}

// Only the deco kind leads to a further question; the other two activate their mode at once and
// leave this page.
void FourCreate::pickKind(int kind) {
    switch (kind) {
    case kindVizu:
        ctx_.pick(ProvMode::vizu);
        ctx_.update([](PlanTabState& s) { s.fourPage = FourPage::vizu; });
        break;
    case kindDeco:
        // No mode is activated yet, since it depends on the number of levels. Storing the kind is
        // what makes refresh replace the kind step with the levels step.
        ctx_.update([](PlanTabState& s) { s.pickKind = kindDeco; });
        break;
    case kindNdl:
        ctx_.pick(ProvMode::rec);
        // The finished choice is marked with picked, which the landing page's create button sets
        // back to false before it opens this page again.
        ctx_.update([](PlanTabState& s) {
            s.pickRig.reset();
            s.picked = true;
            s.fourPage = FourPage::landing;
        });
        break;
    default:
        break;
    }
}

void FourCreate::pickLevel(bool one) {
    // Read into a local first, because both branches reset pickRig. Read afterwards, the unset
    // value would compare unequal to rebreather and a rebreather plan would go to the open-circuit
    // planner.
    const bool rebreather = ctx_.state().pickRig == PickRig::rebreather;
    if (one) {
        ctx_.pick(rebreather ? ProvMode::ccrTech : ProvMode::ocTech);
        ctx_.update([](PlanTabState& s) {
            s.pickRig.reset();
            s.pickKind.reset();
            s.picked = true;
            s.fourPage = FourPage::landing;
        });
        return;
    }
    // A failed start has said why through the state's message; the choices stay.
    if (!ctx_.store().drafts().newMultiLevelPlan(rebreather)) {
        return;
    }
    // Runs only after the plan was started. Unlike the single-level branch it leaves picked and
    // fourPage alone, since go opens the planner's own section.
    ctx_.update([](PlanTabState& s) {
        s.pickRig.reset();
        s.pickKind.reset();
    });
    ctx_.go(rebreather ? AppSection::ccr : AppSection::ocTech);
}

} // namespace trevanor
