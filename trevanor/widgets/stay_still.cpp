// Nothing moves under the pointer: a page that grows or shrinks above the control just used
// scrolls so that the control stays where the diver left it.
#include "trevanor/widgets/stay_still.hpp"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QInputEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace trevanor {

namespace {

/// The innermost scroll area whose page holds `widget`.
QScrollArea* areaOf(QWidget* widget) {
    for (QWidget* at = widget; at != nullptr && !at->isWindow(); at = at->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(at);
        if (area != nullptr && area->widget() != nullptr && area->widget()->isAncestorOf(widget)) {
            return area;
        }
    }
    return nullptr;
}

} // namespace

void StayStill::install(QCoreApplication& app) {
    if (app.findChild<StayStill*>(QString(), Qt::FindDirectChildrenOnly) != nullptr) {
        return;
    }
    app.installEventFilter(new StayStill(&app));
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
            chain_.emplace_back(at, *y);
        }
    }
}

QScrollArea* StayStill::area() const {
    return qobject_cast<QScrollArea*>(area_.data());
}

void StayStill::anchor(QWidget* control) {
    auto* found = areaOf(control);
    if (found == nullptr) {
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
            if (!scrolling_ && !ranging_ && control_ && area()) {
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
                if (pointer == pointer_ && control_) {
                    return false;
                }
                pointer_ = pointer;
            }
            auto* widget = static_cast<QWidget*>(watched);
            const auto when = static_cast<QInputEvent*>(event)->timestamp();
            // An event a control left passes on to its parents: the control stays the anchor.
            if (when == pressedAt_ && control_ && widget->isAncestorOf(control_)) {
                return false;
            }
            pressedAt_ = when;
            anchor(widget);
        }
        return false;
    case QEvent::LayoutRequest:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // Something on the anchor's page changed its size: see where the anchor went once the
        // layouts have run.
        if (control_ && area() && watched->isWidgetType() && area()->widget() != nullptr &&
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
    if (!area()) {
        return;
    }
    bool held = true;
    for (const auto& [widget, y] : chain_) {
        const auto now = widget && widget->isVisible() ? yOf(widget) : std::nullopt;
        if (now) {
            const int moved = *now - y;
            if (moved != 0) {
                auto* bar = area()->verticalScrollBar();
                const int before = bar->value();
                scrolling_ = true;
                bar->setValue(before + moved);
                scrolling_ = false;
                held = bar->value() - before == moved;
            }
            break;
        }
    }
    // A move the page had no room to undo is not the new place: the layout passes that follow
    // often take it back, and the control must then come back under the pointer too.
    if (held && control_ && control_->isVisible()) {
        record();
    }
}

} // namespace trevanor
