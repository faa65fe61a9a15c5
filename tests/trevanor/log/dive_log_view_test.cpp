// The dive log list against the state: the search, the empty state with and without the log
// switch, the cells and badges, deletion, the pending log link and the entry editor.
#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/dive_file_samples.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/log/dive_log_editor.hpp"
#include "trevanor/log/dive_log_view.hpp"
#include "trevanor/log/dive_profile_sheet.hpp"
#include "trevanor/log/source_badge.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store_links.hpp"
#include "trevanor/state/store_log_draft.hpp"

#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/divelog/logged_cylinder.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/uuid.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace trevanor::tests::dive_log_view_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// Dive times are built from t0 by adding or taking off whole days, and the rows are expected
// newest first. A test that names a row by number relies on this order, so changing an offset can
// move a dive to another row.
constexpr double t0 = 1.7e9;
constexpr double day = 86400;

// Holds all that one view needs: the folders with the saved log, the session whose store the view
// reads, and the view itself. The view's import callback captures this, so a rig has to stay where
// it was built; the declared destructor and the unique_ptr members leave it neither movable nor
// copyable.
struct LogRig {
    Folders folders;
    std::unique_ptr<Session> session;
    int importsOpened = 0;
    std::unique_ptr<DiveLogView> view;

    // The order of steps matters: the log file is written before the session is made over the
    // folders, and the log switch is set before the view is built, so the view meets both from its
    // first moment. With logSwitch left as nullopt the key is not written, which lets a test see
    // the default.
    explicit LogRig(const std::vector<ostrakel::DiveLogEntry>& entries,
                    std::optional<bool> logSwitch = std::nullopt) {
        // An empty list writes no divelog.json at all, so the rig starts as a diver without a log
        // would, not with a file holding zero entries.
        if (!entries.empty()) {
            folders.write("divelog.json", logFile(entries));
        }
        session = std::make_unique<Session>(folders);
        if (logSwitch) {
            (*session)->defaults().setBool(ostrakel::Fix181Gate::logKey, *logSwitch);
        }
        view = std::make_unique<DiveLogView>(*session->store, [this] { ++importsOpened; });
        // The fixed size gives the columns a known width to share, and the view is shown because
        // isVisible() and the mouse positions taken from visualRect() mean something only for a
        // shown widget.
        view->resize(1100, 600);
        view->show();
    }
    // The view holds a reference to the session's store, so it has to go first. The reset states
    // that order openly instead of leaving it to the order of the members.
    ~LogRig() { view.reset(); }
    Store& store() const { return *session->store; }

    // A missing child ends the whole run through qFatal with its name, so callers use the result
    // without a null check. A widget renamed in the view therefore shows up here and not as a
    // crash further on.
    template <class T> T* child(const char* name) const {
        auto* w = view->findChild<T*>(QString::fromLatin1(name));
        if (!w) {
            qFatal("no child %s", name);
        }
        return w;
    }
    bool emptyShown() const { return child<QWidget>("log.empty")->isVisible(); }
    // Read through the model and not from the store, so the list holds just the rows the current
    // search keeps, in the order they are shown.
    QStringList sites() const {
        QStringList out;
        for (int r = 0; r < view->model().rowCount(); ++r) {
            out << view->model().index(r, DiveLogModel::site).data().toString();
        }
        return out;
    }
    QString cell(int row, int column) const {
        return view->model().index(row, column).data().toString();
    }
    /// Clicks an action button of a row as the mouse would.
    void click(int row, DiveLogDelegate::Action action) const {
        auto* table = view->table();
        const QRect cell = table->visualRect(view->model().index(row, DiveLogModel::actions));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          DiveLogDelegate::buttonRect(cell, action).center());
    }
};

// Takes the entry by value and hands it back, so it can wrap entryAt() in place. Gases and notes
// are both overwritten: leaving notes out clears whatever the entry had.
ostrakel::DiveLogEntry withGases(ostrakel::DiveLogEntry e, std::vector<std::string> gases,
                                 std::string notes = {}) {
    e.gases = std::move(gases);
    e.notes = std::move(notes);
    return e;
}

} // namespace

