// The certifications list in the window as a diver sizes it: every row's buttons inside the
// list in every language, the question about an expired card asked under the pointer's own
// button, and the notice bar in one place while "What your cards allow" grows.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "trevanor/certs/certifications_view.hpp"
#include "trevanor/nav/app_section.hpp"
#include "trevanor/profile/profile_view.hpp"
#include "trevanor/shell/main_window.hpp"
#include "trevanor/shell/navigation.hpp"
#include "trevanor/state/store_cert_cards.hpp"
#include "trevanor/state/store_kits.hpp"

#include "ostrakel/text/i18n.hpp"

#include "tests/support/scoped_globals.hpp"

#include <QAbstractButton>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

namespace trevanor::tests::cert_list_fit_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// Days count from now and may be negative: -30 gives a date 30 x 86400 = 2,592,000 seconds in the
// past, an expired card. Without the argument the card has no expiry date at all.
ostrakel::DiverCertification card(const char* level, ostrakel::CertificationAgency agency,
                                  std::optional<int> expiresInDays = std::nullopt) {
    ostrakel::DiverCertification c;
    c.agency = agency;
    c.level = level;
    c.number = "FC-1001";
    if (expiresInDays) {
        c.expirationDate =
            ostrakel::Date{ostrakel::Date::now().secondsSince2001 + *expiresInDays * 86400.0};
    }
    return c;
}

// Screen coordinates let widgets with different parents be compared, and show whether something
// moved even when its parent moved with it.
QRect onScreen(const QWidget* widget) {
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

/// The window at the size a diver keeps it, on the certifications tab.
struct Window {
    // Works on the session's own store, so the session has to outlive this window. Showing it here
    // just starts the process; exposure is waited for before any geometry is read.
    explicit Window(Session& session)
        : window({.store = *session.store, .env = {}, .isolated = true}) {
        window.resize(1200, 760);
        window.show();
    }
    /// The list shown with `rows` rows; null when it did not come.
    QTableWidget* openList(int rows) {
        if (!QTest::qWaitForWindowExposed(&window)) {
            return nullptr;
        }
        window.navigate([](Navigation& nav) { nav.setSection(AppSection::profile); });
        ProfileView* profile = nullptr;
        // The profile view is looked up again on each try, since it may not exist yet when the
        // section has just been changed.
        if (!QTest::qWaitFor([&] { return (profile = window.findChild<ProfileView*>()); },
                             workBoundMs)) {
            return nullptr;
        }
        profile->choose(ProfileView::Tab::certifications);
        QTableWidget* table = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    table = window.findChild<QTableWidget*>("cert.table");
                    // The row count is part of the condition because a visible table may not have
                    // its rows yet.
                    return table && table->isVisible() && table->rowCount() == rows;
                },
                workBoundMs)) {
            return nullptr;
        }
        // Rows being there does not mean they have their final places; callers read positions
        // straight away.
        settleLayouts();
        return table;
    }
    MainWindow window;
};

// A cell keeps the offer and the question's buttons side by side and shows one set at a time, so
// finding a button by name is not enough. A hidden one gives null, just like a missing one.
QPushButton* visibleIn(QWidget* cell, const char* name) {
    auto* button = cell->findChild<QPushButton*>(QString::fromLatin1(name));
    return button && button->isVisible() ? button : nullptr;
}

} // namespace

class CertListFitTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }
    // A failed check leaves the test function early, and this still puts English back for the next
    // one.
    void cleanup() { ostrakel::I18n::setLanguage("en"); }

    void everyRowsButtonsLieInsideTheList() {
        // At 1200 x 760, in every language: each row's buttons whole and inside the list's
        // viewport, no scroll bar sideways, before and while an expired card is asked about.
        for (const char* language : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
            ostrakel::tests::ScopedLanguage scoped(language);
            ostrakel::I18n::setLanguage(language);
            Folders folders;
            Session session(folders);
            session->kits().changeLanguage(language);
            // The first card expired 30 days ago and the second is good for another 365, so
            // exactly one row should offer to accept an expired card.
            session->certCards().upsertCertification(
                card("Full Cave", ostrakel::CertificationAgency::iantd, -30));
            session->certCards().upsertCertification(
                card("Advanced Nitrox Diver", ostrakel::CertificationAgency::padi, 365));
            Window shown(session);
            auto* table = shown.openList(2);
            QVERIFY2(table, language);
            // Run twice, before and during the question, because the question's buttons need
            // different room. A failed check returns from this lambda and not from the test, so
            // the message carries the language and the moment.
            const auto check = [&](const char* when) {
                const QString what =
                    QStringLiteral("%1, %2").arg(QLatin1String(language), QLatin1String(when));
                QVERIFY2(!table->horizontalScrollBar()->isVisible(), qPrintable(what));
                const QRect viewport = table->viewport()->rect();
                for (int row = 0; row < table->rowCount(); ++row) {
                    // These two columns hold the cells with buttons; each row needs a cell widget
                    // in both.
                    for (int column : {1, 7}) {
                        for (auto* button :
                             table->cellWidget(row, column)->findChildren<QAbstractButton*>()) {
                            // The set of buttons not in use stays in the cell but hidden, and its
                            // geometry says nothing about the layout.
                            if (!button->isVisible()) {
                                continue;
                            }
                            const QString which =
                                what + QStringLiteral(": row %1, %2").arg(row).arg(button->text());
                            // A button squeezed to fit would pass the position check below while
                            // its text was cut, so its width is checked first.
                            QVERIFY2(button->width() >= button->minimumSizeHint().width(),
                                     qPrintable(which));
                            const QRect at(button->mapTo(table->viewport(), QPoint(0, 0)),
                                           button->size());
                            // The whole rectangle must be inside, so a button that is partly
                            // scrolled out or clipped at the edge fails.
                            QVERIFY2(viewport.contains(at), qPrintable(which));
                        }
                    }
                }
            };
            check("offered");
            int expiredRow = -1;
            for (int row = 0; row < table->rowCount(); ++row) {
                // The row is searched for rather than assumed, so the test does not depend on how
                // the list orders its cards.
                expiredRow =
                    visibleIn(table->cellWidget(row, 1), "cert.expired.accept") ? row : expiredRow;
            }
            QVERIFY2(expiredRow >= 0, language);
            auto* cell = table->cellWidget(expiredRow, 1);
            auto* offer = visibleIn(cell, "cert.expired.accept");
            // Recorded before the click, as the place the pointer will still be over when the
            // question appears.
            const QRect offerAt = onScreen(offer);
            QTest::mouseClick(offer, Qt::LeftButton, {}, offer->rect().center());
            QPushButton* cancel = nullptr;
            QTRY_VERIFY2((cancel = visibleIn(cell, "cert.expired.confirm.cancel")), language);
            settleLayouts();
            check("asked");
            // What lies under the pointer after the click stands where the offer stood, and is
            // the safe answer.
            QCOMPARE(onScreen(cancel), offerAt);
            // childAt gives the topmost visible child at that point, so this also shows that
            // nothing lies over the cancel button.
            QCOMPARE(cell->childAt(cell->mapFromGlobal(offerAt.center())), cancel);
            auto* yes = visibleIn(cell, "cert.expired.confirm.accept");
            // The accepting button must not touch the old place at all: the second click of a
            // double click lands there.
            QVERIFY2(yes && !onScreen(yes).intersects(offerAt), language);
            // Cancelled, the offer is back in its place.
            QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
            QTRY_VERIFY2(visibleIn(cell, "cert.expired.accept"), language);
            // The same button object is measured again, so the cell must hide and show it instead
            // of building a new one.
            QCOMPARE(onScreen(offer), offerAt);
        }
    }

    void theNoticeBarAndThePageKeepTheirPlaces() {
        // A notice moves nothing of the certifications page, and a card that adds a line to
        // "What your cards allow" moves no OK of the notice.
        {
            Folders folders;
            Session session(folders);
            session->certCards().upsertCertification(
                card("Open Water Diver", ostrakel::CertificationAgency::padi));
            Window shown(session);
            QVERIFY(shown.openList(1));
            auto& window = shown.window;
            auto* summary = window.findChild<QWidget*>("cert.summary");
            // The place without a notice, against which the place with one is compared.
            const QRect summaryAt = onScreen(summary);
            session->sayAsGiven("Certification saved.");
            auto* bar = window.findChild<QFrame*>("alert.bar");
            QTRY_VERIFY(bar->isVisible());
            settleLayouts();
            QCOMPARE(onScreen(summary), summaryAt);
            QVERIFY(!onScreen(bar).intersects(onScreen(summary)));
            auto* ok = window.findChild<QWidget*>("alert.bar.ok");
            // Measured with the bar already up and settled, so a later change comes from the
            // summary growing.
            const QRect okAt = onScreen(ok);
            // Counts afresh at each call, because the labels may be added or rebuilt when a card
            // arrives.
            const auto lines = [&] {
                return window.findChildren<QLabel*>("cert.summary.line").size();
            };
            const auto before = lines();
            session->certCards().upsertCertification(
                card("Full Cave Diver", ostrakel::CertificationAgency::tdi));
            // Without this wait the place of OK could be compared before the summary had grown,
            // and the check would prove nothing.
            QTRY_VERIFY(lines() > before);
            settleLayouts();
            QCOMPARE(onScreen(ok), okAt);
            // Checked again because the taller summary reaches further than it did when the bar
            // first appeared.
            QVERIFY(!onScreen(bar).intersects(onScreen(summary)));
        }
        // The More page reaches as far with a notice as without: scrolled to its end, Settings
        // stands where it stood, clear of the bar.
        Folders folders;
        // A fresh session and window, with the first pair already destroyed by the block above, so
        // no notice or card is left over.
        Session session(folders);
        Window shown(session);
        auto& window = shown.window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.navigate([](Navigation& nav) { nav.setPane(MacPane::more()); });
        QPushButton* settings = nullptr;
        QTRY_VERIFY((settings = window.findChild<QPushButton*>("nav.more.settings")) &&
                    settings->isVisible());
        QScrollArea* area = nullptr;
        // Climbs to the nearest scroll area around the button. The page's content sits inside the
        // area's viewport, so it is more than one parent away.
        for (QWidget* up = settings->parentWidget(); up && !area; up = up->parentWidget()) {
            area = qobject_cast<QScrollArea*>(up);
        }
        QVERIFY(area);
        // Reads the maximum each time, since showing the bar may change how far the page can
        // scroll.
        const auto atEnd = [&] {
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            settleLayouts();
            return onScreen(settings);
        };
        const QRect alone = atEnd();
        session->sayAsGiven("The dive was deleted.");
        auto* bar = window.findChild<QFrame*>("alert.bar");
        QTRY_VERIFY(bar->isVisible());
        settleLayouts();
        // Scrolls to the end again with the bar showing; a page that lost its last stretch behind
        // the bar would leave Settings in another place.
        QCOMPARE(atEnd(), alone);
        QVERIFY(!onScreen(bar).intersects(alone));
    }
};

TREVANOR_QT_MAIN(trevanor::tests::cert_list_fit_test::CertListFitTest)

} // namespace trevanor::tests::cert_list_fit_test

#include "cert_list_fit_test.moc"
