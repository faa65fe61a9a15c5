// Retracing a photo plan over its saved backdrop: the gray copy, when the retrace is offered,
// the run and its refusals, the wizard's button and the state's command behind the plan form.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/photo/photo_plan_confirm_rows.hpp"
#include "trevanor/cave/photo/photo_plan_model.hpp"
#include "trevanor/cave/photo/photo_plan_retrace_button.hpp"
#include "trevanor/cave/vizu_route_section.hpp"
#include "trevanor/state/photo_gray.hpp"
#include "trevanor/state/photo_plan_retrace.hpp"
#include "trevanor/state/photo_retrace_run.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_photo_plan.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_wizard.hpp"
#include "trevanor/state/vizu_backdrop_store.hpp"

#include "store_fixture.hpp"
#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_check.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/drawing/vizu_backdrop_files.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSemaphore>
#include <QThreadPool>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

namespace trevanor::tests::photo_plan_retrace_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;
using ostrakel::VizuPhotoPlan::RetraceProblem;

namespace {

/// Holds a retrace at its first leg until released, at the latest when the gate goes (before
/// the state that waits for its workers, when declared after it).
class LegGate {
public:
    LegGate() = default;
    // A copy would share the semaphore, and its destructor would open the gate while the first
    // holder still meant to keep the retrace waiting.
    LegGate(const LegGate&) = delete;
    LegGate& operator=(const LegGate&) = delete;
    ~LegGate() { release(); }
    // The hook captures the shared semaphore and not the gate itself, so a worker can still call
    // it after the gate has gone. The semaphore starts at 0, so acquire blocks until release adds
    // a permit. Each leg hands its permit straight back, so a single release lets the waiting leg
    // and all later ones through.
    std::function<void()> hook() const {
        return [open = open_] {
            open->acquire();
            open->release();
        };
    }
    // A second call only adds one more permit, which is why the destructor may release again after
    // a test has already done so.
    void release() const { open_->release(); }

private:
    std::shared_ptr<QSemaphore> open_ = std::make_shared<QSemaphore>(0);
};

namespace PP = ostrakel::VizuPhotoPlan;

/// A scanned map: white paper and a survey line east, then south, drawn two pixels wide.
QImage mapPicture() {
    // The corner sits at pixel (150, 30). With the calibration below, x is 0.1 * 150 - 2 = 13 and
    // y is 0.1 * 30 - 3 = 0, so a traced bend belongs near (13, 0). Moving a line here means
    // moving the calibration and the expected bend with it.
    QImage image(200, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(20, 30, 150, 30);
    painter.drawLine(150, 30, 150, 140);
    return image;
}

/// Drawn at 0.1 m a pixel with the entry at pixel (20, 30): the target at (13, 11).
const ostrakel::VizuBackdropFiles::Meta calibration{0.1, 0, 0, 0.1, -2, -3, std::nullopt};

ostrakel::VizuPoint drawn(std::string id, double x, double y, double depthM, double distanceM) {
    ostrakel::VizuPoint p;
    p.id = std::move(id);
    p.x = x;
    p.y = y;
    p.depthM = depthM;
    p.distanceM = distanceM;
    return p;
}

// Two points whose drawn places lie on the ends of the survey line. The straight distance between
// them is about 17 m, the reading given for T, while the line itself runs 13 + 11 m round a
// corner. That corner is what a retrace has to add. All the readings given are confirmed, so a
// test that wants an open one must clear it.
PlanInput photoPlan(bool cited = false) {
    PlanInput input = ostrakel::VizuEdit::enable(PlanInput::sampleTech());
    input.name = "Photo cave";
    input = ostrakel::VizuEdit::update(input, [&](ostrakel::VizuPlan& plan) {
        plan.points = {drawn("E", 0, 0, 3, 0), drawn("T", 13, 11, 25, 17)};
        // The kinds are set by position, so the order of the two points above matters.
        plan.points[0].kind = ostrakel::VizuPointKind::entry;
        plan.points[1].kind = ostrakel::VizuPointKind::target;
        plan.swimSpeedMpm = 11;
        // The draft's scale agrees with the first factor of the calibration. The draft refers to
        // the plan's points by id, so both lists must name the same ids.
        PP::Draft draft{.capture = PP::Capture::scanned, .mPerPx = 0.1, .errRel = 0.05};
        draft.points = {{.pointId = "E", .depth = {.v = 3, .confirmed = true}},
                        {.pointId = "T",
                         .depth = {.v = 25, .confirmed = true},
                         .distance = {.v = 17, .confirmed = true}}};
        // The source adds only a citation to the draft; the wizard's button shows its title
        // whether or not a picture is there.
        if (cited) {
            draft.source = ostrakel::VizuAtlasMap::SourceRef{.planId = "p", .title = "Grotte"};
            draft.source->year = "2004";
        }
        plan.photoPlan = draft;
    });
    return input;
}

// The false flag files the picture as the plan's, not the section's. Both steps are needed before
// a retrace is offered. A failing QVERIFY returns from this helper only, so the calling test goes
// on without a calibration.
void keepBackdrop(VizuBackdropStore& store, const PlanInput& input) {
    QVERIFY(store.store(input.id, false, mapPicture()));
    store.saveMeta(input.id, false, calibration);
}

// Looks among the descendants of root, not at root itself, and gives null when none has the name.
// Callers that use the result at once rely on the widget being there.
template <class W> W* child(QWidget& root, const char* name) {
    return root.findChild<W*>(QString::fromLatin1(name));
}

// Asks whether the widget would show if root did, so it gives an answer even when root itself is
// not on screen. A widget that does not exist counts as not shown.
bool shown(QWidget& root, const char* name) {
    auto* w = root.findChild<QWidget*>(QString::fromLatin1(name));
    return w != nullptr && w->isVisibleTo(&root);
}

} // namespace

// Qt Test calls initTestCase before the tests and cleanupTestCase after them, wherever they stand
// in the class. The language and the thread limit set there hold for all the tests, so one that
// changes either must put it back.
class PhotoPlanRetraceTest : public QObject {
    Q_OBJECT

private slots:

