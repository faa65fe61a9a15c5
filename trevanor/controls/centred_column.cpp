// A scrolling page whose content keeps a readable width, centred in wide windows.
#include "trevanor/controls/centred_column.hpp"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace trevanor {

namespace {

class MarginWheel : public QObject {
public:
    MarginWheel(QWidget* page, QAbstractScrollArea* area) : QObject(page), area_(area) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || !area_ || watched != parent()) {
            return false;
        }
        // The column's own wheel turns never come here: only the margins' do, or the column's
        // at its end, which its bar ignores again.
        QCoreApplication::sendEvent(area_->verticalScrollBar(), event);
        return true;
    }

private:
    QPointer<QAbstractScrollArea> area_;
};

} // namespace

void scrollFromMargins(QWidget* page, QAbstractScrollArea* area) {
    page->installEventFilter(new MarginWheel(page, area));
}

QScrollArea* centredScroll(QWidget* content, int maxWidth, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget(scroll);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    content->setParent(holder);
    content->setMaximumWidth(maxWidth);
    row->addStretch(0);
    row->addWidget(content, 1);
    row->addStretch(0);
    scroll->setWidget(holder);
    return scroll;
}

} // namespace trevanor