// QtTest runs the private slots as tests in the order they are declared, except init(), which it
// calls before each of them. Q_OBJECT in a source file needs the .moc include at the end, which
// brings in the table the slots are found by.
class DiveLogViewTest : public QObject {
    Q_OBJECT

private slots:
    // Language and units are global to the process, and some tests leave them at Russian or
    // imperial. Setting both before each test keeps a test from depending on the one that ran
    // before it.
    void init() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void searchKeepsRowsBySiteNotesOrGas() {
        LogRig rig({withGases(entryAt(t0 + 2 * day, 30, 40, "Blue REEF"), {"Air"}),
                    withGases(entryAt(t0 + day, 20, 50, "Quarry"), {"EAN32"}, "cold water"),
                    withGases(entryAt(t0, 45, 60, "Wall"), {"Tx 18/45", "EAN50"})});
        auto* search = rig.child<QLineEdit>("log.search");
        struct Case {
            const char* query;
            QStringList sites;
        };
        // The queries are cut at both ends and matched without regard to case, as parts of a word:
        // "  reef  " finds "Blue REEF", and "ean5" finds EAN50 but not EAN32, while "ean" finds
        // both. "COLD" is met only by the notes of the quarry dive. A query of blanks alone keeps
        // every row.
        const std::vector<Case> cases{
            {"   ", {"Blue REEF", "Quarry", "Wall"}},
            {"  reef  ", {"Blue REEF"}},
            {"ean5", {"Wall"}},
            {"COLD", {"Quarry"}},
            {"ean", {"Quarry", "Wall"}},
            {"nowhere", {}},
        };
        for (const auto& c : cases) {
            search->setText(QString::fromLatin1(c.query));
            QCOMPARE(rig.sites(), c.sites);
            // No match still shows the table with its titles, never the empty state.
            QVERIFY(!rig.emptyShown());
            // The summary counts the whole log whatever the search keeps.
            QCOMPARE(rig.child<QLabel>("log.summary")->text(),
                     QString::fromStdString(ostrakel::I18n::text(994, 3, "2.5")));
        }
    }

    void emptyStateFollowsTheLogSwitch() {
        struct Case {
            std::optional<bool> logSwitch;
            bool newShown;
        };
        // An unset switch has to act like one set to true. Only false hides the two new-entry
        // buttons, while the import and plan buttons of the empty state stay in all three cases.
        for (const auto& c : {Case{std::nullopt, true}, Case{true, true}, Case{false, false}}) {
            LogRig rig({}, c.logSwitch);
            QVERIFY(rig.emptyShown());
            QVERIFY(!rig.child<QTableView>("log.table")->isVisible());
            QVERIFY(rig.child<QWidget>("log.empty.import")->isVisible());
            QVERIFY(rig.child<QWidget>("log.empty.fromPlan")->isVisible());
            QCOMPARE(rig.child<QWidget>("log.empty.new")->isVisible(), c.newShown);
            QCOMPARE(rig.child<QWidget>("log.new")->isVisible(), c.newShown);
            rig.child<QPushButton>("log.empty.import")->click();
            rig.child<QPushButton>("log.import")->click();
            // One click on the empty state's button and one on the toolbar's, both through the
            // same callback. The rig is new on each pass, so the count starts again from zero.
            QCOMPARE(rig.importsOpened, 2);
        }
        // The new-entry button drafts a blank entry for the editor.
        LogRig rig({});
        rig.child<QPushButton>("log.new")->click();
        QVERIFY(rig.store().logDrafts().logDraft());
        QVERIFY(!rig.store().logDrafts().logDraft()->fromPlan);
        QVERIFY(rig.store().logDrafts().logDraft()->entry.site.empty());
    }

    // Each of the four entries has a different origin, and each is a day older than the one
    // before, so rows 0 to 3 are ccr, garmin, imported and drafted in that order.
    void cellsAndBadges() {
        auto ccr = withGases(entryAt(t0 + 2 * day, 42.26, 95, "Cave"), {"Air", "O2"});
        ccr.mode = ostrakel::BreathingMode::ccr;
        ccr.minTempC = 18;
        // Carries both a Garmin activity id and an import line for another maker at the head of
        // its notes, so the two possible badges compete. It has no gases and no temperature, which
        // gives the empty cells checked below.
        auto garmin = withGases(entryAt(t0 + day, 20, 45, "Reef"), {},
                                ostrakel::I18n::text(917, "Shearwater") + "\nnice");
        garmin.garminActivityId = 77;
        auto imported =
            withGases(entryAt(t0, 12, 30, "Lake"), {}, ostrakel::I18n::text(917, "Perdix") + "\n");
        imported.importSource = "Perdix";
        // The plan id alone tells this dive from one typed by hand: neither has an import source
        // or a Garmin id, yet their badges differ.
        auto drafted = entryAt(t0 - day, 18, 40, "Pier");
        drafted.planId = ostrakel::Uuid::random();
        LogRig rig({ccr, garmin, imported, drafted});
        QCOMPARE(rig.cell(0, DiveLogModel::gases), QStringLiteral("CCR · Air · O2"));
        // The depth is rounded to one decimal in metres: 42.26 becomes 42.3.
        QCOMPARE(rig.cell(0, DiveLogModel::depth), QStringLiteral("42.3 m"));
        QCOMPARE(rig.cell(0, DiveLogModel::temperature), QStringLiteral("18 °C"));
        // A temperature that was never logged shows a dash, while a dive with no gases leaves its
        // cell blank.
        QCOMPARE(rig.cell(1, DiveLogModel::temperature), QStringLiteral("\u2014"));
        QCOMPARE(rig.cell(1, DiveLogModel::gases), QString());
        const auto badges = [&](int row) {
            return rig.view->model()
                .index(row, DiveLogModel::source)
                .data(DiveLogModel::badgesRole)
                .toStringList();
        };
        // A dive typed in says so, as its editor does, by hand or drafted from a plan.
        const auto said = [](int id) { return QString::fromStdString(ostrakel::I18n::text(id)); };
        QCOMPARE(badges(0), QStringList{said(572)});
        QCOMPARE(badges(3), QStringList{said(26101)});
        // Garmin wins over the import line of the notes.
        QCOMPARE(badges(1), QStringList{"Garmin"});
        QCOMPARE(badges(2), QStringList{"Perdix"});

        // Imperial: the temperature and the depth follow, so a row never mixes systems.
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        // The query is set again after the units change, so the test does not rely on the model
        // noticing the new units by itself. The stored values are still metric: 18 °C is 64.4 °F,
        // shown as 64, and 42.26 m is 138.6 ft, shown as 139.
        rig.view->model().setQuery({});
        QCOMPARE(rig.cell(0, DiveLogModel::temperature), QStringLiteral("64 °F"));
        QCOMPARE(rig.cell(0, DiveLogModel::depth), QStringLiteral("139 ft"));

        // Gas names in the diver's language, found by either name; the entry keeps its own.
        const ostrakel::tests::ScopedLanguage russian("ru");
        // Typed in small letters to show that the case is ignored for Cyrillic too. Only the first
        // dive breathed air, so one row is left and it is row 0.
        rig.view->model().setQuery(QStringLiteral("воздух"));
        QCOMPARE(rig.view->model().rowCount(), 1);
        QCOMPARE(rig.cell(0, DiveLogModel::gases), QStringLiteral("CCR · Воздух · O2"));
        rig.view->model().setQuery(QStringLiteral("Air"));
        QCOMPARE(rig.view->model().rowCount(), 1);
        QCOMPARE(rig.store().diveLog().logEntries().front().gases,
                 (std::vector<std::string>{"Air", "O2"}));
    }

