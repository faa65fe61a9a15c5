/*
 * Builds the two undersuit rows in a form owned by the caller and writes each user edit straight
 * into the entry, which is held by reference and must outlive this object. Edits go through
 * LogCylinderEdits and are then announced by `changed`; a new kind also runs `refresh`, which
 * reads the entry back into both widgets. Code that alters the entry by another path has to call
 * `refresh` itself.
 */
#include "trevanor/log/log_undersuit_fields.hpp"

#include "trevanor/planner/cylinder_choices.hpp"

#include "ostrakel/divelog/log_cylinder_edits.hpp"
#include "ostrakel/gas/cylinder_text.hpp"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace trevanor {

namespace {

QString cylText(std::string_view key) {
    return QString::fromStdString(ostrakel::Cylinders::text(key));
}

} // namespace

LogUndersuitFields::LogUndersuitFields(ostrakel::DiveLogEntry& entry, QFormLayout* form,
                                       QWidget* parent)
    : QObject(parent), entry_(entry), kind_(new QComboBox(parent)), name_(new QLineEdit(parent)) {
    setObjectName("log.undersuitFields");

    kind_->setObjectName("log.undersuit");
    kind_->setAccessibleName(cylText("UNDER"));
    CylinderChoices::addUndersuits(kind_);
    form->addRow(new QLabel(cylText("UNDER"), parent), kind_);
    // `activated` fires for choices made by the user, not for an index set in code, so `refresh`
    // cannot write back into the entry.
    connect(kind_, &QComboBox::activated, this, [this](int at) {
        ostrakel::LogCylinderEdits::setUndersuitKind(entry_,
                                                     kind_->itemData(at).toString().toStdString());
        // The kind decides whether the name can be edited, so the rows are brought up to date
        // before listeners hear of the change.
        refresh();
        emit changed();
    });

    name_->setObjectName("log.undersuitName");
    name_->setAccessibleName(cylText("UNDER_NAME"));
    name_->setMinimumWidth(220);
    form->addRow(new QLabel(cylText("UNDER_NAME"), parent), name_);
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        ostrakel::LogCylinderEdits::setUndersuitName(entry_, typed.toStdString());
        emit changed();
    });
    refresh();
}

void LogUndersuitFields::refresh() {
    const QSignalBlocker quiet(kind_);
    const QString kind = QString::fromStdString(entry_.undersuitKind.value_or(""));
    int at = kind_->findData(kind);
    if (at < 0) {
        // A kind from a newer version shows as what is stored rather than as "none".
        kind_->addItem(kind, kind);
        at = kind_->count() - 1;
    }
    kind_->setCurrentIndex(at);
    name_->setEnabled(entry_.undersuitKind == "custom");
    // Setting the text under the cursor would disturb someone typing, so a focused name field is
    // left alone.
    if (!name_->hasFocus()) {
        name_->setText(QString::fromStdString(entry_.undersuitName.value_or("")));
    }
}

} // namespace trevanor