    // The least gap of 1 m is 3.28 ft, which is taken up to 4. Only the end of the sentence is
    // compared, so the wording before the gap may change without touching this table.
    void routeRefusalNamesTheLeastGapInTheDiversUnits() {
        // The gap was written as "1 m" in the wording, which keyed texts never rewrite.
        const struct {
            ostrakel::UnitSystem units;
            const char* language;
            const char* gap;
        } cases[] = {
            {ostrakel::UnitSystem::metric, "en", "neighbours at least 1 m apart."},
            // Taken up: a 3 ft gap is 0.91 m and refused, so 3 ft would name a refused figure.
            {ostrakel::UnitSystem::imperial, "en", "neighbours at least 4 ft apart."},
            {ostrakel::UnitSystem::imperial, "ru", "соседние не ближе 4 фт."},
            {ostrakel::UnitSystem::imperial, "de", "Nachbarn mindestens 4 ft auseinander."},
        };
        for (const auto& c : cases) {
            // The wording takes no arguments and reads the units and language in force when it is
            // called. Both must therefore be set before the call, and the scoped objects put them
            // back before the next case.
            ostrakel::tests::ScopedUnits units(c.units);
            ostrakel::tests::ScopedLanguage language(c.language);
            QVERIFY2(photoRouteNeed().endsWith(QString::fromUtf8(c.gap)),
                     qPrintable(photoRouteNeed()));
        }
    }

