// The wizard's gear step: cylinders, stages and the calculation's assumptions.
#include "trevanor/cave/wizard/vizu_gear_step.hpp"

#include "trevanor/cave/board/vizu_board.hpp"
#include "trevanor/cave/board/vizu_board_maps.hpp"
#include "trevanor/cave/fix/vizu_calc_facts_card.hpp"
#include "trevanor/cave/line/vizu_line_cards.hpp"
#include "trevanor/cave/ux/vizu_add_stage_sheet.hpp"
#include "trevanor/cave/ux/vizu_inventory_card.hpp"
#include "trevanor/cave/ux/vizu_reserve_card.hpp"
#include "trevanor/cave/ux/vizu_tall_button_styles.hpp"
#include "trevanor/cave/ux/vizu_ux_gear.hpp"
#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/cave/wizard/vizu_entry_drop_field.hpp"
#include "trevanor/cave/wizard/vizu_verdict_card.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/help/help_info.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_stage_edit.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveroute/vizu_entry_drop.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/text/units.hpp"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace trevanor {

using ostrakel::Cylinder;
using ostrakel::PlanInput;
using ostrakel::Uuid;
using ostrakel::VizuKits::Kit;
using VizuUx::q;

namespace {

// Upper limit of the page column; a narrower window gives the page its whole width, since the
// constructor lets it grow before the space at either side.
constexpr int pageWidth = 900;
constexpr int rowMinHeight = 32;
// Fixed height of the map inside the scrolling page; the board is never resized with its content.
constexpr int boardHeight = 300;

/// The cards of the page share one look: a faint wash of the secondary colour.
class GearCard : public QFrame {
public:
    // Title, help sign and head row come together or not at all: an empty title skips the whole
    // head, and `helpId` is read only inside that branch. The wrappers around other cards pass an
    // empty title and start with a bare body.
    GearCard(const QString& title, const std::string& helpId, const QString& id, QWidget* parent)
        : QFrame(parent), body_(new QVBoxLayout(this)) {
        setObjectName(id);
        // Vertically `Minimum` makes the size hint the floor: the card can grow but is not
        // squeezed below its content when the column gets tight.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        body_->setContentsMargins(12, 12, 12, 12);
        body_->setSpacing(8);
        if (!title.isEmpty()) {
            auto* head = new QHBoxLayout;
            auto* label = new QLabel(title, this);
            label->setObjectName(id + ".title");
            TextStyles::headline(label);
            head->addWidget(label, 0, Qt::AlignVCenter);
            head->addStretch(1);
            if (!helpId.empty()) {
                head->addWidget(new HelpInfo(helpId, this), 0, Qt::AlignVCenter);
            }
            body_->addLayout(head);
        }
    }

    QVBoxLayout* body() const { return body_; }

    /// Holds another screen's card that swaps and shows its content later: its new height is
    /// passed up when that happens, or the wrapper keeps the height of the empty card.
    void hold(QWidget* card) {
        body_->addWidget(card);
        card->installEventFilter(this);
    }

protected:
    // `hold` is what installs this filter, and only on a QWidget, so the cast holds. The card's
    // cached size is dropped first and the wrapper's second, because the wrapper's hint is worked
    // out from the card's. The event is passed on, not consumed, so the card still handles it
    // itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (type == QEvent::LayoutRequest || type == QEvent::Show || type == QEvent::Resize) {
            static_cast<QWidget*>(watched)->updateGeometry();
            updateGeometry();
        }
        return QFrame::eventFilter(watched, event);
    }

    // Replaces QFrame's painting altogether, so no frame is drawn. The colour is fetched at each
    // paint, not stored, and at 8 % opacity it lets the background through.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = VizuUx::secondary();
        fill.setAlphaF(0.08);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
    }

private:
    QVBoxLayout* body_;
};

/// A bordered button whose label wraps over several lines, leading-aligned.
class RowButton : public QPushButton {
public:
    // QPushButton does not wrap its own text, so a child label carries it and the button's own
    // text stays empty. Everything that normally follows from that text (height, hint, accessible
    // name) therefore has to be supplied by this class.
    explicit RowButton(QWidget* parent) : QPushButton(parent), label_(new QLabel(this)) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(margin, margin / 2, margin, margin / 2);
        label_->setWordWrap(true);
        // Plain text keeps characters such as "<" in a gas or cylinder name from being read as
        // markup.
        label_->setTextFormat(Qt::PlainText);
        label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Mouse events go straight to the button under the label, so the whole row reacts as one
        // surface.
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label_);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The layout asks for `heightForWidth` only when the size policy carries this flag.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    QLabel* label() const { return label_; }
    // Called for every row at each refresh, so an unchanged text returns without a new layout
    // pass. The accessible name follows the label because the button has no text for a screen
    // reader to find.
    void setLabel(const QString& text) {
        if (label_->text() != text) {
            label_->setText(text);
            setAccessibleName(text);
            updateGeometry();
        }
    }

    bool hasHeightForWidth() const override { return true; }
    // The side margins are taken off before the label is measured, and the two half margins above
    // and below add up to one `margin`. At width 300 the label gets 280; if it needs 48 there, the
    // row is 58 high, while a single line of 16 would give 26 and is raised to 32.
    int heightForWidth(int width) const override {
        return std::max(rowMinHeight, label_->heightForWidth(width - 2 * margin) + margin);
    }
    QSize sizeHint() const override {
        const QSize label = label_->sizeHint();
        return {label.width() + 2 * margin, std::max(rowMinHeight, label.height() + margin)};
    }
    // Far narrower than the text on purpose of wrapping: with the label's full width as minimum, a
    // long row would force the page wider instead of breaking into lines.
    QSize minimumSizeHint() const override { return {4 * margin, rowMinHeight}; }

