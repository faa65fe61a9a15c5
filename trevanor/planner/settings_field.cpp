// A number field over one decimal setting of the current plan.
#include "trevanor/planner/settings_field.hpp"

#include "trevanor/state/store.hpp"

#include "ostrakel/model/plan_input.hpp"

namespace trevanor {

// Ties one number field to one double in the plan settings, picked by a pointer to member.
NumField* settingsField(Store& store, const NumField::Options& options,
                        double ostrakel::PlanSettings::*member, const QString& stem,
                        QWidget* parent) {
    auto* field = new NumField(options, store.tech().settings.*member, parent);
    field->setStem(stem);
    QObject::connect(field, &NumField::valueEdited, field, [&store, member](double value) {
        // The plan is read again at each edit, so other settings changed since the field was built
        // are kept; the store must outlive the field.
        ostrakel::PlanInput plan = store.tech();
        plan.settings.*member = value;
        store.setTech(std::move(plan));
    });
    return field;
}

} // namespace trevanor
