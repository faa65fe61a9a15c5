// The cave step's entry section: when it shows, opening targets through the context, the
// missing station depths and the plans it refuses.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/wizard/vizu_entry_section.hpp"

#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"
#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"
#include "tests/ostrakel/cave/vizu_profile_fixture.hpp"

#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/cave/network/vizu_route_planner.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace trevanor::tests::vizu_entry_section_test {

using namespace trevanor;
using namespace ostrakel::testing;
using ostrakel::PlanInput;
using ostrakel::VizuProfile;

namespace {

/// The section in a cave step whose context applies every action at once and redraws.
struct Host {
    // The one plan of the test: the edit replaces it, redraw() passes it on, and the checks read
    // it from here.
    VizuWizardContext ctx{.input = caveInput({{0, 5}, {10, 5}})};
    std::unique_ptr<VizuEntrySection> section;
    int edits = 0;
    // Counts the calls of the callback given to the section, which stands for moving on to the
    // next step.
    int paths = 0;
    std::vector<std::string> said;
    std::vector<std::string> used;
    // Makes saveProfile report failure before it touches the context, so the old profile stays in
    // place.
    bool refuseProfiles = false;

    // Without withSave the saveProfile callback stays empty, which the section can tell apart from
    // one that refuses.
    explicit Host(std::optional<VizuProfile> profile, bool withSave = true) {
        ctx.siteName = "Spring site";
        ctx.entryProfile = std::move(profile);
        // Works at once: when the call returns, the plan is replaced and the section redrawn. This
        // happens inside the click that caused it, so the section has to cope with a redraw while
        // its own handler is running.
        ctx.edit = [this](const VizuWizardContext::Transform& transform) {
            ++edits;
            ctx.input = transform(ctx.input);
            redraw();
        };
        ctx.say = [this](const trevanor::Said& text) { said.push_back(text.shown()); };
        ctx.useProfile = [this](const VizuProfile& p) { used.push_back(p.id); };
        if (withSave) {
            // On success the profile is replaced and the section redrawn before true is returned,
            // so the section already has the new depths when it goes on.
            ctx.saveProfile = [this](const VizuProfile& p) {
                if (refuseProfiles) {
                    return false;
                }
                ctx.entryProfile = p;
                redraw();
                return true;
            };
        }
        // Built last, once the callbacks are in place.
        section = std::make_unique<VizuEntrySection>(ctx, [this] { ++paths; });
        section->show();
    }