    // Both buttons, in the empty state and in the toolbar, go through the same two steps: a click
    // that is refused with a message, then a click that drafts once the plan has been changed.
    void loggingThePlanTakesOnlyTheDiversOwnPlan() {
        // A first start shows a sample plan: the log's button says there is no plan of the
        // diver's and logs nothing; once the diver changes the plan, or opens a saved one, it
        // drafts from that plan.
        const auto said = QString::fromStdString(ostrakel::I18n::text(28843));
        for (const char* button : {"log.empty.fromPlan", "log.fromPlan"}) {
            LogRig rig({}, true);
            rig.child<QPushButton>(button)->click();
            QCOMPARE(QString::fromStdString(rig.store().message()), said);
            QVERIFY2(!rig.store().logDrafts().logDraft(), button);
            // Checked beside the missing draft because the log itself must stay empty too: the
            // button may neither draft nor log from the sample plan.
            QVERIFY(rig.store().diveLog().logEntries().empty());

            auto changed = rig.store().tech();
            // Three more minutes on the first level is enough to make the plan the diver's own. No
            // id or name is given, so the change of content alone has to be noticed.
            changed.levels.front().durationMin += 3;
            rig.store().setTech(changed);
            rig.child<QPushButton>(button)->click();
            QVERIFY2(rig.store().logDrafts().logDraft(), button);
            QVERIFY(rig.store().logDrafts().logDraft()->fromPlan);
        }
        // A saved plan opened as it was saved is the diver's own too.
        LogRig rig({}, true);
        // The content is still that of the sample plan; only the id and the name are new. The plan
        // is put among the saved ones before it is opened, so it counts as the diver's without any
        // edit to its levels.
        auto saved = rig.store().tech();
        saved.id = ostrakel::Uuid::random();
        saved.name = "Wreck 30";
        rig.store().plans().setSaved({saved});
        rig.store().setTech(saved);
        rig.child<QPushButton>("log.fromPlan")->click();
        QVERIFY(rig.store().logDrafts().logDraft());
        // The name of the plan has to reach the notes of the draft, which shows that the draft
        // came from the saved plan and not merely from some plan.
        QVERIFY(rig.store().logDrafts().logDraft()->entry.notes.find("Wreck 30") !=
                std::string::npos);
    }

