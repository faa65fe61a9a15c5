// A question whose yes destroys something answers no unless the diver chooses otherwise.
#include "trevanor/controls/safe_question.hpp"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace trevanor {

void defaultToSafeAnswer(QMessageBox& box) {
    QPushButton* safe = nullptr;
    for (auto* button : box.buttons()) {
        const auto role = box.buttonRole(button);
        auto* push = qobject_cast<QPushButton*>(button);
        if (push && (role == QMessageBox::RejectRole || role == QMessageBox::NoRole)) {
            safe = push;
            break;
        }
    }
    if (!safe) {
        return;
    }
    box.setDefaultButton(safe);
    box.setEscapeButton(safe);
    // Return presses the button that holds the focus: the box opens with it on the safe one.
    safe->setFocus();
}

} // namespace trevanor
