// Nothing moves under the pointer: a page that grows or shrinks above the control just used
// scrolls so that the control stays where the diver left it.
#include "trevanor/widgets/stay_still.hpp"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QInputEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace trevanor {

namespace {

/// The innermost scroll area whose page holds `widget`.
QScrollArea* areaOf(QWidget* widget) {
    // The window itself may be the area, as a sheet that is one scrolling page.
    for (QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(at);
        if (area != nullptr && area->widget() != nullptr && area->widget()->isAncestorOf(widget)) {
            return area;
        }
        if (at->isWindow()) {
            break;
        }
    }
    return nullptr;
}

/// A widget's name on the way up to its page: its object name, else its class.
QString nameOf(const QWidget* widget) {
    return widget->objectName().isEmpty()
               ? QStringLiteral("<%1>").arg(QLatin1String(widget->metaObject()->className()))
               : widget->objectName();
}

bool holds(const QLayout* layout, const QWidget* widget) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget || (item->layout() && holds(item->layout(), widget))) {
            return true;
        }
    }
    return false;
}

/// A widget put into the layout of a shown parent is shown by Qt on a later turn, and a layout
/// pass that runs before then gives it no room: what lies below it stands, for that turn, where
/// it will not stay.
bool showPending(const QWidget* page) {
    for (const QWidget* each : page->findChildren<QWidget*>()) {
        const QWidget* parent = each->parentWidget();
        if (each->isHidden() && !each->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
            !each->isWindow() && parent != nullptr && parent->isVisible() &&
            parent->layout() != nullptr && holds(parent->layout(), each)) {
            return true;
        }
    }
    return false;
}

bool over(const QWidget* widget, const QPoint& global) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()).contains(global);
}

