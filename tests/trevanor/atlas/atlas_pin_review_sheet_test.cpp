// The review sheet of a pinned plan: its items and reference lines, the answers it needs before
// it makes a new version, and what it hands back.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/atlas_pin_review_sheet.hpp"

#include "atlas_pin_screen_fixture.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/community/atlas_change_lines.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <optional>
#include <vector>

namespace trevanor::tests::atlas_pin_review_sheet_test {

using namespace trevanor;
using namespace trevanor::tests;
namespace fx = ostrakel::testing;

namespace {

using Outcome = std::optional<ostrakel::AtlasPins::Revision>;

/// The sheet over `cache` for `plan`, with every hand-back it made.
struct Open {
    // Declared before the sheet, so it is built first and destroyed last: the callback pushes into
    // it and finds it alive as long as the sheet exists.
    std::vector<Outcome> done;
    AtlasPinReviewSheet sheet;

    // The callback captures this, so an Open has to stay where it was built. Each call adds one
    // entry, so the size of done counts the hand-backs and an empty optional in it still counts as
    // one.
    Open(const ostrakel::PlanInput& plan, const ostrakel::AtlasCache& cache)
        : sheet(plan, cache, [this](Outcome o) { done.push_back(std::move(o)); }) {
        sheet.show();
    }

    QWidget* item(const char* key) {
        return sheet.findChild<QWidget*>(QStringLiteral("atlas-review-item-") + key);
    }
    // Goes through the choice box of the key first, because the buttons are named only "adopt" and
    // "keep" and several items have them. Null means the item offers no choice, which the tests
    // use as a check of its own.
    QPushButton* option(const char* key, const char* which) {
        auto* choice = sheet.findChild<QWidget*>(QStringLiteral("atlas-review-") + key);
        return choice ? choice->findChild<QPushButton*>(which) : nullptr;
    }
    QPushButton* apply() { return sheet.findChild<QPushButton*>("atlas-review-apply"); }
    // A missing widget counts as not shown. isVisibleTo asks about the state within the sheet, so
    // the answer does not depend on the window being on screen.
    bool shown(const char* name) {
        auto* w = sheet.findChild<QWidget*>(name);
        return w != nullptr && w->isVisibleTo(&sheet);
    }
    QString text(const char* name) { return sheet.findChild<QLabel*>(name)->text(); }
};

// Leaves out labels hidden within root and keeps the order findChildren gives, which the
// comparisons with whole lists rely on. Button texts do not appear, since a QPushButton is no
// QLabel.
QStringList labelsOf(const QWidget* root) {
    QStringList out;
    for (const auto* label : root->findChildren<QLabel*>()) {
        if (label->isVisibleTo(root)) {
            out << label->text();
        }
    }
    return out;
}

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// Does nothing unless the environment variable names a folder. The result of the save is not
// checked, so a picture that cannot be written fails no test.
void saveShot(QWidget& widget, const QString& name) {
    const QString folder = qEnvironmentVariable("TREVANOR_TEST_SHOTS");
    if (!folder.isEmpty()) {
        widget.grab().save(folder + "/" + name + ".png");
    }
}

} // namespace

class AtlasPinReviewSheetTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function. The language is global and one test leaves it
    // at "ru", so the English texts compared in the next one depend on this reset.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void itemsShowBothValuesTheirSourceAndTheirChoice() {
        const auto plan = fx::pinnedPlan();
        const auto cache = movedCache();
        Open open(plan, cache);
        const auto* route = &fx::routeOf(plan);
        // The same review the sheet is expected to show, made here directly, so that descriptions
        // and citations are compared with their source instead of being written out again.
        const auto review = ostrakel::AtlasPins::review(plan, cache);
        QVERIFY(review);
        // Four of the five moved values are navigation: the depth and length of section a and the
        // lengths of b and c. The cave's name is the fifth and comes under reference.
        QCOMPARE(review->navigation.size(), std::size_t{4});

