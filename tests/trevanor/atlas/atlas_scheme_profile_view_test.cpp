// The scheme and profile card: its rows and buttons for each kind of sheet, where a sheet
// opens, the reload when the language or the own schematics change, and the atlas viewer.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/atlas_scheme_profile_view.hpp"
#include "trevanor/controls/severity_line.hpp"

#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <atomic>

// QTest::addColumn and QFETCH pass values through Qt's meta-type system, which has to know this
// type. The macro must stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(ostrakel::VizuAtlasSchemeProfile::SchemeProfile)

namespace trevanor::tests::atlas_scheme_profile_view_test {

using namespace trevanor;
using SP = ostrakel::VizuAtlasSchemeProfile::SchemeProfile;
using Sheet = ostrakel::VizuAtlasSchemeProfile::Sheet;

namespace {

// The three optional arguments are the ways a sheet can be opened: a file, a catalogue map or an
// address. Each test sets just those it needs; the title follows from the id.
Sheet sheet(std::string id, std::optional<std::string> file, std::optional<std::string> map,
            std::optional<std::string> url) {
    Sheet s;
    s.planId = std::move(id);
    s.title = "Sheet " + s.planId;
    s.by = "Survey team";
    s.file = std::move(file);
    s.catalogMapId = std::move(map);
    s.url = std::move(url);
    return s;
}

// With both sheets empty and loaded left at 0 this is the card without information. A count above
// 0 alone is enough to bring the rows back.
SP profileOf(std::optional<Sheet> scheme, std::optional<Sheet> profile, std::int64_t loaded = 0) {
    SP sp;
    sp.recordId = "rec-1";
    sp.placeName = "Blue hole";
    sp.scheme = std::move(scheme);
    sp.profile = std::move(profile);
    sp.loadedSchematics = loaded;
    return sp;
}

template <class T> T* child(QWidget* w, const char* name) {
    return w->findChild<T*>(QString::fromLatin1(name));
}

void snapshot(QWidget& w, const QString& name) {
    // The variable names the folder for the pictures. When it is unset the picture is still drawn
    // and checked, but nothing is written to disk.
    const QByteArray dir = qgetenv("TREVANOR_TEST_SHOTS");
    // The width is fixed at 420 and the height comes from the size hint, so pictures of one card
    // stay comparable between runs.
    w.resize(420, w.sizeHint().height());
    const QPixmap shot = w.grab();
    // A failed QVERIFY returns from this helper only; the calling test goes on to its next line.
    QVERIFY(!shot.isNull());
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        shot.save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
    }
}

} // namespace

class AtlasSchemeProfileViewTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void atlasStartPrefersTheCatalogueMap() {
        // The sheet has a file as well as a map, and the map wins: record "r" with map "m7" gives
        // "r/map:m7". Without a map the plan id is used, giving "r/p1".
        QCOMPARE(AtlasSchemeProfile::atlasStart(sheet("p1", "a.pdf", "m7", std::nullopt), "r"),
                 std::string("r/map:m7"));
        QCOMPARE(
            AtlasSchemeProfile::atlasStart(sheet("p1", "a.pdf", std::nullopt, std::nullopt), "r"),
            std::string("r/p1"));
    }

    void noInformationShowsOnlyTheWarning() {
        AtlasSchemeProfileView view(profileOf(std::nullopt, std::nullopt), {});
        QVERIFY(child<SeverityLine>(&view, "atlasSchemeProfileNoInfo"));
        QVERIFY(child<SeverityLine>(&view, "atlasSchemeProfileNoInfo")->severity() ==
                ostrakel::WarningSeverity::warning);
        QVERIFY(!child<QLabel>(&view, "atlasSchemeLine"));
        QVERIFY(!child<QLabel>(&view, "atlasSchemeProfileNote"));
        // Searching without a name covers every button in the card, so one added under another
        // name would be noticed too.
        QVERIFY(view.findChildren<QPushButton*>().isEmpty());
    }

    void rowsAndButtons_data() {
        QTest::addColumn<SP>("sp");
        QTest::addColumn<bool>("schemeOpen");
        QTest::addColumn<bool>("profileOpen");
        // No sheet is given, only one loaded schematic: the rows appear, but there is nothing to
        // open.
        QTest::newRow("loaded schematic, no scheme")
            << profileOf(std::nullopt, std::nullopt, 1) << false << false;
        QTest::newRow("in-app scheme, link profile")
            << profileOf(sheet("s", "s.pdf", std::nullopt, std::nullopt),
                         sheet("p", std::nullopt, std::nullopt, "https://example.org/p.pdf"))
            << true << true;
        // An address of blanks and a tab counts as none, so the scheme has its line but no button.
        QTest::newRow("blank address")
            << profileOf(sheet("s", std::nullopt, std::nullopt, " \t "), std::nullopt) << false
            << false;
    }

    void rowsAndButtons() {
        QFETCH(SP, sp);
        QFETCH(bool, schemeOpen);
        QFETCH(bool, profileOpen);
        // The opener does nothing but has to be there: a sheet with only a file gets a button only
        // when the view can open it in the app.
        AtlasSchemeProfileView view(sp, [](const Sheet&) {});
        auto* line = child<QLabel>(&view, "atlasSchemeLine");
        QVERIFY(line);
        QCOMPARE(line->text().toStdString(), sp.lines().at(0));
        QVERIFY(child<QLabel>(&view, "atlasProfileLine"));
        QVERIFY(child<QLabel>(&view, "atlasSchemeProfileNote"));
        QVERIFY(!child<SeverityLine>(&view, "atlasSchemeProfileNoInfo"));
        // Comparing the pointer with null turns the presence of the button into the bool held in
        // the data row.
        QCOMPARE(child<QPushButton>(&view, "atlasSchemeOpen") != nullptr, schemeOpen);
        QCOMPARE(child<QPushButton>(&view, "atlasProfileOpen") != nullptr, profileOpen);
        if (auto* open = child<QPushButton>(&view, "atlasSchemeOpen")) {
            QVERIFY(open->minimumHeight() >= 44);
            // The accessible name joins the general word for opening with the row's own text, so
            // the scheme and profile buttons can be told apart when read aloud.
            QCOMPARE(open->accessibleName(),
                     QString::fromStdString(ostrakel::VizuAtlasRoutes::text("SP_OPEN")) + ": " +
                         line->text());
        }
        if (sp.loadedSchematics > 0) {
            QCOMPARE(line->text().toStdString(),
                     ostrakel::VizuAtlasRoutes::text("SP_SCHEME_LOADED"));
        }
    }

    void withoutAViewerInAppSheetsOpenAtTheirAddressOnly() {
        std::vector<QUrl> urls;
        // The second argument, the in-app opener, is left empty. The scheme has only a file and
        // loses its button; the profile has an address too and falls back to it.
        AtlasSchemeProfileView view(
            profileOf(sheet("s", "s.pdf", std::nullopt, std::nullopt),
                      sheet("p", "p.pdf", std::nullopt, "https://example.org/p")),
            {}, [&](const QUrl& u) { urls.push_back(u); });
        QVERIFY(!child<QPushButton>(&view, "atlasSchemeOpen"));
        child<QPushButton>(&view, "atlasProfileOpen")->click();
        QCOMPARE(urls.size(), std::size_t(1));
    }

    void openingGoesInAppOrToAValidAddress() {
        std::vector<std::string> inApp;
        std::vector<QUrl> urls;
        AtlasSchemeProfileView view(
            profileOf(sheet("s", std::nullopt, "m1", std::nullopt),
                      sheet("p", std::nullopt, std::nullopt, "https://example.org/p.pdf")),
            [&](const Sheet& s) { inApp.push_back(s.planId); },
            [&](const QUrl& u) { urls.push_back(u); });
        child<QPushButton>(&view, "atlasSchemeOpen")->click();
        child<QPushButton>(&view, "atlasProfileOpen")->click();
        // Each click took one path only: the map sheet went to the in-app opener and the linked
        // one to the address opener.
        QVERIFY(inApp == std::vector<std::string>{"s"});
        QCOMPARE(urls.size(), std::size_t(1));
        QCOMPARE(urls[0].toString(), QString("https://example.org/p.pdf"));
        // Not web addresses, or not valid ones: nothing opens.
        for (const char* bad : {" https://example.org/x", "javascript:alert(1)", "file:///etc/x",
                                "https://", "http://exa mple.org/"}) {
            // open() is called directly, so the address is checked at the moment of opening,
            // whether or not a button would have been offered.
            view.open(sheet("x", std::nullopt, std::nullopt, bad));
        }
        // The count is still the one from the profile click above; none of the five addresses
        // added to it.
        QCOMPARE(urls.size(), std::size_t(1));
    }

    void cardLoadsOffTheMainThreadAndReloadsOnItsKey() {
        // Atomic because compute raises it off the main thread while the test reads it here.
        std::atomic<int> runs = 0;
        std::int64_t loaded = 0;
        AtlasSchemeProfileFor::Options options;
        options.compute = [&](const std::string& id, const std::string& name, std::int64_t n) {
            ++runs;
            SP sp = profileOf(std::nullopt, std::nullopt, n);
            sp.recordId = id;
            sp.placeName = name;
            return sp;
        };
        options.loadedCount = [&](const std::string&) { return loaded; };
        // Declared after the options and the variables their lambdas refer to, so the card is
        // destroyed before them.
        AtlasSchemeProfileFor card("rec-1", "Blue hole", options);
        // The constructor only starts the load. The view can't exist until the event loop has run,
        // which QTRY_VERIFY does while it waits.
        QVERIFY(!card.view());
        QTRY_VERIFY(card.schemeProfile().has_value());
        QVERIFY(card.view());
        QVERIFY(child<SeverityLine>(card.view(), "atlasSchemeProfileNoInfo"));
        QCOMPARE(card.shownKey()->lang, std::string("en"));
        card.refresh();
        QCOMPARE(card.loading(), false); // the same key computes nothing
        QCOMPARE(runs.load(), 1);

        // The count is part of the key, so going from 0 to 2 makes refresh() compute again, and
        // the warning gives way to the rows.
        loaded = 2;
        card.refresh();
        QTRY_COMPARE(card.shownKey()->loaded, std::int64_t(2));
        QVERIFY(child<QLabel>(card.view(), "atlasSchemeLine"));

        ostrakel::I18n::setLanguage("de");
        QEvent change(QEvent::LanguageChange);
        // sendEvent() delivers the change at once, but the reload it starts is asynchronous, so
        // the new key has to be waited for.
        QCoreApplication::sendEvent(&card, &change);
        QTRY_COMPARE(card.shownKey()->lang, std::string("de"));
        // Three runs in all: the first load, the changed count and the changed language. The
        // refresh with an unchanged key added none.
        QCOMPARE(runs.load(), 3);
    }

    void viewerOpensAtTheSheetAndClosesFromInside() {
        AtlasSchemeProfileFor::Options options;
        options.compute = [](const std::string&, const std::string&, std::int64_t) {
            return profileOf(sheet("s", std::nullopt, "m9", std::nullopt),
                             sheet("p", "p.pdf", std::nullopt, std::nullopt));
        };
        options.loadedCount = [](const std::string&) { return std::int64_t(0); };
        std::vector<std::string> starts;
        std::function<void()> closeFromInside;
        // Stands in for the real viewer: it notes where it was told to start and keeps the close
        // callback, so the test can close it as the viewer itself would. The label belongs to the
        // parent passed in.
        options.viewer = [&](const std::string& start, std::function<void()> close,
                             QWidget* parent) -> QWidget* {
            starts.push_back(start);
            closeFromInside = close;
            return new QLabel(QString::fromStdString(start), parent);
        };
        AtlasSchemeProfileFor card("rec-1", "Blue hole", options);
        QTRY_VERIFY(card.view());
        child<QPushButton>(card.view(), "atlasSchemeOpen")->click();
        QCOMPARE(card.viewer(), std::optional<std::string>("rec-1/map:m9"));
        QVERIFY(card.viewerSheet() && card.viewerSheet()->isVisible());
        closeFromInside();
        QVERIFY(!card.viewer());
        // viewer() is empty as soon as the callback returns, while the sheet widget goes a little
        // later, hence the wait.
        QTRY_VERIFY(!card.viewerSheet());
        // Opening the same sheet a second time shows that closing left no state behind that would
        // block it.
        child<QPushButton>(card.view(), "atlasSchemeOpen")->click();
        QCOMPARE(card.viewer(), std::optional<std::string>("rec-1/map:m9"));
        card.viewerSheet()->reject(); // dismissed by the user
        QVERIFY(!card.viewer());
        // This sheet has no catalogue map, so the start is the record and the plan id, "rec-1/p".
        child<QPushButton>(card.view(), "atlasProfileOpen")->click();
        QCOMPARE(card.viewer(), std::optional<std::string>("rec-1/p"));
        // The viewer is built anew for each of the three openings, not kept from one to the next.
        QCOMPARE(starts.size(), std::size_t(3));
    }

    void bundledAtlasNeverCrashesForUnknownRecords() {
        // Empty options leave the card to its own way of loading. An id it can't find, even one
        // shaped like a path, has to end in a result without a scheme and not in a load that never
        // finishes.
        AtlasSchemeProfileFor card("no-such-record/../x", "", {});
        QTRY_VERIFY(card.schemeProfile().has_value());
        QVERIFY(card.schemeProfile()->scheme == std::nullopt);
    }

    void snapshots() {
        for (const char* lang : {"en", "de"}) {
            // The language is set before the views are built, so each picture shows the texts of
            // its own language, and the file name carries the language code.
            ostrakel::I18n::setLanguage(lang);
            AtlasSchemeProfileView full(
                profileOf(sheet("s", "s.pdf", std::nullopt, std::nullopt),
                          sheet("p", std::nullopt, std::nullopt, "https://example.org/p.pdf")),
                [](const Sheet&) {});
            snapshot(full, QString("scheme-profile-%1").arg(lang));
            AtlasSchemeProfileView none(profileOf(std::nullopt, std::nullopt), {});
            snapshot(none, QString("scheme-profile-none-%1").arg(lang));
        }
    }
};

TREVANOR_QT_MAIN(AtlasSchemeProfileViewTest)
} // namespace trevanor::tests::atlas_scheme_profile_view_test
#include "atlas_scheme_profile_view_test.moc"
