// A vertical scroll area as tall as its content at its width.
#include "trevanor/controls/fit_scroll_area.hpp"

#include <QEvent>
#include <QResizeEvent>

#include <algorithm>

namespace trevanor {

FitScrollArea::FitScrollArea(QWidget* content, int minimumLines, QWidget* parent)
    : QScrollArea(parent), minimumLines_(minimumLines) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(content);
    content->installEventFilter(this);
}

int FitScrollArea::contentHeight() const {
    const QWidget* content = widget();
    if (!content) {
        return 0;
    }
    // Wrapped texts grow with less width: the height is the one at the width we have.
    const int width =
        std::max(content->minimumSizeHint().width(), this->width() - 2 * frameWidth());
    const int wrapped = content->hasHeightForWidth() ? content->heightForWidth(width) : -1;
    return wrapped >= 0 ? wrapped : content->sizeHint().height();
}

QSize FitScrollArea::sizeHint() const {
    const QWidget* content = widget();
    const int frame = 2 * frameWidth();
    const int width = content ? content->sizeHint().width() : 0;
    return {width + frame, contentHeight() + frame};
}

QSize FitScrollArea::minimumSizeHint() const {
    const QWidget* content = widget();
    const int frame = 2 * frameWidth();
    const int width = content ? content->minimumSizeHint().width() : 0;
    const int least = std::min(contentHeight(), minimumLines_ * fontMetrics().height());
    return {width + frame, least + frame};
}

bool FitScrollArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
    }
    return QScrollArea::eventFilter(watched, event);
}

void FitScrollArea::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) {
        updateGeometry();
    }
}

} // namespace trevanor
