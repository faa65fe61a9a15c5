// Tab walks every screen family in reading order, its rebuilt parts where they stand: from the
// page's first control, top to bottom and left to right, none left out.
#include "tests/trevanor/app/screen_families.hpp"
#include "tests/trevanor/cave/board/board_fixture.hpp"
#include "tests/trevanor/guided/summary_fixture.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "trevanor/caves/caves_page.hpp"
#include "trevanor/log/dive_log_editor.hpp"
#include "trevanor/profile/equipment_tab.hpp"
#include "trevanor/profile/profile_home_view.hpp"
#include "trevanor/state/store_cert_cards.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/tech/vizu_wizard_host.hpp"
#include "trevanor/trips/trip_editors.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/profile/diver_profile.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <string_view>

namespace trevanor::tests::tab_reading_order_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::VizuSteps::Step;

namespace {

bool takesTab(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) != 0 && w->focusProxy() == nullptr && w->isVisible() &&
           w->isEnabled();
}

/// A control of the page: a scroll area's frame, which Tab may also stop on, is not read.
bool control(const QWidget* w) {
    return takesTab(w) && qobject_cast<const QScrollArea*>(w) == nullptr;
}

QString nameOf(const QWidget* w) {
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                             : w->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        name += QStringLiteral(" \"") + button->text() + QLatin1Char('"');
    }
    return name;
}

/// Where `w` stands under `root` with every scroll area around it at its top: the order a
/// diver reads does not change as the page scrolls.
QRect unscrolled(const QWidget* w, const QWidget* root) {
    QPoint at(0, 0);
    const QWidget* from = w;
    for (const QWidget* up = w->parentWidget(); up != nullptr && up != root;
         up = up->parentWidget()) {
        if (const auto* area = qobject_cast<const QScrollArea*>(up);
            area != nullptr && area->widget() != nullptr && area->widget()->isAncestorOf(w)) {
            at += from->mapTo(area->widget(), QPoint(0, 0));
            from = area;
        }
    }
    at += from->mapTo(root, QPoint(0, 0));
    return {at, w->size()};
}

/// `b` comes after `a` as the diver reads: further down, or on the same line to the right.
bool readsAfter(const QRect& a, const QRect& b) {
    const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    if (overlap >= std::min(a.height(), b.height()) / 2) {
        return b.left() > a.left();
    }
    return b.center().y() > a.center().y();
}

/// The parts of `root` that hold `a` and `b` where they part: a page of cards side by side is
/// read card by card, each card from its top.
std::pair<const QWidget*, const QWidget*> partsOf(const QWidget* root, const QWidget* a,
                                                  const QWidget* b) {
    QList<const QWidget*> up;
    for (const QWidget* w = a; w != nullptr && w != root; w = w->parentWidget()) {
        up.prepend(w);
    }
    QList<const QWidget*> down;
    for (const QWidget* w = b; w != nullptr && w != root; w = w->parentWidget()) {
        down.prepend(w);
    }
    int i = 0;
    while (i < up.size() && i < down.size() && up.at(i) == down.at(i)) {
        ++i;
    }
    return {i < up.size() ? up.at(i) : a, i < down.size() ? down.at(i) : b};
}