    void confirmRowsOfferOnlyPointsHeldByConfirmations() {
        PlanInput input = photoPlan();
        input = ostrakel::VizuEdit::update(input, [](ostrakel::VizuPlan& plan) {
            // M goes in at index 1 in the plan and in the draft alike, which keeps the two lists
            // in the same order.
            plan.points.insert(plan.points.begin() + 1, drawn("M", 8, 0, 400, 8));
            auto& draft = *plan.photoPlan;
            draft.points.insert(draft.points.begin() + 1,
                                {.pointId = "M",
                                 .depth = {.v = 400, .confirmed = false},
                                 .distance = {.v = 8, .confirmed = false}});
            // After the insertion T stands at index 2, so this opens T's depth and leaves its
            // distance confirmed.
            draft.points[2].depth.confirmed = false;
        });
        // M's depth is past any cave's: confirming could not settle it, so only T is offered.
        QVERIFY(!PP::planBlockers(*input.vizu).empty());
        PlanInput edited = input;
        int edits = 0;
        // The rows hand out a change to be applied, not a finished plan. The test applies it to
        // its own copy and must pass the result back through setInput before the rows can show it.
        PhotoPlanConfirmRows rows(input, [&](const PhotoPlanConfirmRows::Transform& t) {
            edited = t(edited);
            ++edits;
        });
        rows.show();
        QVERIFY(rows.isVisible());
        // The names count points from 1: E is 1 and has nothing open, M is 2 and cannot be
        // settled, T is 3.
        QVERIFY(!child<QPushButton>(rows, "photoPlanConfirm1"));
        QVERIFY(!child<QPushButton>(rows, "photoPlanConfirm2"));
        auto* confirm = child<QPushButton>(rows, "photoPlanConfirm3");
        QVERIFY(confirm);
        confirm->click();
        QCOMPARE(edits, 1);
        const auto left = PP::planBlockers(*edited.vizu);
        // Looks for T alone instead of an empty list, because M's depth of 400 m is not settled by
        // this click.
        QVERIFY(std::none_of(left.begin(), left.end(),
                             [](const PP::Problem& p) { return p.pointId == "T"; }));
        rows.setInput(edited);
        QVERIFY(!rows.isVisible()); // nothing left that a confirmation settles
    }
    void initTestCase() {
        ostrakel::I18n::setLanguage("en");
        // As on a one-core machine: Qt's own pool, which splits the retrace's image work, has
        // one thread. A job of ours waiting there would leave that work, and the run, stuck.
        globalThreads_ = QThreadPool::globalInstance()->maxThreadCount();
        QThreadPool::globalInstance()->setMaxThreadCount(1);
    }
    // The pool belongs to the whole process, so the limit of one thread would otherwise outlast
    // this class.
    void cleanupTestCase() { QThreadPool::globalInstance()->setMaxThreadCount(globalThreads_); }

    // The weights 299, 587 and 114 add up to 1000, and the division drops the remainder: pure red
    // gives 76245 / 1000 = 76, and the third pixel 123810 / 1000 = 123. Rounding instead of
    // cutting off would make that 124.
    void grayCopyWeighsTheChannelsOverWhite() {
        QImage image(3, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, qRgba(255, 0, 0, 255));
        image.setPixel(1, 0, qRgba(0, 0, 0, 0)); // transparent: the white below shows
        image.setPixel(2, 0, qRgba(10, 200, 30, 255));
        const auto gray = photoGray(image);
        QCOMPARE(gray.w, 3);
        QCOMPARE(gray.h, 1);
        QCOMPARE(gray.at(0, 0), 299 * 255 / 1000);
        QCOMPARE(gray.at(1, 0), 255);
        QCOMPARE(gray.at(2, 0), (299 * 10 + 587 * 200 + 114 * 30) / 1000);
        QVERIFY(photoGray(QImage()).px.empty());
    }

    // Draft, picture and calibration are added or taken away one at a time, so each refusal has a
    // single cause.
    void offeredOnlyWithDraftPictureAndCalibration() {
        QTemporaryDir dir;
        VizuBackdropStore store(dir.path().toStdString());
        const PlanInput input = photoPlan();
        QVERIFY(!PhotoPlanRetrace::can(input, store)); // no picture yet
        QVERIFY(store.store(input.id, false, mapPicture()));
        QVERIFY(!PhotoPlanRetrace::can(input, store)); // no calibration yet
        store.saveMeta(input.id, false, calibration);
        QVERIFY(PhotoPlanRetrace::can(input, store));
        PlanInput plain = input;
        plain.vizu.mutate().photoPlan.reset();
        QVERIFY(!PhotoPlanRetrace::can(plain, store));
        QVERIFY(store.store(input.id, true, mapPicture())); // the section's picture counts not
        store.clear(input.id, false);
        QVERIFY(!PhotoPlanRetrace::can(input, store));
    }

