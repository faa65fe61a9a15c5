// The fly-after-dive box names the rule its time comes from, in a line that holds its room from
// the first drawing on: a dive logged under a still pointer moves nothing on the trip page.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "tests/trevanor/trips/photo_test_support.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/trip_detail.hpp"
#include "trevanor/widgets/stay_still.hpp"

#include "ostrakel/divelog/no_fly.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_time.hpp"

#include "tests/support/scoped_globals.hpp"

#include <QLabel>
#include <QTest>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace trevanor::tests::fly_rule_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// Both texts take the rule's label and its hours. The second is expected when the tissues clear
// later than the rule's own hours allow.
constexpr ostrakel::TextId ruleText{29261};
constexpr ostrakel::TextId ruleByModelText{29262};

// Reads the text as UTC and gives milliseconds since 1970. The result is dereferenced unchecked,
// so the text has to be a valid local time such as "2030-05-09T09:00".
std::int64_t at(std::string_view local) {
    return *ostrakel::TripTime::epoch(local, "UTC", "UTC");
}

/// A logged dive of 45 min; the judge reads whether it needed stops and when its tissues
/// clear from `judged`.
struct Logged {
    const char* start;
    bool deco;
    /// Hours after the dive's end the tissues clear, if the judge says.
    std::optional<double> clearsAfterH;
};

