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

namespace trevanor {

namespace {} // namespace

CertExpiredControl::CertExpiredControl(const ostrakel::DiverCertification& card, bool switchOn,
                                       std::function<void(bool)> onSet, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("cert.expired"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    shown_ = switchOn && card.isExpired(ostrakel::Date::now());
    if (!shown_) {
        hide();
        return;
    }
    if (card.expiredAccepted == true) {
        auto* line = new QLabel(q(ostrakel::CertForm::acceptedLine()), this);
        line->setObjectName(QStringLiteral("cert.expired.line"));
        TextStyles::note(line);
        row->addWidget(line, 1);
        auto* undo = new QPushButton(certWebText("cpExpiredUndo"), this);
        undo->setObjectName(QStringLiteral("cert.expired.undo"));
        undo->setFlat(true);
        connect(undo, &QPushButton::clicked, this, [onSet] { onSet(false); });
        row->addWidget(undo);
        return;
    }
    auto* accept = new QPushButton(certWebText("cpExpiredAccept"), this);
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
    row->addWidget(accept);
    row->addStretch(1);
}

} // namespace trevanor
