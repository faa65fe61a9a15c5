// Nothing moves under the pointer when something GOES above it: the page keeps the room of what
// went while the pointer stays, even where scrolling cannot make up for it, and never keeps more.
#include "tests/trevanor/app/screen_families.hpp"
#include "tests/trevanor/cave/board/board_fixture.hpp"
#include "tests/trevanor/guided/tree/tree_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/stay_still_check.hpp"
#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/planner/gas_proposal_card.hpp"
#include "trevanor/state/store_drafts.hpp"
#include "trevanor/tech/vizu_wizard_host.hpp"
#include "trevanor/tools/tools_view.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/deco/gas_set_draft_model.hpp"
#include "ostrakel/model/environment.hpp"

#include "tests/support/scoped_globals.hpp"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <string_view>

namespace trevanor::tests::stay_still_go_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ProvMode;
using ostrakel::ProvNode;

namespace {

/// A page of `rows` buttons under a plate of 90 px, in a scroll area of `height`.
struct PlatePage {
    // Member order matters: `page` has to exist before `plate` and `column`, whose initialisers
    // use it. setWidget hands the page to `area`, which deletes it together with its children, so
    // the raw pointers below give access without owning anything.
    QScrollArea area;
    QWidget* page = new QWidget;
    QLabel* plate = new QLabel(QStringLiteral("The plan is out of date"), page);
    QVBoxLayout* column = new QVBoxLayout(page);
    std::vector<QPushButton*> buttons;

    // With 0 rows only the plate and the stretch are laid out, which gives the rebuild test an
    // empty page to fill with its own cards.
    PlatePage(int rows, int height) {
        plate->setFixedHeight(90);
        column->addWidget(plate);
        for (int i = 0; i < rows; ++i) {
            buttons.push_back(new QPushButton(QStringLiteral("Row %1").arg(i), page));
            buttons.back()->setObjectName(QStringLiteral("row.%1").arg(i));
            column->addWidget(buttons.back());
        }
        // The stretch takes spare height at the foot. Without it, a page taller than its rows
        // would spread them out, and they would move whenever the plate came or went.
        column->addStretch(1);
        area.setWidget(page);
        // A resizable page is at least as tall as the viewport. With no room kept, its height is
        // therefore the larger of the viewport's and the layout's minimum, which is the figure the
        // tests compare against.
        area.setWidgetResizable(true);
        area.resize(300, height);
        area.show();
    }
};

/// The height the page's rows ask for, without any room kept.
int natural(QWidget* page) {
    // A layout counts a hidden widget as empty, so this figure drops once the plate is hidden,
    // whatever height the page itself still has.
    return page->layout()->minimumSize().height();
}

/// Where each of `names` stands on screen, found anew under `root` (one visible control each).
std::vector<QPoint> placesOf(QWidget* root, const QStringList& names) {
    std::vector<QPoint> out;
    for (const auto& name : names) {
        // A control that is not found gives (-1,-1), so one that vanished between two measurements
        // shows up as a changed place and not as a null access. Global coordinates make scrolling
        // and layout count alike.
        QWidget* found = uniqueShown(*root, name);
        out.push_back(found ? found->mapToGlobal(QPoint(0, 0)) : QPoint(-1, -1));
    }
    return out;
}

// Formats places for failure messages: (12,40) and (12,90) become "12,40 12,90".
QString said(const std::vector<QPoint>& points) {
    QStringList out;
    for (const auto& p : points) {
        out << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
    }
    return out.join(' ');
}

} // namespace

// Each slot takes something away, or replaces it, near a control under the pointer: first on a
// plain scroll page built here, then in the planners, the guided steps, the tools and the wizard.
// The steps recur: settle, put the pointer in place, measure, act, wait for the effect, settle,
// measure again. Measuring before the layouts have settled would compare half-finished positions.
// Each case builds its own page, except that the chip groups of one language variant share a
// window.
class StayStillGoTest : public QObject {
    Q_OBJECT

private slots:
    // Text widths, and with them wrapping and heights, depend on the language, so each slot starts
    // from English even after one that went through Russian.
    void init() { ostrakel::I18n::setLanguage("en"); }

    // The plate goes, comes back and goes again with the pointer on a row, and then the pointer
    // leaves. The first three steps must not move the row; the last must bring the page down to
    // its plain height.
    void aPlateThatGoesLeavesTheControlWhereItWas() {
        struct Case {
            const char* name;
            int rows;
            int height;
            int scrolled; ///< the bar's value before the plate goes
        };
        // Where scrolling alone could not make up for the plate's room.
        const Case cases[] = {
            {"a page too short to scroll", 4, 500, 0},
            {"a long page at its top", 40, 300, 0},
            {"a long page scrolled less than the plate", 40, 300, 40},
            {"a long page scrolled further", 40, 300, 150},
        };
        for (const auto& c : cases) {
            PlatePage at(c.rows, c.height);
            QVERIFY(QTest::qWaitForWindowExposed(&at.area));
            settleLayouts();
            // The bar clamps its value to its range, and the range is known only once the page is
            // laid out, so the layouts settle before this line. They settle again after it because
            // scrolling moves the row.
            at.area.verticalScrollBar()->setValue(c.scrolled);
            settleLayouts();
            // The fourth row lies below the plate. On an unscrolled page it would jump up by the
            // plate's 90 px plus the spacing if no room were kept.
            auto* control = at.buttons[3];
            // The height while the plate still shows: the viewport's on the short page, the
            // layout's minimum on the long ones. It has to be taken now, as natural() gets smaller
            // once the plate is hidden.
            const int had = std::max(at.area.viewport()->height(), natural(at.page));
            QVERIFY(staysStill(
                control, [&] { at.plate->hide(); }, [&] { return !at.plate->isVisible(); },
                QString::fromLatin1(c.name)));
            // Room is kept for the plate and no more.
            QVERIFY2(at.page->height() <= had, c.name);
            // Back again while the pointer stays: the control stays too, in the room kept.
            QVERIFY(staysStill(
                control, [&] { at.plate->show(); }, [&] { return at.plate->isVisible(); },
                QString::fromLatin1(c.name) + QStringLiteral(": back")));
            // natural() counts the plate again here, so any room still kept on top of it would
            // make the page too tall and fail the comparison.
            QCOMPARE(at.page->height(), std::max(at.area.viewport()->height(), natural(at.page)));
            // Gone again, and the pointer leaves the page: the room is given back.
            at.plate->hide();
            settleLayouts();
            QWidget outside;
            // A second window gives the pointer somewhere to go. With an area 300 px wide it is
            // shifted by 360, which leaves a gap of 60 px between the two.
            outside.setGeometry(at.area.geometry().translated(at.area.width() + 60, 0));
            outside.show();
            QVERIFY(QTest::qWaitForWindowExposed(&outside));
            QTest::mouseMove(&outside, outside.rect().center());
            // Polled, since the room may be given back some turns of the loop after the pointer
            // has left. Both sides are evaluated anew on each try.
            QTRY_COMPARE(at.page->height(),
                         std::max(at.area.viewport()->height(), natural(at.page)));
        }
    }

