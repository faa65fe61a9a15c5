// The step page of one guided mode: header, the step rows with their plates and the bottom bar.
#include "trevanor/guided/tree/step_tree_page.hpp"

#include "trevanor/controls/fit_segmented.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/guided_ui.hpp"
#include "trevanor/guided/pane/plan_tab_context.hpp"
#include "trevanor/guided/pane/screenshots.hpp"
#include "trevanor/guided/tree/plan_bottom_bar.hpp"
#include "trevanor/guided/tree/plan_plates.hpp"
#include "trevanor/guided/tree/step_row.hpp"
#include "trevanor/guided/tree/step_tree_rules.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/widgets/stay_still.hpp"

#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_gas_fork.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/node_value.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

using ostrakel::ProvMode;
using ostrakel::ProvNode;

namespace {

/// Between the plates and the first step.
constexpr int plateGap = 12;

int modeIndex(ProvMode mode) {
    const auto all = ostrakel::allCases<ProvMode>();
    return int(std::find(all.begin(), all.end(), mode) - all.begin());
}

void relabel(FitSegmented* control, const QStringList& texts) {
    for (int i = 0; i < control->count() && i < texts.size(); ++i) {
        if (auto* button = qobject_cast<QAbstractButton*>(control->segment(i))) {
            button->setText(texts[i]);
            button->setAccessibleName(texts[i]);
        }
    }
}

QStringList modeTitles() {
    QStringList titles;
    for (auto mode : ostrakel::allCases<ProvMode>()) {
        titles << q(ostrakel::PT::modeShort(mode));
    }
    return titles;
}

} // namespace

StepTreePage::StepTreePage(PlanTabContext& ctx, ostrakel::ProvMode mode, QWidget* parent)
    : QWidget(parent), ctx_(ctx), mode_(mode) {
    setObjectName(QStringLiteral("StepTreePage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* header = new QWidget(this);
    auto* head = new QVBoxLayout(header);
    head->setContentsMargins(16, 8, 16, 8);
    head->setSpacing(8);
    if (Screenshots::screen().isEmpty()) {
        back_ = new QPushButton(header);
        back_->setObjectName(QStringLiteral("plan.tree.back"));
        back_->setFlat(true);
        back_->setMinimumHeight(32);
        back_->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; "
                                            "color: #0a64d6; padding: 0 2px; }"));
        connect(back_, &QPushButton::clicked, this, [this] {
            ctx_.update([](PlanTabState& s) {
                s.started = false;
                s.menuOff = false;
            });
        });
        head->addWidget(back_);
    }
    modeSwitch_ = new FitSegmented(modeTitles(), modeIndex(mode_), header);
    modeSwitch_->setStem(QStringLiteral("plan.modeSwitch"));
    connect(modeSwitch_, &FitSegmented::picked, this, [this](int index) {
        const auto all = ostrakel::allCases<ProvMode>();
        if (index >= 0 && index < int(all.size())) {
            ctx_.pick(all[std::size_t(index)]);
        }
    });
    head->addWidget(modeSwitch_);
    if (mode_ == ProvMode::vizu) {
        circuitSwitch_ = new FitSegmented({QStringLiteral("OC"), QStringLiteral("CCR")}, 0, header);
        circuitSwitch_->setStem(QStringLiteral("plan.circuit"));
        connect(circuitSwitch_, &FitSegmented::picked, this, [this](int index) {
            const auto circuit =
                index == 1 ? ostrakel::ProvCircuit::ccr : ostrakel::ProvCircuit::oc;
            ctx_.vm().update(ProvMode::vizu, [circuit](ostrakel::ModeTree t) {
                return ostrakel::Duzedurid::setCircuit(t, circuit);
            });
        });
        head->addWidget(circuitSwitch_);
    }
    outer->addWidget(header);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("plan.treeScroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The bar stays: a step that grows past the page would otherwise bring it and shift the
    // centred column sideways under the pointer.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* holder = new QWidget;
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(16, 0, 16, 24);
    auto* column = new QWidget(holder);
    column->setMaximumWidth(760);
    centre->addStretch(0);
    centre->addWidget(column, 1);
    centre->addStretch(0);
    list_ = new QVBoxLayout(column);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(0);
    plates_ = new QWidget(column);
    plates_->setObjectName(QStringLiteral("plan.plates"));
    auto* plates = new QVBoxLayout(plates_);
    plates->setContentsMargins(0, 0, 0, 0);
    plates->setSpacing(0);
    stale_ = new StalePlate(ctx_, mode_, plates_);
    // Never shown nor laid out: the plate measured for the room kept before it comes.
    staleRoom_ = new StalePlate(ctx_, mode_, plates_);
    staleRoom_->hide();
    staleRoom_->setObjectName(QString());
    for (auto* part : staleRoom_->findChildren<QWidget*>()) {
        part->setObjectName(QString());
    }
    diff_ = new DiffPlate(ctx_, mode_, plates_);
    plates->addWidget(stale_);
    plates->addWidget(diff_);
    gap_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    plates->addItem(gap_);
    plates->addStretch(1);
    list_->addWidget(plates_);
    plates_->installEventFilter(this);
    route_ = new QPushButton(column);
    route_->setObjectName(QStringLiteral("plan.addRoute"));
    route_->setFlat(true);
    route_->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; "
                                         "color: #0a64d6; padding: 0 0 8px 34px; }"));
    connect(route_, &QPushButton::clicked, this, [this] {
        ctx_.vm().update(mode_,
                         [](ostrakel::ModeTree t) { return ostrakel::Duzedurid::addRoute(t); });
    });
    list_->addStretch(1);
    scroll_->setWidget(holder);
    outer->addWidget(scroll_, 1);

    bar_ = new PlanBottomBar(ctx_, mode_, this);
    outer->addWidget(bar_);

    connect(&ctx_.store().guided(), &StoreGuided::changed, this, [this](int) { schedule(); });
    connect(&ctx_, &PlanTabContext::stateChanged, this, [this] { schedule(); });
    connect(&ctx_.store(), &Store::unitsChanged, this, [this] { schedule(); });
    connect(&ctx_.store(), &Store::languageChanged, this, [this] { schedule(); });
    redraw();
}

