// The result widgets of one gas-tools card, kept from one refresh to the next.
#include "trevanor/tools/tools_pad.hpp"

#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/tools/tools_text.hpp"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace trevanor {

// Keeps a card's result widgets by name, so that a refresh changes texts instead of rebuilding the
// card. A refresh runs from `begin` through the calls that hand out widgets to `end`. Each of
// those calls notes the name in `used_` and makes the widget only if `kept_` has none; `end` then
// removes the kept ones whose names were not noted. `next_` is the column position for the next
// line or block. The tint functions recolour labels that live on between refreshes.
ResultsPad::ResultsPad(QVBoxLayout* column, QString name)
    : column_(column), content_(new QWidget(column->parentWidget())) {
    content_->setObjectName(std::move(name));
    column_->addWidget(content_);
    auto* inner = new QVBoxLayout(content_);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(2);
}

QWidget* ResultsPad::owner() const {
    return content_;
}

void ResultsPad::begin() {
    used_.clear();
    next_ = 0;
}

void ResultsPad::end() {
    for (auto it = kept_.begin(); it != kept_.end();) {
        if (std::find(used_.begin(), used_.end(), it->first) == used_.end()) {
            // Gone from the card at once: a search by name must no longer find it.
            it->second->setObjectName(QString());
            TabChain::leaving(it->second);
            // Deletion waits for the event loop, so the widget is hidden now and does not linger
            // on the card until then.
            it->second->hide();
            it->second->deleteLater();
            it = kept_.erase(it);
        } else {
            ++it;
        }
    }
}

void ResultsPad::place(QWidget* widget) {
    auto* layout = static_cast<QVBoxLayout*>(content_->layout());
    // A new widget has index -1 and so is always inserted. If the second of three lines is no
    // longer asked for, the third is found at 2 while `next_` is 1, and moves up ahead of the one
    // `end` will remove.
    if (layout->indexOf(widget) != next_) {
        layout->removeWidget(widget);
        layout->insertWidget(next_, widget);
        // Made after the window, or moved: the keys reach it where it now stands.
        TabChain::placeSoon(widget);
    }
    ++next_;
}

QLabel* ResultsPad::line(const QString& text, const QString& name, bool bold,
                         void (*style)(QLabel*)) {
    used_.push_back(name);
    // Looking up an unknown name creates a null entry, which the code below fills.
    auto& slot = kept_[name];
    if (slot == nullptr) {
        QLabel* made = ToolsText::line(text, name, content_, bold);
        if (style != nullptr) {
            style(made);
        }
        slot = made;
    }
    auto* label = static_cast<QLabel*>(slot);
    label->setText(text);
    place(label);
    return label;
}

QWidget* ResultsPad::block(const QString& name,
                           const std::function<QWidget*(QWidget* parent)>& make) {
    used_.push_back(name);
    auto& slot = kept_[name];
    if (slot == nullptr) {
        slot = make(content_);
        slot->setObjectName(name);
    }
    place(slot);
    return slot;
}

// Neither placed in the column nor counted in `next_`: `make` puts the label into its block. It
// must also set the object name, which `block` does itself.
QLabel* ResultsPad::cell(const QString& text, const QString& name,
                         const std::function<QLabel*()>& make) {
    used_.push_back(name);
    auto& slot = kept_[name];
    if (slot == nullptr) {
        slot = make();
    }
    // Unchecked, so a name first used for a block must not be used for a line or cell.
    auto* label = static_cast<QLabel*>(slot);
    label->setText(text);
    return label;
}

namespace ToolsTint {

void set(QLabel* label, const QColor& colour) {
    // The role is checked too: a label drawn in another role would not show the colour set for
    // `WindowText`.
    if (label->palette().color(QPalette::WindowText) == colour &&
        label->foregroundRole() == QPalette::WindowText) {
        return;
    }
    label->setForegroundRole(QPalette::WindowText);
    // Starts from an empty palette, so only the text colour is fixed and the other roles still
    // follow the parent.
    QPalette palette;
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void plain(QLabel* label) {
    // `WA_SetPalette` tells whether the label has a palette of its own; assigning an empty one
    // below makes it inherit again.
    if (!label->testAttribute(Qt::WA_SetPalette) &&
        label->foregroundRole() == QPalette::WindowText) {
        return;
    }
    label->setForegroundRole(QPalette::WindowText);
    label->setPalette(QPalette());
}

} // namespace ToolsTint

} // namespace trevanor