    // Five choices in a row each replace the six cards. Place and page height are compared with
    // the values from before the first choice, so even a few pixels gained per rebuild would show.
    void aRebuiltPageKeepsNoRoomBesideItsNewCards() {
        struct Case {
            const char* name;
            bool inCard; ///< the control chosen lies in a card that is replaced
        };
        const Case cases[] = {{"a row under the cards", false}, {"a card's own button", true}};
        for (const auto& c : cases) {
            // A choice rebuilds the page's cards as the planners' sections do: the cards above
            // go first, the rest and the new ones a turn of the loop later.
            PlatePage at(0, 400);
            // The plate has no part in this test; hidden, it takes no height in the column.
            at.plate->hide();
            auto* cards = new QVBoxLayout;
            // Index 1 puts the cards after the hidden plate, and index 2 below puts the button
            // between the cards and the closing stretch.
            at.column->insertLayout(1, cards);
            auto* choose = new QPushButton(QStringLiteral("Choose"), at.page);
            choose->setObjectName("choose");
            at.column->insertWidget(2, choose);
            // A QPointer turns null when its card is deleted, so the list can be read between the
            // stages of a rebuild without touching a dead widget.
            std::vector<QPointer<QWidget>> built;
            // Declared ahead of `add`, which captures it by reference, and assigned after it,
            // because the two call each other. The lambdas refer to locals of this loop pass;
            // having at.page as their context ends the connections and timers together with the
            // page.
            std::function<void(int)> rebuild;
            const auto add = [&](int generation) {
                for (int i = 0; i < 6; ++i) {
                    auto* card = new QFrame(at.page);
                    card->setObjectName(QStringLiteral("card.%1").arg(i));
                    card->setFixedHeight(60);
                    auto* button = new QPushButton(
                        QStringLiteral("Card %1 / %2").arg(i).arg(generation), card);
                    // The buttons of all six cards share this name, so a lookup has to go through
                    // the card that holds the button.
                    button->setObjectName("card.choose");
                    (new QVBoxLayout(card))->addWidget(button);
                    cards->addWidget(card);
                    built.emplace_back(card);
                    // The generation is captured by value: a card built with 0 rebuilds with 1,
                    // and its button's text goes from "Card 4 / 0" to "Card 4 / 1".
                    connect(button, &QPushButton::clicked, at.page,
                            [&rebuild, generation] { rebuild(generation + 1); });
                }
            };
            // Works in three stages: the first four cards go at once, the layout is cleared a turn
            // of the loop later, and six new cards come one more turn after that. In between the
            // page asks for less height than before, and that gap is what the kept room has to
            // bridge.
            rebuild = [&](int generation) {
                for (int i = 0; i < 4 && i < int(built.size()); ++i) {
                    if (built[std::size_t(i)]) {
                        cards->removeWidget(built[std::size_t(i)]);
                        built[std::size_t(i)]->hide();
                        // Deleted later and not at once, because this code may be running inside
                        // the click of a button that lies in one of these cards.
                        built[std::size_t(i)]->deleteLater();
                    }
                }
                QTimer::singleShot(0, at.page, [&, generation] {
                    Rebuild::clear(cards);
                    built.clear();
                    QTimer::singleShot(0, at.page, [&, generation] { add(generation); });
                });
            };
            connect(choose, &QPushButton::clicked, at.page, [&] { rebuild(0); });
            add(0);
            QVERIFY(QTest::qWaitForWindowExposed(&at.area));
            settleLayouts();
            // Looked up anew on each call, as the card is replaced by every choice made in it.
            // Card 4 is the fifth, so it outlives the first stage of a rebuild and goes in the
            // second; null means there is none to click at the moment.
            const auto control = [&]() -> QWidget* {
                if (!c.inCard) {
                    return choose;
                }
                auto* card = at.page->findChild<QFrame*>("card.4");
                return card && card->isVisible() ? card->findChild<QPushButton*>("card.choose")
                                                 : nullptr;
            };
            const auto place = [&] {
                QWidget* widget = control();
                return widget ? widget->mapToGlobal(QPoint(0, 0)) : QPoint(-1, -1);
            };
            // Both references are taken once and not renewed per choice, so a slow drift cannot
            // hide behind a fresh baseline.
            const QPoint before = place();
            const int height = at.page->height();
            for (int choice = 0; choice < 5; ++choice) {
                QWidget* chosen = nullptr;
                // The assignment sits inside the polled expression, so the widget clicked is the
                // one found by the try that succeeded.
                QTRY_VERIFY((chosen = control()) != nullptr);
                // The pointer is brought onto the control before the click, because the page's
                // promise holds for a pointer that stays on it.
                QTest::mouseMove(chosen, chosen->rect().center());
                QTest::mouseClick(chosen, Qt::LeftButton, {}, chosen->rect().center());
                QTRY_VERIFY(built.size() == 6 && built.back() && built.back()->isVisible());
                settleLayouts();
                QVERIFY2(place() == before,
                         qPrintable(QStringLiteral("%1, choice %2: from %3,%4 to %5,%6")
                                        .arg(QLatin1String(c.name))
                                        .arg(choice)
                                        .arg(before.x())
                                        .arg(before.y())
                                        .arg(place().x())
                                        .arg(place().y())));
                // The place alone would pass on a page that kept growing underneath the control,
                // so the height is checked as well.
                QVERIFY2(at.page->height() == height,
                         qPrintable(QStringLiteral("%1, choice %2: the page from %3 to %4 px")
                                        .arg(QLatin1String(c.name))
                                        .arg(choice)
                                        .arg(height)
                                        .arg(at.page->height())));
            }
        }
    }