private:
    static constexpr int margin = 10;
    QLabel* label_;
};

// Vertically `Maximum` stops the label at its size hint, so spare height in a card does not open
// gaps around short texts. The text is left empty for the caller to set.
QLabel* wrapped(QWidget* parent, const QString& id = {}) {
    auto* label = VizuUx::label({}, parent);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    if (!id.isEmpty()) {
        label->setObjectName(id);
    }
    return label;
}

// Works on a copy of the widget's current font, so size and family stay as they were.
void gearSetWeight(QWidget* widget, QFont::Weight weight) {
    QFont font = widget->font();
    font.setWeight(weight);
    widget->setFont(font);
}

QString kitId(Kit kit) {
    return QStringLiteral("vizu.kit.") + q(std::string(ostrakel::VizuKits::rawValue(kit)));
}

// Names a cylinder without its fill, for the list in the kit question; stage rows use
// `description`, which includes it.
std::string cylinderName(const Cylinder& cylinder) {
    std::string name = ostrakel::GasWords::shown(cylinder.gas.name());
    name += ' ';
    name += ostrakel::SetName::of(cylinder);
    return name;
}

/// Gas, size and start pressure of a cylinder as a stage row names it.
std::string description(const Cylinder& cylinder) {
    return ostrakel::GasWords::shown(cylinder.gas.name()) + " " +
           ostrakel::SetName::withFill(cylinder);
}

// The switch has no default, so a compiler that checks enums can point at a rule added later. The
// return after it serves a value outside the enumerators and gives the same text as `thirds`.
std::string ruleName(ostrakel::TurnRule rule) {
    switch (rule) {
    case ostrakel::TurnRule::thirds:
        return ostrakel::I18n::text(1605);
    case ostrakel::TurnRule::quarter:
        return ostrakel::I18n::text(1606);
    case ostrakel::TurnRule::sixth:
        return ostrakel::I18n::text(1607);
    case ostrakel::TurnRule::halfPlus15:
        return ostrakel::I18n::text(1608);
    case ostrakel::TurnRule::custom:
        return ostrakel::I18n::text(1609);
    case ostrakel::TurnRule::fifth:
        return ostrakel::VizuExtraText::text("RULE_FIFTH");
    }
    return ostrakel::I18n::text(1605);
}

// Number and unit label are both taken for the same quantity, so they agree in whatever unit is
// set.
std::string rate(double litresPerMinute) {
    std::string out = ostrakel::Units::number(litresPerMinute, ostrakel::UnitQuantity::gasRate);
    out += ' ';
    out += ostrakel::Units::label(ostrakel::UnitQuantity::gasRate);
    return out;
}

// Edits run on the plan they are handed, which may be newer than the one on screen when the button
// was pressed; this check lets them recognise a cylinder that has gone.
bool hasCylinder(const PlanInput& input, const Uuid& id) {
    return std::any_of(input.cylinders.begin(), input.cylinders.end(),
                       [&id](const Cylinder& c) { return c.id == id; });
}

bool rebreather(const PlanInput& input) {
    return input.settings.mode == ostrakel::BreathingMode::ccr;
}

/// The indices of the cylinders that may be stages, with their ids.
std::vector<std::pair<std::size_t, Uuid>> stageable(const PlanInput& input) {
    // Both halves of a pair are needed: the index addresses `plan.cylinders` and names the
    // widgets, the id survives a reordering. The indices can have gaps: if only the first of three
    // cylinders is refused, the result holds 1 and 2. A plan without a cave gives an empty list.
    std::vector<std::pair<std::size_t, Uuid>> out;
    if (!input.vizu) {
        return out;
    }
    for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
        if (ostrakel::VizuEdit::canBeStage(input, static_cast<std::int64_t>(i))) {
            out.emplace_back(i, input.cylinders[i].id);
        }
    }
    return out;
}

/// Marks the cylinder a stage carried the whole dive; a cylinder that is gone changes nothing.
PlanInput carried(const PlanInput& input, const Uuid& id) {
    if (!hasCylinder(input, id)) {
        return input;
    }
    // No drop point is what means "carried" here; `pick` makes the same call with a point's id.
    return ostrakel::VizuEdit::setStage(input, id.lowercaseText(), true, std::nullopt);
}

} // namespace