    // The refusals fall into two groups. No picture, no draft and an unreadable picture all give
    // NO_POINTS; a readable picture without its calibration gives BAD_CALIBRATION.
    void runTracesTheBendAndRefusesWhatItCannotRead() {
        QTemporaryDir dir;
        VizuBackdropStore store(dir.path().toStdString());
        const PlanInput input = photoPlan();
        QCOMPARE(PhotoPlanRetrace::run(input, store).problem(), RetraceProblem::NO_POINTS);
        keepBackdrop(store, input);
        std::vector<std::pair<int, int>> seen;
        const auto r = PhotoPlanRetrace::run(
            input, store, [&](int done, int legs) { seen.emplace_back(done, legs); });
        QVERIFY(r.retraced());
        QCOMPARE(r.retraced()->added, 1);
        // Progress is reported before a leg is traced, with the legs done so far and their total.
        // E to T is one leg, so the only report is 0 of 1, and no closing report of 1 of 1
        // follows.
        QCOMPARE(seen, (std::vector<std::pair<int, int>>{{0, 1}}));
        // The bend is put between the two ends it joins, hence index 1. The allowance of 0.3 m is
        // three pixels at this scale, enough for a line drawn two pixels wide.
        const auto& bend = r.retraced()->plan.points[1];
        QVERIFY(std::abs(*bend.x - 13) < 0.3 && std::abs(*bend.y) < 0.3);

        PlanInput plain = input;
        plain.vizu.mutate().photoPlan.reset();
        QCOMPARE(PhotoPlanRetrace::run(plain, store).problem(), RetraceProblem::NO_POINTS);
        store.clearMeta(input.id, false);
        QCOMPARE(PhotoPlanRetrace::run(input, store).problem(), RetraceProblem::BAD_CALIBRATION);
        // Bytes that are no picture under the picture's name.
        const auto path = fs::path(dir.path().toStdString()) /
                          ostrakel::VizuBackdropFiles::imageName(input.id.text(), false);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a picture";
        // The calibration was cleared above and has to come back, or the run would be refused for
        // that and not for the unreadable picture.
        store.saveMeta(input.id, false, calibration);
        QCOMPARE(PhotoPlanRetrace::run(input, store).problem(), RetraceProblem::NO_POINTS);
    }

    void appliedReplacesPointsAndDraftOnly() {
        QTemporaryDir dir;
        VizuBackdropStore store(dir.path().toStdString());
        const PlanInput input = photoPlan();
        keepBackdrop(store, input);
        const auto r = PhotoPlanRetrace::run(input, store);
        QVERIFY(r.retraced());
        // The first call turns the outcome into a change, the second applies it to a plan. This
        // lets the caller decide which plan receives the route. Speed and name are checked below
        // because they lie outside the points and the draft.
        const PlanInput after = PhotoPlanRetrace::applied(*r.retraced())(input);
        QCOMPARE(after.vizu->points.size(), std::size_t{3});
        QCOMPARE(after.vizu->points[1].id, r.retraced()->plan.points[1].id);
        QVERIFY(after.vizu->photoPlan == r.retraced()->draft);
        QCOMPARE(after.vizu->swimSpeedMpm, 11.0);
        QCOMPARE(after.name, input.name);
        // The bend's depth is missing: the plan is blocked until the diver gives it.
        const auto problems = PP::planBlockers(*after.vizu);
        QVERIFY(!problems.empty());
        QCOMPARE(problems.front().kind, PP::Blocker::NO_DEPTH);
        // A plan that was never made a photo plan comes back unchanged, so applying an outcome to
        // the wrong kind of plan does not give it points.
        PlanInput plain = PlanInput::sampleTech();
        QVERIFY(PhotoPlanRetrace::applied(*r.retraced())(plain) == plain);
    }