/// Walks Tab under `root` from its first control; says what came out of order or was left
/// out, empty when nothing.
QString walk(QWidget* root) {
    QHash<const QWidget*, QRect> places;
    QList<QWidget*> controls;
    // Where everything stands before the walk scrolls the page.
    for (QWidget* w : root->findChildren<QWidget*>()) {
        places.insert(w, unscrolled(w, root));
        // A sheet of its own (a dialog over the page) has its own order.
        if (control(w) && w->window() == root->window()) {
            controls << w;
        }
    }
    if (controls.size() < 3) {
        return QStringLiteral("only %1 controls").arg(controls.size());
    }
    // The control nothing else reads before; the top left one if the page has no such.
    QWidget* first = *std::min_element(controls.begin(), controls.end(), [&](auto* a, auto* b) {
        const QRect pa = places.value(a);
        const QRect pb = places.value(b);
        return pa.top() != pb.top() ? pa.top() < pb.top() : pa.left() < pb.left();
    });
    for (QWidget* each : controls) {
        const bool lead = std::none_of(controls.begin(), controls.end(), [&](QWidget* other) {
            return other != each && !other->isAncestorOf(each) &&
                   readsAfter(places.value(other), places.value(each));
        });
        if (lead) {
            first = each;
            break;
        }
    }
    // A box that takes the keys itself comes before what it holds.
    for (QWidget* up = first->parentWidget(); up != nullptr && up != root;
         up = up->parentWidget()) {
        if (controls.contains(up)) {
            first = up;
        }
    }
    // Whatever the page still had queued (a focus handed back after a rebuild) runs first.
    settleLayouts();
    first->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([&] { return first->hasFocus(); })) {
        const QWidget* modal = QApplication::activeModalWidget();
        const QWidget* focus = QApplication::focusWidget();
        return QStringLiteral("no focus on ") + nameOf(first) + QStringLiteral(", modal ") +
               (modal ? nameOf(modal) : QStringLiteral("none")) + QStringLiteral(", focus ") +
               (focus ? nameOf(focus) : QStringLiteral("none"));
    }
    QStringList faults;
    QList<QWidget*> seen;
    const auto placeOf = [&](const QWidget* w) {
        const auto found = places.constFind(w);
        return found != places.cend() ? *found : unscrolled(w, root);
    };
    QList<QWidget*> frames;
    for (int i = 0; i <= 2 * controls.size(); ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr || !root->isAncestorOf(focus) || seen.contains(focus) ||
            frames.contains(focus)) {
            break;
        }
        if (!control(focus)) {
            frames << focus;
            QTest::keyClick(focus, Qt::Key_Tab);
            continue;
        }
        // A box that takes the keys itself comes before what it holds.
        if (!seen.isEmpty() && !seen.back()->isAncestorOf(focus)) {
            const auto [was, now] = partsOf(root, seen.back(), focus);
            if (!readsAfter(placeOf(was), placeOf(now))) {
                faults << QStringLiteral("%1 at %2,%3 after %4 at %5,%6")
                              .arg(nameOf(focus))
                              .arg(placeOf(focus).x())
                              .arg(placeOf(focus).y())
                              .arg(nameOf(seen.back()))
                              .arg(placeOf(seen.back()).x())
                              .arg(placeOf(seen.back()).y());
            }
        }
        seen << focus;
        // A date field steps through its parts with Tab before it hands the keys on.
        for (int press = 0; press < 8 && QApplication::focusWidget() == focus; ++press) {
            QTest::keyClick(focus, Qt::Key_Tab);
        }
    }
    for (QWidget* w : controls) {
        // A row of segments is one stop: the arrows move along it.
        const auto* button = qobject_cast<const QAbstractButton*>(w);
        const auto* group = button != nullptr ? button->group() : nullptr;
        const bool stopped =
            group != nullptr && std::any_of(seen.begin(), seen.end(), [&](auto* s) {
                const auto* other = qobject_cast<const QAbstractButton*>(s);
                return other != nullptr && other->group() == group;
            });
        if (!seen.contains(w) && !stopped) {
            faults << QStringLiteral("left out: %1 at %2,%3")
                          .arg(nameOf(w))
                          .arg(places.value(w).x())
                          .arg(places.value(w).y());
        }
    }
    if (!faults.isEmpty()) {
        QStringList order;
        for (const QWidget* w : seen) {
            order << nameOf(w);
        }
        const QWidget* then = QApplication::focusWidget();
        const QRect from = places.value(seen.isEmpty() ? first : seen.front());
        faults << QStringLiteral("walked from %1,%2 %3x%4: ")
                          .arg(from.x())
                          .arg(from.y())
                          .arg(from.width())
                          .arg(from.height()) +
                      order.join(QStringLiteral(", ")) + QStringLiteral(", then ") +
                      (then != nullptr ? nameOf(then) : QStringLiteral("nothing"));
    }
    return faults.join(QStringLiteral("\n"));
}

ScreenFamily familyNamed(std::string_view name) {
    for (const auto& family : screenFamilies()) {
        if (name == family.name) {
            return family;
        }
    }
    return {};
}

