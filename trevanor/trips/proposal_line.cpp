// A value proposed from other data, with accept and set-aside buttons.
#include "trevanor/trips/proposal_line.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/text/log_trip_web_text.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <QVBoxLayout>
#include <algorithm>

namespace trevanor {

namespace {

// Shows a proposed value as one line that is offered, accepted or set aside. The constructor puts
// the offer with its two buttons in one child widget and the accepted text in another, and each
// button runs its callback, if there is one, before the state changes. State changes go through
// present, which writes both texts again from the current reason and decides what is visible. A
// new reason starts the offer over; the same reason leaves the user's choice alone.
QString proposalText(const char* key, const QString& why = {}) {
    return q(ostrakel::LogTripWebText::text(key, why.toStdString()));
}

QPushButton* proposalButton(const char* key, QWidget* parent) {
    auto* button = new QPushButton(proposalText(key), parent);
    button->setFlat(true);
    QFont font = button->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    button->setFont(font);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// Members are initialised in the order the class declares them, so offered_ must stay declared
// ahead of text_, accept_ and fix_, which take it as their parent.
ProposalLine::ProposalLine(const QString& why, std::function<void()> onAccept,
                           std::function<void()> onFix, QWidget* parent)
    : QWidget(parent), why_(why), onAccept_(std::move(onAccept)), onFix_(std::move(onFix)),
      offered_(new QWidget(this)), text_(new QLabel(offered_)),
      accept_(proposalButton("proposeAccept", offered_)),
      fix_(proposalButton("proposeFix", offered_)), accepted_(new QLabel(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout(offered_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    text_->setTextFormat(Qt::PlainText);
    TextStyles::note(text_);
    row->addWidget(text_, 1, Qt::AlignVCenter);
    row->addWidget(accept_, 0, Qt::AlignVCenter);
    row->addWidget(fix_, 0, Qt::AlignVCenter);
    column->addWidget(offered_);
    accepted_->setTextFormat(Qt::PlainText);
    TextStyles::note(accepted_);
    column->addWidget(accepted_);
    connect(accept_, &QPushButton::clicked, this, [this] {
        if (onAccept_) {
            onAccept_();
        }
        present(State::accepted);
    });
    connect(fix_, &QPushButton::clicked, this, [this] {
        if (onFix_) {
            onFix_();
        }
        present(State::setAside);
    });
    present(State::offered);
}

void ProposalLine::setStem(const QString& stem) {
    setObjectName(stem);
    text_->setObjectName(stem + QStringLiteral(".why"));
    accept_->setObjectName(stem + QStringLiteral(".accept"));
    fix_->setObjectName(stem + QStringLiteral(".fix"));
    accepted_->setObjectName(stem + QStringLiteral(".accepted"));
}

void ProposalLine::setWhy(const QString& why) {
    // Callers can pass the same reason on every refresh: without this return each refresh would
    // bring back a line the user has accepted or set aside.
    if (why == why_) {
        return;
    }
    why_ = why;
    present(State::offered);
}

void ProposalLine::offerAgain() {
    // An accepted line stays accepted; only a set-aside one comes back.
    if (state_ == State::setAside) {
        present(State::offered);
    }
}

void ProposalLine::present(State state) {
    state_ = state;
    text_->setText(proposalText("propose", why_));
    accepted_->setText(QStringLiteral("\u2713 ") + proposalText("proposeAccepted", why_));
    offered_->setVisible(state == State::offered);
    accepted_->setVisible(state == State::accepted);
    // Set aside, the line goes; the room it stood in keeps its height, so nothing below moves
    // under the pointer that has just pressed it.
    if (state == State::setAside) {
        if (isVisible() && parentWidget() != nullptr && !parentWidget()->isWindow()) {
            parentWidget()->setMinimumHeight(std::max(parentWidget()->minimumHeight(), height()));
        }
        hide();
    } else if (isHidden() && parentWidget() != nullptr) {
        // A line without a parent is not shown from here, because it would open as a window of its
        // own.
        setVisible(true);
    }
}

} // namespace trevanor