    void buttonAppliesOnceAndReportsEachOutcome() {
        QTemporaryDir dir;
        auto store = std::make_shared<VizuBackdropStore>(dir.path().toStdString());
        PlanInput input = photoPlan(true);
        int edits = 0;
        std::optional<PlanInput> edited;
        // The callback captures input by reference, so a change is applied to whatever plan the
        // variable holds at that moment. When the test gives the button another plan it must
        // assign input as well.
        PhotoPlanRetraceButton button(input, store,
                                      [&](const PhotoPlanRetraceButton::Transform& t) {
                                          ++edits;
                                          edited = t(input);
                                      });
        button.show();
        // Cited map, but no picture: the citation alone.
        QVERIFY(shown(button, "photoSource"));
        QVERIFY(child<QLabel>(button, "photoSource")->text().contains("Grotte"));
        QVERIFY(!shown(button, "photoRetrace"));

        keepBackdrop(*store, input);
        // A second store over the same folder. Handing it over makes the button look again for a
        // picture and calibration, and from here on the button and the test hold different store
        // objects.
        button.setBackdrops(std::make_shared<VizuBackdropStore>(dir.path().toStdString()));
        QVERIFY(shown(button, "photoRetrace"));
        QCOMPARE(child<QPushButton>(button, "photoRetrace")->text(),
                 QString::fromStdString(PP::Text::text("AUTO_TRACE")));
        QTest::mouseClick(child<QPushButton>(button, "photoRetrace"), Qt::LeftButton);
        // The outcome arrives after the click has returned, so the checks have to wait for it
        // while events are handled.
        QTRY_COMPARE(edits, 1);
        QCOMPARE(edited->vizu->points.size(), std::size_t{3});
        QTRY_VERIFY(shown(button, "photoRetrace.note"));
        QCOMPARE(*button.note(), QString::fromStdString(PP::Text::text("BANNER")));

        // The calibration goes between showing and pressing: nothing changes but the note.
        store->clearMeta(input.id, false);
        // The calibration was removed through the test's own store, yet the run is refused. The
        // button's store therefore goes by what the folder holds at the press, not by what it held
        // when the offer was shown.
        QTest::mouseClick(child<QPushButton>(button, "photoRetrace"), Qt::LeftButton);
        QTRY_COMPARE(*button.note(), QString::fromStdString(PP::Text::text("AUTO_TRACE_FAIL")));
        QCOMPARE(edits, 1);

        // Too many bends for one plan: every leg turns the corner.
        store->saveMeta(input.id, false, calibration);
        // The points alternate between (0, 0) and (13, 11), so each of the 30 legs has to pass the
        // corner. With one bend a leg the route would grow from 31 points to 61.
        PlanInput crowded = ostrakel::VizuEdit::update(input, [](ostrakel::VizuPlan& plan) {
            plan.points.clear();
            plan.photoPlan->points.clear();
            for (int i = 0; i < 31; ++i) {
                const std::string id = "P" + std::to_string(i);
                plan.points.push_back(
                    drawn(id, (i % 2 == 0 ? 0.0 : 13.0), (i % 2 == 0 ? 0.0 : 11.0), 5, i));
                plan.photoPlan->points.push_back({.pointId = id});
            }
        });
        button.setInput(crowded);
        input = crowded;
        QTest::mouseClick(child<QPushButton>(button, "photoRetrace"), Qt::LeftButton);
        QTRY_COMPARE(*button.note(), QString::fromStdString(PP::Text::text("ROUTE_NEED")));
        QCOMPARE(edits, 1);

        // Without the picture the offer goes; the citation stays.
        store->clear(input.id, false);
        // Giving the button a plan makes it check the store again, which is when the offer
        // disappears.
        button.setInput(photoPlan(true));
        QVERIFY(!shown(button, "photoRetrace"));
        QVERIFY(shown(button, "photoSource"));
        button.setInput(PlanInput::sampleTech());
        // Either result will do: the whole widget hidden, or the widget kept with its citation
        // hidden.
        QVERIFY(!button.isVisibleTo(button.parentWidget() ? button.parentWidget() : &button) ||
                !shown(button, "photoSource"));
    }

