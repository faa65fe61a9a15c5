// Every stop Tab makes on a page shows that it holds the keys: a stop that draws nothing leaves
// the diver guessing where the next key goes.
#include "tests/trevanor/app/screen_families.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/dive_file_samples.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/widgets/focus_ring.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"

#include <QApplication>
#include <QImage>

namespace trevanor::tests::focus_shown_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

QString nameOf(const QWidget* w) {
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                             : w->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        name += QStringLiteral(" \"") + button->text() + QLatin1Char('"');
    }
    return name;
}

/// The window's pixels over `w` and a few pixels around it, where a focus frame is drawn.
QImage around(QWidget& window, const QWidget* w) {
    const QRect at(w->mapTo(&window, QPoint(0, 0)), w->size());
    return window.grab(at.adjusted(-3, -3, 3, 3)).toImage();
}

/// Walks Tab around the whole window once from `first`; names each stop that looks the same
/// with the keys as without them.
QStringList unshownStops(QWidget& window, QWidget* first) {
    QStringList faults;
    first->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([&] { return first->hasFocus(); })) {
        return {QStringLiteral("no focus on ") + nameOf(first)};
    }
    // The walk is the keyboard's, from its first stop on.
    window.setAttribute(Qt::WA_KeyboardFocusChange);
    QList<QWidget*> seen;
    for (int i = 0; i < 200; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr || seen.contains(focus)) {
            break;
        }
        seen << focus;
        settleLayouts();
        const QImage with = around(window, focus);
        // The keys taken away, nothing else changed: a stop that shows focus looks different.
        focus->clearFocus();
        settleLayouts();
        const QImage without = around(window, focus);
        if (with == without) {
            faults << nameOf(focus) + QStringLiteral(" in ") +
                          (focus->parentWidget() ? nameOf(focus->parentWidget()) : QString());
        }
        focus->setFocus(Qt::TabFocusReason);
        if (!QTest::qWaitFor([&] { return focus->hasFocus(); })) {
            faults << QStringLiteral("no focus back on ") + nameOf(focus);
            break;
        }
        // A date field steps through its parts with Tab before it hands the keys on.
        for (int press = 0; press < 8 && QApplication::focusWidget() == focus; ++press) {
            QTest::keyClick(focus, Qt::Key_Tab);
        }
    }
    return faults;
}

ScreenFamily familyNamed(std::string_view name) {
    for (const auto& family : screenFamilies()) {
        if (name == family.name) {
            return family;
        }
    }
    return {};
}

} // namespace

class FocusShownTest : public QObject {
    Q_OBJECT

private slots:
    // As the application runs: flat buttons draw their ring through its style.
    void initTestCase() { FocusRingStyle::install(); }
    void init() { ostrakel::I18n::setLanguage("en"); }

    void everyTabStopShowsTheFocus_data() {
        QTest::addColumn<QString>("family");
        QTest::newRow("log") << QStringLiteral("log");
        QTest::newRow("trips") << QStringLiteral("trips");
    }

    void everyTabStopShowsTheFocus() {
        QFETCH(QString, family);
        const std::string name = family.toStdString();
        Folders folders;
        folders.write("divelog.json", logFile({entryAt(1.7e9, 18, 45, "Reef")}));
        Session session(folders);
        ostrakel::Trip trip;
        trip.id = "t";
        trip.name = "Komodo";
        trip.startDate = "2030-05-01";
        trip.endDate = "2030-05-09";
        trip.timeZone = "Asia/Makassar";
        ostrakel::Flight flight;
        flight.id = "f";
        flight.number = "GA1";
        flight.from = "AMS";
        flight.to = "DPS";
        flight.departLocal = "2030-05-01T08:00";
        flight.arriveZone = "Asia/Makassar";
        trip.flights.push_back(flight);
        QVERIFY(session->trips().tripBook().upsert(trip));
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.resize(1200, 760);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Notices waiting, so the bar and its buttons stand at the window's foot.
        session->sayAsGiven("Imported 3 dives.");
        session->sayAsGiven("The file reef.uddf is not a dive file.");
        openFamily(window, familyNamed(name));
        QVERIFY(session.settled());
        if (name == "trips") {
            QWidget* row = nullptr;
            QTRY_VERIFY((row = window.findChild<QWidget*>("trip-row-Komodo")) != nullptr);
            row->setFocus();
            QTest::keyClick(row, Qt::Key_Return);
            QTRY_VERIFY(window.findChild<QWidget*>("flight-row-GA1") != nullptr);
        }
        settleLayouts();
        QWidget* first = window.currentPage()->nextInFocusChain();
        while (first != nullptr && !((first->focusPolicy() & Qt::TabFocus) != 0 &&
                                     first->isVisible() && first->isEnabled())) {
            first = first->nextInFocusChain();
        }
        QVERIFY(first);
        const QStringList faults = unshownStops(window, first);
        QVERIFY2(faults.isEmpty(),
                 qPrintable(QStringLiteral("no focus shown on: ") + faults.join(", ")));
    }
};

TREVANOR_QT_MAIN(trevanor::tests::focus_shown_test::FocusShownTest)

} // namespace trevanor::tests::focus_shown_test

#include "focus_shown_test.moc"
