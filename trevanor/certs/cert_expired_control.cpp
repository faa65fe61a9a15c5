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

#include <utility>

namespace trevanor {

CertExpiredControl::CertExpiredControl(const ostrakel::DiverCertification& card, bool switchOn,
                                       std::function<void(bool)> onSet, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("cert.expired"));
    shown_ = switchOn && card.isExpired(ostrakel::Date::now());
    if (!shown_) {
        hide();
        return;
    }
    // Both states are built and stacked, so the control takes the room of the larger in
    // either: accepting or withdrawing moves no row or column under the pointer.
    auto* states = new QStackedLayout(this);
    states->setContentsMargins(0, 0, 0, 0);
    const auto page = [this] {
        auto* widget = new QWidget(this);
        // A hidden page counts for the stack's height at a width only while it keeps its size.
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
        auto* row = new QHBoxLayout(widget);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        return std::pair{widget, row};
    };

    const auto [offered, offeredRow] = page();
    auto* accept = new QPushButton(certWebText("cpExpiredAccept"), offered);
    accept->setObjectName(QStringLiteral("cert.expired.accept"));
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
    offeredRow->addWidget(accept);
    offeredRow->addStretch(1);

    const auto [accepted, acceptedRow] = page();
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
    states->setCurrentWidget(card.expiredAccepted == true ? accepted : offered);
}

} // namespace trevanor