    void theRetraceNoticeMovesNothingBelowIt() {
        // The outcome appears under the button in a room kept for the tallest note, at any
        // width: the control below stays where the pointer left it, whichever note shows.
        for (const int width : {640, 240}) {
            QTemporaryDir dir;
            auto store = std::make_shared<VizuBackdropStore>(dir.path().toStdString());
            const PlanInput input = photoPlan();
            keepBackdrop(*store, input);
            QWidget host;
            auto* column = new QVBoxLayout(&host);
            // The callback drops the change, since only the note matters here. The plan held by
            // the button stays as given until setInput replaces it. Picture and calibration are
            // already in the folder, so the offer stands from the start.
            auto* button = new PhotoPlanRetraceButton(
                input, std::make_shared<VizuBackdropStore>(dir.path().toStdString()),
                [](const PhotoPlanRetraceButton::Transform&) {}, &host);
            column->addWidget(button);
            auto* below = new QPushButton(QStringLiteral("Next"), &host);
            column->addWidget(below);
            column->addStretch(1);
            host.resize(width, 600);
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            QVERIFY(shown(host, "photoRetrace"));
            QVERIFY(!shown(host, "photoRetrace.note"));
            // Layout passes still pending would move the lower control after its place was noted
            // and look like a jump caused by the note.
            settleLayouts();
            const QPoint before = below->mapTo(&host, QPoint(0, 0));
            // Traced, then refused for too many bends: each note in its turn.
            for (const char* note : {"BANNER", "ROUTE_NEED"}) {
                const QString expected = QString::fromStdString(PP::Text::text(note));
                QTest::mouseClick(child<QPushButton>(host, "photoRetrace"), Qt::LeftButton);
                QTRY_VERIFY2(button->note() == std::optional(expected) &&
                                 shown(host, "photoRetrace.note"),
                             note);
                settleLayouts();
                QCOMPARE(below->mapTo(&host, QPoint(0, 0)), before);
                // Sets up the second pass: the two-point plan has given the banner, and this
                // crowded one is refused at the next click. After the second note the same plan is
                // set again and nothing further is checked.
                button->setInput(ostrakel::VizuEdit::update(input, [](ostrakel::VizuPlan& plan) {
                    plan.points.clear();
                    plan.photoPlan->points.clear();
                    for (int i = 0; i < 31; ++i) {
                        const std::string id = "P" + std::to_string(i);
                        plan.points.push_back(
                            drawn(id, (i % 2 == 0 ? 0.0 : 13.0), (i % 2 == 0 ? 0.0 : 11.0), 5, i));
                        plan.photoPlan->points.push_back({.pointId = id});
                    }
                }));
            }
        }
    }

