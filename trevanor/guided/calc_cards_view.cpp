// The proposed gas sets of the guided gas step.
#include "trevanor/guided/calc_cards_view.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/flow_chips.hpp"
#include "trevanor/guided/guided_ui.hpp"
#include "trevanor/guided/plan_summary_text.hpp"
#include "trevanor/platform/off_main_run.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_guided.hpp"

#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

using GuidedUi::pt;

/// "Loop CNS {0}": a rebreather card's CNS, the loop's and not the bailout's.
constexpr ostrakel::TextId loopCnsText{29020};

constexpr std::chrono::seconds cardsTimeout{20};

/// A card's cylinder named as the plan's other outputs name it, in the diver's language.
QString setText(const ostrakel::CardCylinder& c) {
    const ostrakel::Cylinder cylinder(ostrakel::Uuid::random(), ostrakel::Gas::air, c.role,
                                      c.volumeL, c.startBar, true);
    return q(ostrakel::SetName::withGas(ostrakel::GasWords::shown(c.gas), cylinder));
}

} // namespace

CalcCardsView::CalcCardsView(Store& store, ostrakel::ProvMode mode, QWidget* parent)
    : QWidget(parent), store_(store), mode_(mode), run_(new OffMainRun(store.calcPool(), this)) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(8);
    connect(&store_.guided(), &StoreGuided::changed, this, [this](int field) {
        if (field == static_cast<int>(ostrakel::DuzeduridField::file)) {
            refresh();
        }
    });
    refresh();
}

CalcCardsView::~CalcCardsView() {
    run_->cancel();
}

void CalcCardsView::hideEvent(QHideEvent* event) {
    // A view taken off screen stops its work; shown again, it picks up where the key is.
    run_->cancel();
    runningKey_.reset();
    QWidget::hideEvent(event);
}

void CalcCardsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

CalcCardsView::Key CalcCardsView::currentKey() const {
    auto& model = store_.guided().duzedurid();
    const auto tree = model.tree(mode_);
    return Key{tree.answers, ostrakel::Units::system(),
               ostrakel::DuzeduridMapper::runKey(tree, model.context())};
}

void CalcCardsView::refresh() {
    startIfNeeded();
    draw();
}

void CalcCardsView::startIfNeeded() {
    const Key key = currentKey();
    if ((runningKey_ && *runningKey_ == key) || (!runningKey_ && cardsKey_ == key)) {
        return;
    }
    runningKey_ = key;
    auto& model = store_.guided().duzedurid();
    const auto tree = model.tree(mode_);
    const auto context = model.context();
    run_->start(
        pause, cardsTimeout,
        [tree, context](const ostrakel::CancellationToken&) {
            return ostrakel::DuzeduridGasFork::calcCards(tree, context);
        },
        [this, key, tree](std::vector<ostrakel::CalcCard> cards) {
            runningKey_.reset();
            cards_ = std::move(cards);
            cardsKey_ = key;
            // The gas step names the picked set by these cards until a plan judges it.
            store_.guided().duzedurid().keepCards(tree, *cards_);
            // Until the diver takes a card the pick is the planner's, and it follows the check:
            // not a failing set while another passes, else the one that fails least.
            if (const auto pick = ostrakel::DuzeduridGasFork::preselectedPick(*cards_)) {
                const Key before = currentKey();
                store_.guided().duzedurid().preselectCalcPick(mode_, *pick);
                if (!(currentKey() == before)) {
                    // The pick moved: the cards of the answers as they now stand follow.
                    refresh();
                    return;
                }
            }
            draw();
            emit cardsShown();
        },
        [this, key](std::exception_ptr) {
            // A time-out leaves no cards for this key: the empty text says so.
            runningKey_.reset();
            cards_ = std::vector<ostrakel::CalcCard>{};
            cardsKey_ = key;
            draw();
            emit cardsShown();
        });
}

