// Every screen family speaks the chosen units: no metric unit beside a number on an imperial
// screen, and no imperial one on a metric screen.
#include "tests/trevanor/app/screen_families.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/dive_file_samples.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/log/dive_log_editor.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/sites/store_sites.hpp"
#include "trevanor/state/store_kits.hpp"

#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QRegularExpression>

namespace trevanor::tests::units_sweep_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

/// A number, then a unit of the other system standing as a word of its own.
const QRegularExpression& metricBesideNumber() {
    // Compiled once, on the first call, and shared afterwards. The lookbehind keeps the number
    // whole and free of a letter before it, and the lookahead makes the unit end where the word
    // ends: "30 m" and "30m" match, "30 min" does not. The Unicode option also lets \s take a
    // no-break space. "L" is tried before "L/min", so "20 L/min" is caught as "20 L".
    static const QRegularExpression pattern(
        QStringLiteral(
            R"((?<![\p{L}\d])\d+(?:[.,]\d+)?\s?(?:g/L|g/l|г/л|m|L|l|bar|°C|kg|L/min|м|л|бар|кг|л/мин)(?![\p{L}\d]))"),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

const QRegularExpression& imperialBesideNumber() {
    // The same frame as the metric pattern, with feet, psi, Fahrenheit, pounds and cubic feet. A
    // short form before a longer one does no harm: in "10 lbs" the lookahead refuses "lb" because
    // an "s" follows, and the match goes on to "lbs".
    static const QRegularExpression pattern(
        QStringLiteral(
            R"((?<![\p{L}\d])\d+(?:[.,]\d+)?\s?(?:ft|psi|°F|lb|lbs|cu ft|фт|фут|футов|фунт|куб\. фт|куб\. фут)(?![\p{L}\d]))"),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

} // namespace

// One test reads the texts of freshly opened screens; the other keeps a single notice on show and
// changes the units and the language under it.
class UnitsSweepTest : public QObject {
    Q_OBJECT

private slots:
    // Units and language are static state that outlives a session. Qt Test calls this after each
    // test function, also when a check has ended it early, so a Russian or imperial case can't
    // leak into the next test.
    void cleanup() {
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        ostrakel::I18n::setLanguage("en");
    }

    // Each case builds its folders, session and window anew. Wrong figures are collected in
    // `found` and checked once at the end of the case, so one failure lists all the places instead
    // of stopping at the first.
    void everyFamilyShowsOnlyTheChosenUnits() {
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
        };
        // The Russian case is the one that puts the Cyrillic units of the metric pattern to use.
        const Case cases[] = {{"en", ostrakel::UnitSystem::imperial},
                              {"ru", ostrakel::UnitSystem::imperial},
                              {"en", ostrakel::UnitSystem::metric}};
        for (const auto& c : cases) {
            Folders folders;
            // A logged dive, so the log's rows have figures to show.
            auto dive = entryAt(1.7e9, 18, 45, "Reef");
            // Gives the dive a temperature too, so that °C and °F have a figure to stand beside.
            dive.minTempC = 21;
            folders.write("divelog.json", logFile({dive}));
            // Set ahead of the session, so whatever is formatted while it is built already uses
            // the units of the case. The later call through kits() makes the same choice in the
            // session itself.
            ostrakel::Units::set(c.units);
            Session session(folders);
            session->kits().changeLanguage(c.language);
            session->kits().setUnits(c.units);
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(1400, 950);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The pattern is that of the system not chosen, so any match is an error.
            const auto& wrong = c.units == ostrakel::UnitSystem::imperial ? metricBesideNumber()
                                                                          : imperialBesideNumber();
            QStringList found;
            // Only the first match in a text is reported, so a label with two wrong figures adds
            // one line.
            const auto sweep = [&](const ScreenFamily& family, QWidget* root) {
                for (const auto& shown : shownTexts(root)) {
                    // What the diver typed (a plan's name) is theirs, not a figure of ours.
                    if (qobject_cast<QLineEdit*>(shown.widget)) {
                        continue;
                    }
                    const auto match = wrong.match(shown.text);
                    if (match.hasMatch()) {
                        found << where(family, shown) + QStringLiteral(" [") + match.captured() +
                                     QStringLiteral("]");
                    }
                }
            };
            for (const auto& family : screenFamilies()) {
                openFamily(window, family);
                // Reading the page before the session has settled could miss texts that are still
                // to come.
                QVERIFY(session.settled());
                sweep(family, window.currentPage());
            }
            // The log editor, as the plan's "Log this dive" opens it: the planned gas and the
            // ballast carried over.
            session->diveLog().addLogFromPlan(6.5);
            // The editor may appear only after events have run, so this polls; the null check
            // comes first because early polls may find no editor.
            QTRY_VERIFY(window.logEditor() && window.logEditor()->isVisible());
            sweep({"log editor", {}}, window.logEditor());
            // Answers the discard question in advance, so that reject() below can't stop to wait
            // for a user.
            if (auto* editor = qobject_cast<DiveLogEditor*>(window.logEditor())) {
                editor->confirmDiscard = [] { return true; };
            }
            window.logEditor()->reject();
            // The window must have let go of the editor before the case ends and the window is
            // destroyed.
            QTRY_VERIFY(!window.logEditor());
            QVERIFY2(found.isEmpty(),
                     qPrintable(QString::fromLatin1(c.language) + QStringLiteral(" ") +
                                QString::fromStdString(std::string(ostrakel::toString(c.units))) +
                                QStringLiteral(":\n") + found.join(QStringLiteral("\n"))));
        }
    }

    // Raises a notice by applying a site 30 m deep, then changes units and language while the same
    // label stays on show.
    void aNoticeWithAFigureFollowsTheUnits() {
        Folders folders;
        Session session(folders);
        session->kits().changeLanguage("en");
        session->kits().setUnits(ostrakel::UnitSystem::metric);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ostrakel::DiveSite site;
        site.name = "Lake";
        site.latitude = 10;
        site.longitude = 20;
        site.maxDepthM = 30;
        session->siteState().applySite(site, ostrakel::DiveSites::ApplyOptions::all(), false);
        auto* bar = window.findChild<QFrame*>("alert.bar");
        auto* text = window.findChild<QLabel*>("alert.bar.text");
        QTRY_VERIFY(bar->isVisible());
        QVERIFY2(text->text().contains(QStringLiteral("30 m")), qPrintable(text->text()));

        // Switched while it shows: the same depth in feet, and no metre left beside it.
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        // 30 m is about 98.4 ft, shown as 98. There is no waiting here, so setUnits() must have
        // rewritten the label by the time it returns.
        QVERIFY2(text->text().contains(QStringLiteral("98 ft")), qPrintable(text->text()));
        QVERIFY2(!metricBesideNumber().match(text->text()).hasMatch(), qPrintable(text->text()));
        session->kits().changeLanguage("ru");
        QVERIFY2(!metricBesideNumber().match(text->text()).hasMatch(), qPrintable(text->text()));
        // Matching any imperial unit leaves the Russian wording free to choose its own
        // abbreviation.
        QVERIFY2(imperialBesideNumber().match(text->text()).hasMatch(), qPrintable(text->text()));
        window.findChild<QAbstractButton*>("alert.bar.ok")->click();
        QTRY_VERIFY(!session->showUndoMessage());
    }
};

TREVANOR_QT_MAIN(trevanor::tests::units_sweep_test::UnitsSweepTest)

} // namespace trevanor::tests::units_sweep_test

#include "units_sweep_test.moc"