    void redraw() {
        // The pointer is empty while the section is still being constructed; a redraw asked for
        // then does nothing.
        if (section) {
            section->setContext(ctx);
        }
    }
    template <class T> T* find(const QString& name) const { return section->findChild<T*>(name); }
    // False both for a hidden widget and for one that does not exist. Visibility is taken relative
    // to the section, so the answer does not depend on the section itself being on screen.
    bool shown(const QString& name) const {
        auto* widget = find<QWidget>(name);
        return widget && widget->isVisibleTo(section.get());
    }
    QList<QPushButton*> chips() const {
        QList<QPushButton*> out;
        // The target chips share one object name, so they are told apart by text. Hidden ones are
        // left out, so the count is what a user would see.
        for (auto* chip : section->findChildren<QPushButton*>("vizu.entry.target")) {
            if (chip->isVisibleTo(section.get())) {
                out.push_back(chip);
            }
        }
        return out;
    }
    // Matches the id together with the separator after it: "T1" must not find a chip that reads
    // "T10 · 80 m". Null when no visible chip fits.
    QPushButton* chip(const QString& stationId) const {
        for (auto* c : chips()) {
            if (c->text().startsWith(stationId + QStringLiteral(" \u00B7"))) {
                return c;
            }
        }
        return nullptr;
    }
    // Empty when the plan has no cave or its cave has no navigation data, so a plan without a
    // route compares as having no target.
    std::optional<std::string> target() const {
        if (!ctx.input.vizu || !ctx.input.vizu->nav) {
            return std::nullopt;
        }
        return ctx.input.vizu->nav->targetId;
    }
    void enterDepth(const QString& stationId, const QString& depth) {
        const QString id = "vizu.entry.depth." + stationId;
        auto* field = find<QLineEdit>(id + ".field");
        // A failed check returns from this helper alone; the calling test runs on with the failure
        // recorded.
        QVERIFY(field);
        field->setText(depth);
        QTest::mouseClick(find<QPushButton>(id + ".apply"), Qt::LeftButton);
        // Objects given to deleteLater() go when this event is delivered, and a test function does
        // not return to the event loop by itself. Without it a later lookup by name could still
        // find a replaced widget.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

/// The branched cave with the side line's two stations of unknown depth.
VizuProfile sideLineUnknown() {
    // Relies on the station order of the fixture: indexes 5 and 6 have to be B1 and B2, the ids
    // the tests ask for.
    VizuProfile p = branchedCave();
    p.stations[5].depthKnown = false; // B1
    p.stations[6].depthKnown = false; // B2
    return p;
}

} // namespace

class VizuEntrySectionTest : public QObject {
    Q_OBJECT

private slots:
    // Puts the language back before every test and data row, which matters because the snapshot
    // test switches it and others compare English text.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void absentWithoutCaveOrSite_data() {
        QTest::addColumn<bool>("cave");
        QTest::addColumn<bool>("site");
        QTest::addColumn<bool>("shown");
        QTest::newRow("cave and site") << true << true << true;
        QTest::newRow("no cave") << false << true << false;
        QTest::newRow("no site name") << true << false << false;
    }
    void absentWithoutCaveOrSite() {
        QFETCH(bool, cave);
        QFETCH(bool, site);
        QFETCH(bool, shown);
        // Starts with both parts present and then takes one away, so the section has to hide on a
        // redraw and not just at construction.
        Host host(branchedCave());
        if (!cave) {
            host.ctx.input.vizu = std::nullopt;
        }
        if (!site) {
            host.ctx.siteName.reset();
        }
        host.redraw();
        // Asks for the section's own hidden state, as it has no parent here to be measured
        // against.
        QCOMPARE(!host.section->isHidden(), shown);
        // It comes back by itself once both are there.
        host.ctx.input = caveInput({{0, 5}, {10, 5}});
        host.ctx.siteName = "Spring site";
        host.redraw();
        QVERIFY(!host.section->isHidden());
    }

    void siteWithoutProfileOffersDrawingByHand() {
        Host host(std::nullopt);
        QVERIFY(host.shown("vizu.entry.noProfile"));
        QCOMPARE(host.find<QLabel>("vizu.entry.noProfile")->text(),
                 QString::fromStdString(ostrakel::I18n::text(2743)));
        // A lower limit, so bolder weights pass as well.
        QVERIFY(host.find<QLabel>("vizu.entry.noProfile")->font().weight() >= QFont::DemiBold);
        QVERIFY(host.chips().isEmpty());
        QVERIFY(!host.shown("vizu.entry.open"));
        QVERIFY(!host.shown("vizu.entry.intro"));

        // Both expectations are taken before the click, because the click replaces the plan they
        // are computed from.
        const bool canStart = ostrakel::VizuFree::canStart(*host.ctx.input.vizu);
        const PlanInput started = ostrakel::VizuFree::start(host.ctx.input);
        QTest::mouseClick(host.find<QPushButton>("vizu.entry.draw"), Qt::LeftButton);
        QCOMPARE(host.paths, 1);
        // Drawing moves on once either way, but the plan is edited only if it can be started: 1
        // edit if so, otherwise 0 and the line is left as it is.
        QCOMPARE(host.edits, canStart ? 1 : 0);
        if (canStart) {
            QVERIFY(host.ctx.input == started);
        }
    }