StepRow* StepTreePage::row(ProvNode node) const {
    const auto found = rows_.find(node);
    return found == rows_.end() ? nullptr : found->second;
}

void StepTreePage::schedule() {
    if (pending_) {
        return;
    }
    pending_ = true;
    QMetaObject::invokeMethod(this, &StepTreePage::redraw, Qt::QueuedConnection);
}

void StepTreePage::placeRows(const std::vector<ProvNode>& steps) {
    // Rows of steps still listed stay (with their editor); the others go.
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (std::find(steps.begin(), steps.end(), it->first) == steps.end()) {
            GuidedUi::retire(it->second);
            it = rows_.erase(it);
        } else {
            list_->removeWidget(it->second);
            ++it;
        }
    }
    list_->removeWidget(route_);
    // After the plates.
    int at = 1;
    for (auto node : steps) {
        auto& slot = rows_[node];
        if (!slot) {
            slot = new StepRow(ctx_, mode_, node, list_->parentWidget());
            ++rowsMade_;
        }
        list_->insertWidget(at++, slot);
        if (node == ProvNode::dt) {
            list_->insertWidget(at++, route_, 0, Qt::AlignLeft);
        }
    }
    steps_ = steps;
}

void StepTreePage::applyHeader() {
    relabel(modeSwitch_, modeTitles());
    modeSwitch_->setCurrent(modeIndex(mode_));
    modeSwitch_->setAccessibleName(q(StepTreeText::changeMode()));
    if (back_) {
        back_->setText(QStringLiteral("\u2039  ") + Catalog::text(2763));
    }
    if (circuitSwitch_) {
        const auto circuit = ctx_.vm().tree(ProvMode::vizu).answers.circuit;
        circuitSwitch_->setCurrent(circuit == ostrakel::ProvCircuit::ccr ? 1 : 0);
        circuitSwitch_->setAccessibleName(q(StepTreeText::circuit()));
    }
}

