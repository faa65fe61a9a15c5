// A language or units change builds the settings rows anew: the sign-in the diver has typed
// there goes on with them, in memory only, with the keys and the scroll where they were.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/stay_still_check.hpp"
#include "trevanor/shell/main_window.hpp"
#include "trevanor/shell/settings_window.hpp"
#include "trevanor/state/store_kits.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace trevanor::tests::settings_sign_in_carry_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// Types a sign-in into the settings rows, then changes the language and the units through the
// controls on screen, and checks after each change that the new rows hold the same text, tick and
// keyboard focus. The whole course runs once in MainWindow and once with SettingsWindow laid into
// a plain widget; the scroll position is compared only in the first. The `change` lambda drives
// one control and hands over to `check`, which also searches the data and settings folders for the
// password. Widgets are looked up by object name after each change, because the old ones are
// replaced.
const QString email = QStringLiteral("ana@example.org");
// filesHolding searches for exactly these bytes, so the text should be one that no file would hold
// by chance.
const QString password = QStringLiteral("Blue-Grotto 7");
const QString server = QStringLiteral("https://dive.example.org");

/// The files under `dir` whose bytes hold `secret`.
QStringList filesHolding(const fs::path& dir, const std::string& secret) {
    QStringList found;
    // The error_code overloads report failure through this variable, so a folder that cannot be
    // opened does not end the test with an exception.
    std::error_code error;
    // A folder that was never made holds no secret, so the answer is an empty list.
    if (!fs::exists(dir, error)) {
        return found;
    }
    for (const auto& entry : fs::recursive_directory_iterator(dir, error)) {
        if (!entry.is_regular_file(error)) {
            continue;
        }
        // Binary mode keeps the bytes as they are on disk, without any newline translation.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        if (bytes.find(secret) != std::string::npos) {
            found << QString::fromStdString(entry.path().string());
        }
    }
    return found;
}

// Searches again at each call, so callers need not keep a pointer across a rebuild. Some of them
// wait for a result other than null.
template <class W> W* shown(const QWidget& root, const char* name) {
    return uniqueShown<W>(root, QString::fromLatin1(name));
}

} // namespace

class SettingsSignInCarryTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function. Starting from English and metric makes the
    // later switches to Russian and imperial real changes.
    void init() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void typedSignInOutlivesALanguageAndAUnitsChange() {
        // The settings page of the main window, and the rows in a window of their own.
        for (const bool page : {true, false}) {
            const char* where = page ? "page" : "window";
            Folders folders;
            Session session(folders, {{"TREVANOR_SECTION", "settings"}});
            // Declared after the session, so it is destroyed first, while the store that its
            // widgets refer to still exists.
            std::unique_ptr<QWidget> host;
            if (page) {
                host = std::make_unique<MainWindow>(MainWindow::Setup{
                    .store = *session.store, .env = session.env, .isolated = true});
            } else {
                host = std::make_unique<QWidget>();
                auto* column = new QVBoxLayout(host.get());
                auto* rows = new SettingsWindow(*session.store, true, host.get());
                // As a plain Qt::Widget the rows take their place in the host's layout and do not
                // open as a separate window.
                rows->setWindowFlags(Qt::Widget);
                column->addWidget(rows, 1);
            }
            // Short enough that the rows scroll.
            host->resize(1000, 600);
            host->show();
            QVERIFY(QTest::qWaitForWindowExposed(host.get()));
            QLineEdit* field = nullptr;
            // The assignment sits inside the condition, so each retry looks the field up again
            // until it is shown.
            QTRY_VERIFY2((field = shown<QLineEdit>(*host, "account.email")) != nullptr, where);
            // The margin of 200 pixels above and below brings the neighbouring fields into view as
            // well.
            shown<QScrollArea>(*host, "settings.scroll")->ensureWidgetVisible(field, 0, 200);
            for (const auto& [name, typed] :
                 {std::pair{"account.server", server}, std::pair{"account.email", email},
                  std::pair{"account.password", password}}) {
                field = shown<QLineEdit>(*host, name);
                field->setFocus(Qt::MouseFocusReason);
                // With everything selected, the typed text replaces whatever the field held
                // before.
                field->selectAll();
                QTest::keyClicks(field, typed);
            }
            shown<QCheckBox>(*host, "account.registering")->setChecked(true);

            // `step` only labels failures; `focused` is the object name of the widget that must
            // hold the keyboard focus afterwards.
            const auto check = [&](const char* step, const char* focused) {
                const QString what = QStringLiteral("%1 / %2").arg(where, step);
                // Waits for the rows to be shown before the plain comparisons below, which do not
                // retry and would use a null pointer.
                QTRY_VERIFY2(shown<QLineEdit>(*host, "account.password") != nullptr,
                             qPrintable(what));
                QCOMPARE(shown<QLineEdit>(*host, "account.email")->text(), email);
                QCOMPARE(shown<QLineEdit>(*host, "account.password")->text(), password);
                QCOMPARE(shown<QLineEdit>(*host, "account.server")->text(), server);
                QVERIFY2(shown<QCheckBox>(*host, "account.registering")->isChecked(),
                         qPrintable(what));
                QTRY_VERIFY2(QApplication::focusWidget() != nullptr &&
                                 QApplication::focusWidget()->objectName() ==
                                     QLatin1String(focused),
                             qPrintable(what));
                // The secret reaches no file, whatever the change wrote.
                for (const auto& dir : {folders.dir(), folders.configDir()}) {
                    const auto holding = filesHolding(dir, password.toStdString());
                    QVERIFY2(holding.isEmpty(), qPrintable(what + ": " + holding.join(' ')));
                }
            };

            // Each change as the diver makes it: the page scrolled until the control used stands
            // near the top, the keys on it. The page built anew stands as it was.
            const auto change = [&](const char* name, const std::function<void(QWidget*)>& use,
                                    const std::function<bool()>& done) {
                auto* scroll = shown<QScrollArea>(*host, "settings.scroll");
                auto* control = shown<QWidget>(*host, name);
                QVERIFY2(scroll && control, name);
                // Leaves the control 60 pixels below the top edge: one at 900 in the content asks
                // for a scroll of 840.
                scroll->verticalScrollBar()->setValue(
                    control->mapTo(scroll->widget(), QPoint(0, 0)).y() - 60);
                // Read back and not computed, because the scroll bar limits the value to its
                // range.
                const int at = scroll->verticalScrollBar()->value();
                QVERIFY2(!control->visibleRegion().isEmpty(), name);
                control->setFocus(Qt::MouseFocusReason);
                QTRY_VERIFY2(control->hasFocus(), name);
                // From here on `control` may be gone with the old rows, so the lines below use
                // only its name.
                use(control);
                QTRY_VERIFY2(done(), name);
                // The name serves twice: the rebuilt control of the same name must have the focus.
                check(name, name);
                // A failed check inside a lambda returns from that lambda only, so each caller has
                // to ask before it goes on.
                if (QTest::currentTestFailed()) {
                    return;
                }
                // The rows in a window of their own are no road of the application's: only the
                // page is held to its scroll.
                if (!page) {
                    return;
                }
                QTRY_COMPARE(
                    shown<QScrollArea>(*host, "settings.scroll")->verticalScrollBar()->value(), at);
            };
            change(
                "settings.language.choice",
                [](QWidget* control) {
                    auto* language = qobject_cast<QComboBox*>(control);
                    const int russian = language->findData(QStringLiteral("ru"));
                    language->setCurrentIndex(russian);
                    // Setting the index from code does not emit `activated`; only a user's choice
                    // does. It is therefore emitted by hand.
                    emit language->activated(russian);
                },
                [&] { return session->kits().language() == "ru"; });
            if (QTest::currentTestFailed()) {
                return;
            }
            change(
                "settings.units.1",
                [](QWidget* control) {
                    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
                },
                [&] { return session->kits().units() == ostrakel::UnitSystem::imperial; });
            if (QTest::currentTestFailed()) {
                return;
            }
            // The password comes back as typed, with no text selected to be typed over.
            auto* secret = shown<QLineEdit>(*host, "account.password");
            QVERIFY2(!secret->hasSelectedText(), where);
            // The cursor stands after the last of the 13 characters, so further typing would
            // extend the password.
            QCOMPARE(secret->cursorPosition(), password.size());
            // Language and units outlast this round's session, so they are set back for the second
            // host, where both changes must again be real ones.
            session->kits().changeLanguage("en");
            session->kits().setUnits(ostrakel::UnitSystem::metric);
        }
    }
};

TREVANOR_QT_MAIN(SettingsSignInCarryTest)

} // namespace trevanor::tests::settings_sign_in_carry_test

#include "settings_sign_in_carry_test.moc"
