// A stored trip and a trip model with its switch, plans and site, for the editing sheet tests.
#pragma once

#include "tests/trevanor/trips/photo_test_support.hpp"
#include "trevanor/state/trip_ui.hpp"

#include "ostrakel/trips/trip_book.hpp"

#include <QFont>
#include <QLineEdit>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace trevanor::tests::trip_editor_rig {

inline ostrakel::Trip stored(std::string id = "t") {
    ostrakel::Trip trip;
    trip.id = std::move(id);
    trip.name = "Red Sea";
    trip.startDate = "2030-05-01";
    trip.endDate = "2030-05-09";
    return trip;
}

/// A trip model with a switch, two plans, a site, and the plans it was asked to keep.
struct EditorRig : PhotoRig {
    bool fixOn = true;
    std::vector<ostrakel::PlanInput> plans;
    std::vector<ostrakel::DiveSite> sites;
    std::vector<std::string> kept;

    EditorRig() {
        for (const char* name : {"Reef", "Wall"}) {
            auto plan = ostrakel::PlanInput::sampleTech();
            plan.id = ostrakel::Uuid::random();
            plan.name = name;
            plans.push_back(plan);
        }
        sites.resize(1);
        sites[0].name = "Blue Hole";
        TripUI::Hooks hooks;
        hooks.show = [this](const trevanor::Said& text) { messages.push_back(text.shown()); };
        hooks.fixOn = [this] { return fixOn; };
        hooks.plans = [this] { return plans; };
        hooks.sites = [this] { return sites; };
        hooks.keepPlan = [this](const ostrakel::PlanInput& plan) {
            kept.push_back(plan.id.lowercaseText());
        };
        ui = std::make_unique<TripUI>(*book, std::move(hooks));
        book->setOnChange([this] { emit ui->changed(); });
    }
};

/// A field's text as its font draws it: a font set in capitals shows every letter as one.
inline QString shown(const QLineEdit* edit) {
    return edit->font().capitalization() == QFont::AllUppercase ? edit->text().toUpper()
                                                                : edit->text();
}

inline QString q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace trevanor::tests::trip_editor_rig