        // Section a's depth: the plan's 11 m against the atlas's 13 m, with its citation.
        const auto& depth = review->navigation[0];
        QCOMPARE(depth.change.key, std::string(depthA));
        QCOMPARE(labelsOf(open.item(depthA)),
                 (QStringList{q(ostrakel::AtlasPins::describe(depth.change, cache, route)),
                              "In the plan: 11 m", "In the atlas: 13 m", q(depth.citation)}));
        QVERIFY(!depth.citation.empty());
        QVERIFY(open.option(depthA, "adopt"));
        QCOMPARE(open.option(depthA, "adopt")->text(), QStringLiteral("Adopt atlas value"));
        QCOMPARE(open.option(depthA, "keep")->text(), QStringLiteral("Keep mine"));
        // Neither button starts out checked, so no value is adopted or kept by default.
        QVERIFY(!open.option(depthA, "adopt")->isChecked());
        QVERIFY(!open.option(depthA, "keep")->isChecked());

        // Section c is not in the plan and its value is no number: both unknown, the reason, no
        // choice.
        QVERIFY(!open.option(lengthC, "adopt"));
        const QStringList c = labelsOf(open.item(lengthC));
        QVERIFY(c.contains("In the plan: unknown"));
        QVERIFY(c.contains("In the atlas: unknown"));
        QCOMPARE(c.last(), QStringLiteral("this section is not in the plan — information only"));

