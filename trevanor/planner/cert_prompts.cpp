// The technical planner's two questions: confirming a plan beyond the cards, and whether the
// plan uses typical or the diver's own equipment.
#include "trevanor/planner/cert_prompts.hpp"

#include "trevanor/controls/inline_question.hpp"
#include "trevanor/controls/modal_turn.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_cert.hpp"
#include "trevanor/state/store_requests.hpp"

#include "ostrakel/cert/cert_confirmations.hpp"
#include "ostrakel/cert/cert_text.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace trevanor {

namespace {

QMessageBox* box(QWidget* parent, const char* name, int title, const QString& message) {
    auto* b = new QMessageBox(parent);
    b->setObjectName(name);
    b->setWindowModality(Qt::WindowModal);
    b->setIcon(QMessageBox::Question);
    b->setText(q(ostrakel::I18n::text(title)));
    b->setInformativeText(message);
    b->setAttribute(Qt::WA_DeleteOnClose);
    return b;
}

} // namespace

CertPrompts::CertPrompts(Store& store, QWidget* parent)
    : QObject(parent), store_(store), parent_(parent) {
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        if (field == Store::Field::certConfirm || field == Store::Field::equipmentPrompt) {
            showPending();
        }
    });
    // The planner asks for the prompt when it first comes up, once the window is there.
    QTimer::singleShot(0, this, [this] {
        showPending();
        store_.cert().checkPrompt();
    });
}

void CertPrompts::showPending() {
    // One question at a time: the second waits for the first answer.
    if (equipmentBox_ || certBox_) {
        return;
    }
    if (store_.cert().equipmentPrompt()) {
        // Another box (the cave introduction, say) is open: the question comes after it.
        if (QWidget* modal = ModalTurn::inTheWay()) {
            if (waitingOn_ != modal) {
                waitingOn_ = modal;
                ModalTurn::afterClosed(modal, this, [this] {
                    waitingOn_ = nullptr;
                    showPending();
                });
            }
            return;
        }
        showEquipmentPrompt();
    } else if (store_.cert().confirmPrompt()) {
        showCertConfirm();
    }
}

void CertPrompts::answerCertConfirm(const std::vector<ostrakel::CertIssue>& issues, bool keep) {
    // The answered question goes later; the next one need not wait for that.
    certBox_ = nullptr;
    if (keep) {
        store_.cert().confirm(issues);
    } else {
        // Any other way out is "change the plan": back to the inputs.
        if (store_.cert().confirmPrompt()) {
            store_.cert().setConfirmPrompt(std::nullopt);
        }
        store_.requests().setFocusInputsRequest(store_.requests().focusInputsRequest() + 1);
    }
    QTimer::singleShot(0, this, &CertPrompts::showPending);
}

void CertPrompts::showCertConfirm() {
    std::vector<ostrakel::CertIssue> issues =
        store_.cert().confirmPrompt().value_or(std::vector<ostrakel::CertIssue>{});
    // Asked about the plan as it is now and in the language of the moment: a question found
    // earlier (in another language, or before the plan last changed) is found again.
    auto now = ostrakel::CertCheck::unconfirmed(store_.tech(), store_.cert().techIssues());
    if (!now.empty()) {
        issues = std::move(now);
    }
    const QString keepText = q(ostrakel::I18n::text(ostrakel::CertText::continueAnyway));
    const QString changeText = q(ostrakel::I18n::text(ostrakel::CertText::change));
    // A change made in an open dialog is checked inside that dialog, never in a second one.
    if (QWidget* modal = ModalTurn::inTheWay()) {
        auto* question =
            new InlineQuestion(modal, q(ostrakel::I18n::text(ostrakel::CertText::confirmTitle)),
                               q(ostrakel::CertCheck::confirmText(issues)));
        question->setObjectName("cert.confirm");
        auto* keep = question->addButton(keepText);
        keep->setObjectName("cert.continue");
        question->addButton(changeText)->setObjectName("cert.change");
        connect(question, &InlineQuestion::answered, this,
                [this, keep, issues](QPushButton* b) { answerCertConfirm(issues, b == keep); });
        // The dialog closed unanswered: the question follows the diver to the planner.
        connect(question, &InlineQuestion::withdrawn, this, [this] {
            certBox_ = nullptr;
            QTimer::singleShot(0, this, &CertPrompts::showPending);
        });
        certBox_ = question;
        question->ask();
        return;
    }
    auto* b = box(parent_, "cert.confirm", ostrakel::CertText::confirmTitle,
                  q(ostrakel::CertCheck::confirmText(issues)));
    auto* keep = b->addButton(keepText, QMessageBox::AcceptRole);
    keep->setObjectName("cert.continue");
    auto* change = b->addButton(changeText, QMessageBox::RejectRole);
    change->setObjectName("cert.change");
    b->setDefaultButton(change);
    b->setEscapeButton(change);
    connect(b, &QMessageBox::finished, this,
            [this, b, keep, issues] { answerCertConfirm(issues, b->clickedButton() == keep); });
    certBox_ = b;
    b->open();
}

void CertPrompts::showEquipmentPrompt() {
    auto* b = box(parent_, "equipment.prompt", ostrakel::CertText::eqTitle,
                  q(ostrakel::I18n::text(ostrakel::CertText::eqPrompt)));
    auto* own =
        b->addButton(q(ostrakel::I18n::text(ostrakel::CertText::eqSet)), QMessageBox::AcceptRole);
    own->setObjectName("equipment.own");
    auto* typical = b->addButton(q(ostrakel::I18n::text(ostrakel::CertText::eqTypical)),
                                 QMessageBox::RejectRole);
    typical->setObjectName("equipment.typical");
    b->setEscapeButton(typical);
    connect(b, &QMessageBox::finished, this, [this, b, own] {
        if (b->clickedButton() == own) {
            store_.cert().useOwnEquipment();
        } else {
            store_.cert().useTypicalEquipment();
        }
        equipmentBox_ = nullptr;
        QTimer::singleShot(0, this, &CertPrompts::showPending);
    });
    equipmentBox_ = b;
    b->open();
}

} // namespace trevanor