    // In each of three variants of language and units, four chip groups get seven clicks each,
    // alternating between their first two chips. Heights and places are recorded after each click
    // and judged after the last.
    void repeatedChoicesGrowNoPage() {
        struct Case {
            const char* family;
            const char* group;
        };
        // Each choice rebuilds cards of the page (a result, the sections below the row); the
        // gas set's review comes back later and rebuilds the card above its model's row.
        const Case cases[] = {
            {"technical planner", "waterDensity.chips"},
            {"rebreather planner", "waterDensity.chips"},
            {"gas set", "gasSet.config"},
            {"gas set", "gasSet.model"},
        };
        const struct {
            const char* language;
            ostrakel::UnitSystem units;
        } variants[] = {{"en", ostrakel::UnitSystem::metric},
                        {"ru", ostrakel::UnitSystem::metric},
                        {"ru", ostrakel::UnitSystem::imperial}};
        for (const auto& variant : variants) {
            const char* language = variant.language;
            // Both scopes stand before the session and the window and so are destroyed after them.
            // The kits get the same language and units, so the session agrees with the global
            // settings.
            ostrakel::tests::ScopedLanguage scoped(language);
            ostrakel::tests::ScopedUnits units(variant.units);
            Folders folders;
            Session session(folders);
            session->kits().changeLanguage(language);
            session->kits().setUnits(variant.units);
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(1300, 800);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The groups of one variant share a window, so a later one meets what an earlier one
            // left: "gasSet.model" begins after seven choices in "gasSet.config", the last of them
            // its first chip.
            for (const auto& c : cases) {
                for (const auto& family : screenFamilies()) {
                    if (std::string_view(family.name) == c.family) {
                        openFamily(window, family);
                    }
                }
                QVERIFY(session.settled());
                settleLayouts();
                const QString what =
                    QStringLiteral("%1 (%2%3) / %4")
                        .arg(QLatin1String(c.family), QLatin1String(language),
                             QLatin1String(variant.units == ostrakel::UnitSystem::imperial
                                               ? ", imperial"
                                               : ""),
                             QLatin1String(c.group));
                // Every review on the page has come back, and the gas set's re-proposal that
                // follows a choice: what they bring is part of the choice.
                const auto reviewed = [&] {
                    // gasSetMade() is asked first, so gasSet() is not called before there is one.
                    // After that, a visible proposal card that is not fresh means "not yet";
                    // hidden cards are passed over, and a page without cards counts as reviewed.
                    if (session->drafts().gasSetMade() &&
                        session->drafts().gasSet().reproposing()) {
                        return false;
                    }
                    for (auto* card : window.currentPage()->findChildren<GasProposalCard*>()) {
                        if (card->isVisible() && !card->fresh()) {
                            return false;
                        }
                    }
                    return true;
                };
                QTRY_VERIFY2(reviewed(), qPrintable(what));
                settleLayouts();
                // Found anew on each call, since a choice may rebuild the section that holds the
                // row. Groups of the same name that are not visible are skipped.
                const auto group = [&] {
                    for (auto* each : window.currentPage()->findChildren<ChoiceChips*>(c.group)) {
                        if (each->isVisible()) {
                            return each;
                        }
                    }
                    return static_cast<ChoiceChips*>(nullptr);
                };
                // Two chips are the least that lets the clicks alternate.
                QVERIFY2(group() && group()->chipCount() >= 2, qPrintable(what));
                QScrollArea* scroll = nullptr;
                // Climbs from the group to the nearest enclosing scroll area. If there is none,
                // the walk ends above the top widget with `scroll` still null, and the check below
                // stops the slot.
                for (QWidget* up = group(); up && !scroll; up = up->parentWidget()) {
                    scroll = qobject_cast<QScrollArea*>(up);
                }
                QVERIFY2(scroll, qPrintable(what));
                // A chip's object name is its group's name plus its index, as in
                // "waterDensity.chips.0" and "waterDensity.chips.1".
                const QStringList chips{QStringLiteral("%1.0").arg(c.group),
                                        QStringLiteral("%1.1").arg(c.group)};
                // The row in the middle of the view, as a diver working down the page has it.
                scroll->ensureWidgetVisible(group(), 0, scroll->viewport()->height() / 2);
                settleLayouts();
                // The pointer on the first chip, the page as it stands under it.
                if (auto* chip = shown<QWidget>(*window.currentPage(), chips[0])) {
                    QTest::mouseMove(chip, chip->rect().center());
                }
                settleLayouts();
                // The reference is taken after the pointer has arrived and the layouts have
                // settled, so whatever the arrival itself changes belongs to the starting point.
                const auto first = placesOf(window.currentPage(), chips);
                std::vector<int> heights;
                std::vector<std::vector<QPoint>> places;
                for (int choice = 0; choice < 7; ++choice) {
                    // Seven clicks go 0, 1, 0, 1, 0, 1, 0. Each choice returns after two steps,
                    // which gives the height check below something to compare with.
                    const QString name = chips[choice % 2];
                    QWidget* chip = nullptr;
                    QTRY_VERIFY2((chip = shown<QWidget>(*window.currentPage(), name)) != nullptr,
                                 qPrintable(what + ": " + name));
                    QVERIFY2(chip && chip->isVisible(), qPrintable(what + ": " + name));
                    QTest::mouseMove(chip, chip->rect().center());
                    QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
                    // Waits twice on purpose: the session's work may send a card for review, and
                    // the review's result may in turn start new work and new layouts. Measuring
                    // after the first wait alone could catch the page halfway.
                    QVERIFY(session.settled());
                    QTRY_VERIFY2(reviewed(), qPrintable(what));
                    settleLayouts();
                    QVERIFY(session.settled());
                    settleLayouts();
                    heights.push_back(scroll->widget()->height());
                    places.push_back(placesOf(window.currentPage(), chips));
                }
                for (std::size_t k = 0; k < heights.size(); ++k) {
                    // The two chips may rightly give pages of different height, so a choice is
                    // compared with the same one two steps back: 4 with 2, 5 with 3. For k of 0
                    // and 1 there is none, and the unsigned k - 2 would wrap around; the condition
                    // short-circuits there and the message falls back to index k.
                    QVERIFY2(k < 2 || heights[k] == heights[k - 2],
                             qPrintable(QStringLiteral("%1: choice %2 made the page %3 px, "
                                                       "the same choice before %4")
                                            .arg(what)
                                            .arg(k)
                                            .arg(heights[k])
                                            .arg(heights[k < 2 ? k : k - 2])));
                    // Unlike the heights, the places have to equal the reference after every
                    // choice, whichever chip was clicked.
                    QVERIFY2(places[k] == first,
                             qPrintable(QStringLiteral("%1: choice %2 put the chips at %3, "
                                                       "before the first at %4")
                                            .arg(what)
                                            .arg(k)
                                            .arg(said(places[k]), said(first))));
                }
            }
        }
    }

