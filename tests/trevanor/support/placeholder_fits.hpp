// Whether a line edit draws its placeholder whole, as its style lays the text out.
#pragma once

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace trevanor::tests {

/// The placeholder is drawn whole in the field's text area, as the field lays it out.
inline bool placeholderFits(const QLineEdit& edit) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.hasFrame()
                           ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit)
                           : 0;
    const QRect contents =
        edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    const QMargins margins = edit.textMargins();
    // The line edit keeps two pixels free on each side of its text.
    const int room = contents.width() - margins.left() - margins.right() - 4;
    return edit.fontMetrics().horizontalAdvance(edit.placeholderText()) <= room;
}

} // namespace trevanor::tests