void StepTreePage::redraw() {
    pending_ = false;
    // The step whose editor holds the focus: when "Next" closes it, the focus goes on to the
    // next step's first control, not wherever the Tab chain runs on from the closed one.
    QWidget* focused = QApplication::focusWidget();
    StepRow* editing = nullptr;
    ProvNode editingNode = ProvNode::mode;
    for (const auto& [node, row] : rows_) {
        if (focused != nullptr && row->body() == StepRow::Body::editor &&
            row->isAncestorOf(focused)) {
            editing = row;
            editingNode = node;
        }
    }
    auto& vm = ctx_.vm();
    const auto tree = vm.tree(mode_);
    const auto looks =
        StepTreeRules::rows(tree, ctx_.state().gasAsk, ostrakel::NodeValue::pickFails(tree, vm),
                            ostrakel::DuzeduridGasFork::hasManualWarning(tree, vm.context()));
    std::vector<ProvNode> steps;
    steps.reserve(looks.size());
    for (const auto& look : looks) {
        steps.push_back(look.node);
    }
    if (steps != steps_) {
        placeRows(steps);
    }
    applyHeader();
    for (const auto& look : looks) {
        rows_.at(look.node)->apply(tree, look);
    }
    const bool routeShown = StepTreeRules::offersRoute(tree) && rows_.contains(ProvNode::dt);
    route_->setVisible(routeShown);
    if (routeShown) {
        route_->setText(QStringLiteral("\u2295 ") + q(StepTreeText::setRoute()));
    }
    // A change of units is made away from the page: its word goes to the bar at the foot, as
    // a plate above the steps would push them down with no control under the pointer to hold.
    const bool staleShown = tree.stale && !StepTreeRules::staleByUnitsAlone(tree);
    stale_->setVisible(staleShown);
    if (staleShown) {
        stale_->apply(tree);
    }
    // The model keeps one difference for all modes: it belongs to the tree whose plan it
    // ends with, and only that tree's page may keep or restore it.
    const auto& diff = vm.lastDiff();
    const bool diffShown = diff && !tree.stale && tree.summary == diff->after;
    diff_->setVisible(diffShown);
    if (diffShown) {
        diff_->apply(*diff);
    }
    gap_->changeSize(0, staleShown || diffShown ? plateGap : 0, QSizePolicy::Minimum,
                     QSizePolicy::Fixed);
    plates_->layout()->invalidate();
    keepPlatesRoom();
    list_->invalidate();
    bar_->apply(tree);
    ++redraws_;
    std::optional<ProvNode> opened;
    for (const auto node : steps_) {
        if (rows_.at(node)->body() == StepRow::Body::editor) {
            opened = node;
            break;
        }
    }
    if (opened != opened_) {
        opened_ = opened;
        if (opened && isVisible()) {
            bringIntoView(*opened);
        }
    }
    if (editing != nullptr && (!rows_.contains(editingNode) || rows_.at(editingNode) != editing ||
                               editing->body() != StepRow::Body::editor)) {
        focusOpenStep();
    }
}

void StepTreePage::focusOpenStep() {
    // A new body's controls are shown by its layout on the next turn of the event loop.
    QMetaObject::invokeMethod(
        this,
        [this] {
            for (const auto node : steps_) {
                auto* row = rows_.at(node);
                const auto body = row->body();
                if ((body == StepRow::Body::editor || body == StepRow::Body::summary) &&
                    row->focusBody()) {
                    return;
                }
            }
        },
        Qt::QueuedConnection);
}

void StepTreePage::bringIntoView(ProvNode node) {
    // After the redraw's layouts, and after the page has held the pressed control still: the
    // step is the diver's next place, not the control that opened it.
    QMetaObject::invokeMethod(
        this,
        [this, node] {
            const auto found = rows_.find(node);
            if (found == rows_.end() || found->second->body() != StepRow::Body::editor ||
                scroll_->widget() == nullptr) {
                return;
            }
            StepRow* row = found->second;
            StayStill::letGo(scroll_);
            for (int pass = 0; pass < 3; ++pass) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            }
            constexpr int margin = 8;
            constexpr int foot = 80;
            auto* bar = scroll_->verticalScrollBar();
            const int view = scroll_->viewport()->height();
            const int top = row->mapTo(scroll_->widget(), QPoint(0, 0)).y();
            const int bottom = top + row->height();
            if (top < bar->value()) {
                bar->setValue(top - margin);
            } else if (top + foot > bar->value() + view) {
                // Only its title would show at the foot of the view: as much of the step as
                // fits, its top staying in view. A step whose controls show stays where it is,
                // with the row closed above it.
                bar->setValue(std::min(top - margin, bottom + margin - view));
            }
            QWidget* focus = QApplication::focusWidget();
            if (focus == nullptr || !row->isAncestorOf(focus)) {
                row->focusBody();
            }
        },
        Qt::QueuedConnection);
}

bool StepTreePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == plates_ && event->type() == QEvent::Resize) {
        keepPlatesRoom();
    }
    return QWidget::eventFilter(watched, event);
}

void StepTreePage::keepPlatesRoom() {
    const int width = plates_->width();
    // Kept from the start: room that came with the first plan would push every step down.
    if (width <= 0) {
        return;
    }
    const int shown = plates_->layout()->totalHeightForWidth(width);
    const int needed = std::max(shown, staleRoom_->roomFor(width) + plateGap);
    // The room is the plate's at this width: one measured while the page was still being laid
    // out at another width would leave a blank. At one width it only grows, so a plate that
    // goes leaves the page where it was.
    if (needed > keptPlates_ || width != keptWidth_) {
        keptPlates_ = needed;
        keptWidth_ = width;
        plates_->setMinimumHeight(keptPlates_);
    }
}

} // namespace trevanor
