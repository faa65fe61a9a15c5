// Small helpers the guided planner's editors share.
#include "trevanor/guided/guided_ui.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/tab_chain.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPalette>

#include <charconv>
#include <cmath>
#include <string>

namespace trevanor::GuidedUi {

QString pt(const ostrakel::ProvTemplate& ru, const ostrakel::ProvTemplate& en) {
    return q(ostrakel::ProvL10n::s(ru, en, ostrakel::I18n::language()));
}

std::optional<double> number(const QString& text, bool trim) {
    QString t = text;
    if (trim) {
        qsizetype from = 0;
        qsizetype to = t.size();
        while (from < to && (t[from] == u' ' || t[from] == u'\t')) {
            ++from;
        }
        while (to > from && (t[to - 1] == u' ' || t[to - 1] == u'\t')) {
            --to;
        }
        t = t.mid(from, to - from);
    }
    t.replace(u',', u'.');
    const std::string bytes = t.toStdString();
    if (bytes.empty()) {
        return std::nullopt;
    }
    double value = 0;
    const char* end = bytes.data() + bytes.size();
    const auto [ptr, ec] = std::from_chars(bytes.data(), end, value);
    if (ec != std::errc{} || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

double round1(double value) {
    return std::round(value * 10.0) / 10.0;
}

void small(QLabel* label, bool semibold, bool secondary) {
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * 0.88);
    font.setBold(semibold);
    label->setFont(font);
    if (secondary) {
        tone(label, Tone::secondary);
    }
}

void retire(QWidget* widget) {
    if (widget == nullptr) {
        return;
    }
    // Hiding the focused control would hand the focus on by Tab order itself, and the page's
    // scroll area would run to the control that takes it: the page jumps under the pointer (the
    // step under "Next" went up by the height of the step that closed). The focus goes to the
    // same control, without the run.
    QWidget* focus = QApplication::focusWidget();
    QWidget* next = nullptr;
    if (focus != nullptr && (focus == widget || widget->isAncestorOf(focus))) {
        for (QWidget* at = focus->nextInFocusChain(); at != nullptr && at != focus;
             at = at->nextInFocusChain()) {
            if (at != widget && !widget->isAncestorOf(at) && at->window() == focus->window() &&
                at->isVisible() && at->isEnabled() && (at->focusPolicy() & Qt::TabFocus) != 0) {
                next = at;
                break;
            }
        }
        focus->clearFocus();
    }
    TabChain::leaving(widget);
    widget->hide();
    if (next != nullptr) {
        next->setFocus(Qt::TabFocusReason);
    }
    // What is built in its place comes after every other control of the window: once built,
    // the keys reach it where it stands.
    if (QWidget* holder = widget->parentWidget()) {
        TabChain::placeSoon(holder);
    }
    widget->setObjectName({});
    for (auto* child : widget->findChildren<QObject*>()) {
        child->setObjectName({});
    }
    widget->deleteLater();
}

void fade(QWidget& widget, double opacity) {
    if (!(opacity < 1)) {
        widget.setGraphicsEffect(nullptr);
        return;
    }
    for (QWidget* up = widget.parentWidget(); up; up = up->parentWidget()) {
        if (up->graphicsEffect()) {
            widget.setGraphicsEffect(nullptr);
            return;
        }
    }
    for (QWidget* inner : widget.findChildren<QWidget*>()) {
        if (inner->graphicsEffect()) {
            inner->setGraphicsEffect(nullptr);
        }
    }
    auto* effect = new QGraphicsOpacityEffect(&widget);
    effect->setOpacity(opacity);
    widget.setGraphicsEffect(effect);
}

void tone(QWidget* widget, Tone tone) {
    QPalette palette = widget->palette();
    QColor colour;
    switch (tone) {
    case Tone::normal:
        widget->setPalette(QPalette());
        return;
    case Tone::secondary:
        colour = widget->palette().color(QPalette::PlaceholderText);
        break;
    case Tone::orange:
        colour = QColor(0xd9, 0x6c, 0x00);
        break;
    case Tone::red:
        colour = QColor(0xd0, 0x21, 0x1b);
        break;
    }
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

} // namespace trevanor::GuidedUi