// Builds the fixed frame once: cards, placeholder layouts and buttons. Everything that depends on
// a plan is filled in by `refresh`, so nothing here may read `state_`, which is still empty.
VizuGearStep::VizuGearStep(VizuBoardUI& ui, VizuPageCallbacks callbacks, QWidget* parent)
    : VizuWizardPage(ui, std::move(callbacks), parent), column_(new QVBoxLayout) {
    setObjectName("vizu.gear");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("vizu.gear.scroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A bar that came and went would change the page width, and with it the wrapping and height of
    // the labels that decide whether the bar is needed.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    outer->addWidget(scroll);

    auto* canvas = new QWidget(scroll);
    auto* centre = new QHBoxLayout(canvas);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* page = new QWidget(canvas);
    page->setMaximumWidth(pageWidth);
    // The page has the only stretch factor and so takes all the width up to its maximum; what is
    // left goes to the two spacers evenly. A canvas of 1200 leaves about 150 on each side.
    centre->addStretch(0);
    centre->addWidget(page, 1);
    centre->addStretch(0);
    // `column_` was created without a parent. From here the page owns it, and
    // `column_->parentWidget()` returns the page, which `refresh` relies on as parent for the
    // banner and the facts card.
    page->setLayout(column_);
    column_->setContentsMargins(12, 12, 12, 12);
    column_->setSpacing(12);
    scroll->setWidget(canvas);

    auto* kit = new GearCard(q(ostrakel::I18n::text(2787)), "kit", "vizu.gear.kitCard", page);
    kitCard_ = kit;
    kitHost_ = kit->body();

    auto* stages =
        new GearCard(q(ostrakel::I18n::text(2806)), "stages", "vizu.gear.stagesCard", page);
    stagesCard_ = stages;
    noStage_ = wrapped(stages, "vizu.gear.noStage");
    hint_ = wrapped(stages, "vizu.gear.hint");
    VizuUx::colour(hint_, VizuUx::accent());
    // Like `boardHost_`, an empty layout that only keeps a place in the card: rows and map are
    // created and replaced later, yet stay above and below the add button.
    rowsHost_ = new QVBoxLayout;
    rowsHost_->setContentsMargins(0, 0, 0, 0);
    add_ = new QPushButton(stages);
    add_->setObjectName("vizu.stage.add");
    VizuTallBordered::apply(add_);
    boardHost_ = new QVBoxLayout;
    boardHost_->setContentsMargins(0, 0, 0, 0);
    stages->body()->addWidget(noStage_);
    stages->body()->addWidget(hint_);
    stages->body()->addLayout(rowsHost_);
    stages->body()->addWidget(add_, 0, Qt::AlignLeft);
    stages->body()->addLayout(boardHost_);
    connect(add_, &QPushButton::clicked, this, &VizuGearStep::openAddSheet);

    // These three are empty wrappers. The card inside is made by `refresh` the first time a plan
    // calls for it.
    reserveCard_ = new GearCard({}, {}, "vizu.gear.reserveCard", page);
    bailoutCard_ = new GearCard({}, {}, "vizu.gear.bailoutCard", page);
    inventoryCard_ = new GearCard({}, {}, "vizu.gear.inventoryCard", page);

    // Kept as a local because nothing shows or hides this card later; only the text in it is
    // switched, so the way to the editor stays in every mode.
    auto* defaults = new GearCard({}, {}, "vizu.gear.defaultsCard", page);
    defaults_ = wrapped(defaults, "vizu.gear.defaults");
    editButton_ = new QPushButton(defaults);
    editButton_->setObjectName("vizu.gear.edit");
    VizuTallBordered::apply(editButton_);
    defaults->body()->addWidget(defaults_);
    defaults->body()->addWidget(editButton_, 0, Qt::AlignLeft);
    connect(editButton_, &QPushButton::clicked, this, [this] { openEditor(); });

    // Index 0 is the no-line banner's place; the facts card goes after the kit card.
    column_->addWidget(kitCard_);
    column_->addWidget(stagesCard_);
    column_->addWidget(reserveCard_);
    column_->addWidget(bailoutCard_);
    column_->addWidget(inventoryCard_);
    column_->addWidget(defaults);
    column_->addStretch(1);
    // Hidden until the first state arrives; otherwise the page would show empty boxes.
    for (QWidget* card : {kitCard_, stagesCard_, reserveCard_, bailoutCard_, inventoryCard_}) {
        card->setVisible(false);
    }
}

// The way out for all changes to the plan: the page never alters `state_` itself but hands a
// transform to the wizard. Without a state or a handler the change is dropped silently. As a new
// state may arrive during the call, callers must not go on using references into the old one
// afterwards.
void VizuGearStep::edit(const VizuWizardContext::Transform& transform) const {
    if (!state_) {
        return;
    }
    // The edit may hand this page a new state at once; a copy outlives that.
    const auto apply = state_->ctx.edit;
    if (apply) {
        apply(transform);
    }
}

void VizuGearStep::openEditor() const {
    // Copied before the call, as in `edit`, so the function object stays alive while it runs.
    const auto open = callbacks().openEditor;
    if (open) {
        open();
    }
}

// The choice of cylinder in `placing_` is left alone, so a new plan or board time does not
// interrupt a placing that is under way.
void VizuGearStep::setState(const VizuPageState& state) {
    state_ = state;
    refresh();
}

// Brings every card in line with `state_` and may run at any time, also for changes that live only
// in this page, such as `placing_`. Parts that are costly or hold input are touched only when the
// plan differs from `shownInput_`; stages, map, facts and defaults are updated on each run.
void VizuGearStep::refresh() {
    if (!state_) {
        return;
    }
    const PlanInput& plan = state_->ctx.input;
    const bool cave = plan.vizu.has_value();
    const bool ccr = rebreather(plan);
    // Compares by value, so the same plan handed over again counts as unchanged. The first run has
    // nothing to compare with and counts as changed.
    const bool inputChanged = !shownInput_ || !(*shownInput_ == plan);

    if (inputChanged) {
        // The banner reads its plan once; a new plan gets a new banner.
        auto* banner = new VizuNoLineBanner(plan, column_->parentWidget());
        // The new banner goes in while the old one is still in the layout; the old one is hidden,
        // takes no space and leaves the column when it is deleted.
        column_->insertWidget(0, banner);
        if (banner_) {
            banner_->hide();
            banner_->deleteLater();
        }
        banner_ = banner;
        showKit();
    }
    kitCard_->setVisible(true);

    if (cave) {
        if (!facts_) {
            facts_ = new VizuCalcFactsCard(
                state_->ctx, [this] { openEditor(); }, column_->parentWidget());
            // The place is looked up, not fixed, because a banner waiting for deletion still
            // counts. Just after a swap the column holds new banner, old banner and kit card at 0,
            // 1 and 2, so the facts go to 3; on the first run the kit card is at 1 and they go to
            // 2.
            column_->insertWidget(column_->indexOf(kitCard_) + 1, facts_);
        } else {
            // Gets the whole context on every refresh, including those where only the board time
            // moved.
            facts_->setContext(state_->ctx);
        }
    } else if (facts_) {
        // The tab chain is told before the card is hidden. Clearing the pointer afterwards makes
        // the next cave plan build a new card.
        TabChain::leaving(facts_);
        facts_->hide();
        facts_->deleteLater();
        facts_ = nullptr;
    }

    stagesCard_->setVisible(cave && !ccr);
    if (cave && !ccr) {
        showStages();
    } else {
        // The map is taken down when the section does not apply; the rows stay in the hidden card
        // and are checked against the plan the next time `showStages` runs.
        showBoard(false);
    }

    // The cards below rebuild their fields on every new plan, so they get one only when it
    // really changed (not on a board time step), and never lose what is being typed.
    const auto feed = [&](auto*& card, QWidget* wrapper, bool wanted, auto make) {
        // An unwanted card is hidden with its wrapper, not destroyed.
        wrapper->setVisible(wanted);
        if (!wanted) {
            return;
        }
        if (!card) {
            // `card` is a reference to the member, so the new card is remembered and `make` runs
            // once per member. It already receives the plan in its constructor, which is why this
            // pass needs no `setInput`.
            card = make(wrapper);
            static_cast<GearCard*>(wrapper)->hold(card);
        } else if (inputChanged) {
            card->setInput(plan);
        }
    };
    const VizuUx::Edit editor = [this](const VizuUx::Transform& t) { edit(t); };
    feed(reserve_, reserveCard_, cave && !ccr,
         [&](QWidget* parent) { return new VizuReserveCard(plan, editor, parent); });
    // Depends on the line and the rebreather mode, not on `cave` as its neighbours do.
    feed(bailout_, bailoutCard_, state_->line && ccr, [&](QWidget* parent) {
        return new VizuLineBailoutCard(
            plan, [this] { openEditor(); }, parent);
    });
    feed(inventory_, inventoryCard_, cave,
         [&](QWidget* parent) { return new VizuInventoryCard(plan, editor, parent); });

    showDefaults();
    // Has to be a copy: `plan` refers into `state_`, which the next `setState` overwrites before
    // the comparison is made.
    shownInput_ = plan;
    // The cards fill their parts at different times: once this redraw is over, the keys go
    // through the step as its cards stand.
    TabChain::placeSoon(column_->parentWidget());
}

// Replaces the whole content of the kit card rather than updating it. Called only for a changed
// plan, after `refresh` has made sure there is a state.
void VizuGearStep::showKit() {
    const PlanInput& plan = state_->ctx.input;
    // The kit button that asked for this redraw is still on the stack.
    if (kitContent_) {
        TabChain::leaving(kitContent_);
        kitContent_->hide();
        kitContent_->deleteLater();
    }
    kitContent_ = new QWidget(kitCard_);
    kitHost_->addWidget(kitContent_);
    auto* column = new QVBoxLayout(kitContent_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* buttons = new QWidget(kitContent_);
    auto* flow = new FlowLayout(8, 4, buttons);
    flow->setContentsMargins(0, 0, 0, 0);
    const bool standard = ostrakel::VizuKits::isStandard(plan);
    // `of` names a kit even for a plan that is not standard, so its answer counts as the chosen
    // one only together with `isStandard`. With a kit of the diver's own, no button is marked and
    // the note below the buttons explains why.
    const Kit current = ostrakel::VizuKits::of(plan);
    for (const Kit kit : ostrakel::VizuKits::allKits) {
        const bool chosen = standard && kit == current;
        const QString label = q(ostrakel::VizuKits::label(kit));
        auto* button = new QPushButton(label, buttons);
        button->setObjectName(kitId(kit));
        VizuTallBordered::apply(button);
        VizuUx::mark(button, label, chosen, true);
        connect(button, &QPushButton::clicked, this, [this, kit] { chooseKit(kit); });
        flow->addWidget(button);
    }
    column->addWidget(buttons);

    if (!standard) {
        auto* own = wrapped(kitContent_, "vizu.kit.own");
        own->setText(q(VizuUxText::text("KIT_OWN_NOTE")));
        TextStyles::note(own);
        column->addWidget(own);
    }
    // An empty text means there is nothing to name, and the line is left out instead of standing
    // blank; the stages line below works the same way.
    if (const auto back = VizuUxGearText::backGas(plan); !back.empty()) {
        auto* line = wrapped(kitContent_, "vizu.gear.back");
        line->setText(q(ostrakel::I18n::text(2792, back)));
        gearSetWeight(line, QFont::DemiBold);
        column->addWidget(line);
    }
    if (const auto stages = VizuUxGearText::stages(plan); !stages.empty()) {
        auto* line = wrapped(kitContent_, "vizu.gear.stagesLine");
        line->setText(q(VizuUxText::text("GEAR_STAGES_LINE", stages)));
        column->addWidget(line);
    }
    kitContent_->show();
}

// Asks first only if the kit would take cylinders away. With nothing to lose it is applied at
// once; otherwise the lost cylinders are kept in `asking_` and the plan stays unchanged until the
// alert is answered.
void VizuGearStep::chooseKit(Kit kit) {
    const PlanInput& plan = state_->ctx.input;
    auto dropped = VizuUxKitGuard::dropped(plan, kit);
    if (dropped.empty()) {
        // The transform works on the plan it is given, not on the one read above, so it also fits
        // a plan that has moved on.
        edit([kit](const PlanInput& input) { return ostrakel::VizuKits::apply(input, kit); });
        return;
    }
    asking_ = Asking{kit, std::move(dropped)};
    showAlert();
}

// Shows the question held in `asking_`, replacing a box that is still open. With no question
// pending it only closes the old box.
void VizuGearStep::showAlert() {
    if (QMessageBox* old = alert_) {
        // Forgotten first, so its closing does not clear the new question.
        alert_ = nullptr;
        old->close();
        old->deleteLater();
    }
    if (!asking_) {
        return;
    }
    const Asking asked = *asking_;
    std::string list;
    for (const auto& cylinder : asked.dropped) {
        // The separator goes before every name but the first, so two cylinders read "a, b".
        if (!list.empty()) {
            list += ", ";
        }
        list += cylinderName(cylinder);
    }
    const std::string label = ostrakel::VizuKits::label(asked.kit);
    auto* box = new QMessageBox(this);
    alert_ = box;
    box->setObjectName("vizu.kit.alert");
    box->setIcon(QMessageBox::Question);
    box->setWindowTitle(q(label));
    box->setText(q(label));
    box->setInformativeText(q(VizuUxText::text("KIT_DROPS", label, list)));
    auto* keep = box->addButton(q(VizuUxText::text("KIT_KEEP_STAGES")), QMessageBox::AcceptRole);
    keep->setObjectName("vizu.kit.keep");
    auto* drop = box->addButton(q(VizuUxText::text("KIT_DROP")), QMessageBox::DestructiveRole);
    drop->setObjectName("vizu.kit.drop");
    auto* cancel = box->addButton(q(ostrakel::I18n::text(68)), QMessageBox::RejectRole);
    // Escape and Enter both lead to cancel, so neither key can change the kit by accident.
    box->setEscapeButton(cancel);
    box->setDefaultButton(cancel);
    // The answer is read from the button, never from `asking_`, which a dismissal clears first.
    connect(box, &QMessageBox::buttonClicked, this,
            [this, keep, drop, asked](QAbstractButton* button) {
                // Cancel matches neither branch below: the question is forgotten and the plan
                // stays as it is.
                asking_.reset();
                if (button == keep) {
                    edit([asked](const PlanInput& input) {
                        return VizuUxKitGuard::keepingStages(input, asked.dropped, asked.kit);
                    });
                } else if (button == drop) {
                    edit([kit = asked.kit](const PlanInput& input) {
                        return ostrakel::VizuKits::apply(input, kit);
                    });
                }
            });
    // Covers every way the box can end. The comparison leaves out a box that `showAlert` has
    // already replaced: that one is deleted there, and its closing must not touch the newer
    // question.
    connect(box, &QMessageBox::finished, this, [this, box] {
        if (alert_ == box) {
            asking_.reset();
            box->deleteLater();
        }
    });
    // `open` returns at once and runs no event loop of its own, so the answer arrives only through
    // the connections above.
    box->open();
}

// Works in three steps: texts, then the set of rows, then the content of each row and the map.
// `refresh` calls it only for a plan with a cave, which `updateRow` depends on.
void VizuGearStep::showStages() {
    const PlanInput& plan = state_->ctx.input;
    const auto ids = stageable(plan);
    // Exactly one of the two labels is visible, depending on whether any cylinder can be a stage.
    noStage_->setVisible(ids.empty());
    hint_->setVisible(!ids.empty());
    if (ids.empty()) {
        noStage_->setText(
            q(ostrakel::PlatformWording::text("GEAR_NO_STAGE", VizuUxText::text("STAGE_ADD"))));
    } else {
        std::optional<std::string> placingGas;
        for (const auto& [index, id] : ids) {
            // A chosen cylinder that is no longer in the list matches nothing, and the general
            // hint appears.
            if (placing_ && *placing_ == id) {
                placingGas = plan.cylinders[index].gas.name();
            }
        }
        // Only a point of the line takes a stage: the diver learns it before the click, and
        // again after a click that missed the points.
        std::string hint =
            placingGas
                ? ostrakel::PlatformWording::text("MAC_GEAR_PICK", *placingGas) + "\n" +
                      VizuUxText::text(missedPoint_ ? "GEAR_DROP_MISSED" : "GEAR_DROP_POINTS_ONLY")
                : ostrakel::PlatformWording::text("MAC_GEAR_STAGES_HINT");
        hint_->setText(q(hint));
    }
    add_->setText(QStringLiteral("+ ") + q(VizuUxText::text("STAGE_ADD")));

    // Rows are reused while index and id agree in order, which keeps focus and a half-typed entry
    // field across a refresh. If rows (1, A) and (2, B) become (1, B), the count differs and all
    // are rebuilt; a swap of A and B is caught by the ids.
    bool same = ids.size() == rows_.size() && rowsBox_;
    for (std::size_t k = 0; same && k < ids.size(); ++k) {
        same = rows_[k].index == ids[k].first && rows_[k].id == ids[k].second;
    }
    if (!same) {
        // A chip of an old row may have asked for this redraw; the old rows go later.
        if (rowsBox_) {
            TabChain::leaving(rowsBox_);
            rowsBox_->hide();
            rowsBox_->deleteLater();
        }
        // Drops the pointers to the old widgets before the event loop deletes them.
        rows_.clear();
        rowsBox_ = new QWidget(stagesCard_);
        auto* column = new QVBoxLayout(rowsBox_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        rowsHost_->addWidget(rowsBox_);
        for (const auto& [index, id] : ids) {
            Row row;
            row.index = index;
            row.id = id;
            // The cylinder's index in the plan, not the row's position, so object names can skip
            // numbers.
            const QString n = QString::number(index);
            row.box = new QWidget(rowsBox_);
            row.box->setObjectName("vizu.stage.row." + n);
            auto* rowColumn = new QVBoxLayout(row.box);
            rowColumn->setContentsMargins(0, 0, 0, 0);
            rowColumn->setSpacing(4);
            auto* button = new RowButton(row.box);
            button->setObjectName("vizu.stage." + n);
            button->label()->setObjectName("vizu.stage.text." + n);
            row.button = button;
            row.text = button->label();
            rowColumn->addWidget(button);
            // An empty place between text and chips, where `updateRow` puts the entry field when
            // the stage has one.
            row.dropHost = new QWidget(row.box);
            auto* dropColumn = new QVBoxLayout(row.dropHost);
            dropColumn->setContentsMargins(0, 0, 0, 0);
            rowColumn->addWidget(row.dropHost);
            auto* chips = new QWidget(row.box);
            auto* flow = new FlowLayout(6, 4, chips);
            flow->setContentsMargins(0, 0, 0, 0);
            row.make = new QPushButton(q(VizuUxText::text("STAGE_MAKE")), chips);
            row.make->setObjectName("vizu.stage.make." + n);
            row.carry = new QPushButton(q(VizuUxText::text("STAGE_CARRY")), chips);
            row.carry->setObjectName("vizu.stage.carry." + n);
            row.remove = new QPushButton(q(ostrakel::I18n::text(2825)), chips);
            row.remove->setObjectName("vizu.stage.remove." + n);
            VizuUx::colour(row.remove, VizuUx::red());
            for (QPushButton* chip : {row.make, row.carry, row.remove}) {
                VizuTallPlain::apply(chip);
            }
            auto* slotBox = new QWidget(chips);
            // Make, carry and an empty page share one slot. A stacked layout is as large as its
            // largest page, so Remove keeps its place whichever of them is shown.
            row.slot = new QStackedLayout(slotBox);
            row.slot->setContentsMargins(0, 0, 0, 0);
            row.blank = new QWidget(slotBox);
            for (QWidget* page :
                 {static_cast<QWidget*>(row.make), static_cast<QWidget*>(row.carry), row.blank}) {
                row.slot->addWidget(page);
            }
            flow->addWidget(slotBox);
            flow->addWidget(row.remove);
            rowColumn->addWidget(chips);
            column->addWidget(row.box);

            // A named copy, because C++17 does not let a lambda capture a structured binding and
            // the list is gone by the time of a click.
            const Uuid cylinder = id;
            connect(row.button, &QPushButton::clicked, this,
                    [this, cylinder] { togglePlacing(cylinder); });
            connect(row.make, &QPushButton::clicked, this,
                    [this, cylinder] { makeCarried(cylinder); });
            connect(row.carry, &QPushButton::clicked, this,
                    [this, cylinder] { makeCarried(cylinder); });
            connect(row.remove, &QPushButton::clicked, this,
                    [this, cylinder] { removeCylinder(cylinder); });
            rows_.push_back(row);
        }
        rowsBox_->show();
    }
    // Runs for reused rows too: gas, drop point or the chosen cylinder can change while index and
    // id stay the same.
    for (auto& row : rows_) {
        updateRow(row);
    }
    // All three conditions are needed before a map is built, since `showBoard` dereferences the
    // data and the board UI without asking again.
    showBoard(!ids.empty() && state_->data.has_value() && ui() != nullptr);
}

// Expects a row that `showStages` has just matched with this plan: only then is `row.index` in
// range, and only there is `plan.vizu` sure to be set.
void VizuGearStep::updateRow(Row& row) {
    const PlanInput& plan = state_->ctx.input;
    const ostrakel::VizuPlan& cave = *plan.vizu;
    const Cylinder& cylinder = plan.cylinders[row.index];
    const std::string id = row.id.lowercaseText();
    const auto stage = ostrakel::VizuEdit::stageOf(cave, id);
    // This number picks the text, field and chip below. Negative: no stage, or a stage whose drop
    // point is not on the line, which is treated as carried. Zero: dropped at the first point, the
    // entry. Above zero: dropped further in.
    const std::ptrdiff_t p = stage ? cave.pointIndex(stage->dropPointId) : -1;
    const std::string d = description(cylinder);

    std::string rowText;
    if (!stage) {
        rowText = ostrakel::I18n::text(2824, d);
    } else if (p < 0) {
        // A stage the line never lets the diver breathe says so where it is chosen.
        std::optional<std::string> unused;
        // `i` counts the cave's stages, not the cylinders, so the row's cylinder is found by id.
        // The search stops at the first reason found.
        for (std::size_t i = 0; i < cave.stages.size() && !unused; ++i) {
            if (ostrakel::VizuRoute::sameId(row.id, cave.stages[i].cylinderId)) {
                unused = ostrakel::VizuTrackText::unbreathableUse(plan, i);
            }
        }
        rowText = unused ? ostrakel::I18n::text(ostrakel::TextId{26454}, d, *unused)
                         : ostrakel::I18n::text(2810, d);
    } else if (p > 0) {
        // The position is passed on so the text can name the point.
        rowText = ostrakel::PlatformWording::gearAt(d, cave, p);
    } else if (stage->externalCacheDepthM && !ostrakel::VizuEntryDrop::stageError(plan, *stage)) {
        // Reached only for a stage at the entry with a depth of its own. If that depth has an
        // error, the row falls back to the plain entry text.
        rowText = ostrakel::VizuEntryDrop::gearText(plan, *stage, d);
    } else {
        rowText = VizuUxText::text("GEAR_AT_ENTRY", d);
    }
    static_cast<RowButton*>(row.button)->setLabel(q(rowText));
    const bool placingThis = placing_ && *placing_ == row.id;
    VizuUx::tint(row.button, placingThis);

    // The field belongs to a stage at the first point, and even there only if `field` has
    // something to offer.
    const bool withField =
        stage && p == 0 && ostrakel::VizuEntryDrop::field(plan, *stage).has_value();
    if (withField) {
        if (auto* field = qobject_cast<VizuEntryDropField*>(row.drop)) {
            // The existing field is given the new plan instead of being replaced, since the edit
            // that caused this refresh may come from the field itself.
            field->setPlan(plan, *stage);
        } else {
            const VizuEntryDropField::Edit editor = [this](const VizuWizardContext::Transform& t) {
                edit(t);
            };
            row.drop = new VizuEntryDropField(plan, *stage, static_cast<int>(row.index), editor,
                                              row.dropHost);
            row.dropHost->layout()->addWidget(row.drop);
            row.drop->show();
        }
    } else if (row.drop) {
        // The field's own apply may have led here.
        row.drop->hide();
        row.drop->deleteLater();
        row.drop = nullptr;
    }
    row.dropHost->setVisible(withField);

    // No stage yet offers make, a dropped stage offers carry, and one already carried gets the
    // blank page, as there is nothing left to switch.
    QWidget* chip = !stage   ? static_cast<QWidget*>(row.make)
                    : p >= 0 ? static_cast<QWidget*>(row.carry)
                             : row.blank;
    if (row.slot->currentWidget() != chip) {
        QWidget* focused = QApplication::focusWidget();
        // Has to be asked before the switch, because changing the page hides the focused chip and
        // moves the focus.
        const bool hadFocus = focused && row.slot->parentWidget()->isAncestorOf(focused);
        row.slot->setCurrentWidget(chip);
        // The chip just pressed is gone: the focus goes back to its cylinder's row, never on
        // to Remove, where Enter would delete what the diver just made.
        if (hadFocus && chip == row.blank) {
            row.button->setFocus(Qt::OtherFocusReason);
        }
    }
    // A trial run on a copy of the plan decides whether Remove is offered: three cylinders
    // becoming two shows it, three staying three hides it. The button thus follows the same rule
    // as the edit it triggers.
    const auto removed = VizuUxStageEdit::remove(plan, row.id);
    row.remove->setVisible(removed.cylinders.size() < plan.cylinders.size());
}

// Makes the map on first need, feeds it while it is wanted and removes it otherwise. Passing true
// requires `state_->data` and `ui()` to be set.
void VizuGearStep::showBoard(bool wanted) {
    if (!wanted) {
        if (board_) {
            TabChain::leaving(board_);
            board_->hide();
            board_->deleteLater();
            board_ = nullptr;
        }
        return;
    }
    if (board_) {
        // The board is kept and only gets new data, so a time step does not build a new widget.
        board_->setData(*state_->data);
        return;
    }
    board_ = new VizuBoardMaps(*state_->data, *ui(), VizuBoardMode::select, state_->actions,
                               QStringLiteral("gear"), stagesCard_);
    board_->setObjectName("vizu.gear.map");
    board_->setFixedHeight(boardHeight);
    board_->setOnPick([this](std::optional<int> index) { pick(index); });
    boardHost_->addWidget(board_);
    board_->show();
}

// A click on the map has two uses. With a cylinder chosen, a click on a point drops it there and
// ends the placing; any other click marks a miss, keeps the cylinder chosen and goes on as an
// ordinary pick. With none chosen it is an ordinary pick from the start.
void VizuGearStep::pick(std::optional<int> index) {
    if (!state_) {
        return;
    }
    // Counted in the board's own data, because the index refers to what is drawn. Without data the
    // count is 0 and no index passes; with 5 points, 4 passes and 5 counts as a miss.
    const auto points = state_->data ? state_->data->vizu.points.size() : 0U;
    if (placing_ && index && *index >= 0 && static_cast<std::size_t>(*index) < points) {
        // The index is turned into an id at once, since the same index could mean another point in
        // the plan the edit receives.
        const std::string pointId = state_->data->vizu.points[static_cast<std::size_t>(*index)].id;
        const Uuid cylinder = *placing_;
        // The board's plan may trail the page's: a point or cylinder gone by then is no drop.
        edit([cylinder, pointId](const PlanInput& input) {
            if (!input.vizu || !hasCylinder(input, cylinder) ||
                input.vizu->pointIndex(pointId) < 0) {
                return input;
            }
            return ostrakel::VizuEdit::setStage(input, cylinder.lowercaseText(), true, pointId);
        });
        // Cleared after the edit, which may already have redrawn the page with the cylinder still
        // chosen; the refresh below takes away its tint and the placing hint.
        placing_.reset();
        missedPoint_ = false;
        refresh();
        return;
    }
    // Only the first miss changes the hint, so further misses need no redraw.
    if (placing_ && !missedPoint_) {
        missedPoint_ = true;
        refresh();
    }
    if (VizuBoardUI* board = ui()) {
        VizuBoard::pick(index, *board, state_->actions);
    }
}

// Pressing the chosen row again cancels, pressing another moves the choice there. With A chosen, a
// press on B leaves only B, and a second press on B leaves none.
void VizuGearStep::togglePlacing(const Uuid& id) {
    missedPoint_ = false;
    if (placing_ && *placing_ == id) {
        placing_.reset();
    } else {
        placing_ = id;
    }
    // The choice is not part of the plan, so no new state will arrive to trigger the redraw.
    refresh();
}

// Serves both the make and the carry chip: a new stage and a dropped one end up carried alike.
void VizuGearStep::makeCarried(const Uuid& id) {
    edit([id](const PlanInput& input) { return carried(input, id); });
}

void VizuGearStep::removeCylinder(const Uuid& id) {
    // Forgotten before the edit, so a redraw during it no longer treats the cylinder as chosen.
    if (placing_ && *placing_ == id) {
        placing_.reset();
    }
    edit([id](const PlanInput& input) { return VizuUxStageEdit::remove(input, id); });
    refresh();
}

// Keeps to one sheet: a second press raises the open one instead of stacking another.
void VizuGearStep::openAddSheet() {
    if (!state_) {
        return;
    }
    adding_ = true;
    if (sheet_) {
        sheet_->raise();
        return;
    }
    // Shared by the sheet's close and add callbacks. `deleteLater` matters because both are called
    // from inside the sheet, which has to outlive the call.
    const auto close = [this] {
        adding_ = false;
        if (sheet_) {
            sheet_->hide();
            sheet_->deleteLater();
        }
    };
    auto* sheet = new VizuAddStageSheet(
        state_->ctx.input, close,
        [this, close](const Cylinder& cylinder) {
            close();
            edit([cylinder](const PlanInput& input) {
                return VizuUxStageEdit::add(input, cylinder);
            });
            // The new cylinder is chosen at once, so the next click on a point of the map drops it
            // there. This is set after the edit, hence the refresh that follows.
            placing_ = cylinder.id;
            refresh();
        },
        this);
    sheet_ = sheet;
    // Also covers a sheet that ends by itself, for example with Escape, where `close` is not
    // called. The comparison keeps an earlier sheet from clearing the flag of a later one.
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        if (sheet_ == sheet) {
            adding_ = false;
            sheet->deleteLater();
        }
    });
    sheet->open();
}

// The sentence needs a turn rule and open-circuit gas rates, so it appears only for a cave plan
// without a rebreather. If there is no reserve text, its place in the sentence stays empty.
void VizuGearStep::showDefaults() {
    const PlanInput& plan = state_->ctx.input;
    const bool line = plan.vizu.has_value() && !rebreather(plan);
    defaults_->setVisible(line);
    if (line) {
        defaults_->setText(q(ostrakel::I18n::text(
            2812, ruleName(plan.vizu->turnRule), VizuUxReserve::text(plan).value_or(""),
            rate(plan.settings.calcSacBottom()), rate(plan.settings.calcSacDeco()))));
    }
    // Set outside the condition: the button keeps its label and stays usable when the sentence
    // above it is hidden.
    editButton_->setText(q(ostrakel::I18n::text(2813)) + QStringLiteral(" \u203A"));
}

} // namespace trevanor