/// Moves the focus out of `going` before it goes, to the next control in Tab order, as Qt
/// would: Qt's own move asks the scroll area to bring that control into view, and the page
/// scrolls away from under the pointer.
void passFocusOn(QWidget* going) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || going->isWindow() || (focus != going && !going->isAncestorOf(focus)) ||
        areaOf(going) == nullptr) {
        return;
    }
    const QWidget* window = going->window();
    for (QWidget* next = focus->nextInFocusChain(); next != nullptr && next != focus;
         next = next->nextInFocusChain()) {
        if (next == going || going->isAncestorOf(next) || next->window() != window ||
            next->focusProxy() != nullptr) {
            continue;
        }
        if ((next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && next->isEnabled() &&
            next->isVisible()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace

void StayStill::install(QCoreApplication& app) {
    if (app.findChild<StayStill*>(QString(), Qt::FindDirectChildrenOnly) != nullptr) {
        return;
    }
    app.installEventFilter(new StayStill(&app));
}

void StayStill::letGo(const QScrollArea* area) {
    auto* filter = qApp != nullptr
                       ? qApp->findChild<StayStill*>(QString(), Qt::FindDirectChildrenOnly)
                       : nullptr;
    if (filter == nullptr || area == nullptr || filter->area() != area) {
        return;
    }
    filter->release();
}

void StayStill::release() {
    giveBack();
    control_ = nullptr;
    chain_.clear();
    path_.clear();
    // The layouts and the scroll that follow move widgets under the still pointer: none of
    // them is the diver's new anchor.
    pointer_ = QCursor::pos();
    letGo_ = true;
}

std::optional<int> StayStill::yOf(const QWidget* widget) const {
    // Mapping to a viewport that is not the widget's ancestor walks off the top of its parents.
    if (!area() || widget == nullptr || !area()->viewport()->isAncestorOf(widget)) {
        return std::nullopt;
    }
    return widget->mapTo(area()->viewport(), QPoint(0, 0)).y();
}

void StayStill::record() {
    // The control and the widgets around it up to the page: if the control itself goes (a note
    // that was under the pointer), the row that held it stays put instead.
    chain_.clear();
    const QScrollArea* held = area();
    if (held == nullptr) {
        return;
    }
    for (QWidget* at = control_; at != nullptr && at != held->widget(); at = at->parentWidget()) {
        if (const auto y = yOf(at)) {
            Link link{at, *y, nullptr, 0};
            // Siblings stand in the parent's layout, not in child order: the nearest by place.
            for (QObject* child : at->parentWidget()->children()) {
                auto* sibling = qobject_cast<QWidget*>(child);
                if (sibling == nullptr || sibling == at || !sibling->isVisible()) {
                    continue;
                }
                const auto top = yOf(sibling);
                if (top && *top >= *y + at->height() && (!link.below || *top < link.belowY)) {
                    link.below = sibling;
                    link.belowY = *top;
                }
            }
            chain_.push_back(std::move(link));
        }
    }
    // A control rebuilt under the pointer is found again by its names; one that went for good
    // leaves the names it had.
    if (!chain_.empty() && chain_.front().widget == control_ && control_->isVisible()) {
        path_.clear();
        for (QWidget* at = control_; at != nullptr && at != held->widget();
             at = at->parentWidget()) {
            path_ << nameOf(at);
        }
        const int room = roomPage_ == held->widget() ? room_ : 0;
        pathY_ = control_->mapTo(held->widget(), QPoint(0, 0)).y() - room;
    }
}

QWidget* StayStill::foundAgain() const {
    const QScrollArea* held = area();
    if (held == nullptr || held->widget() == nullptr || path_.isEmpty() ||
        path_.front().startsWith(QLatin1Char('<'))) {
        return nullptr;
    }
    QWidget* page = held->widget();
    const int room = roomPage_ == page ? room_ : 0;
    // Of several with the same names (rows of a list), the one nearest the place it had. A
    // control whose whole view was swapped for another built alike (a step's list shown in
    // another frame) keeps its own name but not its parents': it is found by that name alone
    // when no control bears all of them.
    QWidget* best = nullptr;
    bool bestWhole = false;
    int bestOff = 0;
    for (QWidget* each : page->findChildren<QWidget*>(path_.front())) {
        if (!each->isVisible() || nameOf(each) != path_.front()) {
            continue;
        }
        QWidget* up = each;
        bool same = true;
        for (const QString& name : path_) {
            if (up == nullptr || up == page || nameOf(up) != name) {
                same = false;
                break;
            }
            up = up->parentWidget();
        }
        const bool whole = same && up == page;
        if (bestWhole && !whole) {
            continue;
        }
        const int off = std::abs(each->mapTo(page, QPoint(0, 0)).y() - room - pathY_);
        if (best == nullptr || (whole && !bestWhole) || off < bestOff) {
            best = each;
            bestWhole = whole;
            bestOff = off;
        }
    }
    return best;
}

QWidget* StayStill::parentAgain(std::size_t level) const {
    const QScrollArea* held = area();
    if (held == nullptr || held->widget() == nullptr || level >= chain_.size() ||
        std::ssize(path_) != std::ssize(chain_) || path_[qsizetype(level)].startsWith('<')) {
        return nullptr;
    }
    // Only a part built anew with every name up to the page is the same part: one found by
    // its own name alone could be any row of the page.
    QWidget* page = held->widget();
    const QStringList names = path_.mid(qsizetype(level));
    QWidget* best = nullptr;
    int bestOff = 0;
    for (QWidget* each : page->findChildren<QWidget*>(names.front())) {
        if (!each->isVisible() || nameOf(each) != names.front()) {
            continue;
        }
        QWidget* up = each;
        bool same = true;
        for (const QString& name : names) {
            if (up == nullptr || up == page || nameOf(up) != name) {
                same = false;
                break;
            }
            up = up->parentWidget();
        }
        const auto y = yOf(each);
        if (!same || up != page || !y) {
            continue;
        }
        const int off = std::abs(*y - chain_[level].y);
        if (best == nullptr || off < bestOff) {
            best = each;
            bestOff = off;
        }
    }
    return best;
}

void StayStill::keepRoom(int room, int floor) {
    QScrollArea* held = area();
    QWidget* page = held != nullptr ? held->widget() : nullptr;
    // A page that went keeps nothing: whatever was kept for it is no one's.
    if (!roomPage_ || roomPage_ != page) {
        giveBack();
    }
    if (page == nullptr || (room == room_ && floor == floor_)) {
        return;
    }
    if (!roomPage_) {
        roomBase_ = page->contentsMargins();
        floorBase_ = page->minimumHeight();
        roomPage_ = page;
        roomView_ = held->viewport();
    }
    if (room != room_) {
        room_ = room;
        page->setContentsMargins(roomBase_ + QMargins(0, room, 0, 0));
    }
    if (floor != floor_) {
        floor_ = floor;
        page->setMinimumHeight(std::max(floorBase_, floor));
    }
    if (room == 0 && floor == 0) {
        roomPage_ = nullptr;
        roomView_ = nullptr;
    }
}

void StayStill::giveBack() {
    if (roomPage_) {
        if (room_ != 0) {
            roomPage_->setContentsMargins(roomBase_);
        }
        if (floor_ != 0) {
            roomPage_->setMinimumHeight(floorBase_);
        }
    }
    roomPage_ = nullptr;
    roomView_ = nullptr;
    room_ = 0;
    floor_ = 0;
}

void StayStill::pointerAt(const QPoint& global) {
    if (!roomPage_) {
        return;
    }
    if (roomView_ &&
        QRect(roomView_->mapToGlobal(QPoint(0, 0)), roomView_->size()).contains(global)) {
        return;
    }
    // The page closes up behind the pointer; the anchor goes with the room, or the room would
    // be taken again at once to hold it.
    giveBack();
    control_ = nullptr;
    chain_.clear();
    path_.clear();
}

QScrollArea* StayStill::area() const {
    return qobject_cast<QScrollArea*>(area_.data());
}

void StayStill::anchor(QWidget* control) {
    auto* found = areaOf(control);
    if (found == nullptr) {
        // A sheet over the page takes the diver's hand off it: what the page does once the
        // sheet is answered is no move under the pointer, and the anchor left behind (often
        // a button gone with the sheet's answer) would hold the row below it instead. A popup
        // belongs to the control that opened it.
        const QWidget* window = control->window();
        if (area() && window != area()->window() && window->windowType() != Qt::Popup &&
            window->windowType() != Qt::ToolTip) {
            giveBack();
            control_ = nullptr;
            chain_.clear();
            path_.clear();
        }
        return;
    }
    if (area_ != found) {
        if (auto* old = area()) {
            disconnect(old->verticalScrollBar(), nullptr, this, nullptr);
        }
        area_ = found;
        // The diver's own scrolling carries the anchor along; ours does not count, nor the
        // bar keeping its value within a range the page's new size changed.
        connect(found->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
            ranging_ = true;
            schedule();
        });
        connect(found->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            if (scrolling_ || ranging_ || !area()) {
                return;
            }
            // Room kept stands in for what the page lost under a still pointer. Scrolled on
            // purpose, the diver has moved on; kept, it is blank page the bar still reaches.
            if (roomPage_ && roomPage_ == area()->widget()) {
                release();
            } else if (control_) {
                record();
            }
        });
    }
    control_ = control;
    record();
}

bool StayStill::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
        if (watched->isWidgetType()) {
            // Enter events Qt makes when a widget comes or goes under a still pointer are the
            // very moves being undone: only the diver's own pointer moves the anchor.
            if (event->type() == QEvent::Enter) {
                const QPoint pointer = QCursor::pos();
                if (pointer == pointer_ && (control_ || !path_.isEmpty() || letGo_)) {
                    return false;
                }
                pointer_ = pointer;
                pointerAt(pointer);
            } else if (event->type() != QEvent::KeyPress) {
                pointerAt(static_cast<QSinglePointEvent*>(event)->globalPosition().toPoint());
            }
            auto* widget = static_cast<QWidget*>(watched);
            // Typing into a field while the pointer rests on the page holds what lies under
            // the pointer, the diver's next click.
            if (event->type() == QEvent::KeyPress && byPointer_ && control_ && area() &&
                areaOf(widget) == area() && over(area()->viewport(), QCursor::pos())) {
                return false;
            }
            byPointer_ = event->type() != QEvent::KeyPress;
            const auto when = static_cast<QInputEvent*>(event)->timestamp();
            // An event a control left passes on to its parents: the control stays the anchor.
            if (when == pressedAt_ && control_ && widget->isAncestorOf(control_)) {
                return false;
            }
            pressedAt_ = when;
            letGo_ = false;
            anchor(widget);
        }
        return false;
    case QEvent::Hide:
        // A minimised window hides its children too: the focus stays where the diver left it.
        if (watched->isWidgetType() && !event->spontaneous()) {
            passFocusOn(static_cast<QWidget*>(watched));
        }
        [[fallthrough]];
    case QEvent::Resize:
        // A window resized lays its pages out anew by the diver's own doing: nothing is held
        // through it, or the room kept would stay as blank page that the bar reaches.
        if (event->type() == QEvent::Resize && area() && watched == area()->window()) {
            release();
            return false;
        }
        [[fallthrough]];
    case QEvent::LayoutRequest:
    case QEvent::Show:
        // Something on the anchor's page changed its size: see where the anchor went once the
        // layouts have run.
        // A control rebuilt away is still looked for by its names.
        if ((control_ || !path_.isEmpty()) && area() && watched->isWidgetType() &&
            area()->widget() != nullptr &&
            (watched == area()->widget() ||
             area()->widget()->isAncestorOf(static_cast<QWidget*>(watched)))) {
            schedule();
        }
        return false;
    default:
        return false;
    }
}