/// A trip model over a log whose dives are judged as the case says.
struct Rig : PhotoRig {
    std::vector<ostrakel::DiveLogEntry> log;
    // Keyed by the dive's lowercase id: whether it needed stops, then when its tissues clear.
    // Either half may be empty, which means the judge does not say.
    std::map<std::string, std::pair<std::optional<bool>, std::optional<ostrakel::Date>>> judged;
    // The hooks capture `this`, so a Rig has to stay at the address where it was built and outlive
    // its `ui`.
    Rig() {
        TripUI::Hooks hooks;
        hooks.show = [this](const trevanor::Said& text) { messages.push_back(text.shown()); };
        hooks.log = [this] { return log; };
        hooks.judgeFor = [this](const std::vector<ostrakel::DiveLogEntry>&) {
            // The judge carries its own copy of the map, so it can run later while add() changes
            // the original. A dive added after a judge was made is unknown to that judge.
            return ostrakel::TripBook::Judge(
                [judged = judged](const ostrakel::DiveLogEntry& entry)
                    -> std::pair<std::optional<bool>, std::optional<ostrakel::Date>> {
                    const auto found = judged.find(entry.id.lowercaseText());
                    return found == judged.end()
                               ? std::pair<std::optional<bool>, std::optional<ostrakel::Date>>{}
                               : found->second;
                });
        };
        hooks.fixOn = [] { return true; };
        ui = std::make_unique<TripUI>(*book, std::move(hooks));
        // Changes the book reports go out as the model's changed() signal; add() itself signals
        // nothing, so the test follows it with link().
        book->setOnChange([this] { emit ui->changed(); });
    }
    // Stores the verdict under the id the new entry was built with, then appends the entry, so
    // log.back() is the dive just added.
    void add(const Logged& dive) {
        ostrakel::DiveLogEntry entry;
        entry.date = ostrakel::Date::fromMillisecondsSince1970(static_cast<double>(at(dive.start)));
        entry.site = "Reef";
        entry.durationMin = 45;
        entry.maxDepthM = 18;
        std::optional<ostrakel::Date> clear;
        if (dive.clearsAfterH) {
            // The clearing time counts from surfacing, so the 45 minutes are added first. A 09:00
            // dive with 14.0 gives 45 + 840 = 885 minutes, which is 23:45 and later than the 21:45
            // of the 12 hour rule.
            clear = ostrakel::Date::fromMillisecondsSince1970(
                static_cast<double>(at(dive.start)) + (45.0 + *dive.clearsAfterH * 60) * 60'000);
        }
        judged[entry.id.lowercaseText()] = {dive.deco, clear};
        log.push_back(entry);
    }
};

/// Home on the last afternoon; no dive linked yet.
ostrakel::Trip trip() {
    ostrakel::Trip t;
    t.id = "t";
    t.name = "Red Sea";
    t.startDate = "2030-05-01";
    t.endDate = "2030-05-09";
    // The same zone as at() uses, so dive and flight times compare without an offset.
    t.timeZone = "UTC";
    ostrakel::Flight back;
    back.id = "back";
    back.number = "back";
    back.kind = ostrakel::FlightKind::back;
    // The cases hang on this time. A dive from 09:00 surfaces at 09:45, and 12 hours later is
    // 21:45, after departure, hence a warning. The same dive two days earlier is long clear.
    back.departLocal = "2030-05-09T17:10";
    back.departZone = "UTC";
    t.flights = {back};
    return t;
}

// Searches all descendants and skips hidden ones, so a hidden widget of the same name does not
// count. A widget is visible only when its parents are, so nothing is found before the page is
// shown.
template <class W = QWidget> W* shown(const QWidget& page, const QString& name) {
    for (auto* widget : page.findChildren<W*>(name)) {
        if (widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

/// The back flight's fly-after-dive box, whatever its state.
QWidget* box(const QWidget& page) {
    for (const char* name :
         {"trip-nofly-none", "trip-nofly-warning", "trip-nofly-ok", "trip-nofly-pending"}) {
        if (auto* found = shown(page, QString::fromLatin1(name))) {
            return found;
        }
    }
    return nullptr;
}

// Gives the global y of each visible name and leaves out the others, so a widget that vanishes
// makes two maps differ just as a moved one does. Sideways moves are not noticed.
std::map<QString, int> placesOf(const QWidget& page, const QStringList& names) {
    std::map<QString, int> places;
    for (const QString& name : names) {
        if (auto* widget = shown(page, name)) {
            places[name] = widget->mapToGlobal(QPoint(0, 0)).y();
        }
    }
    return places;
}

} // namespace

class FlyRuleTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the test function, so the application has it installed before the first
    // page is built.
    void initTestCase() { StayStill::install(*QCoreApplication::instance()); }

    void theBoxNamesTheRuleItsTimeComesFrom() {
        // "Clear to fly from …" said nothing of why: 12, 18 or 24 hours, or longer by the
        // tissues. Each case starts with no dive before the flight and the pointer on the box.
        struct Case {
            const char* name;
            std::vector<Logged> dives;
            ostrakel::NoFly::Rule rule;
            // Picks the text that mentions the tissue calculation; the rule and its hours stay
            // those of the dives.
            bool byModel;
            // Object name of the box for the expected state; its appearance is also what the test
            // waits for after linking.
            const char* box;
            const char* english; ///< what the rule's line holds in English
        };
        using ostrakel::NoFly::Rule;
        const std::vector<Case> cases = {
            {"a single no-stop dive",
             {{"2030-05-09T09:00", false, std::nullopt}},
             Rule::single,
             false,
             "trip-nofly-warning",
             "Single dive, 12 h"},
            {"a single dive days before, clear to fly",
             {{"2030-05-07T09:00", false, std::nullopt}},
             Rule::single,
             false,
             "trip-nofly-ok",
             "Single dive, 12 h"},
            {"dives on two days",
             {{"2030-05-08T15:00", false, std::nullopt}, {"2030-05-09T09:00", false, std::nullopt}},
             Rule::repetitive,
             false,
             "trip-nofly-warning",
             "Repetitive dives, 18 h"},
            {"a decompression dive",
             {{"2030-05-09T09:00", true, std::nullopt}},
             Rule::deco,
             false,
             "trip-nofly-warning",
             "Decompression dive, 24 h"},
            {"a single dive the tissues clear later",
             {{"2030-05-09T09:00", false, 14.0}},
             Rule::single,
             true,
             "trip-nofly-warning",
             "Single dive, 12 h after surfacing; the tissue calculation"},
        };
        for (const char* language : {"en", "ru"}) {
            ostrakel::tests::ScopedLanguage scoped(language);
            ostrakel::I18n::setLanguage(language);
            for (const auto& c : cases) {
                const QString what = QString::fromLatin1(language) + ": " + c.name;
                // A fresh rig for each case keeps earlier dives out of the log. It is declared
                // before the page, so the page is destroyed first, while the model it uses still
                // exists.
                Rig rig;
                QVERIFY(rig.book->upsert(trip()));
                TripDetailView page(*rig.ui, "t", {});
                page.resize(800, 900);
                page.move(0, 0);
                page.show();
                QVERIFY(QTest::qWaitForWindowExposed(&page));
                // Waits for the check to end as well as for the box, so that the baseline is not
                // measured before a late redraw.
                QTRY_VERIFY(shown(page, "trip-nofly-none") != nullptr &&
                            !rig.ui->checking(*rig.book->trip("t")));
                QVERIFY(poolDrained());
                settleLayouts();
                auto* rule = shown<QLabel>(*box(page), "trip-nofly-rule");
                // The label has to be visible while its text is empty: that is the room held for
                // the later line.
                QVERIFY2(rule != nullptr && rule->text().isEmpty(), qPrintable(what));
                const int height = box(page)->height();
                const QStringList names{"trip-edit", "flight-row-back", "trip-transfer-add"};
                const auto before = placesOf(page, names);
                // Without this a name missing both before and after would compare equal and hide a
                // mistake.
                QCOMPARE(before.size(), std::size_t(names.size()));
                QWidget* words = shown(*box(page), "trip-nofly-words");
                QVERIFY(words != nullptr);
                // Kept as a global point, because the widget under it may be another one after the
                // dive is linked.
                const QPoint pointer = words->mapToGlobal(words->rect().center());
                QTest::mouseMove(words, words->rect().center());

                std::vector<std::string> ids;
                for (const auto& dive : c.dives) {
                    rig.add(dive);
                    ids.push_back(rig.log.back().id.lowercaseText());
                }
                // All dives of the case are linked in one call, after the log and the verdicts
                // hold them.
                rig.book->link(ids, "t");
                QTRY_VERIFY2(shown(page, c.box) != nullptr, qPrintable(what));
                QVERIFY(poolDrained());
                settleLayouts();

                // Looked up again, since the earlier pointer may belong to a box that has been
                // replaced.
                rule = shown<QLabel>(*box(page), "trip-nofly-rule");
                QVERIFY2(rule != nullptr, qPrintable(what));
                const std::string hours =
                    ostrakel::I18n::number(ostrakel::NoFly::hours(c.rule)); // "12"
                const QString expected = QString::fromStdString(ostrakel::I18n::text(
                    c.byModel ? ruleByModelText : ruleText, ostrakel::NoFly::label(c.rule), hours));
                QVERIFY2(rule->text() == expected, qPrintable(what + " / " + rule->text()));
                // The expected text is built from the same ids and labels as the page may use, so
                // fixed English words check that those say the right thing.
                if (std::string_view(language) == "en") {
                    QVERIFY2(rule->text().contains(QString::fromLatin1(c.english)),
                             qPrintable(rule->text()));
                }
                // The line was there, empty, before the dive: nothing moved for it.
                QVERIFY2(box(page)->height() == height, qPrintable(what));
                QVERIFY2(placesOf(page, names) == before, qPrintable(what));
                // Any visible words widget will do, as long as it still covers the point where the
                // pointer was left.
                QWidget* there = shown(*box(page), "trip-nofly-words");
                QVERIFY2(
                    there != nullptr &&
                        QRect(there->mapToGlobal(QPoint(0, 0)), there->size()).contains(pointer),
                    qPrintable(what));
            }
        }
    }
};

TREVANOR_QT_MAIN(trevanor::tests::fly_rule_test::FlyRuleTest)

} // namespace trevanor::tests::fly_rule_test

#include "fly_rule_test.moc"
