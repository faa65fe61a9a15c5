// Helpers shared by the community cave card screens' test files.
#pragma once

#include "tests/trevanor/shell/online_store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_account.hpp"
#include "trevanor/state/store_cards.hpp"
#include "trevanor/state/store_caves.hpp"
#include "trevanor/state/store_place.hpp"
#include "trevanor/state/store_sync.hpp"

#include "trevanor/cards/vizu_card_browser.hpp"
#include "trevanor/cards/vizu_card_form_sheet.hpp"
#include "trevanor/cards/vizu_card_optional_number.hpp"
#include "trevanor/cards/vizu_card_proposals_screen.hpp"
#include "trevanor/cards/vizu_card_result_screen.hpp"
#include "trevanor/cards/vizu_card_screen.hpp"
#include "trevanor/cards/vizu_card_sheets.hpp"
#include "trevanor/cards/vizu_card_summary_row.hpp"
#include "trevanor/cards/vizu_card_support.hpp"
#include "trevanor/controls/severity_line.hpp"

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/caveplan/vizu_card_text.hpp"
#include "ostrakel/community/vizu_card_calc.hpp"
#include "ostrakel/places/public_sites.hpp"
#include "ostrakel/sync/sync_error.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "tests/support/checkout_paths.hpp"
#include "trevanor/places/vizu_picker.hpp"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <fstream>

namespace trevanor::tests::vizu_card_screens_fixture {

using namespace trevanor;
namespace Text = ostrakel::VizuCardText;

// Looks the text up in the language set at the time of the call, so a check against t(...) holds
// in whichever language the tests run.
inline std::string t(int id) {
    return ostrakel::I18n::text(id);
}

inline nlohmann::json fixtureCards() {
    // A file that can't be opened doesn't give an empty list: parse() throws on a stream without
    // content. Each call parses anew, so a test may change its copy freely.
    std::ifstream in(TREVANOR_CARD_FIXTURE);
    return nlohmann::json::parse(in);
}

// Gives QVERIFY a plain bool, so the two sides may differ in type, such as a Qt size and an int,
// and need no printable form.
template <class A, class B> inline bool same(const A& a, const B& b) {
    return a == b;
}

// The newest of its name: rebuilt rows replace older ones that are only deleted later.
template <class W> W* find(QWidget* root, const char* name) {
    // Hidden widgets are found too, so tests ask isVisible() where a widget stays built but out of
    // sight. Null means that no such widget exists.
    const auto all = root->findChildren<W*>(QString::fromLatin1(name));
    return all.isEmpty() ? nullptr : all.back();
}

/// A position that arrives as soon as it is asked for.
class FixedLocator : public VizuLocator {
public:
    FixedLocator(double latitude, double longitude) : latitude_(latitude), longitude_(longitude) {}
    // Delivers inside the call, so whatever the position sets off has begun when a click on the
    // button returns.
    void request() override {
        begin();
        deliver(latitude_, longitude_);
    }

private:
    double latitude_;
    double longitude_;
};

inline ostrakel::DiveSite siteWithId(const std::string& id, ostrakel::SiteSource source) {
    ostrakel::DiveSite site;
    // The id has to be valid UUID text, since the parse result is dereferenced unchecked.
    site.id = *ostrakel::Uuid::parse(id);
    site.name = "Dos Ojos";
    site.latitude = 20.3266;
    site.longitude = -87.3914;
    site.source = source;
    return site;
}

// Unlike find(), this keeps each match, hidden or replaced, so counts fit rows that were built
// once.
inline QStringList texts(QWidget* root, const char* name) {
    QStringList out;
    for (auto* label : root->findChildren<QLabel*>(QString::fromLatin1(name))) {
        out << label->text();
    }
    return out;
}

/// The stand-in account server with the fixture cards on it, and a signed-in diver on demand.
struct CardScreensBase {
    // Owns the server and the store that the screens are built on, so screens must be gone before
    // it is reset or replaced.
    std::unique_ptr<tests::OnlineSession> session;

    void startSession() {
        // Set for each session, because a test may leave another language behind.
        ostrakel::I18n::setLanguage(qEnvironmentVariable("TREVANOR_TEST_LANG", "en").toStdString());
        session = std::make_unique<tests::OnlineSession>();
        for (const auto& card : fixtureCards()) {
            session->server.putCard(card);
        }
    }

    // The check macros leave by a plain return, so this has to stay void.
    void signIn() {
        session->server.addUser("ann@example.org", "ann-password", "Ann");
        bool finished = false;
        session->store->account().login("ann@example.org", "ann-password", false, {},
                                        [&] { finished = true; });
        QTRY_VERIFY(finished);
        // The login starts a sync; waiting for it keeps its requests out of what the test does
        // next.
        QTRY_VERIFY(!session->store->sync().syncBusy());
        QVERIFY(session->store->cards().cardContributions());
    }
};

} // namespace trevanor::tests::vizu_card_screens_fixture
