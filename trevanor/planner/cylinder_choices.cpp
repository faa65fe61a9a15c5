/*
 * Fills a combo box with cylinder models or undersuit kinds, showing text from the catalogue and
 * keeping the value to store as item data. Both functions append to the picker and start with a
 * "none" entry whose data is an empty string. A group heading has no data at all, so a caller can
 * tell it from "none".
 */
#include "trevanor/planner/cylinder_choices.hpp"

#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/gas/cylinder_text.hpp"
#include "trevanor/controls/qt_text.hpp"

#include <QComboBox>
#include <QStandardItemModel>

#include <string>

namespace trevanor::CylinderChoices {

namespace {

QString cylText(std::string_view key) {
    return q(ostrakel::Cylinders::text(key));
}

} // namespace

void addModels(QComboBox* picker) {
    picker->addItem(cylText("MODEL_NONE"), QString());
    auto* items = qobject_cast<QStandardItemModel*>(picker->model());
    for (const auto& group : ostrakel::Cylinders::choiceGroups()) {
        // A group title is a heading of the list, not a choice.
        picker->addItem(q(group.title));
        // The cast gives null for a picker with another kind of model; its headings then keep
        // their look and still carry no data.
        if (items) {
            if (auto* heading = items->item(picker->count() - 1)) {
                heading->setFlags(heading->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
                QFont bold = heading->font();
                bold.setBold(true);
                heading->setFont(bold);
            }
        }
        for (const auto& item : group.items) {
            picker->addItem(QStringLiteral("  ") + q(item.label), q(item.id));
        }
    }
}

void addUndersuits(QComboBox* picker) {
    picker->addItem(cylText("UNDER_NONE"), QString());
    for (const auto kind : ostrakel::Undersuit::kinds) {
        picker->addItem(cylText(ostrakel::Undersuit::key(kind)), q(std::string(kind)));
    }
}

} // namespace trevanor::CylinderChoices