    void aDiveWithNoGasTypedShowsWhatItsCylindersHold() {
        // Typed gases stand as typed; with none typed, each cylinder gas once, in order.
        const auto withCylinders = [](std::vector<std::string> typed,
                                      std::vector<std::string> held) {
            auto e = withGases(entryAt(t0, 18, 40, "Pier"), std::move(typed));
            for (auto& gas : held) {
                e.cylinders.push_back(ostrakel::LoggedCylinder(
                    std::move(gas), 12, false, ostrakel::CylinderUse::bottom, 200, 60, {}));
            }
            return e;
        };
        // In the second case Air sits on two cylinders, and the cell reads "Air · EAN50": the
        // repeat is dropped and the place of the first one is kept. In the third the typed EAN32
        // hides the cylinder's Air altogether.
        const struct {
            const char* name;
            ostrakel::DiveLogEntry entry;
            const char* english;
            const char* russian;
        } cases[] = {
            {"air on its one cylinder", withCylinders({}, {"Air"}), "Air", "Воздух"},
            {"two of air and a deco gas", withCylinders({}, {"Air", "EAN50", "Air"}), "Air · EAN50",
             "Воздух · EAN50"},
            {"typed gases win", withCylinders({"EAN32"}, {"Air"}), "EAN32", "EAN32"},
            {"nothing typed, no cylinder", withCylinders({}, {}), "", ""},
        };
        for (const auto& c : cases) {
            LogRig rig({c.entry});
            QCOMPARE(rig.cell(0, DiveLogModel::gases), QString::fromUtf8(c.english));
            // True for the first two cases only, where the gas shown comes from the cylinders. The
            // search has to find such a dive by that gas although its own gas list is empty.
            if (c.entry.gases.empty() && !c.entry.cylinders.empty()) {
                rig.view->model().setQuery(QStringLiteral("air"));
                QVERIFY2(rig.view->model().rowCount() == 1, c.name);
            }
            // Lives to the end of the pass and no longer. The next pass expects English names
            // again from a new rig, so the language must be back by then.
            const ostrakel::tests::ScopedLanguage russian("ru");
            rig.view->model().setQuery({});
            QCOMPARE(rig.cell(0, DiveLogModel::gases), QString::fromUtf8(c.russian));
            // Shown, not written: the entry keeps the gases it was saved with.
            QCOMPARE(rig.store().diveLog().logEntries().front().gases, c.entry.gases);
        }
    }

    void gasesStayReadableInANarrowWindow() {
        // Gives the 29 names from EAN21 to EAN49. Joined with " · " they come to 229 characters,
        // far more than a window 640 pixels wide can show in one column.
        std::vector<std::string> many;
        for (int o2 = 21; o2 < 50; ++o2) {
            many.push_back("EAN" + std::to_string(o2));
        }
        const struct {
            const char* name;
            std::vector<std::string> gases;
            bool whole; ///< the cell shows the whole list; otherwise its tooltip does
        } cases[] = {
            {"trimix and two deco gases", {"Tx 18/45", "EAN50", "O2"}, true},
            {"a list longer than any window", many, false},
        };
        for (const auto& c : cases) {
            LogRig rig({withGases(entryAt(t0, 60, 70, "Reef"), c.gases),
                        withGases(entryAt(t0 - day, 12, 30, "Lake"), {"Air"})});
            // The window is narrowed after it was shown at 1100 pixels, so the columns have to
            // give way on a resize and not only when first laid out.
            rig.view->resize(640, 500);
            const auto* table = rig.view->table();
            const QModelIndex cell = rig.view->model().index(0, DiveLogModel::gases);
            const QString text = cell.data().toString();
            QCOMPARE(cell.data(Qt::ToolTipRole).toString(), text);
            // Measured with the table's own font, since the width of the text depends on the
            // machine. For the long list the comparison must come out false: the column has to
            // stop growing, stay narrower than the view and leave the site column at least 60
            // pixels.
            const int needed = QFontMetrics(table->font()).horizontalAdvance(text);
            const int width = table->columnWidth(DiveLogModel::gases);
            QVERIFY2((width >= needed) == c.whole, c.name);
            QVERIFY2(width < rig.view->width(), c.name);
            QVERIFY2(table->columnWidth(DiveLogModel::site) >= 60, c.name);
        }
    }

    void sourceBadgesStayInsideTheirColumn() {
        // A long program name beside the profile badge, in a language with longer words.
        for (const char* language : {"en", "ru"}) {
            // Set before the rig is built, so the view is made in that language from the start. It
            // is not put back here; init() does that for the next test.
            ostrakel::I18n::setLanguage(language);
            LogRig rig({entryAt(t0 - day, 12, 30, "Lake")});
            auto uddf = uddfText({squareDive(t0, 20, 40)});
            const std::string generator = "<name>test</name>";
            // The sample names its program "test", and that text has to be present: with no match,
            // find() gives npos and replace() throws.
            uddf.replace(uddf.find(generator), generator.size(),
                         "<name>Shearwater Cloud Desktop</name>");
            writeBytes(rig.folders.file("cloud.uddf"), uddf);
            // The import reports its end through the callback, which writes to this local.
            // QTRY_VERIFY keeps the event loop turning until then, so the flag is still alive when
            // the callback sets it.
            bool finished = false;
            rig.store().diveLog().importDiveFiles({rig.folders.file("cloud.uddf")},
                                                  [&] { finished = true; });
            QTRY_VERIFY(finished);
            // The imported dive is at t0 and the one in the log a day earlier, so the import lands
            // in row 0.
            const auto badges = rig.view->model()
                                    .index(0, DiveLogModel::source)
                                    .data(DiveLogModel::badgesRole)
                                    .toStringList();
            QVERIFY2(badges.size() == 2, qPrintable(badges.join(QLatin1Char('|'))));
            // Four pixels before the first badge and four after each one. Badges 100 and 40 pixels
            // wide would need 4 + 104 + 44 = 152.
            int needed = 4;
            for (const auto& badge : badges) {
                needed += SourceBadge::size(rig.view->table()->font(), badge).width() + 4;
            }
            QVERIFY2(rig.view->table()->columnWidth(DiveLogModel::source) >= needed, language);
        }
    }

