// Small pieces the trip's editing sheets share: the red and amber captions, and putting an item
// into or taking it out of a trip's list.
#pragma once

#include "trevanor/controls/rebuild.hpp"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QString>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <vector>

namespace trevanor::detail::trip_editors {

inline std::string s(const QString& value) {
    return value.toStdString();
}

/// A hidden caption in `colour`, shown by `say`.
inline QLabel* caption(QWidget* parent, const char* name, const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setTextFormat(Qt::PlainText);
    label->hide();
    return label;
}

/// A caption that keeps its line while empty, so that words appearing in it move nothing.
inline QLabel* reservedCaption(QWidget* parent, const char* name, const QColor& colour) {
    auto* label = caption(parent, name, colour);
    label->setMinimumHeight(label->fontMetrics().lineSpacing());
    label->show();
    return label;
}

/// A hidden caption inside a holder that keeps one line's room while it is hidden, so that the
/// fields below do not move when it comes or goes. The holder goes into the form.
inline QWidget* heldCaption(QWidget* parent, const char* name, const QColor& colour,
                            QLabel*& label) {
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    label = caption(holder, name, colour);
    column->addWidget(label);
    holder->setMinimumHeight(label->fontMetrics().lineSpacing());
    return holder;
}

/// Sets the words of a reserved caption; it stays in place when they go.
inline void keepSaying(QLabel* label, const std::string& words) {
    label->setText(Rebuild::q(words));
}

inline QColor red() {
    return {200, 30, 30};
}

/// Shows the words, or hides the caption for none.
inline void say(QLabel* label, const std::string& words) {
    label->setText(Rebuild::q(words));
    label->setVisible(!words.empty());
}

/// Replaces the first item with the same id, else appends.
template <class Item> void put(std::vector<Item>& items, const Item& item) {
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&item](const Item& i) { return i.id == item.id; });
    if (found == items.end()) {
        items.push_back(item);
    } else {
        *found = item;
    }
}

template <class Item> void drop(std::vector<Item>& items, const std::string& id) {
    std::erase_if(items, [&id](const Item& i) { return i.id == id; });
}

template <class Item> bool holds(const std::vector<Item>& items, const std::string& id) {
    return std::any_of(items.begin(), items.end(), [&id](const Item& i) { return i.id == id; });
}

} // namespace trevanor::detail::trip_editors