    // Compares the sections on both sides of the card at three moments: before the click, after it
    // with the pointer at rest, and after the pointer has left. Those above must hold throughout;
    // those below must hold at first and then move up.
    void aQuestionAnsweredUnderThePointerLeavesTheRowsBelowIt() {
        // "Confirm" takes its card and the card's whole section away with the button.
        struct Case {
            const char* name;
            ostrakel::WaterType water;
            ostrakel::UnitSystem units;
            int scrolled;
        };
        // Salt water in imperial units is how a plan comes from the guided planner's choice.
        const Case cases[] = {
            {"standard water", ostrakel::WaterType::en13319, ostrakel::UnitSystem::metric, 0},
            {"standard water", ostrakel::WaterType::en13319, ostrakel::UnitSystem::metric, 40},
            {"salt water, imperial", ostrakel::WaterType::salt, ostrakel::UnitSystem::imperial, 0},
            {"salt water, imperial", ostrakel::WaterType::salt, ostrakel::UnitSystem::imperial, 40},
        };
        for (const auto& c : cases) {
            const int scrolled = c.scrolled;
            const QString what =
                QStringLiteral("%1, scrolled %2").arg(QLatin1String(c.name)).arg(scrolled);
            ostrakel::tests::ScopedUnits units(c.units);
            Folders folders;
            Session session(folders);
            session->kits().setUnits(c.units);
            // `auto` makes this a copy. It is changed and put back through setTech before the
            // window exists, so the planner page is built from the case's water.
            auto plan = session->tech();
            plan.vizu.reset();
            plan.env = ostrakel::DiveEnvironment(0, c.water);
            session->setTech(plan);
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(1300, 800);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            for (const auto& family : screenFamilies()) {
                if (std::string_view(family.name) == "technical planner") {
                    openFamily(window, family);
                }
            }
            QVERIFY(session.settled());
            settleLayouts();
            auto* form = window.currentPage()->findChild<QWidget*>("plan.form");
            auto* scroll = window.currentPage()->findChild<QScrollArea*>("plan.formScroll");
            auto* env = shown<QWidget>(*window.currentPage(), "plan.section.env");
            QVERIFY2(form && scroll && env, qPrintable(what));
            scroll->verticalScrollBar()->setValue(scrolled);
            settleLayouts();
            // The sections below the card, as they stand under the pointer, and those above it:
            // neither moves while the pointer stays, so the page does not jump either way.
            QStringList below;
            QStringList above;
            // The card's y is mapped into the form because it need not be a direct child, while
            // section->y() already is in the form's coordinates. With envY at 220, a section at
            // 300 goes to `below` and one at 100 to `above`; one at 220 is the card's own place
            // and is left out.
            const int envY = env->mapTo(form, QPoint(0, 0)).y();
            for (auto* section :
                 form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                // Only named sections are collected, since placesOf has to find them again by name
                // after the click.
                if (section->isVisible() && !section->objectName().isEmpty() &&
                    section->y() != envY) {
                    (section->y() > envY ? below : above) << section->objectName();
                }
            }
            // An empty list would compare equal to itself and prove nothing, and the check after
            // the pointer leaves reads the front of `below`.
            QVERIFY2(!below.isEmpty() && !above.isEmpty(), qPrintable(what));
            auto* confirm = shown<QPushButton>(*window.currentPage(), "ow.env.accept");
            QVERIFY2(confirm, qPrintable(what));
            QTest::mouseMove(confirm, confirm->rect().center());
            settleLayouts();
            // Measured with the pointer already on the button, so that only the effects of the
            // click lie between the two measurements.
            const auto before = placesOf(form, below);
            const auto aboveBefore = placesOf(form, above);
            QTest::mouseClick(confirm, Qt::LeftButton, {}, confirm->rect().center());
            // The section is gone only after the answer has been worked in, so its absence is
            // waited for and not assumed right after the click.
            QTRY_VERIFY2(!shown<QWidget>(*window.currentPage(), "plan.section.env"),
                         qPrintable(what));
            QVERIFY(session.settled());
            settleLayouts();
            QVERIFY2(placesOf(form, below) == before,
                     qPrintable(QStringLiteral("%1: the sections below went from %2 to %3")
                                    .arg(what, said(before), said(placesOf(form, below)))));
            QVERIFY2(placesOf(form, above) == aboveBefore,
                     qPrintable(QStringLiteral("%1: the sections above went from %2 to %3")
                                    .arg(what, said(aboveBefore), said(placesOf(form, above)))));
            // The pointer leaves the page: the room of the card goes.
            QTest::mouseMove(&window, QPoint(2, 2));
            // Only the direction is checked: the first section below must end higher than it
            // started. How far it moves depends on the card's height and the spacing, which the
            // test leaves open.
            QTRY_VERIFY2(placesOf(form, below).front().y() < before.front().y(),
                         qPrintable(what + ": the room stays"));
            // What the card's place gave back is not kept again at the top of the form.
            QVERIFY2(placesOf(form, above) == aboveBefore,
                     qPrintable(QStringLiteral("%1: once the pointer left, the sections above "
                                               "went from %2 to %3")
                                    .arg(what, said(aboveBefore), said(placesOf(form, above)))));
        }
    }

