// Where the diver left a page, so that the same page built anew comes back as it was left.
#include "trevanor/widgets/page_mark.hpp"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace trevanor {

namespace {

/// A widget's step on the way down from the page: its object name, else its class and its place
/// among its siblings of that class, so that unnamed boxes of a page built the same way match.
QString stepOf(const QWidget& widget) {
    if (!widget.objectName().isEmpty()) {
        return widget.objectName();
    }
    const char* kind = widget.metaObject()->className();
    int index = 0;
    if (const QObject* parent = widget.parent()) {
        for (const QObject* sibling : parent->children()) {
            if (sibling == &widget) {
                break;
            }
            if (sibling->isWidgetType() && sibling->objectName().isEmpty() &&
                qstrcmp(sibling->metaObject()->className(), kind) == 0) {
                ++index;
            }
        }
    }
    return QStringLiteral("<%1#%2>").arg(QLatin1String(kind)).arg(index);
}

/// The steps from `page` down to `widget`, outermost first; empty for one not on the page.
QStringList pathOf(const QWidget& page, const QWidget& widget) {
    QStringList out;
    for (const QWidget* at = &widget; at != &page; at = at->parentWidget()) {
        if (at == nullptr) {
            return {};
        }
        out.prepend(stepOf(*at));
    }
    return out;
}

QWidget* byPath(QWidget& page, const QStringList& path) {
    QWidget* at = &page;
    for (const QString& step : path) {
        QWidget* next = nullptr;
        for (QObject* child : at->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget != nullptr && stepOf(*widget) == step) {
                next = widget;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        at = next;
    }
    return at;
}

/// The widget at `path`, or else the one visible widget of the page with its own name: a page
/// may hang its parts under other parents as its width changes.
QWidget* find(QWidget& page, const QStringList& path) {
    if (QWidget* exact = byPath(page, path)) {
        return exact;
    }
    if (path.isEmpty() || path.back().startsWith(QLatin1Char('<'))) {
        return nullptr;
    }
    QWidget* only = nullptr;
    for (QWidget* each : page.findChildren<QWidget*>(path.back())) {
        if (each->isVisibleTo(&page)) {
            if (only != nullptr) {
                return nullptr;
            }
            only = each;
        }
    }
    return only;
}

/// Puts one page back while it settles; lives as long as the page, or until the diver takes
/// over. A place once reached is held: a page still settling (a result that comes late, a
/// deferred rebuild) may shrink for a moment and clamp its bar, and the place comes back as the
/// page grows again. A scroll made on purpose (a step brought into view) lets that bar go.
class Restorer : public QObject {
public:
    Restorer(QWidget& page, const std::vector<PageMark::Scroll>& scrolls, QStringList focus)
        : QObject(&page), page_(&page), focus_(std::move(focus)) {
        for (const auto& scroll : scrolls) {
            for (const auto& [orientation, value] :
                 {std::pair{Qt::Vertical, scroll.vertical},
                  std::pair{Qt::Horizontal, scroll.horizontal}}) {
                if (value != 0) {
                    bars_.push_back(
                        {scroll.path, orientation, value, nullptr, nullptr, nullptr, false});
                }
            }
        }
        qApp->installEventFilter(this);
        // After the page's first layout pass, and again whenever what it holds changes.
        schedule();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Wheel:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            if (auto* widget = qobject_cast<QWidget*>(watched);
                widget != nullptr && page_ != nullptr &&
                (widget == page_ || page_->isAncestorOf(widget))) {
                done();
            }
            break;
        case QEvent::LayoutRequest:
        case QEvent::Resize:
        case QEvent::Show:
            if (watched->isWidgetType() && page_ != nullptr &&
                (watched == page_ || page_->isAncestorOf(static_cast<QWidget*>(watched)))) {
                schedule();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    struct Bar {
        QStringList path;
        Qt::Orientation orientation;
        int value;
        QPointer<QScrollBar> bar;
        /// The area's content when the place was last put back: content built anew starts at
        /// the top, which is no scroll of anyone's.
        QPointer<QScrollArea> area;
        QPointer<QWidget> content;
        bool letGo;
        /// Where the bar stood when last seen.
        int last = 0;
    };

    void schedule() {
        if (pending_) {
            return;
        }
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            attempt();
        });
    }

    void attempt() {
        if (page_ == nullptr || !page_->isVisible()) {
            return;
        }
        // Every bar set before any is judged: one may widen another's range.
        for (auto& held : bars_) {
            if (held.letGo) {
                continue;
            }
            auto* area = qobject_cast<QScrollArea*>(find(*page_, held.path));
            if (area == nullptr) {
                continue;
            }
            QScrollBar* bar = held.orientation == Qt::Vertical ? area->verticalScrollBar()
                                                               : area->horizontalScrollBar();
            if (bar != held.bar) {
                // An area built anew once more: its bar is held from now on.
                if (held.bar != nullptr) {
                    held.bar->disconnect(this);
                }
                held.bar = bar;
                held.area = area;
                connect(bar, &QScrollBar::valueChanged, this, [this, bar] { moved(bar); });
                connect(bar, &QScrollBar::rangeChanged, this, [this] { schedule(); });
            }
            held.content = area->widget();
            if (bar->value() != held.value) {
                setting_ = true;
                bar->setValue(held.value);
                setting_ = false;
            }
            held.last = bar->value();
        }
        if (!focus_.isEmpty()) {
            if (QWidget* control = find(*page_, focus_);
                control != nullptr && control->isVisible() && control->isEnabled()) {
                control->setFocus(Qt::OtherFocusReason);
                focus_.clear();
            }
        }
        finishIfDone();
    }

    /// A bar moved by other than this: held to its end by a range too short for the place, reset
    /// with its area's content built anew, or put back nearer the place, it waits for the page
    /// to grow; moved away from the place, it was scrolled on purpose.
    void moved(const QScrollBar* bar) {
        if (setting_) {
            return;
        }
        for (auto& held : bars_) {
            if (held.bar != bar || held.letGo) {
                continue;
            }
            const int was = std::exchange(held.last, bar->value());
            if (bar->value() == held.value) {
                continue;
            }
            const bool clamped = bar->value() == bar->maximum() && bar->maximum() < held.value;
            const bool rebuilt = held.area != nullptr &&
                                 (held.content == nullptr || held.area->widget() != held.content);
            // A part of the page keeping its own place puts the bar back nearer this one.
            const bool nearer = std::abs(bar->value() - held.value) < std::abs(was - held.value);
            if (clamped || rebuilt || nearer) {
                schedule();
            } else {
                held.letGo = true;
            }
        }
        finishIfDone();
    }

    void finishIfDone() {
        const bool holding =
            std::any_of(bars_.begin(), bars_.end(), [](const Bar& held) { return !held.letGo; });
        if (!holding && focus_.isEmpty()) {
            done();
        }
    }

    void done() {
        if (finished_) {
            return;
        }
        finished_ = true;
        qApp->removeEventFilter(this);
        for (auto& held : bars_) {
            if (held.bar != nullptr) {
                held.bar->disconnect(this);
            }
        }
        deleteLater();
    }

    QPointer<QWidget> page_;
    std::vector<Bar> bars_;
    QStringList focus_;
    bool pending_ = false;
    bool setting_ = false;
    bool finished_ = false;
};

} // namespace

PageMark PageMark::of(const QWidget& page, const QWidget* focus) {
    PageMark mark;
    QList<const QScrollArea*> areas;
    if (const auto* self = qobject_cast<const QScrollArea*>(&page)) {
        areas << self;
    }
    for (const QScrollArea* area : page.findChildren<QScrollArea*>()) {
        areas << area;
    }
    for (const QScrollArea* area : areas) {
        const int vertical = area->verticalScrollBar()->value();
        const int horizontal = area->horizontalScrollBar()->value();
        if ((vertical != 0 || horizontal != 0) && area->isVisible()) {
            mark.scrolls_.push_back({pathOf(page, *area), vertical, horizontal});
        }
    }
    if (focus != nullptr && page.isAncestorOf(focus)) {
        mark.focus_ = pathOf(page, *focus);
    }
    return mark;
}

void PageMark::restore(QWidget& page) const {
    if (empty()) {
        return;
    }
    new Restorer(page, scrolls_, focus_);
}

} // namespace trevanor
