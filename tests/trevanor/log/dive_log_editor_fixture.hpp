// The dive log editor over a state of its own, for the editor's test files.
#pragma once

#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/log/dive_log_editor.hpp"
#include "trevanor/log/gas_use_section.hpp"
#include "trevanor/trips/proposal_line.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/shell/main_window.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_log_draft.hpp"
#include "trevanor/widgets/num_field.hpp"
#include "trevanor/widgets/wheel_guard.hpp"

#include "../state/store_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include "ostrakel/divelog/log_fix181.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/log_trip_web_text.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/settings.hpp"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>
#include <optional>

namespace trevanor::tests::dive_log_editor_fixture {

using namespace trevanor;
using namespace trevanor::tests;

/// Rows and summaries replaced by an edit go away before the next look.
inline void settle() {
    // Widgets dropped with deleteLater() stay findable by name until their DeferredDelete event is
    // delivered, and a plain processEvents() need not deliver it, so those events are sent first
    // and the rest of the queue runs after them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

/// An editor over a state, with every save it hands over kept.
struct Editor {
    // The member order matters: the session is built on the folders and the sheet on the session's
    // store. Destruction runs in reverse, so the sheet is gone before the store and the list its
    // callback writes to.
    Folders folders;
    Session session{folders};
    std::vector<ostrakel::DiveLogEntry> saved;
    std::unique_ptr<DiveLogEditor> sheet;

    explicit Editor(ostrakel::DiveLogEntry entry = {}, bool isNew = true, bool fromPlan = false) {
        // The unit system is shared by the whole process. A test that wants imperial units sets
        // them after construction and then calls open() again.
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        open(std::move(entry), isNew, fromPlan);
    }
    void open(ostrakel::DiveLogEntry entry, bool isNew, bool fromPlan) {
        // The callback captures this, so an Editor must stay where it was built. Opening again
        // does not clear saved, so its count runs on from sheet to sheet.
        sheet = std::make_unique<DiveLogEditor>(
            *session.store, std::move(entry), isNew, fromPlan,
            [this](const ostrakel::DiveLogEntry& e) { saved.push_back(e); });
        sheet->show();
        settle();
    }
    // Gives null and logs a warning when nothing matches. Tests that expect a widget to be absent
    // call findChild on the sheet instead.
    template <class W> W* find(const QString& name) const {
        auto* w = sheet->findChild<W*>(name);
        if (!w) {
            qWarning() << "missing" << name;
        }
        return w;
    }
    // The stem "log.minTemp" finds the line edit "log.minTemp.field", and its parent is the number
    // field.
    NumField* number(const QString& stem) const {
        auto* edit = find<QLineEdit>(stem + ".field");
        return edit ? qobject_cast<NumField*>(edit->parentWidget()) : nullptr;
    }
    /// Types a number into a field and leaves it, as the diver does.
    void type(const QString& stem, const QString& content) const {
        auto* edit = find<QLineEdit>(stem + ".field");
        QVERIFY(edit);
        // setText() clears the modified flag and sends no editingFinished, so both are supplied by
        // hand.
        edit->setText(content);
        edit->setModified(true);
        emit edit->editingFinished();
        settle();
    }
    void click(const QString& name) const {
        auto* b = find<QAbstractButton>(name);
        QVERIFY(b);
        // click() does nothing on a disabled button, so a test of a barred save looks at
        // isEnabled().
        b->click();
        settle();
    }
};

// The twin flag comes last here but third in the constructor.
inline ostrakel::LoggedCylinder cylinder(std::string gas, double litres, ostrakel::CylinderUse use,
                                         std::optional<double> start, std::optional<double> end,
                                         bool twin = false) {
    return ostrakel::LoggedCylinder(std::move(gas), litres, twin, use, start, end, std::nullopt);
}

} // namespace trevanor::tests::dive_log_editor_fixture
