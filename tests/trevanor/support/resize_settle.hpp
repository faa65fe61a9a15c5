// Whether a window's layout comes to rest at a size: resize events counted, and cut off past a
// bound so a layout that feeds itself fails its test instead of hanging it or overflowing the
// stack; and whether a slate's rows are drawn whole at that size.
#pragma once

#include "tests/trevanor/support/wait_bounds.hpp"
#include "trevanor/planner/slate_cards.hpp"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QWidget>

namespace trevanor::tests {

/// Far above what one resize of a sheet costs, far below a layout that feeds itself.
inline constexpr int resizeBound = 4000;

/// Counts the resize events the application delivers while it lives; past `bound` it eats
/// them, which ends a loop of widgets that resize each other.
class ResizeCounter : public QObject {
public:
    explicit ResizeCounter(int bound) : bound_(bound) { qApp->installEventFilter(this); }
    ~ResizeCounter() override { qApp->removeEventFilter(this); }
    ResizeCounter(const ResizeCounter&) = delete;
    ResizeCounter& operator=(const ResizeCounter&) = delete;

    int count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            ++count_;
            if (count_ > bound_) {
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int bound_;
    int count_ = 0;
};

/// What resizing a window and letting its layout run did.
struct Settled {
    int resizes = 0;      ///< resize events while it settled
    int resizesAfter = 0; ///< resize events in one more round of layout work: 0 once at rest
};

/// Resizes `window` to `size`, runs the layout work that posted, then one more round.
inline Settled settleAt(QWidget& window, QSize size, int bound) {
    Settled out;
    {
        ResizeCounter counter(bound);
        window.resize(size);
        settleLayouts();
        out.resizes = counter.count();
    }
    ResizeCounter again(bound);
    settleLayouts();
    out.resizesAfter = again.count();
    return out;
}

/// The first slate row not drawn whole inside `card`; empty when every row is.
inline QString clippedSlateRow(QWidget& card) {
    (void)card.grab();
    for (auto* table : card.findChildren<SlateTableLabel*>()) {
        if (table->isVisibleTo(&card) && table->drawnLines() != int(table->lines().size())) {
            return table->lines().value(table->drawnLines());
        }
    }
    for (auto* label : card.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&card)) {
            continue;
        }
        if (label->wordWrap() && label->height() < label->heightForWidth(label->width())) {
            return label->text();
        }
        const QRect inCard(label->mapTo(&card, QPoint(0, 0)), label->size());
        if (inCard.top() < 0 || inCard.bottom() >= card.height()) {
            return label->text();
        }
    }
    return {};
}

} // namespace trevanor::tests
