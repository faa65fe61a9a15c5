// A question asked inside the dialog it concerns, rather than in a second dialog over it.
#include "trevanor/controls/inline_question.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

constexpr int questionEdge = 8;

} // namespace

InlineQuestion::InlineQuestion(QWidget* host, const QString& title, const QString& text)
    : QFrame(host), host_(host) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::AlternateBase));
    setPalette(colours);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("question.title"));
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* body = new QLabel(text, this);
    body->setObjectName(QStringLiteral("question.text"));
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    column->addWidget(heading);
    column->addWidget(body);
    buttons_ = new QHBoxLayout;
    buttons_->addStretch(1);
    column->addLayout(buttons_);
    host_->installEventFilter(this);
    hide();
}

QPushButton* InlineQuestion::addButton(const QString& text) {
    auto* button = new QPushButton(text, this);
    button->setAutoDefault(false);
    buttons_->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, button] { answer(button); });
    return button;
}

void InlineQuestion::setEscapeAnswer(QPushButton* button) {
    escape_ = button;
}

void InlineQuestion::answer(QPushButton* button) {
    if (done_) {
        return;
    }
    done_ = true;
    hide();
    if (button == escape_ && keysBefore_ && keysBefore_->isVisible() && keysBefore_->isEnabled()) {
        keysBefore_->setFocus(Qt::OtherFocusReason);
    }
    emit answered(button);
    deleteLater();
}

void InlineQuestion::keepClearOf(QWidget* control) {
    if (clearOf_) {
        clearOf_->removeEventFilter(this);
    }
    clearOf_ = control;
    if (control != nullptr) {
        // A control moved by its own layout brings the question along.
        control->installEventFilter(this);
    }
}

int InlineQuestion::clearTop(int plain, int tall) const {
    if (!clearOf_ || !clearOf_->isVisible() || !host_->isAncestorOf(clearOf_)) {
        return plain;
    }
    const QRect control(clearOf_->mapTo(host_, QPoint(0, 0)), clearOf_->size());
    const auto overlaps = [&control, tall](int y) {
        return y <= control.bottom() && y + tall > control.top();
    };
    if (!overlaps(plain)) {
        return plain;
    }
    if (const int below = control.bottom() + 1 + questionEdge; below + tall <= host_->height()) {
        return below;
    }
    if (const int above = control.top() - questionEdge - tall; above >= 0) {
        return above;
    }
    return plain;
}

void InlineQuestion::ask() {
    // The window's own focus, whether or not it is the active one just now.
    if (QWidget* keys = host_->window()->focusWidget();
        keys != nullptr && host_->isAncestorOf(keys)) {
        keysBefore_ = keys;
    }
    show();
    place();
    // The answer the diver is most likely to want is the last one, in reach of the keyboard.
    if (const auto last = buttons_->count() - 1; last > 0) {
        if (auto* widget = buttons_->itemAt(last)->widget()) {
            widget->setFocus(Qt::OtherFocusReason);
        }
    }
}

bool InlineQuestion::eventFilter(QObject* watched, QEvent* event) {
    if (watched == clearOf_ && !done_ &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        place();
    }
    if (watched == host_) {
        // Escape reaches the host from wherever the keys are in it; there it would close the
        // host, which is what the question stands in the way of.
        if (event->type() == QEvent::KeyPress && escape_ != nullptr && !done_ && isVisible() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
            answer(escape_);
            return true;
        }
        if (event->type() == QEvent::Resize) {
            place();
        } else if (event->type() == QEvent::Hide && !done_) {
            done_ = true;
            emit withdrawn();
            deleteLater();
        }
    }
    return QFrame::eventFilter(watched, event);
}

void InlineQuestion::place() {
    const int width = std::max(0, host_->width() - 2 * questionEdge);
    // Answers too wide for one line stand one under the other, whole.
    const QMargins margins = contentsMargins() + layout()->contentsMargins();
    int answers = 0;
    for (int i = 0; i < buttons_->count(); ++i) {
        if (const QWidget* button = buttons_->itemAt(i)->widget()) {
            answers += button->sizeHint().width() + buttons_->spacing();
        }
    }
    buttons_->setDirection(answers > width - margins.left() - margins.right()
                               ? QBoxLayout::TopToBottom
                               : QBoxLayout::LeftToRight);
    // The frame's own height for the width: the frame and the margins counted, each text at
    // the width it is laid out in.
    layout()->invalidate();
    const auto wanted = [this, width] {
        return hasHeightForWidth() ? heightForWidth(width) : sizeHint().height();
    };
    int height = std::max(wanted(), minimumSizeHint().height());
    const auto top = [this](int tall) {
        return clearTop(foot_ ? std::max(0, host_->height() - questionEdge - tall) : questionEdge,
                        tall);
    };
    setGeometry(questionEdge, top(height), width, std::min(height, host_->height()));
    layout()->activate();
    // A text laid out narrower than it was measured takes more lines than counted.
    int missing = 0;
    for (const QLabel* label : findChildren<QLabel*>()) {
        if (label->wordWrap() && label->isVisibleTo(this)) {
            missing += std::max(0, label->heightForWidth(label->width()) - label->height());
        }
    }
    if (missing > 0) {
        height += missing;
        setGeometry(questionEdge, top(height), width, std::min(height, host_->height()));
    }
    raise();
}

} // namespace trevanor
