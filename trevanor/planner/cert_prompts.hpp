// The technical planner's two questions: confirming a plan beyond the cards, and whether the
// plan uses typical or the diver's own equipment.
#pragma once

#include <QObject>
#include <QPointer>

class QMessageBox;
class QWidget;

namespace trevanor {

class Store;

/// Shows each question as a window-modal box on `parent` while the state holds it pending.
class CertPrompts : public QObject {
    Q_OBJECT
public:
    CertPrompts(Store& store, QWidget* parent);

private:
    void showPending();
    void showCertConfirm();
    void showEquipmentPrompt();

    Store& store_;
    QWidget* parent_;
    QPointer<QMessageBox> certBox_;
    QPointer<QMessageBox> equipmentBox_;
};

} // namespace trevanor