    void oneTargetNamesItWithoutChips() {
        VizuProfile p;
        p.id = "ONE";
        p.name = "Short cave";
        // One leg from the entrance gives a single target, so there is nothing to choose. The id
        // "1" is shown as T1, and its 50 m are the length of that leg.
        p.stations = {station("E", 5, true), station("1", 12)};
        p.legs = {leg("E", "1", 50)};
        Host host(p);
        QVERIFY(host.chips().isEmpty());
        QCOMPARE(host.find<QLabel>("vizu.entry.targetText")->text(),
                 QStringLiteral("Target: T1 \u00B7 50 m"));
        QCOMPARE(host.find<QLabel>("vizu.entry.intro")->text(),
                 QStringLiteral("From the surveyed cave “Short cave”"));
    }

    void profileWithoutNameIsNamedBySite() {
        // With the name emptied, the intro falls back on the site name that Host sets.
        VizuProfile p = branchedCave();
        p.name.clear();
        Host host(p);
        QVERIFY(host.find<QLabel>("vizu.entry.intro")->text().contains("Spring site"));
    }

    void chipOpensThePlanThroughTheContext() {
        Host host(branchedCave());
        // One chip for each of the six targets offered in the branched cave.
        QCOMPARE(host.chips().size(), 6);
        // Nothing chosen yet: the default target is shown and tinted.
        QVERIFY(host.chip("T4")->isChecked());
        QVERIFY(host.find<QLabel>("vizu.entry.targetText")->text().contains("T4 \u00B7 200 m"));

        QTest::mouseClick(host.chip("B2"), Qt::LeftButton);
        // The click has redrawn the section, so replaced chips are removed before chips are looked
        // up again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(host.edits, 1);
        QVERIFY(host.target() == std::optional<std::string>("B2"));
        // Exactly one entry: the profile is reported once, by its id, when the plan is opened.
        QVERIFY(host.used == std::vector<std::string>{"CAVE"});
        // All depths towards B2 are known, so the choice is carried out at once and nothing waits.
        QVERIFY(!host.section->pending());
        // The plan's own target is now the selected one; the section does not move on.
        QVERIFY(host.chip("B2")->isChecked());
        QVERIFY(!host.chip("T4")->isChecked());
        QCOMPARE(host.paths, 0);
        QVERIFY(host.find<QPushButton>("vizu.entry.open")->isEnabled());
        QTest::mouseClick(host.find<QPushButton>("vizu.entry.open"), Qt::LeftButton);
        QCOMPARE(host.paths, 1);
    }