void CalcCardsView::draw() {
    // The card pressed may be the sender still running: it goes once the press is over.
    GuidedUi::retire(content_);
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column_->addWidget(content_);
    const bool old = stale();
    if (!cards_ || old) {
        auto* busy = new QLabel(
            QStringLiteral("\u23f3 ") + pt("Подбираем набор…", "Picking the gas set…"), content_);
        busy->setObjectName("plan.pick.busy");
        GuidedUi::small(busy, false, true);
        column->addWidget(busy);
    }
    if (cards_) {
        auto* cardsBox = new QWidget(content_);
        auto* cardsColumn = new QVBoxLayout(cardsBox);
        cardsColumn->setContentsMargins(0, 0, 0, 0);
        cardsColumn->setSpacing(8);
        const auto chosen = store_.guided()
                                .duzedurid()
                                .tree(mode_)
                                .answers.memory(ostrakel::GasBranch::calc)
                                .calcPick;
        if (cards_->empty()) {
            auto* none =
                new QLabel(pt("нет набора для этого маршрута", "no set for this route"), cardsBox);
            none->setObjectName("plan.pick.none");
            GuidedUi::small(none, false, true);
            cardsColumn->addWidget(none);
        }
        const auto recommended = ostrakel::DuzeduridGasFork::recommendedPick(*cards_);
        if (const auto none = ostrakel::DuzeduridGasFork::noCardPassesText(*cards_, chosen)) {
            auto* warning = new QLabel(q(*none), cardsBox);
            warning->setObjectName("plan.pick.nonePasses");
            warning->setWordWrap(true);
            GuidedUi::small(warning);
            warning->setStyleSheet(QStringLiteral("QLabel { color: #d96c00; }"));
            cardsColumn->addWidget(warning);
        }
        for (const auto& card : *cards_) {
            const bool selected = card.pick == chosen;
            auto* button = new QPushButton(cardsBox);
            button->setObjectName("plan.pick." + q(ostrakel::rawValue(card.pick)));
            button->setCheckable(true);
            button->setChecked(selected);
            button->setFocusPolicy(Qt::TabFocus);
            button->setStyleSheet(
                selected ? QStringLiteral("QPushButton { border: 2px solid palette(highlight); "
                                          "border-radius: 12px; background: transparent; }")
                         : QStringLiteral("QPushButton { border: 1px solid rgba(128,128,128,0.3);"
                                          " border-radius: 12px; background: transparent; }"));
            auto* inner = new QVBoxLayout(button);
            inner->setContentsMargins(10, 10, 10, 10);
            inner->setSpacing(4);
            auto* head = new QLabel(
                (selected ? QStringLiteral("\u25c9  ") : QStringLiteral("\u25cb  ")) +
                    q(ostrakel::DuzeduridGasFork::cardTitle(card)) +
                    (card.pick == recommended
                         ? QStringLiteral("  <span style='color:#28a745; font-weight:400'>") +
                               pt("советуем", "recommended") + "</span>"
                         : QString()),
                button);
            head->setObjectName("plan.pick.title");
            head->setTextFormat(Qt::RichText);
            QFont bold = head->font();
            bold.setBold(true);
            head->setFont(bold);
            head->setAttribute(Qt::WA_TransparentForMouseEvents);
            inner->addWidget(head);
            std::vector<QString> items;
            std::vector<ostrakel::GasRole> roles;
            for (const auto& [count, c] : ostrakel::DuzeduridGasFork::grouped(card.cylinders)) {
                items.push_back((count >= 2 ? QString::number(count) + " \u00d7 " : QString()) +
                                setText(c));
                roles.push_back(c.role);
            }
            auto* chips = new FlowChips(std::move(items), std::move(roles), button);
            chips->setAttribute(Qt::WA_TransparentForMouseEvents);
            inner->addWidget(chips);
            // The result's tiles give the figures, so a set names the TTS the plan will show.
            const auto tiles = PlanSummaryText::tiles(card.summary, mode_);
            // A rebreather's sets differ only in their bailout, so theirs is the gas they name;
            // the loop's cylinders read the same on every card. Either figure says what it is.
            const auto& bailout = card.summary.bailout;
            const bool bailoutGas = bailout && !bailout->error && !bailout->gas.empty();
            // Beside a bailout plan the step may warn of the bailout's own CNS: the card's
            // figure is the loop's and says so, or the two would read as one contradicted.
            const std::string cns =
                std::to_string(ostrakel::PlanFormatter::cnsPercent(card.summary.cns)) + "%";
            QString line = q(tiles[1].title) + " " + q(tiles[1].value) + " · " +
                           pt("Ран-тайм", "Runtime") + " " + q(tiles[0].value) + " · " +
                           (bailout ? q(ostrakel::I18n::text(loopCnsText, cns))
                                    : QStringLiteral("CNS ") + q(cns));
            const auto& gas = bailoutGas ? bailout->gas : card.summary.gas;
            if (!gas.empty()) {
                double lowest = gas.front().endPressure;
                for (const auto& g : gas) {
                    lowest = std::min(lowest, g.endPressure);
                }
                // Counted against the lowest cylinder's own set and reserve, as the shortage
                // banner of the same plan counts it.
                const QString figure = q(ostrakel::GasWords::left(
                    lowest, bailoutGas ? card.bailoutLowestFill : card.lowestFill));
                line += " · " + (bailoutGas ? pt("бейлаут: остаток {0}", "bailout left {0}")
                                            : pt("мин. остаток {0}", "lowest left {0}"))
                                    .replace(QStringLiteral("{0}"), figure);
            }
            // The reserve is blamed only when a gas runs below it: a set failed by another
            // danger of its plan (a hypoxic gas, a failed ascent) says so, for its gas left
            // may well be above the reserve.
            const bool gasShort = card.gasShort();
            line += " · " + (gasShort              ? pt("резерв ✗", "reserve ✗")
                             : card.reserveShort() ? pt("план ✗", "plan ✗")
                                                   : pt("резерв ✓", "reserve ✓"));
            auto* caption = new QLabel(line, button);
            caption->setObjectName("plan.pick.line");
            caption->setWordWrap(true);
            GuidedUi::small(caption);
            // The card's own style sheet outranks a palette, so the colour is set the same way.
            caption->setStyleSheet(
                card.reserveShort() ? QStringLiteral("QLabel { color: #d96c00; }")
                                    : QStringLiteral("QLabel { color: rgba(60, 60, 67, 0.6); }"));
            caption->setAttribute(Qt::WA_TransparentForMouseEvents);
            inner->addWidget(caption);
            // What the plan of this set will warn of its gases is said before it is taken.
            for (const auto& warning : card.gasWarnings()) {
                auto* said = new QLabel(QStringLiteral("\u26a0 ") + q(warning), button);
                said->setObjectName("plan.pick.gasWarning");
                said->setWordWrap(true);
                GuidedUi::small(said);
                said->setStyleSheet(QStringLiteral("QLabel { color: #d96c00; }"));
                said->setAttribute(Qt::WA_TransparentForMouseEvents);
                inner->addWidget(said);
            }
            if (const auto note = ostrakel::DuzeduridGasFork::cardNote(card)) {
                auto* said = new QLabel(q(*note), button);
                said->setObjectName("plan.pick.note");
                said->setWordWrap(true);
                GuidedUi::small(said);
                said->setStyleSheet(QStringLiteral("QLabel { color: #d96c00; }"));
                said->setAttribute(Qt::WA_TransparentForMouseEvents);
                inner->addWidget(said);
            }
            button->setMinimumHeight(inner->sizeHint().height());
            const auto pick = card.pick;
            connect(button, &QPushButton::clicked, this,
                    [this, pick] { store_.guided().duzedurid().setCalcPick(mode_, pick); });
            cardsColumn->addWidget(button);
        }
        if (old) {
            auto* dim = new QGraphicsOpacityEffect(cardsBox);
            dim->setOpacity(0.4);
            cardsBox->setGraphicsEffect(dim);
        }
        column->addWidget(cardsBox);
    }
    auto* by = new QLabel(q(ostrakel::PlatformWording::text("PROPOSAL_BY")), content_);
    by->setWordWrap(true);
    GuidedUi::small(by, false, true);
    column->addWidget(by);
}

} // namespace trevanor
