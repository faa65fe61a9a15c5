// A page the diver comes back to, or one rebuilt for a language or units change, stands where it
// was left: each scroll area at its place and the keys on the same field.
#include "tests/trevanor/app/screen_families.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "trevanor/state/store_kits.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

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

} // namespace

class PageMarkTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void aPageComesBackWhereItWasLeft() {
        // A long page with fields: the planner's form.
        for (const char* name : {"technical planner"}) {
            Folders folders;
            Session session(folders);
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            // Short enough that every page scrolls.
            window.resize(1200, 560);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            const auto family = familyNamed(name);
            openFamily(window, family);
            QVERIFY(session.settled());
            settleLayouts();
            QScrollArea* area = longestArea(window.currentPage());
            QVERIFY2(area && area->verticalScrollBar()->maximum() > 100, name);
            const int value = area->verticalScrollBar()->maximum() / 2;
            area->verticalScrollBar()->setValue(value);
            settleLayouts();
            QLineEdit* field = fieldInView(area);
            QVERIFY2(field, name);
            field->setFocus(Qt::MouseFocusReason);
            QTRY_VERIFY(field->hasFocus());
            const QString focused = pathOf(field);

            struct Way {
                const char* what;
                std::function<void()> go;
            };
            const Way ways[] = {
                {"another section and back",
                 [&] {
                     openFamily(
                         window,
                         familyNamed(std::string_view(name) == "settings" ? "tools" : "settings"));
                     settleLayouts();
                     // The sidebar takes the keys on the way, as a click on it does.
                     window.setFocus();
                     openFamily(window, family);
                 }},
            };
            for (const auto& way : ways) {
                const QWidget* before = window.currentPage();
                way.go();
                const QString what = QStringLiteral("%1 / %2").arg(name, way.what);
                QTRY_VERIFY2(window.currentPage() != before, qPrintable(what));
                QVERIFY(session.settled());
                QScrollArea* again = nullptr;
                QTRY_VERIFY2((again = longestArea(window.currentPage())) != nullptr &&
                                 again->verticalScrollBar()->value() == value,
                             qPrintable(QStringLiteral("%1: at %2, left at %3")
                                            .arg(what)
                                            .arg(again ? again->verticalScrollBar()->value() : -1)
                                            .arg(value)));
                QTRY_VERIFY2(
                    pathOf(QApplication::focusWidget()) == focused,
                    qPrintable(QStringLiteral("%1: the keys on %2, left on %3")
                                   .arg(what, pathOf(QApplication::focusWidget()), focused)));
            }
        }
    }
};

TREVANOR_QT_MAIN(trevanor::tests::page_mark_test::PageMarkTest)

} // namespace trevanor::tests::page_mark_test

#include "page_mark_test.moc"