    void stateRetracesTheCurrentPlanWithUndo() {
        Folders folders;
        Session session(folders);
        session->kits().changeLanguage("en");
        const PlanInput input = photoPlan();
        session->setTech(input);
        QVERIFY(session.settled());
        keepBackdrop(*session->wizard().vizuBackdrops(), session->tech());
        // The plan is saved; the edit below is not, and the retrace must not save it either.
        session->plans().saveCurrent();
        QCOMPARE(session->saved().size(), std::size_t{1});
        // Kept to compare with the saved list later. An unsaved edit written along with the
        // retrace would show up as a difference from this copy.
        const PlanInput stored = session->saved().front();

        VizuRouteSection section(*session.store, false);
        section.show();
        QTRY_VERIFY(section.findChild<QPushButton*>("photoPlanRetrace") == nullptr ||
                    shown(section, "photoPlanRetrace"));
        // The section was built before the backdrop was kept: a plan change rebuilds it.
        session->setTech(ostrakel::VizuEdit::update(
            session->tech(), [](ostrakel::VizuPlan& p) { p.targetHoldMin = 1; }));
        QTRY_VERIFY(shown(section, "photoPlanRetrace"));
        QVERIFY(shown(section, "photoPlanRetrace.hint"));
        // Taken after the hold time was edited. Undo has to come back to this plan, two points and
        // a hold of 1 minute, and not to the older saved one.
        const PlanInput before = session->tech();
        QTest::mouseClick(section.findChild<QPushButton*>("photoPlanRetrace"), Qt::LeftButton);
        QTRY_COMPARE(session->tech().vizu->points.size(), std::size_t{3});
        QVERIFY(session->plans().planBeforeChange() &&
                *session->plans().planBeforeChange() == before);
        QCOMPARE(session->message(), PP::Text::text("BANNER"));
        QVERIFY(session->showUndoMessage());
        QCOMPARE(session->tech().vizu->targetHoldMin, 1.0);
        QCOMPARE(session->saved().size(), std::size_t{1});
        QVERIFY(session->saved().front() == stored);
        session->plans().undoPlanChange();
        QCOMPARE(session->tech().vizu->points.size(), std::size_t{2});
        QVERIFY(session->tech() == before);
        QVERIFY(session->saved().front() == stored);

        // A refusal says why and leaves the plan alone.
        session->wizard().vizuBackdrops()->clearMeta(session->tech().id, false);
        const PlanInput kept = session->tech();
        // Calls the command directly instead of pressing the button, so the refusal comes from the
        // command itself and not from a hidden offer.
        session->photoPlan().retracePhotoPlanRoute();
        QTRY_COMPARE(session->message(), PP::Text::text("AUTO_TRACE_FAIL"));
        QVERIFY(session->tech() == kept);

        // An outcome for a plan that has changed since is dropped.
        keepBackdrop(*session->wizard().vizuBackdrops(), session->tech());
        const auto r = PhotoPlanRetrace::run(session->tech(), *session->wizard().vizuBackdrops());
        QVERIFY(r.retraced());
        PlanInput older = session->tech();
        older.name = "an older copy";
        // The first argument is the plan the outcome was worked out for. It differs from the
        // current plan in its name alone, and that is enough to have the good outcome refused with
        // false.
        QVERIFY(!session->photoPlan().finishPhotoPlanRetrace(older, r));
        QVERIFY(session->tech() == kept);

        // Without its picture the plan form offers nothing.
        session->wizard().vizuBackdrops()->clear(session->tech().id, false);
        // Clearing the picture does not change the plan, so an edit follows to make the section
        // look at the store again.
        session->setTech(ostrakel::VizuEdit::update(
            session->tech(), [](ostrakel::VizuPlan& p) { p.targetHoldMin = 2; }));
        QTRY_VERIFY(!shown(section, "photoPlanRetrace"));
    }

    void editDuringARunCancelsIt() {
        Folders folders;
        Session session(folders);
        session->setTech(photoPlan());
        QVERIFY(session.settled());
        keepBackdrop(*session->wizard().vizuBackdrops(), session->tech());
        session->photoPlan().retracePhotoPlanRoute();
        QVERIFY(session->photoPlan().photoRetrace().running());
        session->setTech(ostrakel::VizuEdit::update(
            session->tech(), [](ostrakel::VizuPlan& p) { p.targetHoldMin = 3; }));
        // Checked straight after the edit with no waiting: changing the plan ends the run at once,
        // even if its worker is still busy.
        QVERIFY(!session->photoPlan().photoRetrace().running());
        // The cancelled retrace ends without writing its route into the changed plan.
        QVERIFY(session->calcPool().waitForDone(workBoundMs));
        QVERIFY(session.settled());
        QCOMPARE(session->tech().vizu->points.size(), std::size_t{2});
        QCOMPARE(session->tech().vizu->targetHoldMin, 3.0);
    }