    void sourceBadgeStaysReadableOnASelectedRow() {
        LogRig rig({entryAt(t0, 12, 30, "Lake"), entryAt(t0 - day, 18, 40, "Pier")});
        auto* table = rig.view->table();
        // Focus is given as well as the selection, since a style may paint a selected row
        // differently in a table that has the focus.
        table->selectRow(0);
        table->setFocus();
        QTRY_VERIFY(table->selectionModel()->isRowSelected(0, {}));
        // The badge's text stands out from the cell it is drawn on, selected or not.
        const auto inkPixels = [&](int row) {
            const QRect cell =
                table->visualRect(rig.view->model().index(row, DiveLogModel::source));
            const QImage shot = table->viewport()->grab(cell).toImage();
            const QColor ground = shot.pixelColor(shot.width() - 2, shot.height() / 2);
            int ink = 0;
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    const int d = std::abs(c.red() - ground.red()) +
                                  std::abs(c.green() - ground.green()) +
                                  std::abs(c.blue() - ground.blue());
                    ink += d > 200 ? 1 : 0;
                }
            }
            return ink;
        };
        QVERIFY2(inkPixels(1) > 10, "unselected row");
        QVERIFY2(inkPixels(0) > 10, "selected row");
    }

    void profileIconStaysReadableOnASelectedRow() {
        LogRig rig({entryAt(t0 + day, 20, 45, "Reef"), entryAt(t0, 9, 1, "Wall")});
        // The recording starts 30 seconds after the "Wall" entry at t0, and the import ties it to
        // that entry: row 1 is the one that gets the profile.
        writeBytes(rig.folders.file("wall.fit"), fitDiveAt(t0 + 30));
        bool finished = false;
        rig.store().diveLog().importDiveFiles({rig.folders.file("wall.fit")},
                                              [&] { finished = true; });
        QTRY_VERIFY(finished);
        // Waited for apart from the end of the import, because the icon may be measured only once
        // the model says that this row has a profile.
        QTRY_VERIFY(rig.view->model()
                        .index(1, DiveLogModel::actions)
                        .data(DiveLogModel::profileRole)
                        .toBool());
        auto* table = rig.view->table();
        // The icon's strokes stand out from the cell's ground, whether the row is selected or not.
        const auto iconInk = [&] {
            const QRect cell = table->visualRect(rig.view->model().index(1, DiveLogModel::actions));
            const QRect icon = DiveLogDelegate::buttonRect(cell, DiveLogDelegate::Action::profile);
            const QImage shot = table->viewport()->grab(icon).toImage();
            const QColor ground = shot.pixelColor(1, 1);
            int ink = 0;
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    const int d = std::abs(c.red() - ground.red()) +
                                  std::abs(c.green() - ground.green()) +
                                  std::abs(c.blue() - ground.blue());
                    ink += d > 200 ? 1 : 0;
                }
            }
            return ink;
        };
        QVERIFY2(iconInk() > 5, "unselected row");
        table->selectRow(1);
        table->setFocus();
        QTRY_VERIFY(table->selectionModel()->isRowSelected(1, {}));
        QVERIFY2(iconInk() > 5, "selected row");
    }

    void trashAsksFirstAndProfileBadgeFollows() {
        const auto keep = entryAt(t0 + day, 20, 45, "Keep");
        const auto drop = entryAt(t0, 9, 1, "Drop");
        LogRig rig({keep, drop});
        writeBytes(rig.folders.file("drop.fit"), fitDiveAt(t0 + 30));
        bool finished = false;
        rig.store().diveLog().importDiveFiles({rig.folders.file("drop.fit")},
                                              [&] { finished = true; });
        QTRY_VERIFY(finished);
        // One badge and no second row: the recording was joined to the dive already in the log,
        // and its profile is the only source left to name.
        QCOMPARE(rig.view->model()
                     .index(1, DiveLogModel::source)
                     .data(DiveLogModel::badgesRole)
                     .toStringList(),
                 QStringList{QString::fromStdString(ostrakel::I18n::text(1016))});
        // A slip on the trash loses nothing: it asks, Return and Escape keep the dive.
        // The question names the profile only for a dive that has one.
        const auto answer = [&](bool deleteIt, int asked) {
            QMessageBox* box = nullptr;
            QTRY_VERIFY((box = rig.view->findChild<QMessageBox*>("log.deleteAsk")) &&
                        box->isVisible());
            QCOMPARE(box->text(), QString::fromStdString(ostrakel::I18n::text(asked)));
            if (deleteIt) {
                box->findChild<QAbstractButton*>("log.deleteAsk.delete")->click();
            } else {
                // Return goes to the default button, which has to be the one that keeps the dive.
                QTest::keyClick(box, Qt::Key_Return);
            }
            QTRY_VERIFY(!rig.view->findChild<QMessageBox*>("log.deleteAsk"));
        };
        rig.click(1, DiveLogDelegate::Action::remove);
        answer(false, 19850);
        QCOMPARE(rig.sites(), (QStringList{"Keep", "Drop"}));
        // After a refusal the profile must still be there as well as the row, so nothing may be
        // removed before the answer.
        QCOMPARE(rig.store().diveProfiles().size(), std::size_t{1});
        rig.click(1, DiveLogDelegate::Action::remove);
        answer(true, 19850);
        QCOMPARE(rig.sites(), QStringList{"Keep"});
        // Deleting the dive takes its profile with it; no profile is left behind without an entry.
        QVERIFY(rig.store().diveProfiles().empty());
        // "Keep" has moved up to row 0 and never had a profile, so the shorter question, 25451, is
        // expected. With the last dive gone the empty state comes back.
        rig.click(0, DiveLogDelegate::Action::remove);
        answer(true, 25451);
        QVERIFY(rig.emptyShown());
    }

    void doubleClickOnARowOpensTheDive() {
        LogRig rig({entryAt(t0, 20, 45, "Reef")});
        auto* table = rig.view->table();
        const QRect cell = table->visualRect(rig.view->model().index(0, DiveLogModel::site));
        // As the mouse does it: a click, then the second click of the double click.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_VERIFY(rig.view->editor() && rig.view->editor()->isVisible());
        rig.view->editor()->close();
    }

    void theTableIsOneTabStopAndItsRowsAnswerTheKeys() {
        LogRig rig({entryAt(t0 + day, 20, 45, "Newer"), entryAt(t0, 9, 30, "Older")});
        // Keys and focus need a window that is really on screen, so the test waits for that before
        // it asks for focus.
        QVERIFY(QTest::qWaitForWindowExposed(rig.view.get()));
        auto* table = rig.view->table();
        auto* search = rig.child<QLineEdit>("log.search");
        // Tab from the search field lands on the table, and the next Tab leaves it.
        search->setFocus();
        QTRY_VERIFY(search->hasFocus());
        QWidget* reached = search;
        // Other widgets may lie between the search field and the table, so each Tab goes to
        // whichever widget has the focus at that moment. Twelve tries bound the loop if the table
        // is never reached.
        for (int tabs = 0; tabs < 12 && reached != table; ++tabs) {
            QTest::keyClick(reached, Qt::Key_Tab);
            reached = QApplication::focusWidget();
        }
        QCOMPARE(reached, static_cast<QWidget*>(table));
        // Tabbing in makes no row current beyond the first, so two Downs end on row 1, the older
        // dive. The checks below that open and delete a dive depend on this row staying selected.
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(table->currentIndex().row(), 1);
        QVERIFY(table->selectionModel()->isRowSelected(1, {}));
        QTest::keyClick(table, Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() != table, "Tab leaves the table, not the next cell");

        // Return opens the selected dive, as a double click does.
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Return);
        QTRY_VERIFY(rig.view->editor() && rig.view->editor()->isVisible());
        QCOMPARE(rig.view->editor()->entry().site, std::string("Older"));
        rig.view->editor()->close();
        // The editor has to be gone before the table is given the focus again, or the Delete key
        // would be pressed while it is still open over the list.
        QTRY_VERIFY(!rig.view->editor());

        // Delete asks first, as the trash does; Escape keeps the dive.
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Delete);
        QMessageBox* box = nullptr;
        QTRY_VERIFY((box = rig.view->findChild<QMessageBox*>("log.deleteAsk")) && box->isVisible());
        QTest::keyClick(box, Qt::Key_Escape);
        // Waiting for the first box to vanish makes sure that the next search finds the box of the
        // second Delete and not this one.
        QTRY_VERIFY(!rig.view->findChild<QMessageBox*>("log.deleteAsk"));
        QCOMPARE(rig.sites(), (QStringList{"Newer", "Older"}));
        QTest::keyClick(table, Qt::Key_Delete);
        QTRY_VERIFY((box = rig.view->findChild<QMessageBox*>("log.deleteAsk")) && box->isVisible());
        box->findChild<QAbstractButton*>("log.deleteAsk.delete")->click();
        QTRY_COMPARE(rig.sites(), QStringList{"Newer"});
    }

    void editorSavesThroughTheLog() {
        const auto entry = entryAt(t0, 20, 45, "Before");
        LogRig rig({entry});
        rig.click(0, DiveLogDelegate::Action::edit);
        // A QPointer turns null when the editor is destroyed, so the test can wait for its end
        // without touching a dead object.
        QPointer<DiveLogEditor> editor = rig.view->editor();
        QVERIFY(editor);
        QTRY_VERIFY(editor->isVisible());
        auto* site = editor->findChild<QLineEdit*>(QStringLiteral("log.site"));
        QVERIFY(site);
        // Selecting all first makes the typed text replace "Before" instead of being added to it.
        site->selectAll();
        QTest::keyClicks(site, QStringLiteral("After"));
        editor->save();
        QTRY_VERIFY(!editor);
        QCOMPARE(rig.sites(), QStringList{"After"});
        // Still one entry, so saving changed the dive in place and did not add a second. The file
        // is read back as well, which shows that the save reached the disk and not only the store.
        QCOMPARE(rig.store().diveLog().logEntries().size(), std::size_t{1});
        QVERIFY(rig.folders.read("divelog.json").find("After") != std::string::npos);
    }

    void theToolbarBesideTheEditorIsGreyedWhileItIsOpen() {
        // The toolbar stays in sight above the editor but answers nothing while it is open: it
        // shows so, and is itself again once the editor has gone, by Cancel as by Save.
        const auto entry = entryAt(t0, 20, 45, "Reef");
        // Declared first, gone last: the rig takes its view away before the window goes.
        QWidget window;
        LogRig rig({entry});
        // In a window, as the application shows the log: a view that is itself a window gets
        // no cover.
        rig.view->setParent(&window);
        rig.view->move(0, 0);
        window.resize(1100, 600);
        window.show();
        // setParent() hides a widget even if it was shown before, so the view has to be shown
        // again after the move.
        rig.view->show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* toolbar = rig.view->toolbar();
        QVERIFY(toolbar && toolbar->isVisible() && toolbar->isEnabled());
        // Cancel comes first and Save second on the same rig, so the second pass also shows that
        // the editor opens normally after a cancelled one.
        for (const bool save : {false, true}) {
            rig.click(0, DiveLogDelegate::Action::edit);
            QPointer<DiveLogEditor> editor = rig.view->editor();
            QVERIFY(editor);
            QTRY_VERIFY(editor->isVisible());
            QVERIFY(toolbar->isVisible());
            QVERIFY(!toolbar->isEnabled());
            if (save) {
                editor->save();
            } else {
                editor->reject();
            }
            QTRY_VERIFY(!editor);
            QVERIFY(toolbar->isEnabled());
        }
    }

    void pendingLogLinkOpensItsEntry() {
        const auto entry = entryAt(t0, 20, 45, "Linked");
        LogRig rig({entry, entryAt(t0 - day, 10, 30, "Other")});
        // A plan link is not the list's to take.
        rig.store().links().setPendingLink(ostrakel::DeepLink{ostrakel::DeepLink::Kind::plan, "x"});
        // The link stays pending for another part of the program to take, and no editor opens. The
        // log link set next replaces it.
        QVERIFY(rig.store().links().pendingLink());
        QVERIFY(!rig.view->editor());
        // The id in another letter case names the same entry.
        auto id = entry.id.text();
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which a plain char may hold.
        std::transform(id.begin(), id.end(), id.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        rig.store().links().setPendingLink(ostrakel::DeepLink{ostrakel::DeepLink::Kind::log, id});
        // Checked at once and without waiting: the view takes the link and opens the editor within
        // the call that sets it. Only the closing of the editor, further down, needs the event
        // loop.
        QVERIFY(!rig.store().links().pendingLink());
        QVERIFY(rig.view->editor());
        QCOMPARE(rig.view->editor()->entry().id, entry.id);
        // A link naming no entry closes the editor and is dropped.
        rig.store().links().setPendingLink(
            ostrakel::DeepLink{ostrakel::DeepLink::Kind::log, "nope"});
        QVERIFY(!rig.store().links().pendingLink());
        QTRY_VERIFY(!rig.view->editor());
    }

    void aDiveBreathedOnItsBottomGasAloneShowsItsBottomRatesOnly() {
        // 40 min at 20 m of salt water with a minute down and a minute up, 120 bar out of one
        // 12 L cylinder: 1,440 L over 123.74 bar·min at the surface, 11.64 L/min and
        // 0.970 bar/min; 0.411 cu ft/min and 14.06 psi/min.
        ostrakel::DiveProfile profile;
        // Times are in seconds and depths in centimetres: 2400 seconds at 2000 cm are the 40
        // minutes at 20 m. The whole profile lasts 2520 seconds, which agrees with the 42 minutes
        // of the entry below.
        profile.t = {0, 60, 2460, 2520};
        profile.d = {0, 2000, 2000, 0};
        // The litres used, 120 bar times 12 L, over minutes weighted by pressure. Counted in
        // surface pressures, 40 minutes at about 2.994 give 119.75, and the two minutes of descent
        // and ascent at a mean of 1.997 give 3.99, together 123.74.
        const double rmvLpm = 1440.0 / 123.744;
        // The same use seen on the gauge: litres per minute divided by the 12 litres of the
        // cylinder gives the fall in bar per minute.
        const double sacBarPerMin = rmvLpm / 12.0;
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
            QStringList foreign; ///< unit words of the other system that must not show
        };
        const Case cases[] = {
            {"en", ostrakel::UnitSystem::metric, {"cu ft", "psi"}},
            {"en", ostrakel::UnitSystem::imperial, {"L/min", "bar"}},
            {"ru", ostrakel::UnitSystem::metric, {"куб. фт", "psi"}},
            {"ru", ostrakel::UnitSystem::imperial, {"л/мин", "бар"}},
        };
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(c.units);
            // Names the pass in the failure messages, since all four run the same checks and the
            // line number alone would not tell them apart.
            const QByteArray where =
                QByteArray(c.language) +
                (c.units == ostrakel::UnitSystem::metric ? " metric" : " imperial");
            auto entry = entryAt(t0, 20, 42, "Reef");
            entry.avgDepthM = 20;
            entry.cylinders = {ostrakel::LoggedCylinder(
                "EAN32", 12, false, ostrakel::CylinderUse::bottom, 200, 80, std::nullopt)};
            LogRig rig({entry});
            bool changed = false;
            QVERIFY2(rig.store().diveLog().attachQuietly(profile, 0, changed), where.constData());
            // The log opened afresh over the dive and its profile.
            rig.view = std::make_unique<DiveLogView>(rig.store(), [] {});
            rig.view->resize(1100, 600);
            rig.view->show();
            rig.click(0, DiveLogDelegate::Action::edit);
            QPointer<DiveLogEditor> editor = rig.view->editor();
            QVERIFY2(editor, where.constData());
            QTRY_VERIFY2(editor->isVisible(), where.constData());
            // The section's lines are rebuilt as the editor opens; the one on screen counts.
            const auto onScreen = [&editor](const char* name) -> QLabel* {
                for (auto* label : editor->findChildren<QLabel*>(QString::fromLatin1(name))) {
                    if (label->isVisible()) {
                        return label;
                    }
                }
                return nullptr;
            };
            QLabel* split = nullptr;
            QTRY_VERIFY2((split = onScreen("log.gas.split")) != nullptr, where.constData());
            const QString shown = split->text();
            const QByteArray said = where + ": " + shown.toUtf8();

            // The bottom's two rates in the diver's units, in the words kept for a dive with
            // no deco gas: no deco rate, not even an unknown one.
            const QString rate =
                QString::fromStdString(ostrakel::Units::label(ostrakel::UnitQuantity::gasRate));
            const QString drop = QString::fromStdString(
                ostrakel::Units::label(ostrakel::UnitQuantity::pressureRate));
            // Finds two numbers, each followed by its unit, with a point or a comma as the decimal
            // sign. The labels are escaped because they may hold characters with a meaning in a
            // pattern, such as the dot in "куб. фт".
            const QRegularExpression figures(
                QStringLiteral("([0-9]+(?:[.,][0-9]+)?) %1.*?([0-9]+(?:[.,][0-9]+)?) %2")
                    .arg(QRegularExpression::escape(rate), QRegularExpression::escape(drop)));
            const auto found = figures.match(shown);
            QVERIFY2(found.hasMatch(), said.constData());
            // The sentence is built again from the figures just found and must equal the whole
            // text, so any extra word or third rate fails here, whatever the numbers are.
            QCOMPARE(shown,
                     QString::fromStdString(ostrakel::I18n::text(
                         ostrakel::TextId{29260}, (found.captured(1) + " " + rate).toStdString(),
                         (found.captured(2) + " " + drop).toStdString())));
            const auto near = [](const QString& text, double expected) {
                const QString dotted = QString(text).replace(QLatin1Char(','), QLatin1Char('.'));
                const auto point = dotted.indexOf(QLatin1Char('.'));
                const double lastDigit =
                    point < 0 ? 1.0 : std::pow(10.0, -double(dotted.size() - point - 1));
                return std::abs(dotted.toDouble() - expected) <=
                       std::max(0.005 * expected, 0.5 * lastDigit + 1e-9);
            };
            QVERIFY2(near(found.captured(1),
                          ostrakel::Units::display(rmvLpm, ostrakel::UnitQuantity::gasRate)),
                     said.constData());
            QVERIFY2(
                near(found.captured(2),
                     ostrakel::Units::display(sacBarPerMin, ostrakel::UnitQuantity::pressureRate)),
                said.constData());
            for (const QString& foreign : c.foreign) {
                QVERIFY2(!shown.contains(foreign, Qt::CaseInsensitive), said.constData());
            }
            // A dash stands for a figure that is not known, so its absence shows that nothing was
            // left open in the line.
            QVERIFY2(!shown.contains(QString::fromUtf8("\u2014")), said.constData());
            QVERIFY2(!onScreen("log.gas.deco.0"), said.constData());
            editor->close();
            QTRY_VERIFY2(!editor, where.constData());
        }
    }

    void profileButtonOpensTheSheet() {
        LogRig rig({entryAt(t0, 20, 45, "Reef")});
        // The dive has no profile, yet its profile button still opens the sheet, which then shows
        // its "none" part. Return closes the sheet, and the QPointer turning null shows that it
        // was destroyed and not just hidden.
        rig.click(0, DiveLogDelegate::Action::profile);
        QPointer<DiveProfileSheet> sheet = rig.view->profileSheet();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isVisible());
        QVERIFY(sheet->findChild<QWidget*>(QStringLiteral("profileSheet.none"))->isVisible());
        QTest::keyClick(sheet.data(), Qt::Key_Return);
        QTRY_VERIFY(!sheet);
    }
};

TREVANOR_QT_MAIN(DiveLogViewTest)
} // namespace trevanor::tests::dive_log_view_test
#include "dive_log_view_test.moc"
