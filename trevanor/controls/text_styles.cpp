// The few text styles the shared controls use: headline, caption, secondary.
#include "trevanor/controls/text_styles.hpp"

#include "trevanor/controls/field_parts.hpp"

#include <QLabel>

namespace trevanor::TextStyles {

void headline(QLabel* label) {
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.1);
    label->setFont(font);
}

void caption(QLabel* label) {
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
}

void note(QLabel* label) {
    caption(label);
    FieldParts::dim(label);
    label->setWordWrap(true);
}

} // namespace trevanor::TextStyles