void StayStill::schedule() {
    if (scheduled_) {
        return;
    }
    scheduled_ = true;
    QMetaObject::invokeMethod(this, &StayStill::settle, Qt::QueuedConnection);
}

void StayStill::settle() {
    scheduled_ = false;
    ranging_ = false;
    QScrollArea* held = area();
    if (held == nullptr || held->widget() == nullptr) {
        return;
    }
    // Its show comes as an event on the page, and the anchor is looked for again then.
    if (showPending(held->widget())) {
        return;
    }
    // A layout pass still waiting would move the anchor again: where it stands before that pass
    // is no place to hold. Its request reaches this filter and asks for another look.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    held = area();
    if (held == nullptr || held->widget() == nullptr) {
        return;
    }
    // The control itself, or its replacement after a rebuild, else the nearest row that held it.
    QWidget* at = nullptr;
    int was = 0;
    for (std::size_t i = 0; i < chain_.size() && at == nullptr; ++i) {
        QWidget* widget = chain_[i].widget;
        if (widget && widget->isVisible() && yOf(widget)) {
            at = widget;
            was = chain_[i].y;
        } else if (i == 0 && widget == control_.data()) {
            if (QWidget* again = foundAgain()) {
                at = again;
                was = chain_[i].y;
                control_ = again;
                chain_[i].widget = again;
            }
        } else if (i > 0) {
            // The control went with its part, and the part was built anew without it (a card
            // redrawn without the offer just taken): the part holds its place, not the row
            // that stood below the old one.
            if (QWidget* again = parentAgain(i)) {
                at = again;
                was = chain_[i].y;
                chain_[i].widget = again;
            }
        }
    }
    // All of it went: what stood nearest below it stays where it was.
    for (std::size_t i = 0; i < chain_.size() && at == nullptr && byPointer_; ++i) {
        QWidget* below = chain_[i].below;
        if (below && below->isVisible() && yOf(below)) {
            at = below;
            was = chain_[i].belowY;
        }
    }
    QWidget* page = held->widget();
    const bool kept = roomPage_ == page;
    const int room = kept ? room_ : 0;
    // Between a rebuild's passes the control may be nowhere: the room stays as it is until the
    // control is found again or the pointer leaves.
    if (at == nullptr) {
        return;
    }
    // Where the bar would stand with no room kept; what it cannot take up, the room does: at
    // the top what went above, a floor under the page's height what the page lost below the
    // view. Both come from where the control stands now, so a page rebuilt many times keeps no
    // more room than the control needs.
    auto* bar = held->verticalScrollBar();
    const int moved = *yOf(at) - was;
    const int bare = bar->value() + moved - room;
    const int value = std::max(0, bare);
    // Only a page that takes the area's size grows with its room; one of a fixed size would
    // squeeze its rows instead.
    const bool roomy = held->widgetResizable() && page->layout() != nullptr;
    const int keep = bare < 0 && roomy ? -bare : 0;
    // A floor, once the bar could not reach, follows the bar's place: the page's own height
    // may still be settling, and only the floor keeps it from closing up under the pointer.
    const int floor = roomy && value > 0 && (value > bar->maximum() || (kept && floor_ > 0))
                          ? value + held->viewport()->height()
                          : 0;
    // A page given a new height lays its rows out again: where they stand until then is no
    // place to hold.
    const bool resized = keep != room || floor != (kept ? floor_ : 0);
    if (resized) {
        keepRoom(keep, floor);
    }
    if (bar->value() != value) {
        scrolling_ = true;
        bar->setValue(value);
        scrolling_ = false;
    }
    // A move the page had no room to undo is not the new place: the layout passes that follow
    // often take it back, and the control must then come back under the pointer too.
    if (!resized && bar->value() == value && (keep > 0 || bare >= 0) && control_ &&
        control_->isVisible()) {
        record();
    }
}

} // namespace trevanor
