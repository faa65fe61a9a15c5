// The technical planner's two questions: confirming a plan beyond the cards, and whether the
// plan uses typical or the diver's own equipment.
#pragma once

#include "ostrakel/cert/cert_check.hpp"

#include <QObject>
#include <QPointer>

#include <vector>

class QMessageBox;
class QWidget;

namespace trevanor {

class Store;

/// Shows each question while the state holds it pending, one at a time: as a window-modal box
/// on `parent`, or inside the dialog open at the time, so that no box stands over another.
class CertPrompts : public QObject {
    Q_OBJECT
public:
    CertPrompts(Store& store, QWidget* parent);

private:
    void showPending();
    void showCertConfirm();
    void answerCertConfirm(const std::vector<ostrakel::CertIssue>& issues, bool keep);
    void showEquipmentPrompt();

    Store& store_;
    QWidget* parent_;
    QPointer<QWidget> certBox_;
    QPointer<QMessageBox> equipmentBox_;
    QPointer<QWidget> waitingOn_;
};

} // namespace trevanor