bool active(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

class TabReadingOrderTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void everySectionPageTabsInReadingOrder_data() {
        QTest::addColumn<QString>("family");
        for (const auto& family : screenFamilies()) {
            QTest::newRow(family.name) << QString::fromLatin1(family.name);
        }
        QTest::newRow("guided result") << QStringLiteral("guided result");
    }

    void everySectionPageTabsInReadingOrder() {
        QFETCH(QString, family);
        const std::string name = family.toStdString();
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.resize(1200, 800);
        QVERIFY(active(window));
        if (name == "guided result") {
            QVERIFY(computed(*session.store, ostrakel::ProvMode::ocTech, 45, 30));
            session->guided().duzedurid().savePlan(ostrakel::ProvMode::ocTech, "Reef");
            window.navigate([](Navigation& nav) { nav.setSection(AppSection::plans); });
            QAbstractButton* open = nullptr;
            QTRY_VERIFY((open = window.findChild<QAbstractButton*>("plans.row.0.open")));
            open->click();
            QTRY_VERIFY(window.findChild<QWidget*>("plan.treeScroll") &&
                        window.findChild<QWidget*>("plan.treeScroll")->isVisible());
        } else {
            if (name == "trips") {
                ostrakel::Trip trip;
                trip.id = "t";
                trip.name = "Red Sea";
                trip.startDate = "2030-05-01";
                trip.endDate = "2030-05-09";
                QVERIFY(session->trips().tripBook().upsert(trip));
            }
            openFamily(window, familyNamed(name));
        }
        QVERIFY(session.settled());
        // A question the page opens first (the rebreather's equipment) has keys of its own.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
            QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
            QVERIFY(active(window));
        }
        settleLayouts();
        QStringList all;
        if (const QString faults = walk(window.currentPage()); !faults.isEmpty()) {
            all << QStringLiteral("as opened:\n") + faults;
        }
        // The page and its parts built anew in other units, then in another language: the keys
        // go the same way.
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        QVERIFY(session.settled());
        settleLayouts();
        if (const QString faults = walk(window.currentPage()); !faults.isEmpty()) {
            all << QStringLiteral("in imperial:\n") + faults;
        }
        session->kits().changeLanguage("de");
        QVERIFY(session.settled());
        settleLayouts();
        if (const QString faults = walk(window.currentPage()); !faults.isEmpty()) {
            all << QStringLiteral("in German:\n") + faults;
        }
        session->kits().setUnits(ostrakel::UnitSystem::metric);
        session->kits().changeLanguage("en");
        QVERIFY(session.settled());
        // The pages built over went out of the window; they go before the state does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The framework cuts long messages: the walks go to the log whole.
        for (const QString& each : all) {
            qWarning().noquote() << family << each;
        }
        QVERIFY2(all.isEmpty(), qPrintable(all.join(QStringLiteral("\n")).left(300)));
    }

    void aPartBuiltAgainTabsWhereItStands() {
        // Screens that build rows of their own again after a change: the new rows come where
        // they stand, not after every other control of the window.
        struct Case {
            const char* name;
            std::function<QWidget*(Session&, QWidget*)> make;
            std::function<void(Session&)> change;
        };
        const auto kit = [](const char* name) {
            auto made = ostrakel::EquipmentKit::captured(ostrakel::PlanInput::sampleTech());
            made.id = ostrakel::Uuid::random();
            made.name = name;
            return made;
        };
        const Case cases[] = {
            {"equipment kits",
             [](Session& s, QWidget* host) { return new EquipmentTab(*s.store, host); },
             [&kit](Session& s) {
                 s->kits().upsertKit(kit("Twinset"), true);
                 s->kits().upsertKit(kit("Sidemount"), false);
             }},
            {"profile home",
             [](Session& s, QWidget* host) {
                 return new ProfileHomeView(
                     *s.store, [](ProfileHomeView::Route) {}, host);
             },
             [&kit](Session& s) {
                 ostrakel::DiverProfile profile = s->profile();
                 profile.name = "Anna";
                 s->certCards().saveProfile(profile);
                 s->kits().upsertKit(kit("Twinset"), true);
             }},
            {"caves",
             [](Session& s, QWidget* host) {
                 return new CavesPage(
                     *s.store, [](AppSection) {}, host);
             },
             [](Session& s) { s->kits().setUnits(ostrakel::UnitSystem::imperial); }},
        };
        QStringList all;
        for (const Case& c : cases) {
            Folders folders;
            Session session(folders);
            QWidget window;
            auto* column = new QVBoxLayout(&window);
            // A control on either side: the page lies among others, as in the window.
            column->addWidget(new QPushButton(QStringLiteral("Above"), &window));
            auto* scroll = new QScrollArea(&window);
            scroll->setWidgetResizable(true);
            scroll->setWidget(c.make(session, scroll));
            column->addWidget(scroll, 1);
            column->addWidget(new QPushButton(QStringLiteral("Below"), &window));
            window.resize(1000, 900);
            QVERIFY(active(window));
            QVERIFY(session.settled());
            settleLayouts();
            c.change(session);
            QVERIFY(session.settled());
            settleLayouts();
            if (const QString faults = walk(&window); !faults.isEmpty()) {
                qWarning().noquote() << c.name << faults;
                all << QString::fromLatin1(c.name);
            }
            session->kits().setUnits(ostrakel::UnitSystem::metric);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY2(all.isEmpty(), qPrintable(all.join(QStringLiteral(", "))));
    }

    void theCaveStepsTabInReadingOrder() {
        QStringList all;
        for (const Step step : {Step::vizu, Step::gear}) {
            Folders folders;
            Session session(folders);
            session->setTech(boardSample().input);
            QVERIFY(session.settled());
            VizuWizardHost host(*session.store, step, {});
            host.resize(900, 700);
            QVERIFY(active(host));
            QVERIFY(session.settled());
            settleLayouts();
            const QString faults = walk(&host);
            if (!faults.isEmpty()) {
                qWarning().noquote() << "step" << static_cast<int>(step) << faults;
                all << QString::number(static_cast<int>(step));
            }
            // An edit of the plan rebuilds the step's parts; the keys stay on the field the
            // diver left them on, and Tab goes through the new parts where they stand.
            QLineEdit* field = nullptr;
            for (auto* each : host.findChildren<QLineEdit*>()) {
                if (field == nullptr && takesTab(each) && !each->objectName().isEmpty()) {
                    field = each;
                }
            }
            QVERIFY(field);
            const QString held = field->objectName();
            field->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(field->hasFocus());
            auto input = session->tech();
            input.vizu.mutate().swimSpeedMpm = input.vizu->swimSpeedMpm + 2;
            session->setTech(input);
            QVERIFY(session.settled());
            host.redrawNow();
            settleLayouts();
            QTRY_VERIFY2(QApplication::focusWidget() != nullptr &&
                             QApplication::focusWidget()->objectName() == held,
                         qPrintable(held));
            const QString again = walk(&host);
            if (!again.isEmpty()) {
                qWarning().noquote()
                    << "step" << static_cast<int>(step) << "after an edit" << again;
                all << QString::number(static_cast<int>(step)) + QStringLiteral(" after an edit");
            }
        }
        QVERIFY2(all.isEmpty(), qPrintable(all.join(QStringLiteral("\n"))));
    }

    void theEditorsTabInReadingOrder() {
        Folders folders;
        Session session(folders);
        {
            ostrakel::DiveLogEntry entry;
            DiveLogEditor editor(*session.store, entry, true, false, {});
            editor.resize(700, 700);
            QVERIFY(active(editor));
            settleLayouts();
            const QString faults = walk(&editor);
            QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("log editor:\n") + faults));
        }
        {
            ostrakel::Trip trip;
            trip.id = "t";
            trip.name = "Red Sea";
            trip.startDate = "2030-05-01";
            trip.endDate = "2030-05-09";
            QVERIFY(session->trips().tripBook().upsert(trip));
            TripEditor editor(session->trips().tripUI(), trip, {});
            QVERIFY(active(editor));
            settleLayouts();
            const QString faults = walk(&editor);
            QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("trip editor:\n") + faults));
        }
    }
};

TREVANOR_QT_MAIN(trevanor::tests::tab_reading_order_test::TabReadingOrderTest)

} // namespace trevanor::tests::tab_reading_order_test

#include "tab_reading_order_test.moc"
