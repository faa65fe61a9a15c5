// The technical planner's two questions: confirming a plan beyond the cards, and whether the
// plan uses typical or the diver's own equipment.
#include "trevanor/planner/cert_prompts.hpp"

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
    if (store_.cert().equipmentPrompt() && !equipmentBox_) {
        showEquipmentPrompt();
    }
    if (store_.cert().confirmPrompt() && !certBox_) {
        showCertConfirm();
    }
}

void CertPrompts::showCertConfirm() {
    const std::vector<ostrakel::CertIssue> issues =
        store_.cert().confirmPrompt().value_or(std::vector<ostrakel::CertIssue>{});
    auto* b = box(parent_, "cert.confirm", ostrakel::CertText::confirmTitle,
                  q(ostrakel::CertCheck::confirmText(issues)));
    auto* keep = b->addButton(q(ostrakel::I18n::text(ostrakel::CertText::continueAnyway)),
                              QMessageBox::AcceptRole);
    keep->setObjectName("cert.continue");
    auto* change =
        b->addButton(q(ostrakel::I18n::text(ostrakel::CertText::change)), QMessageBox::RejectRole);
    change->setObjectName("cert.change");
    b->setDefaultButton(change);
    b->setEscapeButton(change);
    connect(b, &QMessageBox::finished, this, [this, b, keep, issues] {
        if (b->clickedButton() == keep) {
            store_.cert().confirm(issues);
            return;
        }
        // Any other way out is "change the plan": back to the inputs.
        if (store_.cert().confirmPrompt()) {
            store_.cert().setConfirmPrompt(std::nullopt);
        }
        store_.requests().setFocusInputsRequest(store_.requests().focusInputsRequest() + 1);
    });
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
    });
    equipmentBox_ = b;
    b->open();
}

} // namespace trevanor
