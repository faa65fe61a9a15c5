// The expired-card control.
#include "trevanor/certs/cert_expired_control.hpp"

#include "trevanor/certs/cert_web_text.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/cert/cert_form.hpp"
#include "ostrakel/text/profile_web_text.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <utility>

namespace trevanor {

CertExpiredControl::CertExpiredControl(const ostrakel::DiverCertification& card, bool switchOn,
                                       std::function<void(bool)> onSet, QWidget* parent,
                                       bool inPlace)
    : QWidget(parent) {
    setObjectName(QStringLiteral("cert.expired"));
    shown_ = switchOn && card.isExpired(ostrakel::Date::now());
    if (!shown_ && !(inPlace && switchOn)) {
        hide();
        return;
    }
    // Every state is built and stacked, so the control takes the room of the largest in
    // each: a date moved into the past, asking, accepting or withdrawing moves no row or
    // column under the pointer.
    auto* states = new QStackedLayout(this);
    states->setContentsMargins(0, 0, 0, 0);
    const auto page = [this] {
        auto* widget = new QWidget(this);
        // A hidden page counts for the stack's height at a width only while it keeps its size.
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
        return widget;
    };
    const auto rowOf = [](QWidget* widget) {
        auto* row = new QHBoxLayout(widget);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        return row;
    };

    auto* offered = page();
    auto* offeredRow = rowOf(offered);
    auto* accept = new QPushButton(certWebText("cpExpiredAccept"), offered);
    accept->setObjectName(QStringLiteral("cert.expired.accept"));
    offeredRow->addWidget(accept);
    offeredRow->addStretch(1);

    auto* accepted = page();
    auto* acceptedRow = rowOf(accepted);
    auto* line = new QLabel(q(ostrakel::CertForm::acceptedLine()), accepted);
    line->setObjectName(QStringLiteral("cert.expired.line"));
    TextStyles::note(line);
    acceptedRow->addWidget(line, 1);
    auto* undo = new QPushButton(certWebText("cpExpiredUndo"), accepted);
    undo->setObjectName(QStringLiteral("cert.expired.undo"));
    undo->setFlat(true);
    connect(undo, &QPushButton::clicked, this, [onSet] { onSet(false); });
    acceptedRow->addWidget(undo);

    states->addWidget(offered);
    states->addWidget(accepted);

    if (!inPlace) {
        connect(accept, &QPushButton::clicked, this, [this, onSet] {
            QMessageBox box(QMessageBox::Question, certWebText("cpExpiredAcceptTitle"),
                            certWebText("cpExpiredAcceptText"), QMessageBox::NoButton, this);
            box.setObjectName(QStringLiteral("cert.expired.confirm"));
            box.setTextFormat(Qt::PlainText);
            auto* yes = box.addButton(certWebText("cpExpiredAccept"), QMessageBox::AcceptRole);
            yes->setObjectName(QStringLiteral("cert.expired.confirm.accept"));
            box.addButton(certWebText("cpDelCancel"), QMessageBox::RejectRole);
            box.exec();
            if (box.clickedButton() == yes) {
                onSet(true);
            }
        });
    } else {
        auto* asking = page();
        asking->setObjectName(QStringLiteral("cert.expired.confirm"));
        auto* column = new QVBoxLayout(asking);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        auto* question = new QLabel(certWebText("cpExpiredAcceptText"), asking);
        question->setObjectName(QStringLiteral("cert.expired.confirm.text"));
        question->setTextFormat(Qt::PlainText);
        question->setWordWrap(true);
        column->addWidget(question);
        auto* answers = new QHBoxLayout;
        answers->setSpacing(6);
        auto* yes = new QPushButton(certWebText("cpExpiredAccept"), asking);
        yes->setObjectName(QStringLiteral("cert.expired.confirm.accept"));
        auto* no = new QPushButton(certWebText("cpDelCancel"), asking);
        no->setObjectName(QStringLiteral("cert.expired.confirm.cancel"));
        answers->addWidget(yes);
        answers->addWidget(no);
        answers->addStretch(1);
        column->addLayout(answers);
        states->addWidget(asking);
        connect(accept, &QPushButton::clicked, this, [states, asking, no] {
            states->setCurrentWidget(asking);
            // The safe answer holds the focus: a second Enter does not accept the card.
            no->setFocus(Qt::TabFocusReason);
        });
        connect(yes, &QPushButton::clicked, this, [onSet] { onSet(true); });
        connect(no, &QPushButton::clicked, this, [states, offered, accept] {
            states->setCurrentWidget(offered);
            accept->setFocus(Qt::TabFocusReason);
        });
        auto* valid = page();
        states->addWidget(valid);
        if (!shown_) {
            states->setCurrentWidget(valid);
            return;
        }
    }
    states->setCurrentWidget(card.expiredAccepted == true ? accepted : offered);
}

} // namespace trevanor
