// A state on a fresh data and configuration folder for the guided editors, with the language
// and unit system put back after each test.
#pragma once

#include "tests/trevanor/state/store_fixture.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <string>

namespace trevanor::tests {

/// Puts the language and unit system back when the test ends.
struct LocaleGuard {
    std::string language = ostrakel::I18n::language();
    ostrakel::UnitSystem system = ostrakel::Units::system();
    ~LocaleGuard() {
        ostrakel::I18n::setLanguage(language);
        ostrakel::Units::set(system);
    }
};

/// Types `text` into `edit` key by key and presses Return.
inline void typeAndReturn(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

template <class W> W* named(QWidget& root, const QString& name) {
    auto* found = root.findChild<W*>(name);
    if (!found) {
        qWarning("no widget named %s", qPrintable(name));
    }
    return found;
}

} // namespace trevanor::tests