    // An edit makes the plan out of date and brings the plate; undoing the edit takes it away. The
    // gf row has to hold still in both directions.
    void theOutOfDatePlateGoesWithoutMovingTheStepAtTheTop() {
        struct Case {
            const char* name;
            int height;
        };
        // At the top of a page that scrolls, and on one too short to scroll.
        const Case cases[] = {{"at the top", 520}, {"too short to scroll", 1400}};
        for (const auto& c : cases) {
            TreeWorld world;
            // The plan is computed first, as without a result there would be nothing for the plate
            // to call out of date.
            QVERIFY(computed(*world.session.store, ProvMode::ocTech, 30, 25));
            auto page = std::make_unique<StepTreePage>(world.ctx, ProvMode::ocTech);
            page->resize(700, c.height);
            page->show();
            QVERIFY(QTest::qWaitForWindowExposed(page.get()));
            settle(*page);
            auto* scroll = page->findChild<QScrollArea*>("plan.treeScroll");
            QVERIFY(scroll);
            auto* row = page->row(ProvNode::gf);
            QVERIFY(row);
            // Out of date and back, twice, as repeated "+" clicks on one step make it.
            for (int round = 0; round < 2; ++round) {
                QVERIFY(staysStill(
                    row,
                    [&] {
                        // gfLow becomes 40 in the first round and 41 in the second, so the second
                        // edit does not repeat the value of the first.
                        world.vm().edit(ProvMode::ocTech, ProvNode::gf,
                                        [round](ostrakel::TreeAnswers a) {
                                            a.gfLow = 40 + round;
                                            return a;
                                        });
                    },
                    [&] { return !page->redrawPending() && shown<QWidget>(*page, "plan.stale"); },
                    QString::fromLatin1(c.name) + QStringLiteral(": plate")));
                // The undo brings back the answers the result was computed from, so the plate
                // goes. The page redraws later than the model changes, and waiting for
                // redrawPending to clear keeps the old picture from being measured.
                QVERIFY(staysStill(
                    row, [&] { world.vm().undoEdit(ProvMode::ocTech); },
                    [&] { return !page->redrawPending() && !shown<QWidget>(*page, "plan.stale"); },
                    QString::fromLatin1(c.name) + QStringLiteral(": plate gone")));
            }
        }
    }

