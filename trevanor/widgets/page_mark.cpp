// Where the diver left a page, so that the same page built anew comes back as it was left.
#include "trevanor/widgets/page_mark.hpp"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <iterator>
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

/// Puts one page back while it settles; lives as long as the page, or until all is back or the
/// diver takes over.
class Restorer : public QObject {
public:
    Restorer(QWidget& page, std::vector<PageMark::Scroll> scrolls, QStringList focus)
        : QObject(&page), page_(&page), scrolls_(std::move(scrolls)), focus_(std::move(focus)) {
        qApp->installEventFilter(this);
        // After the page's first layout pass, and again whenever what it holds changes.
        QTimer::singleShot(0, this, [this] { attempt(); });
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
            if (!pending_ && watched->isWidgetType() && page_ != nullptr &&
                page_->isAncestorOf(static_cast<QWidget*>(watched))) {
                pending_ = true;
                QTimer::singleShot(0, this, [this] {
                    pending_ = false;
                    attempt();
                });
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void attempt() {
        if (page_ == nullptr || !page_->isVisible()) {
            return;
        }
        for (auto it = scrolls_.begin(); it != scrolls_.end();) {
            auto* area = qobject_cast<QScrollArea*>(find(*page_, it->path));
            // Both bars set before either is asked: the second may widen the first's range.
            bool placed = false;
            if (area != nullptr) {
                const bool down = place(area->verticalScrollBar(), it->vertical);
                const bool across = place(area->horizontalScrollBar(), it->horizontal);
                placed = down && across;
            }
            it = placed ? scrolls_.erase(it) : std::next(it);
        }
        bool all = scrolls_.empty();
        if (!focus_.isEmpty()) {
            if (QWidget* control = find(*page_, focus_);
                control != nullptr && control->isVisible() && control->isEnabled()) {
                control->setFocus(Qt::OtherFocusReason);
                focus_.clear();
            } else {
                all = false;
            }
        }
        if (all) {
            done();
        }
    }

    /// As near the value as the bar's range allows now; true once it stands there.
    static bool place(QScrollBar* bar, int value) {
        bar->setValue(value);
        return bar->value() == value;
    }

    void done() {
        qApp->removeEventFilter(this);
        deleteLater();
    }

    QPointer<QWidget> page_;
    std::vector<PageMark::Scroll> scrolls_;
    QStringList focus_;
    bool pending_ = false;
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
