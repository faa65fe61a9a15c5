// Tab walks every screen family in reading order, its rebuilt parts where they stand: from the
// page's first control, top to bottom and left to right, none left out.
#include "tests/trevanor/app/screen_families.hpp"
#include "tests/trevanor/cave/board/board_fixture.hpp"
#include "tests/trevanor/guided/summary_fixture.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "trevanor/log/dive_log_editor.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/tech/vizu_wizard_host.hpp"
#include "trevanor/trips/trip_editors.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"

#include <QApplication>
#include <QPushButton>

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

QString nameOf(const QWidget* w) {
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                             : w->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        name += QStringLiteral(" \"") + button->text() + QLatin1Char('"');
    }
    return name;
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
        places.insert(w, QRect(w->mapTo(root, QPoint(0, 0)), w->size()));
        // A sheet of its own (a dialog over the page) has its own order.
        if (takesTab(w) && w->window() == root->window()) {
            controls << w;
        }
    }
    if (controls.size() < 3) {
        return QStringLiteral("only %1 controls").arg(controls.size());
    }
    QWidget* first = *std::min_element(controls.begin(), controls.end(), [&](auto* a, auto* b) {
        return readsAfter(places.value(a), places.value(b));
    });
    first->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([&] { return first->hasFocus(); })) {
        return QStringLiteral("no focus on ") + nameOf(first);
    }
    QStringList faults;
    QList<QWidget*> seen;
    const auto placeOf = [&](const QWidget* w) {
        const auto found = places.constFind(w);
        return found != places.cend() ? *found : QRect(w->mapTo(root, QPoint(0, 0)), w->size());
    };
    for (int i = 0; i <= controls.size(); ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr || !root->isAncestorOf(focus) || seen.contains(focus)) {
            break;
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
        faults << QStringLiteral("walked: ") + order.join(QStringLiteral(", ")) +
                      QStringLiteral(", then ") +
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

    void everySectionPageTabsInReadingOrder() {
        QStringList all;
        for (const char* name : {"tools", "settings", "trips", "log", "guided result"}) {
            Folders folders;
            Session session(folders);
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(1200, 800);
            QVERIFY(active(window));
            if (std::string_view(name) == "guided result") {
                QVERIFY(computed(*session.store, ostrakel::ProvMode::ocTech, 45, 30));
                session->guided().duzedurid().savePlan(ostrakel::ProvMode::ocTech, "Reef");
                window.navigate([](Navigation& nav) { nav.setSection(AppSection::plans); });
                QAbstractButton* open = nullptr;
                QTRY_VERIFY((open = window.findChild<QAbstractButton*>("plans.row.0.open")));
                open->click();
                QTRY_VERIFY(window.findChild<QWidget*>("plan.treeScroll") &&
                            window.findChild<QWidget*>("plan.treeScroll")->isVisible());
            } else {
                if (std::string_view(name) == "trips") {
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
            settleLayouts();
            if (std::string_view(name) == "trips") {
                QStringList chain;
                for (QWidget* w = window.nextInFocusChain(); w != &window;
                     w = w->nextInFocusChain()) {
                    if (takesTab(w))
                        chain << nameOf(w) + QStringLiteral("@") + nameOf(w->parentWidget());
                }
                qWarning().noquote() << "CHAIN" << chain.join(", ");
            }
            const QString faults = walk(window.currentPage());
            if (!faults.isEmpty()) {
                qWarning().noquote() << name << faults;
                all << QString::fromLatin1(name);
            }
        }
        QVERIFY2(all.isEmpty(), qPrintable(all.join(QStringLiteral("\n"))));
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