    // "Next" closes a step's editor down to its value, so the row shrinks and the next step may
    // open beneath it. The row must keep its place on screen, unless that would leave the opened
    // step out of view; then it is that step's top that has to be visible.
    void aStepClosedByNextKeepsItsRowWhereItWas() {
        struct Case {
            const char* name;
            ProvNode node;
            int height;
            bool middle; ///< "Next" scrolled to the middle of the view first
        };
        const Case cases[] = {
            {"depth and time at the top", ProvNode::dt, 520, false},
            {"depth and time, a page too short to scroll", ProvNode::dt, 1400, false},
            {"water and reserve, scrolled to its Next", ProvNode::env, 520, true},
            {"gradient factors, scrolled to its Next", ProvNode::gf, 520, true},
        };
        for (const auto& c : cases) {
            TreeWorld world;
            // Depth and time are answered before the case's step is opened, so the page comes up
            // with that step's editor and its "Next" already there.
            world.answerDt(ProvMode::ocTech);
            world.vm().open(ProvMode::ocTech, c.node);
            auto page = std::make_unique<StepTreePage>(world.ctx, ProvMode::ocTech);
            page->resize(700, c.height);
            page->show();
            QVERIFY(QTest::qWaitForWindowExposed(page.get()));
            settle(*page);
            auto* row = page->row(c.node);
            // Searched inside the row and not across the page, so that it is this step's own
            // button. A missing row gives a null button too, and one check covers both.
            auto* next = row ? shown<QPushButton>(*row, "plan.next") : nullptr;
            QVERIFY2(next, c.name);
            auto* scroll = page->findChild<QScrollArea*>("plan.treeScroll");
            QVERIFY2(scroll, c.name);
            if (c.middle) {
                scroll->ensureWidgetVisible(next, 0, scroll->viewport()->height() / 2);
            }
            settleLayouts();
            QTest::mouseMove(next, next->rect().center());
            settleLayouts();
            // The place is taken twice: on screen, for the comparison at the end, and within the
            // viewport, to work out where the opened step would land if the row were held.
            const QPoint before = row->mapToGlobal(QPoint(0, 0));
            const int beforeInView = row->mapTo(scroll->viewport(), QPoint(0, 0)).y();
            QTest::mouseClick(next, Qt::LeftButton);
            QTRY_VERIFY2(row->body() == StepRow::Body::value, c.name);
            settle(*page);
            settleLayouts();
            const QPoint after = row->mapToGlobal(QPoint(0, 0));
            // Held where it was, the closed row may leave the step that opened out of view:
            // that step's top is brought into view instead, which moves the row.
            StepRow* opened = nullptr;
            // Looks for the step now showing its editor. It stays null if none opened, and then
            // the row simply has to stay.
            for (auto* each : page->findChildren<StepRow*>()) {
                if (each->isVisible() && each->body() == StepRow::Body::editor) {
                    opened = each;
                }
            }
            const int view = scroll->viewport()->height();
            // Where the opened step's top would stand had the row been held. With the row at 60 in
            // the view, at y 100 on the page, and the opened step at y 220, that is 60 + 220 - 100
            // = 180, well in view. Had a long editor been scrolled so that its row stood at -400,
            // it would be -280, above the view.
            const int heldAt = opened ? beforeInView + opened->y() - row->y() : 0;
            // A top at exactly `view` counts as outside, since the viewport's last pixel row is
            // view - 1. The page may have to scroll in this case, so the check on the row itself
            // is skipped.
            if (opened && (heldAt < 0 || heldAt >= view)) {
                QTRY_VERIFY2(opened->mapTo(scroll->viewport(), QPoint(0, 0)).y() >= 0 &&
                                 opened->mapTo(scroll->viewport(), QPoint(0, 0)).y() < view,
                             c.name);
                continue;
            }
            QVERIFY2(after == before, qPrintable(QStringLiteral("%1: the row went from %2 to %3")
                                                     .arg(QLatin1String(c.name))
                                                     .arg(before.y())
                                                     .arg(after.y())));
        }
    }

    // Each click adds a row to the page, yet the add button must stay under the pointer so that
    // the next click hits it without aiming again. The second cylinder starts from the page as the
    // first one left it.
    void aCylinderAddedByHandLeavesItsButtonUnderThePointer() {
        struct Case {
            const char* name;
            int height;
            int at; ///< where the button is scrolled to: 0 its foot, 1 the middle, 2 the page's end
        };
        // A page that scrolls, with the button at the view's foot, in its middle or the page at
        // its end, and a page too short to scroll until the rows come.
        const Case cases[] = {{"at the foot of the view", 520, 0},
                              {"in the middle of the view", 520, 1},
                              {"the page scrolled to its end", 600, 2},
                              {"on a page too short to scroll", 1400, 0}};
        for (const auto& c : cases) {
            TreeWorld world;
            world.answerDt(ProvMode::ocTech);
            world.vm().open(ProvMode::ocTech, ProvNode::gas);
            auto page = std::make_unique<StepTreePage>(world.ctx, ProvMode::ocTech);
            page->resize(700, c.height);
            page->show();
            QVERIFY(QTest::qWaitForWindowExposed(page.get()));
            settle(*page);
            auto* add = shown<QPushButton>(*page, "plan.manual.add");
            QVERIFY2(add, c.name);
            auto* scroll = page->findChild<QScrollArea*>("plan.treeScroll");
            QVERIFY2(scroll, c.name);
            if (c.at == 1) {
                scroll->ensureWidgetVisible(add, 0, scroll->viewport()->height() / 2);
            } else if (c.at == 2) {
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            } else {
                // With margins of 0 the area scrolls just as far as needed: a button below the
                // view ends up at its foot, and one already in view does not move.
                scroll->ensureWidgetVisible(add, 0, 0);
            }
            settleLayouts();
            const auto rows = [&] {
                // Rows are numbered from 0 without gaps, so counting stops at the first number not
                // shown: rows 0 and 1 give 2.
                int n = 0;
                while (shown<QWidget>(*page, QStringLiteral("plan.manual.row.%1").arg(n))) {
                    ++n;
                }
                return n;
            };
            // Two cylinders, one after the other, as a diver fills in a set.
            for (int round = 0; round < 2; ++round) {
                // Counted before the click, because the condition has to see exactly one row more
                // than there was, and only once no redraw is pending.
                const int had = rows();
                QVERIFY(staysStill(
                    add, [&] { QTest::mouseClick(add, Qt::LeftButton); },
                    [&] { return !page->redrawPending() && rows() == had + 1; },
                    QStringLiteral("%1, cylinder %2").arg(QLatin1String(c.name)).arg(had + 1)));
            }
        }
    }