    // The pictures are written below the working directory for people to look at. They are not
    // compared with anything; the test only requires that each is saved.
    void snapshotsInEnglishAndGerman() {
        const QString shots = QDir::currentPath() + "/photo_retrace_snapshots";
        QDir().mkpath(shots);
        for (const char* language : {"en", "de"}) {
            Folders folders;
            Session session(folders);
            session->kits().changeLanguage(language);
            session->setTech(photoPlan());
            QVERIFY(session.settled());
            keepBackdrop(*session->wizard().vizuBackdrops(), session->tech());
            VizuRouteSection section(*session.store, false);
            session->setTech(ostrakel::VizuEdit::update(
                session->tech(), [](ostrakel::VizuPlan& p) { p.targetHoldMin = 1; }));
            section.resize(520, 900);
            section.show();
            QTRY_VERIFY(shown(section, "photoPlanRetrace"));
            QVERIFY(section.grab().save(shots + "/route_section_" + language + ".png"));

            // A long run over a large picture, caught while it traces.
            QImage big(2000, 1500, QImage::Format_RGB32);
            big.fill(Qt::white);
            {
                // The inner block ends the painter before the picture is handed to the store.
                QPainter painter(&big);
                painter.setPen(QPen(Qt::black, 3));
                painter.drawLine(20, 20, 1980, 1480);
            }
            PlanInput busy = ostrakel::VizuEdit::update(session->tech(), [](ostrakel::VizuPlan& p) {
                p.points.clear();
                p.photoPlan->points.clear();
                // These places lie on the drawn line. By the calibration, pixel x is (x + 2) / 0.1
                // and pixel y is (y + 3) / 0.1, so the three points fall on pixels (20, 20),
                // (1000, 750) and (1980, 1480): the start, middle and end.
                const double xs[] = {0, 98, 196};
                const double ys[] = {-1, 72, 145};
                for (int i = 0; i < 3; ++i) {
                    const std::string id = "B" + std::to_string(i);
                    p.points.push_back(drawn(id, xs[i], ys[i], 5, i));
                    p.photoPlan->points.push_back({.pointId = id});
                }
            });
            session->setTech(busy);
            QVERIFY(session->wizard().vizuBackdrops()->store(busy.id, false, big));
            session->wizard().vizuBackdrops()->saveMeta(busy.id, false, calibration);
            session->setTech(ostrakel::VizuEdit::update(
                session->tech(), [](ostrakel::VizuPlan& p) { p.targetHoldMin = 2; }));
            QTRY_VERIFY(shown(section, "photoPlanRetrace"));
            const LegGate gate;
            // The hook has to be in place before the run starts. The first leg then waits at the
            // gate, so the progress display is still there when the picture is taken, however fast
            // the machine is.
            session->photoPlan().photoRetrace().setLegHook(gate.hook());
            session->photoPlan().retracePhotoPlanRoute();
            QTRY_VERIFY(session->photoPlan().photoRetrace().legs() > 0);
            QTRY_VERIFY(shown(section, "photoPlanRetrace.progress"));
            QVERIFY(section.grab().save(shots + "/route_section_busy_" + language + ".png"));
            QTest::mouseClick(section.findChild<QPushButton*>("photoPlanRetrace.cancel"),
                              Qt::LeftButton);
            // The gate is still closed here, so cancelling does not depend on the worker finishing
            // its leg.
            QVERIFY(!session->photoPlan().photoRetrace().running());
            QTRY_VERIFY(!shown(section, "photoPlanRetrace.busy"));
            // The hook is removed before the gate opens, so a later run is not given it, and the
            // held worker can then go on and end.
            session->photoPlan().photoRetrace().setLegHook({});
            gate.release();

            QTemporaryDir dir;
            auto store = std::make_shared<VizuBackdropStore>(dir.path().toStdString());
            const PlanInput cited = photoPlan(true);
            keepBackdrop(*store, cited);
            QWidget host;
            auto* column = new QVBoxLayout(&host);
            auto* button = new PhotoPlanRetraceButton(
                cited, store, [](const auto&) {}, &host);
            column->addWidget(button);
            column->addStretch(1);
            host.resize(420, 220);
            host.show();
            QTest::mouseClick(child<QPushButton>(host, "photoRetrace"), Qt::LeftButton);
            QTRY_VERIFY(button->note().has_value());
            QTRY_VERIFY(shown(host, "photoRetrace.note"));
            QVERIFY(host.grab().save(shots + "/wizard_button_" + language + ".png"));
        }
        // The loop ends in German, and the language is shared by the whole process.
        ostrakel::I18n::setLanguage("en");
    }

private:
    // The thread count of Qt's own pool as initTestCase found it, for cleanupTestCase to put back.
    int globalThreads_ = 0;
};

TREVANOR_QT_MAIN(PhotoPlanRetraceTest)
} // namespace trevanor::tests::photo_plan_retrace_test
#include "photo_plan_retrace_test.moc"