        // The cave's new name is for reference only.
        const auto* reference = open.sheet.findChild<QWidget*>("atlas-review-reference");
        QVERIFY(reference);
        QCOMPARE(
            labelsOf(reference),
            (QStringList{"Reference changes (read only)",
                         q(ostrakel::AtlasPins::describe(review->reference.at(0), cache, route))}));
        QCOMPARE(open.text("atlas-review-hint"),
                 QStringLiteral("For each navigation value choose: adopt the atlas value or keep "
                                "yours. Nothing changes without your choice."));
        saveShot(open.sheet, "atlas-pin-review-en");
        ostrakel::I18n::setLanguage("ru");
        // A second sheet is built after the language switch to get the Russian picture. It is only
        // drawn, not checked.
        Open ru(plan, cache);
        saveShot(ru.sheet, "atlas-pin-review-ru");
    }

    void everyAdoptableItemNeedsAnAnswer() {
        Open open(fx::pinnedPlan(), movedCache());
        QVERIFY(!open.shown("atlas-review-nothing"));
        // Three values wait for an answer: the depth and length of section a and the length of b.
        // The length of c has no choice and is not counted, or the button could never be enabled.
        QCOMPARE(open.text("atlas-review-need"),
                 QStringLiteral("Choose adopt or keep for each value (3 left)"));
        QVERIFY(!open.apply()->isEnabled());

        open.option(depthA, "adopt")->click();
        QCOMPARE(open.text("atlas-review-need"),
                 QStringLiteral("Choose adopt or keep for each value (2 left)"));
        QVERIFY(open.shown("atlas-review-need"));
        QVERIFY(!open.apply()->isEnabled());
        // A disabled button hands nothing back.
        open.apply()->click();
        QVERIFY(open.done.empty());

        // Changing one's mind keeps one answer per value.
        open.option(depthA, "keep")->click();
        QVERIFY(open.option(depthA, "keep")->isChecked());
        QVERIFY(!open.option(depthA, "adopt")->isChecked());
        open.option(lengthA, "adopt")->click();
        // Three clicks so far but only two answered values, since the depth was clicked twice.
        // Counting clicks instead of values would enable the button here, with the length of b
        // still open.
        QVERIFY(!open.apply()->isEnabled());
        open.option(lengthB, "adopt")->click();
        QVERIFY(!open.shown("atlas-review-need"));
        QVERIFY(open.apply()->isEnabled());
        // The map holds the last answer for each key: the depth went from adopt to keep and stands
        // as keep.
        QCOMPARE(open.sheet.decisions(), (std::map<std::string, ostrakel::AtlasDecision>{
                                             {depthA, ostrakel::AtlasDecision::keep},
                                             {lengthA, ostrakel::AtlasDecision::adopt},
                                             {lengthB, ostrakel::AtlasDecision::adopt}}));

        open.apply()->click();
        QCOMPARE(open.done.size(), std::size_t{1});
        QVERIFY(open.done[0]);
        QCOMPARE(open.done[0]->adopted, (std::vector<std::string>{lengthA, lengthB}));
        QCOMPARE(open.done[0]->kept, (std::vector<std::string>{depthA}));
        // The new input mixes both answers: the kept depth stays at the plan's 11 m though the
        // atlas says 13 m, while the adopted lengths become 90 m and 55 m.
        const auto& sections = fx::routeOf(open.done[0]->input).sections;
        QCOMPARE(sections[0].depthM, std::optional(11.0));
        QCOMPARE(sections[0].lengthM, std::optional(90.0));
        QCOMPARE(sections[1].lengthM, std::optional(55.0));
    }

    void nothingToAdoptAppliesAtOnce() {
        // Only section c moved, and the plan lacks it.
        auto cache = fx::atlasCache();
        // Here the length is a proper number, 30, unlike the text in movedCache, so the only thing
        // that rules out a choice is that the plan lacks the section.
        cache.values.insert_or_assign(lengthC, fx::navigation(30.0, 11));
        cache.seq = 11;
        const auto plan = fx::pinnedPlan();
        Open open(plan, cache);
        QVERIFY(open.shown("atlas-review-nothing"));
        QCOMPARE(open.text("atlas-review-nothing"),
                 QStringLiteral("Nothing to adopt — the new version only updates the atlas link."));
        QVERIFY(!open.shown("atlas-review-need"));
        QVERIFY(open.apply()->isEnabled());
        open.apply()->click();
        QCOMPARE(open.done.size(), std::size_t{1});
        QVERIFY(open.done[0]);
        QVERIFY(open.done[0]->adopted.empty());
        QVERIFY(open.done[0]->kept.empty());
        // The pin moves to the cache's revision, 11, although no value was adopted, and the
        // sections stay as they were.
        QCOMPARE(open.done[0]->pin.seq, std::int64_t{11});
        QCOMPARE(fx::routeOf(open.done[0]->input).sections, fx::routeOf(plan).sections);
    }

    void cancelHandsBackNothingOnce() {
        struct Case {
            const char* name;
            std::function<void(AtlasPinReviewSheet&)> close;
        };
        const Case cases[] = {
            {"cancel button",
             [](AtlasPinReviewSheet& s) {
                 s.findChild<QPushButton*>("atlas-review-cancel")->click();
             }},
            {"escape", [](AtlasPinReviewSheet& s) { QTest::keyClick(&s, Qt::Key_Escape); }},
        };
        for (const auto& c : cases) {
            Open open(fx::pinnedPlan(), movedCache());
            // An answer is given before closing, to show that cancelling drops it and does not
            // hand back a half-made revision.
            open.option(depthA, "adopt")->click();
            c.close(open.sheet);
            QCOMPARE(open.done.size(), std::size_t{1});
            QVERIFY2(!open.done[0], c.name);
            // Rejecting a sheet that is already closed must not call back again: the count stays
            // at 1.
            open.sheet.reject();
            QCOMPARE(open.done.size(), std::size_t{1});
        }
    }

    void withoutAReviewOnlyTheHintAndCancel() {
        // The plan lost its pin meanwhile.
        auto plan = fx::pinnedPlan();
        // A copy of the route, so its pin can be cleared; applyTo then puts the changed route back
        // into the plan.
        auto route = fx::routeOf(plan);
        route.source.pin.reset();
        plan = ostrakel::VizuAtlasRoutes::applyTo(plan, route);
        Open open(plan, movedCache());
        QVERIFY(open.shown("atlas-review-hint"));
        QVERIFY(open.shown("atlas-review-cancel"));
        // findChild also finds hidden widgets, so null here means the widget is not there at all,
        // which is stricter than not being shown.
        QVERIFY(!open.sheet.findChild<QWidget*>("atlas-review-apply"));
        QVERIFY(!open.sheet.findChild<QWidget*>("atlas-review-need"));
        QVERIFY(!open.sheet.findChild<QWidget*>(QStringLiteral("atlas-review-item-") + depthA));
    }
};

TREVANOR_QT_MAIN(AtlasPinReviewSheetTest)
} // namespace trevanor::tests::atlas_pin_review_sheet_test
#include "atlas_pin_review_sheet_test.moc"