    // Runs once at the top of the page and once scrolled. The message is raised as preparation;
    // what is measured is its going, with the pointer on the field beneath it.
    void aRangeMessageClearedInToolsLeavesTheFieldsWhereTheyWere() {
        for (const bool top : {true, false}) {
            Folders folders;
            Session session(folders);
            ToolsView tools(*session.store);
            tools.resize(900, 500);
            tools.show();
            QVERIFY(QTest::qWaitForWindowExposed(&tools));
            settleLayouts();
            std::vector<NumField*> fields;
            for (auto* each : tools.findChildren<NumField*>()) {
                if (each->isVisibleTo(&tools)) {
                    fields.push_back(each);
                }
            }
            QVERIFY(fields.size() >= 2);
            auto* scroll = tools.findChild<QScrollArea*>("tools.scroll");
            QVERIFY(scroll);
            // A field, and the field below it in the same column: the message between them goes.
            NumField* field = nullptr;
            NumField* below = nullptr;
            for (auto* upper : fields) {
                const QRect u(upper->mapTo(&tools, QPoint(0, 0)), upper->size());
                for (auto* lower : fields) {
                    const QRect l(lower->mapTo(&tools, QPoint(0, 0)), lower->size());
                    // Picks the nearest field that starts below `upper` and overlaps it sideways.
                    // For an upper field at x 20 to 220 ending at y 130, one at x 20, y 180
                    // qualifies and one at x 300 does not; a further one at y 240 loses to the one
                    // at 180.
                    if (l.top() > u.bottom() && l.left() < u.right() && l.right() > u.left() &&
                        (!below || l.top() < below->mapTo(&tools, QPoint(0, 0)).y())) {
                        field = upper;
                        below = lower;
                    }
                }
                // The first field with a neighbour beneath it ends the search. One without leaves
                // both pointers null, and the next is tried.
                if (field) {
                    break;
                }
            }
            QVERIFY(field && below);
            auto* edit = field->findChild<QLineEdit*>();
            auto* next = below->findChild<QLineEdit*>();
            QVERIFY(edit && next);
            if (!top) {
                // The margin of 200 px keeps some of the page around the field in view, so the
                // field beneath has a chance to be seen too.
                scroll->ensureWidgetVisible(field, 0, 200);
            }
            settleLayouts();
            // The diver clicks into the field, then rests the pointer on the next one.
            QTest::mouseMove(&tools, QPoint(2, 2));
            QTest::mouseMove(edit, edit->rect().center());
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("99999"));
            // Return commits the text. The message has to be up and laid out before the measuring
            // starts, or its arrival would be mixed with its going.
            QTest::keyClick(edit, Qt::Key_Return);
            QTRY_VERIFY(!field->rejected().isEmpty());
            settleLayouts();
            const QString what = QLatin1String(top ? "tools at the top" : "tools scrolled");
            QVERIFY(staysStill(
                next,
                [&] {
                    // The keyboard works in `edit` while `next` is the control watched, as when a
                    // diver types with the mouse lying elsewhere. The value 1 has to be one the
                    // field accepts, or the message would not clear.
                    edit->setFocus();
                    edit->selectAll();
                    QTest::keyClicks(edit, QStringLiteral("1"));
                    QTest::keyClick(edit, Qt::Key_Return);
                },
                [&] { return field->rejected().isEmpty(); }, what));
            // Clearing the message must not hand the focus to another field, even with the pointer
            // resting on one.
            QCOMPARE(QApplication::focusWidget(), edit);
        }
    }

    void keepingTheAssumedAltitudeLeavesTheCardsBelowWhereTheyWere() {
        // "Keep" answers the altitude question: the question goes, its card and the cards
        // below it stay where the pointer found them.
        for (const bool scrolled : {false, true}) {
            const QString what =
                QLatin1String(scrolled ? "route step scrolled" : "route step at the top");
            Folders folders;
            Session session(folders);
            // The sample's plan carries the `vizu` part that the wizard shows and that the check
            // after the click dereferences.
            session->setTech(boardSample().input);
            QVERIFY(session.settled());
            VizuWizardHost host(*session.store, ostrakel::VizuSteps::Step::path, {});
            host.resize(900, 700);
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            QVERIFY(session.settled());
            QTRY_VERIFY2(shown<QPushButton>(host, "vizu.env.altAccept"), qPrintable(what));
            auto* keep = shown<QPushButton>(host, "vizu.env.altAccept");
            auto* env = shown<QWidget>(host, "vizu.env");
            auto* proposed = shown<QWidget>(host, "vizu.proposed");
            auto* altitude = shown<QWidget>(host, "vizu.env.altitude");
            QVERIFY2(env && proposed && altitude, qPrintable(what));
            if (scrolled) {
                // Climbs to the nearest enclosing scroll area and scrolls it halfway, which leaves
                // it room to move either way. Where nothing can scroll, the maximum is 0 and the
                // value stays 0.
                for (QWidget* up = env->parentWidget(); up; up = up->parentWidget()) {
                    if (auto* area = qobject_cast<QScrollArea*>(up)) {
                        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() /
                                                            2);
                        break;
                    }
                }
            }
            settleLayouts();
            QTest::mouseMove(keep, keep->rect().center());
            settleLayouts();
            const QPoint proposedAt = proposed->mapToGlobal(QPoint(0, 0));
            const QPoint altitudeAt = altitude->mapToGlobal(QPoint(0, 0));
            const int envHeight = env->height();
            QTest::mouseClick(keep, Qt::LeftButton, {}, keep->rect().center());
            // The stored answer is awaited before the button's absence, so that the button going
            // can be put down to the answer having been taken.
            QTRY_VERIFY2(session->tech().vizu->envAnswer &&
                             session->tech().vizu->envAnswer->altitude,
                         qPrintable(what));
            QVERIFY(session.settled());
            QTRY_VERIFY2(!shown<QPushButton>(host, "vizu.env.altAccept"), qPrintable(what));
            settleLayouts();
            // An unchanged height shows that the question's room is kept inside its own card. The
            // two places after it show that neither the altitude line nor the proposed card
            // shifted.
            QCOMPARE(env->height(), envHeight);
            QCOMPARE(altitude->mapToGlobal(QPoint(0, 0)), altitudeAt);
            QCOMPARE(proposed->mapToGlobal(QPoint(0, 0)), proposedAt);
        }
    }

    // Eight passes: two languages, two widths, two orders. staysStill watches the control being
    // used, and the setpoint chip's place is compared by hand, so both sides of the swapped line
    // are covered.
    void theDiluentLineAndItsProblemTakeTurnsInOneRoom() {
        // An unreadable typed diluent names its problem where the diluent's line stands; a chip
        // picked over it brings the line back. Neither the control used (above the line) nor
        // the setpoint chips below it move, either way, also at the page's narrowest: a page
        // scrolled to hold one of them would move the other.
        const struct {
            const char* name;
            bool typedFirst;
        } orders[] = {{"a chip picked over an unreadable diluent", true},
                      {"an unreadable diluent typed over a chip", false}};
        for (const char* language : {"en", "ru"}) {
            for (const bool narrow : {false, true}) {
                for (const auto& order : orders) {
                    ostrakel::tests::ScopedLanguage scoped(language);
                    TreeWorld world;
                    // Set again once the world is built, so the case's language holds even if
                    // building the session changed it.
                    ostrakel::I18n::setLanguage(language);
                    world.answerDt(ProvMode::ccrTech, 40);
                    world.vm().open(ProvMode::ccrTech, ProvNode::dil);
                    auto page = openPage(world, ProvMode::ccrTech);
                    if (narrow) {
                        // Only the width shrinks, to the least the page asks for, where its texts
                        // wrap into the most lines; the height stays.
                        page->resize(page->minimumSizeHint().width(), page->height());
                        settle(*page);
                    }
                    // On a desktop the warning sign may come from a taller font than the words
                    // around it; a larger font stands in for it wherever the test runs.
                    auto* problem = page->findChild<QLabel*>("plan.dil.problem");
                    QVERIFY(problem);
                    QFont taller = problem->font();
                    // A 10 pt font becomes 16 pt, so the problem line asks for more height than
                    // the diluent's line. The shared room has to fit the taller of the two for
                    // nothing to move at the swap.
                    taller.setPointSizeF(taller.pointSizeF() * 1.6);
                    problem->setFont(taller);
                    settle(*page);
                    const QString what = QStringLiteral("guided rebreather step (%1%2): %3")
                                             .arg(QLatin1String(language),
                                                  QLatin1String(narrow ? ", narrowest" : ""),
                                                  QLatin1String(order.name));
                    auto* own = shown<QLineEdit>(*page, "plan.dil.own");
                    auto* pick = shown<QPushButton>(*page, "plan.dil.chip.Tx 18/45");
                    QVERIFY2(own && pick, qPrintable(what));
                    // "xyz" reads as no breathing gas. Selecting all first makes it replace what
                    // the field holds and not add to it.
                    const auto typeUnreadable = [&] {
                        own->setFocus();
                        own->selectAll();
                        QTest::keyClicks(own, QStringLiteral("xyz"));
                    };
                    // The two conditions mirror each other: one label shown, the other not, and no
                    // redraw pending. Asking for the other's absence rules out a moment in which
                    // both stand and take two rooms.
                    const auto problemShown = [&] {
                        return !page->redrawPending() && shown<QLabel>(*page, "plan.dil.problem") &&
                               !shown<QLabel>(*page, "plan.dil.line");
                    };
                    const auto lineShown = [&] {
                        return !page->redrawPending() && shown<QLabel>(*page, "plan.dil.line") &&
                               !shown<QLabel>(*page, "plan.dil.problem");
                    };
                    // The first action only sets the stage and is not measured; the opposite one,
                    // further down, is the swap under test.
                    if (order.typedFirst) {
                        typeUnreadable();
                    } else {
                        QTest::mouseClick(pick, Qt::LeftButton);
                    }
                    settle(*page);
                    QVERIFY2(order.typedFirst ? problemShown() : lineShown(), qPrintable(what));
                    settleLayouts();
                    // The low setpoint's first chip is the diver's next click.
                    auto* chip = shown<QPushButton>(*page, "plan.dil.spLow.chip0");
                    QVERIFY2(chip, qPrintable(what));
                    // Taken after the preparation has settled and just before the swap, so the
                    // comparison at the end covers the swap alone.
                    const QPoint chipAt = chip->mapToGlobal(QPoint(0, 0));
                    if (order.typedFirst) {
                        QVERIFY(staysStill(
                            pick, [&] { QTest::mouseClick(pick, Qt::LeftButton); }, lineShown,
                            what));
                    } else {
                        QVERIFY(staysStill(own, typeUnreadable, problemShown, what));
                    }
                    QVERIFY2(chip->mapToGlobal(QPoint(0, 0)) == chipAt, qPrintable(what));
                }
            }
        }
    }
};

TREVANOR_QT_MAIN(trevanor::tests::stay_still_go_test::StayStillGoTest)

} // namespace trevanor::tests::stay_still_go_test

#include "stay_still_go_test.moc"