    void openLaysTheRouteToTheShownTarget() {
        Host host(branchedCave());
        QVERIFY(host.chip("T4")->isChecked());
        // Showing the default target must not edit the plan; the tint on T4 is a suggestion until
        // something is pressed.
        QCOMPARE(host.edits, 0);
        // No chip tapped: "Open" builds the route to the target it names, not an empty line.
        QTest::mouseClick(host.find<QPushButton>("vizu.entry.open"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(host.edits, 1);
        QVERIFY(host.target().has_value());
        // The plan starts from a line given with two points, so more than two means a route was
        // laid.
        QVERIFY2(host.ctx.input.vizu->points.size() > 2, "a route, not the empty line");
        QVERIFY(host.chip("T4")->isChecked());
        QCOMPARE(host.paths, 1);
        // Opened once, a second press only moves on.
        QTest::mouseClick(host.find<QPushButton>("vizu.entry.open"), Qt::LeftButton);
        // The count stays at 1 because the plan already has its route; laying it again would
        // overwrite changes made since.
        QCOMPARE(host.edits, 1);
        QCOMPARE(host.paths, 2);
    }

    void missingDepthsAreAskedAndTheLastOneOpens() {
        Host host(sideLineUnknown());
        // A copy from before the tap, to show that asking for depths leaves the plan untouched.
        const PlanInput before = host.ctx.input;
        QTest::mouseClick(host.chip("B2"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(host.edits, 0);
        QVERIFY(host.ctx.input == before);
        // The tapped target is remembered while depths are missing. Its chip is the checked one
        // although the plan has no such target yet.
        QVERIFY(host.section->pending() == std::optional<std::string>("B2"));
        QVERIFY(host.chip("B2")->isChecked());
        QVERIFY(host.shown("vizu.entry.depthMissing"));
        const QString warning = host.find<QLabel>("vizu.entry.depthMissing")->text();
        // Both unknown stations on the way are named in one warning, B1 before B2.
        QVERIFY2(warning.contains("B1, B2"), qPrintable(warning));
        QVERIFY(host.shown("vizu.entry.depth.B1"));
        QVERIFY(host.shown("vizu.entry.depth.B2"));
        // Open is blocked while a target waits, so no route can be laid over unknown depths.
        QVERIFY(!host.find<QPushButton>("vizu.entry.open")->isEnabled());

        // What is typed in one field survives a redraw.
        host.find<QLineEdit>("vizu.entry.depth.B2.field")->setText("2");
        host.redraw();
        QCOMPARE(host.find<QLineEdit>("vizu.entry.depth.B2.field")->text(), QStringLiteral("2"));

        // Saves 17 m for B1 in the profile. B2 is still unknown, so the plan is not edited and the
        // target goes on waiting.
        host.enterDepth("B1", "17");
        QCOMPARE(host.edits, 0);
        QVERIFY(host.ctx.entryProfile->station(std::string("B1"))->depthKnown);
        QVERIFY(host.section->pending() == std::optional<std::string>("B2"));
        QVERIFY(!host.shown("vizu.entry.depth.B1"));
        QVERIFY(host.shown("vizu.entry.depth.B2"));

        // With the last depth saved, the waiting target is opened without another tap: one edit
        // for the whole sequence, and nothing is pending afterwards.
        host.enterDepth("B2", "21");
        QCOMPARE(host.edits, 1);
        QVERIFY(host.target() == std::optional<std::string>("B2"));
        QVERIFY(!host.section->pending());
        QVERIFY(!host.shown("vizu.entry.depthMissing"));
        QVERIFY(host.find<QPushButton>("vizu.entry.open")->isEnabled());
    }

    void aTakenDepthLeavesThePageWhereItWas() {
        // The row of a depth just typed goes: the focus goes on by Tab order and the page
        // around the section does not scroll after it.
        QScrollArea area; // before the host, whose section leaves the page first
        Host host(sideLineUnknown());
        QTest::mouseClick(host.chip("B2"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        auto* above = new QWidget(page);
        // 600 px above a view 400 px high force the page to scroll before the section comes into
        // sight.
        above->setFixedHeight(600);
        column->addWidget(above);
        // The layout makes the page the section's parent while host still owns it. Host is
        // destroyed first and takes the section out of the page; the other way round the page
        // would delete it and host would delete it again.
        column->addWidget(host.section.get());
        auto* below = new QWidget(page);
        // Room below lets the page scroll further down as well, so a jump in either direction
        // would show.
        below->setFixedHeight(900);
        column->addWidget(below);
        // A place for the focus to go after the section.
        auto* last = new QPushButton(QStringLiteral("Next"), page);
        column->addWidget(last);
        area.setWidget(page);
        area.setWidgetResizable(true);
        area.resize(600, 400);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // B2 is answered while B1 is still missing, so no route is laid and just the one row
        // disappears.
        auto* field = host.find<QLineEdit>("vizu.entry.depth.B2.field");
        QVERIFY(field);
        area.ensureWidgetVisible(field, 0, 150);
        QCoreApplication::processEvents();
        const int at = area.verticalScrollBar()->value();
        // At 0 the page could not have jumped up, and the comparison at the end would prove less.
        QVERIFY(at > 0);
        field->setFocus();
        // Focus can arrive late after a window is shown, so the test waits. Without it, removing
        // the row would move no focus and there would be nothing to follow.
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("21"));
        // Return applies the depth just as the button does, with the focus still in the row that
        // is about to go.
        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(host.ctx.entryProfile->station(std::string("B2"))->depthKnown);
        QVERIFY(!host.shown("vizu.entry.depth.B2"));
        // Layout and scroll requests are posted and can post others in turn, so several rounds run
        // before the position is compared.
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QCOMPARE(area.verticalScrollBar()->value(), at);
        // The focus has to land on some widget; losing it would leave keyboard users without a
        // place on the page.
        QVERIFY(QApplication::focusWidget() != nullptr);
    }

    void refusedOrUnsavableDepthsChangeNothing() {
        Host host(sideLineUnknown());
        QTest::mouseClick(host.chip("B2"), Qt::LeftButton);
        host.refuseProfiles = true;
        // The save is refused, so B1 stays unknown and its row stays for another try.
        host.enterDepth("B1", "17");
        QVERIFY(!host.ctx.entryProfile->station(std::string("B1"))->depthKnown);
        QVERIFY(host.shown("vizu.entry.depth.B1"));
        QCOMPARE(host.edits, 0);

        // With no way to save, the warning still names the problem but no input row is built. The
        // lookup checks that the row is missing, which is stricter than hidden.
        Host listed(sideLineUnknown(), false);
        QTest::mouseClick(listed.chip("B2"), Qt::LeftButton);
        QVERIFY(listed.shown("vizu.entry.depthMissing"));
        QVERIFY(!listed.find<QWidget>("vizu.entry.depth.B1"));
    }

    void atlasRouteRefusesChipAndDrawing() {
        // Covers both ways into a plan: a chip when there is a profile, drawing by hand when there
        // is none.
        for (const bool profile : {true, false}) {
            Host host(profile ? std::optional(branchedCave()) : std::nullopt);
            host.ctx.input.vizu.mutate().atlasRoute = sampleRoute();
            host.redraw();
            // The expected message comes from the planner itself, so the test holds whatever its
            // wording.
            const auto busy = ostrakel::VizuRoutePlanner::atlasBusy(host.ctx.input);
            QVERIFY(busy);
            const PlanInput before = host.ctx.input;
            QTest::mouseClick(profile ? host.chip("B2") : host.find<QPushButton>("vizu.entry.draw"),
                              Qt::LeftButton);
            // The message is said once and stands in for the action: no edit, no move to the next
            // step, and the tapped target is not kept for later.
            QVERIFY(host.said == std::vector<std::string>{*busy});
            QCOMPARE(host.edits, 0);
            QCOMPARE(host.paths, 0);
            QVERIFY(host.ctx.input == before);
            QVERIFY(!host.section->pending());
        }
    }

    void snapshotWithMissingDepths_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("de") << "de";
    }
    void snapshotWithMissingDepths() {
        QFETCH(QString, language);
        // Overrides the English set by init() before the Host is built, so the section's texts are
        // made in the row's language.
        ostrakel::I18n::setLanguage(language.toStdString());
        Host host(sideLineUnknown());
        QTest::mouseClick(host.chip("B2"), Qt::LeftButton);
        // The width is fixed and the height follows the content, which differs between the
        // languages.
        host.section->resize(520, host.section->sizeHint().height());
        QCoreApplication::processEvents();
        const QPixmap shot = host.section->grab();
        // Checks that the section can be rendered; the picture is not compared with a stored one.
        QVERIFY(!shot.isNull());
        // If the variable is unset or empty nothing is written. Otherwise the pictures go there as
        // entry-en.png and entry-de.png; the directory has to exist, as saving does not create it.
        const QByteArray dir = qgetenv("TREVANOR_GEAR_SHOT_DIR");
        if (!dir.isEmpty()) {
            QVERIFY(shot.save(QDir(QString::fromUtf8(dir)).filePath("entry-" + language + ".png")));
        }
    }
};

TREVANOR_QT_MAIN(VizuEntrySectionTest)
} // namespace trevanor::tests::vizu_entry_section_test
#include "vizu_entry_section_test.moc"
