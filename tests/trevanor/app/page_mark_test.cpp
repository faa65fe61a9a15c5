// A page the diver comes back to, or one rebuilt for a language or units change, stands where it
// was left: each scroll area at its place and the keys on the same field.
#include "tests/trevanor/app/screen_families.hpp"
#include "tests/trevanor/guided/summary_fixture.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/widgets/page_mark.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>
#include <string_view>

namespace trevanor::tests::page_mark_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

ScreenFamily familyNamed(std::string_view name) {
    for (const auto& family : screenFamilies()) {
        if (name == family.name) {
            return family;
        }
    }
    return {};
}

/// The page's visible area that scrolls furthest.
QScrollArea* longestArea(QWidget* page) {
    QScrollArea* best = nullptr;
    auto areas = page->findChildren<QScrollArea*>();
    if (auto* self = qobject_cast<QScrollArea*>(page)) {
        areas << self;
    }
    for (auto* area : areas) {
        if (area->isVisible() && (best == nullptr || area->verticalScrollBar()->maximum() >
                                                         best->verticalScrollBar()->maximum())) {
            best = area;
        }
    }
    return best;
}

/// A field the diver can type into, in the view of `area` as it is scrolled.
QLineEdit* fieldInView(QScrollArea* area) {
    const QRect view(QPoint(0, 0), area->viewport()->size());
    for (auto* field : area->widget()->findChildren<QLineEdit*>()) {
        if (field->isVisible() && field->isEnabled() && !field->isReadOnly() &&
            view.contains(QRect(field->mapTo(area->viewport(), QPoint(0, 0)), field->size()))) {
            return field;
        }
    }
    return nullptr;
}

/// The names from the window down to `widget`: the same field on a page built anew.
QString pathOf(const QWidget* widget) {
    QStringList out;
    for (; widget != nullptr && !widget->isWindow(); widget = widget->parentWidget()) {
        out.prepend(widget->objectName().isEmpty()
                        ? QString::fromLatin1(widget->metaObject()->className())
                        : widget->objectName());
    }
    return out.join('/');
}

/// A page of one scroll area over content `height` pixels tall.
struct ScrolledPage {
    explicit ScrolledPage(int height) {
        page.setObjectName(QStringLiteral("page"));
        auto* column = new QVBoxLayout(&page);
        area = new QScrollArea(&page);
        area->setObjectName(QStringLiteral("page.area"));
        area->setWidgetResizable(true);
        content = new QWidget;
        content->setMinimumHeight(height);
        area->setWidget(content);
        column->addWidget(area);
        page.resize(400, 300);
        page.show();
    }
    QScrollBar* bar() const { return area->verticalScrollBar(); }

    QWidget page;
    QScrollArea* area = nullptr;
    QWidget* content = nullptr;
};

} // namespace

class PageMarkTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void aPlaceIsHeldWhileThePageSettles() {
        // A page built anew may shrink for a moment after its place was put back (its result
        // rebuilt, come late): the bar clamped then goes back to the place as the page grows,
        // unless something scrolled it on purpose meanwhile.
        struct Case {
            const char* name;
            std::function<void(ScrolledPage&)> between;
            int expected;
        };
        const Case cases[] = {
            {"shrunk for a moment", [](ScrolledPage&) {}, 618},
            {"content built anew",
             [](ScrolledPage& p) {
                 auto* fresh = new QWidget;
                 fresh->setMinimumHeight(40);
                 p.content = fresh;
                 p.area->setWidget(fresh);
             },
             618},
            {"scrolled on purpose", [](ScrolledPage& p) { p.bar()->setValue(100); }, 100},
        };
        for (const auto& c : cases) {
            int left = 0;
            PageMark mark;
            {
                ScrolledPage before(2000);
                QVERIFY(QTest::qWaitForWindowExposed(&before.page));
                settleLayouts();
                before.bar()->setValue(618);
                QCOMPARE(before.bar()->value(), 618);
                left = before.bar()->value();
                mark = PageMark::of(before.page, nullptr);
            }
            ScrolledPage again(2000);
            QVERIFY(QTest::qWaitForWindowExposed(&again.page));
            mark.restore(again.page);
            QTRY_COMPARE(again.bar()->value(), left);
            // Shorter than the place for a moment: the bar stands at its end.
            again.content->setMinimumHeight(500);
            QTRY_VERIFY2(again.bar()->maximum() < left &&
                             again.bar()->value() == again.bar()->maximum(),
                         c.name);
            c.between(again);
            again.content->setMinimumHeight(2000);
            QTRY_VERIFY2(again.bar()->maximum() >= left, c.name);
            QTRY_VERIFY2(again.bar()->value() == c.expected, c.name);
            settleLayouts();
            QVERIFY2(again.bar()->value() == c.expected,
                     qPrintable(QStringLiteral("%1: at %2")
                                    .arg(QLatin1String(c.name))
                                    .arg(again.bar()->value())));
        }
    }

    void aPageComesBackWhereItWasLeft() {
        struct Family {
            const char* name;
            /// Opens the page, the first time or `again` as a diver comes back to it.
            std::function<void(MainWindow&, Session&, bool again)> open;
        };
        const Family families[] = {
            // A long form with a result that comes late after every change.
            {"technical planner",
             [](MainWindow& window, Session&, bool) {
                 openFamily(window, familyNamed("technical planner"));
             }},
            {"settings", [](MainWindow& window, Session&,
                            bool) { openFamily(window, familyNamed("settings")); }},
            // A guided plan opened from My plans, and come back to on the Plan pane.
            {"guided result",
             [](MainWindow& window, Session& session, bool again) {
                 if (again) {
                     openFamily(window, familyNamed("guided planner"));
                     return;
                 }
                 QVERIFY(computed(*session.store, ostrakel::ProvMode::ocTech, 45, 30));
                 session->guided().duzedurid().savePlan(ostrakel::ProvMode::ocTech, "Reef");
                 window.navigate([](Navigation& nav) { nav.setSection(AppSection::plans); });
                 QAbstractButton* open = nullptr;
                 QTRY_VERIFY((open = window.findChild<QAbstractButton*>("plans.row.0.open")));
                 open->click();
                 QTRY_VERIFY(window.findChild<QWidget*>("plan.treeScroll") &&
                             window.findChild<QWidget*>("plan.treeScroll")->isVisible());
             }},
        };
        for (const auto& family : families) {
            const QString name = QString::fromLatin1(family.name);
            Folders folders;
            Session session(folders);
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            // Short enough that every page scrolls.
            window.resize(1200, 560);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            family.open(window, session, false);
            if (QTest::currentTestFailed()) {
                return;
            }
            QVERIFY(session.settled());
            settleLayouts();
            const auto reopen = [&] {
                family.open(window, session, true);
                return !QTest::currentTestFailed();
            };
            const auto elsewhere = [&] {
                openFamily(window, familyNamed(name == "settings" ? "tools" : "settings"));
                settleLayouts();
                // The sidebar takes the keys on the way, as a click on it does.
                window.setFocus();
            };
            const auto units = [&] {
                const auto now = session.store->kits().units();
                session.store->kits().setUnits(now == ostrakel::UnitSystem::metric
                                                   ? ostrakel::UnitSystem::imperial
                                                   : ostrakel::UnitSystem::metric);
            };
            struct Way {
                const char* what;
                std::function<bool()> go;
            };
            const Way ways[] = {
                {"another section and back",
                 [&] {
                     elsewhere();
                     return reopen();
                 }},
                // The page is built anew where it stands, and its results come late.
                {"the units changed on it", [&] { return units(), true; }},
                {"the language changed on it",
                 [&] {
                     session.store->kits().changeLanguage(
                         session.store->kits().language() == "ru" ? "en" : "ru");
                     return true;
                 }},
                {"the units changed in Settings and back",
                 [&] {
                     elsewhere();
                     units();
                     if (!session.settled()) {
                         return false;
                     }
                     settleLayouts();
                     return reopen();
                 }},
            };
            for (const auto& way : ways) {
                const QString what = QStringLiteral("%1 / %2").arg(name, way.what);
                QScrollArea* area = longestArea(window.currentPage());
                QVERIFY2(area && area->verticalScrollBar()->maximum() > 100, qPrintable(what));
                const int value = area->verticalScrollBar()->maximum() / 2;
                area->verticalScrollBar()->setValue(value);
                settleLayouts();
                // Not every page has a field in the middle of its view.
                QString focused;
                if (QLineEdit* field = fieldInView(area)) {
                    field->setFocus(Qt::MouseFocusReason);
                    QTRY_VERIFY(field->hasFocus());
                    focused = pathOf(field);
                }
                // Held by a guard: a page built anew can take the old one's address once it is
                // freed, and a bare pointer would read the new page as the old.
                const QPointer<QWidget> before = window.currentPage();
                QVERIFY2(way.go(), qPrintable(what));
                QTRY_VERIFY2(before.isNull() || window.currentPage() != before.data(),
                             qPrintable(what));
                QVERIFY(session.settled());
                settleLayouts();
                QVERIFY(session.settled());
                QScrollArea* again = nullptr;
                QTRY_VERIFY2((again = longestArea(window.currentPage())) != nullptr &&
                                 again->verticalScrollBar()->value() == value,
                             qPrintable(QStringLiteral("%1: at %2, left at %3")
                                            .arg(what)
                                            .arg(again ? again->verticalScrollBar()->value() : -1)
                                            .arg(value)));
                // It stays there once the page and its results have settled.
                settleLayouts();
                QCOMPARE(again->verticalScrollBar()->value(), value);
                if (!focused.isEmpty()) {
                    QTRY_VERIFY2(
                        pathOf(QApplication::focusWidget()) == focused,
                        qPrintable(QStringLiteral("%1: the keys on %2, left on %3")
                                       .arg(what, pathOf(QApplication::focusWidget()), focused)));
                }
            }
            // What the diver chose stays with the settings the next session reads.
            session.store->kits().changeLanguage("en");
            session.store->kits().setUnits(ostrakel::UnitSystem::metric);
        }
    }
};

TREVANOR_QT_MAIN(trevanor::tests::page_mark_test::PageMarkTest)

} // namespace trevanor::tests::page_mark_test

#include "page_mark_test.moc"
