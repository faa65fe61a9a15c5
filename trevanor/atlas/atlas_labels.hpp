// The plain wrapping labels the atlas screens build their cards from.
#pragma once

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/text_styles.hpp"

#include <QLabel>
#include <QString>

#include <string>

namespace trevanor::AtlasLabels {

/// A plain-text label that wraps.
inline QLabel* wrapping(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

inline QLabel* wrapping(const std::string& text, QWidget* parent) {
    return wrapping(q(text), parent);
}

/// A wrapping label in the caption style.
inline QLabel* caption(const std::string& text, QWidget* parent) {
    auto* label = wrapping(text, parent);
    TextStyles::caption(label);
    return label;
}

/// A wrapping caption in the secondary colour.
inline QLabel* secondaryCaption(const std::string& text, QWidget* parent) {
    auto* label = wrapping(text, parent);
    TextStyles::note(label);
    return label;
}

inline void semibold(QWidget* widget) {
    QFont font = widget->font();
    font.setWeight(QFont::DemiBold);
    widget->setFont(font);
}

} // namespace trevanor::AtlasLabels
