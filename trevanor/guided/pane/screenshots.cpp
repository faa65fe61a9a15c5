// The screenshot switch: a named screen the application was started on, acted on once.
#include "trevanor/guided/pane/screenshots.hpp"

#include <QtGlobal>

namespace trevanor::Screenshots {

namespace {

// Main thread only, as every screen that reads them.
struct Switch {
    QString name = qEnvironmentVariable("TREVANOR_SCREEN");
    bool consumed = false;
};

Switch& theSwitch() {
    static Switch value;
    return value;
}

} // namespace

const QString& screen() {
    return theSwitch().name;
}

bool consumed() {
    return theSwitch().consumed;
}

void consume() {
    theSwitch().consumed = true;
}

void overrideForTests(const QString& name) {
    theSwitch() = Switch{name, false};
}

} // namespace trevanor::Screenshots
