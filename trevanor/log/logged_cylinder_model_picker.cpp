/*
 * Shows one logged cylinder's model in a combo box and reports the user's pick as text through
 * `chosen`, without changing the cylinder. `setCylinder` rebuilds the whole list, because the
 * entries depend on the cylinder being shown. No reference to the cylinder is kept, so a later
 * change to it appears only after another `setCylinder`.
 */
#include "trevanor/log/logged_cylinder_model_picker.hpp"

#include "trevanor/planner/cylinder_choices.hpp"

#include "ostrakel/divelog/log_cylinder_edits.hpp"
#include "ostrakel/gas/cylinder_text.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace trevanor {

namespace {

QString ownChoice() {
    const auto own = ostrakel::LogCylinderEdits::ownChoice;
    return QString::fromLatin1(own.data(), static_cast<qsizetype>(own.size()));
}

} // namespace

LoggedCylinderModelPicker::LoggedCylinderModelPicker(const ostrakel::LoggedCylinder& cylinder,
                                                     QWidget* parent)
    : QWidget(parent), picker_(new QComboBox(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QString::fromStdString(ostrakel::Cylinders::text("MODEL")), this);
    row->addWidget(title);
    picker_->setObjectName("log.cylModel");
    picker_->setAccessibleName(title->text());
    // Long model names must not widen the log form.
    picker_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker_->setMinimumContentsLength(14);
    title->setBuddy(picker_);
    row->addWidget(picker_, 1);
    connect(picker_, &QComboBox::activated, this, [this](int at) {
        const QVariant choice = picker_->itemData(at);
        // An entry without data gives an invalid QVariant and is not reported. An empty text is
        // still valid data and is passed on.
        if (choice.isValid()) {
            emit chosen(choice.toString());
        }
    });
    setCylinder(cylinder);
}

void LoggedCylinderModelPicker::setCylinder(const ostrakel::LoggedCylinder& cylinder) {
    // Clearing, filling and selecting would otherwise emit index changes that no user made.
    const QSignalBlocker quiet(picker_);
    picker_->clear();
    CylinderChoices::addModels(picker_);
    const QString current =
        QString::fromStdString(ostrakel::LogCylinderEdits::modelChoice(cylinder));
    // The "own" entry is added before the lookup below, so such a cylinder finds it there and does
    // not fall through to the raw stored text.
    if (current == ownChoice()) {
        picker_->addItem(QString::fromStdString(ostrakel::Cylinders::text("MODEL_OWN")),
                         ownChoice());
    }
    int at = picker_->findData(current);
    if (at < 0) {
        // A model the catalogue no longer lists still shows as what is stored.
        picker_->addItem(current, current);
        at = picker_->count() - 1;
    }
    picker_->setCurrentIndex(at);
}

} // namespace trevanor
