// The community cave card helpers, proposals screen and contribution sheets against the
// stand-in account server.
#include "vizu_card_screens_fixture.hpp"

namespace trevanor::tests::vizu_card_screens_test {

using namespace vizu_card_screens_fixture;

// Each slot builds a screen on the session's store, lets the event loop run with QTRY_VERIFY until
// the server's answer has changed the widgets, then finds them by object name. State that has to
// change within a call is checked with a plain QVERIFY right after it, without the event loop.
// Tests start signed out unless they call signIn(). QObject has to stay the first base class, as
// moc demands.
class VizuCardScreensTest : public QObject, CardScreensBase {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test slot, so no cards, requests or sign-in carry over from
    // one test to the next.
    void init() { startSession(); }
    // Runs after each slot, also after a failed one. Screens held as locals are destroyed by then,
    // while their store still exists.
    void cleanup() { session.reset(); }

    void siteOfACard() {
        ostrakel::VizuCard card;
        card.name = "Card name";
        card.maxDepthM = 40;
        card.water = ostrakel::VizuWater::halocline;
        card.site.region = std::string(130, 'r');
        card.site.siteId = "3F0A7C7E-2B7C-4C41-9A53-8F5F3B1F2D10";
        card.site.osmId = "node:1";
        // Without a known site the card is turned into one. The card has no site name, so its own
        // name is used, and the 130 letters of the region are cut to 120. Halocline becomes fresh
        // water.
        auto site = VizuCardSites::site(card, std::nullopt);
        QVERIFY(same(site.name, std::string("Card name")));
        // The readable site id wins over the OSM id: the source is user and no key goes into the
        // notes. Its capitals come back in lower case.
        QVERIFY(same(site.id.lowercaseText(), std::string("3f0a7c7e-2b7c-4c41-9a53-8f5f3b1f2d10")));
        QVERIFY(same(site.source, ostrakel::SiteSource::user));
        QVERIFY(site.notes.empty());
        QVERIFY(same(site.region.size(), std::size_t(120)));
        QVERIFY(same(site.water, ostrakel::WaterType::fresh));
        QVERIFY(same(site.type, ostrakel::SiteType::vizu));

        // An id that is no UUID falls through to the public keys. With both an OSM and a Wikidata
        // id set, OSM is taken, and "osm:node:1" serves both as the seed of the stable id and as
        // the note.
        card.site.siteId = "not-a-uuid";
        card.site.wikidataId = "Q42";
        site = VizuCardSites::site(card, std::nullopt);
        QVERIFY(same(site.id, ostrakel::PublicSites::stableID("osm:node:1")));
        QVERIFY(same(site.source, ostrakel::SiteSource::osm));
        QVERIFY(same(site.notes, std::string("osm:node:1")));

        // A site the diver already has comes back untouched: it keeps its name and its 5 m,
        // although the card says 40 m.
        ostrakel::DiveSite known;
        known.name = "Mine";
        known.maxDepthM = 5;
        QVERIFY(same(VizuCardSites::site(card, known), known));
    }

    void errorTextsAndDays() {
        using ostrakel::SyncError;
        // Packs the error as an exception_ptr with its own type, so that the text can depend on
        // whether a SyncError or some other exception was thrown.
        const auto of = [](auto error) {
            return VizuCardErrors::text(std::make_exception_ptr(error));
        };
        // A refused token and a missing sign-in lead to the same request to sign in.
        QVERIFY(same(of(SyncError::http(401, "invalid_token")), t(Text::signIn)));
        QVERIFY(same(of(SyncError(SyncError::Kind::notSignedIn)), t(Text::signIn)));
        QVERIFY(same(of(SyncError(SyncError::Kind::decoding)), t(Text::offline)));
        // With no error code in the answer the status number fills the text, here "503". A code
        // with a sentence of its own, such as no_changes, gets that sentence instead.
        QVERIFY(same(of(SyncError::http(503, "")), ostrakel::I18n::text(Text::errServer, "503")));
        QVERIFY(same(of(SyncError::http(422, "no_changes")), t(Text::errNoChanges)));
        // An exception that is no SyncError reads as being offline, and its own message isn't
        // shown.
        QVERIFY(same(of(std::runtime_error("timeout")), t(Text::offline)));
        // The year is padded to four digits, so 987 becomes "0987".
        QVERIFY(same(VizuCardDates::string(QDate(987, 3, 4)), std::string("0987-03-04")));
        QVERIFY(same(VizuCardDates::string(QDate(2025, 11, 30)), std::string("2025-11-30")));
    }

    void summaryRowLines() {
        // The decimal sign checked below depends on the language, so it is fixed here whatever the
        // environment asks for.
        ostrakel::I18n::setLanguage("en");
        ostrakel::VizuCardSummary summary;
        summary.id = "Card01abc";
        summary.name = "Dos Ojos";
        summary.siteName = "Dos Ojos";
        VizuCardSummaryRow plain(summary);
        // The site line is left out when it would repeat the card's name, and the attribution when
        // there is none.
        QVERIFY(!find<QLabel>(&plain, "vizuCard.row.site"));
        QVERIFY(!find<QLabel>(&plain, "vizuCard.row.attribution"));
        // One separator means two facts. The distance isn't among them, as the summary has none
        // yet.
        QVERIFY(same(
            find<QLabel>(&plain, "vizuCard.row.facts")->text().count(QString::fromUtf8("·")), 1));
        summary.siteName = "Cenote Dos Ojos";
        summary.distanceKm = 2;
        summary.attribution = "OSM";
        VizuCardSummaryRow full(summary);
        QVERIFY(find<QLabel>(&full, "vizuCard.row.site"));
        QVERIFY(find<QLabel>(&full, "vizuCard.row.attribution"));
        // The distance is written with one decimal: 2 becomes "2.0" here and "2,0" in German
        // below.
        QVERIFY(find<QLabel>(&full, "vizuCard.row.facts")->text().contains("2.0"));
        ostrakel::I18n::setLanguage("de");
        QVERIFY(QString::fromStdString(VizuCardSummaryRow::factsLine(summary)).contains("2,0"));
    }

    void proposalsNeedASignIn() {
        // Checked straight after construction, so the screen has to see the missing sign-in by
        // itself at once and must not begin to load.
        VizuCardProposalsScreen screen(*session->store);
        QVERIFY(find<QLabel>(&screen, "vizuCard.proposals.signIn"));
        QVERIFY(!find<QLabel>(&screen, "vizuCard.proposals.loading"));
    }

    void proposalsListedAfterAnEdit() {
        signIn();
        {
            // The empty state is tested on a screen of its own, which is gone before the edit is
            // sent. The screen further down then starts with a fresh load.
            VizuCardProposalsScreen screen(*session->store);
            QTRY_VERIFY(find<QLabel>(&screen, "vizuCard.proposals.empty"));
        }
        // The proposal goes straight through the client, without the form, so this test depends on
        // the list alone.
        auto& client = session->store->cards().cardClient();
        client.proposeVizuCardEdit("Card01abc", 4, {{"hazards", ostrakel::AnyJSON("Silt")}}, false,
                                   "");
        VizuCardProposalsScreen screen(*session->store);
        screen.resize(600, 300);
        QTRY_VERIFY(find<QLabel>(&screen, "vizuCard.proposal.title"));
        QVERIFY(same(find<QLabel>(&screen, "vizuCard.proposal.state")->text().toStdString(),
                     t(Text::pPending)));
        // The row names the field that changes, not the new value "Silt".
        QVERIFY(
            same(find<QLabel>(&screen, "vizuCard.proposal.fields")->text(), QString("hazards")));
        // The date depends on the day of the run, so the test asks just that there is one.
        QVERIFY(!find<QLabel>(&screen, "vizuCard.proposal.date")->text().isEmpty());
        tests::keepShot(&screen, "vizu_card_proposals");
    }

    void confirmSendsTodayAndClosesFirst() {
        signIn();
        ostrakel::VizuCard card;
        card.id = "Card01abc";
        card.name = "Dos Ojos";
        // Collects the notices in order of arrival. While it is empty no notice has been given,
        // which is how the handler below tells what came first.
        std::vector<std::string> notices;
        bool closedBeforeNotice = false;
        auto* sheet = new VizuCardConfirmSheet(
            *session->store, card, [&](const std::string& text) { notices.push_back(text); });
        // Runs when the sheet is accepted. If the notice had come before that, the list would hold
        // an entry and the flag would stay false.
        connect(sheet, &QDialog::accepted, this, [&] { closedBeforeNotice = notices.empty(); });
        sheet->show();
        tests::keepShot(sheet, "vizu_card_confirm");
        // A dive can't be confirmed for a day still to come, so today is the last date on offer.
        QVERIFY(same(find<QDateEdit>(sheet, "vizuCard.confirm.date")->maximumDate(),
                     QDate::currentDate()));
        auto* send = find<QPushButton>(sheet, "vizuCard.confirm.send");
        send->click();
        // The button has to change within the click itself, before any answer can arrive, or a
        // quick second press would still find it enabled.
        QVERIFY(same(send->text().toStdString(), t(Text::sending)));
        QVERIFY(!send->isEnabled());
        // Calling send() directly goes past the disabled button, so the method needs a guard of
        // its own.
        sheet->send(); // a second press while the request runs is ignored
        QTRY_COMPARE(notices.size(), std::size_t(1));
        QVERIFY(same(notices[0], t(Text::confirmed)));
        QVERIFY(closedBeforeNotice);
        // Reads the card back from the server, so the date and the count are checked as stored
        // there, not as the sheet shows them.
        const auto stored = session->store->cards().cardClient().vizuCard("Card01abc");
        QVERIFY(same(stored.lastConfirmed, VizuCardDates::string(QDate::currentDate())));
        QVERIFY(same(stored.confirmations, std::int64_t(13)));
        // The sheet was made without a parent, so the test has to delete it, and does so while the
        // session still exists.
        delete sheet;
    }

    void failuresStayInTheSheet() {
        ostrakel::VizuCard card;
        // No card with this id is on the server, which makes the report fail there and not in the
        // sheet.
        card.id = "Missing01";
        std::vector<std::string> notices;
        signIn();
        VizuCardReportSheet sheet(*session->store, card,
                                  [&](const std::string& text) { notices.push_back(text); });
        sheet.show();
        auto* send = find<QPushButton>(&sheet, "vizuCard.report.send");
        auto* reason = find<QPlainTextEdit>(&sheet, "vizuCard.report.reason");
        // Spaces, line breaks and tabs alone don't count as a reason. Text with such characters
        // around it does, as the next step shows.
        reason->setPlainText("  \n\t ");
        QVERIFY(!send->isEnabled());
        reason->setPlainText("  wrong depth \n");
        QVERIFY(send->isEnabled());
        send->click();
        auto* error = find<QLabel>(&sheet, "vizuCard.report.error");
        // The label exists from the start but is hidden, so the test waits for it to become
        // visible and not for it to be created.
        QTRY_VERIFY(error->isVisible());
        QVERIFY(
            same(error->text().toStdString(), ostrakel::I18n::text(Text::errServer, "not_found")));
        // The caption goes back from sending to report and the button works again, so the diver
        // can try once more from the same sheet.
        QVERIFY(same(send->text().toStdString(), t(Text::report)));
        QVERIFY(send->isEnabled());
        QVERIFY(sheet.isVisible());
        // The callback is for success; a failure is told inside the sheet.
        QVERIFY(notices.empty());
        // The typed reason survives the failure letter for letter, with the spaces around it.
        QVERIFY(same(reason->toPlainText(), QString("  wrong depth \n")));
        tests::keepShot(&sheet, "vizu_card_report_failed");
    }

    void optionalNumberReading() {
        using ostrakel::UnitQuantity;
        // The unit system is shared by the whole program, so it is set before the cases and put
        // back to metric at the end.
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        struct Case {
            const char* typed;
            // Two levels of optional keep two outcomes apart. An empty outer one means the text
            // can't be read; an empty inner one means the field was cleared on purpose. "12a"
            // gives the first, "" and blanks the second.
            std::optional<std::optional<double>> stored;
        } cases[] = {
            {" 12,5", 12.5},
            {"12.34", 12.3},
            {"12.35", 12.4},
            {"-0.05", -0.1},
            {"\t30\t", 30.0},
            {"", std::optional<double>{}},
            {"  ", std::optional<double>{}},
            {"12a", std::nullopt},
            {"inf", std::nullopt},
            {"nan", std::nullopt},
            {"1e400", std::nullopt},
        };
        // The cases cover trimming, a comma as decimal sign, and rounding to one decimal with
        // halves going away from zero: 12.35 becomes 12.4 and -0.05 becomes -0.1. Infinity, NaN
        // and the overflowing 1e400 count as unreadable.
        for (const auto& c : cases) {
            QVERIFY2(same(VizuCardOptionalNumber::read(c.typed, UnitQuantity::depth), c.stored),
                     c.typed);
        }
        // A whole number is written without decimals and another with one; no value gives empty
        // text, not a zero.
        QVERIFY(same(VizuCardOptionalNumber::format(30.0, UnitQuantity::depth), std::string("30")));
        QVERIFY(
            same(VizuCardOptionalNumber::format(30.5, UnitQuantity::depth), std::string("30.5")));
        QVERIFY(VizuCardOptionalNumber::format(std::nullopt, UnitQuantity::depth).empty());
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        // The typed number is in feet and the stored one in metres: 40 x 0.3048 = 12.192, rounded
        // to 12.2.
        QVERIFY(same(VizuCardOptionalNumber::read("40", UnitQuantity::depth),
                     std::optional<std::optional<double>>(12.2)));
        // The way back isn't exact. 12.2 m is about 40.03 ft, which is no whole number, so the
        // decimal stays and the field shows "40.0" where a true 40 would be "40".
        QVERIFY(
            same(VizuCardOptionalNumber::format(12.2, UnitQuantity::depth), std::string("40.0")));
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void optionalNumberKeepsTypingUntilFocusLeaves() {
        std::vector<std::optional<double>> stored;
        QWidget window;
        auto* field = new VizuCardOptionalNumber(
            "Depth", 20.0, ostrakel::UnitQuantity::depth,
            [&](std::optional<double> v) { stored.push_back(v); }, &window);
        // A second field that can take the focus, since the number field tidies its text when it
        // loses it.
        auto* other = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        window.show();
        // Focus can't be relied on until the window is on the screen, so the test waits for that
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QLineEdit* edit = field->lineEdit();
        QVERIFY(same(edit->text(), QString("20")));
        QVERIFY(same(edit->placeholderText(), QString::fromUtf8("—")));
        window.activateWindow();
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
        edit->setText("12a"); // pasted at once
        // QLineEdit emits textEdited for typing but not for setText(), so the test sends the
        // signal itself.
        emit edit->textEdited("12a");
        // Text that can't be read leaves the last good value in place, here 20.
        QVERIFY(same(field->value(), std::optional<double>(20.0)));
        field->setValue(25.0); // from elsewhere: the typed text stays
        QVERIFY(same(edit->text(), QString("12a")));
        // Leaving the field drops the unreadable text and shows the current value, which is 25
        // from setValue() and no longer 20.
        other->setFocus();
        QTRY_VERIFY(!edit->hasFocus());
        QVERIFY(same(edit->text(), QString("25")));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        // Clearing the field is a valid entry: the value becomes empty, and the callback is told
        // so with an empty optional.
        QVERIFY(same(field->value(), std::optional<double>()));
        QVERIFY(!stored.empty() && !stored.back());
    }

    void cardScreenShowsALoadedCard() {
        // Built without a site and without a callback for results; the card itself is fetched by
        // id from the server.
        VizuCardScreen screen(*session->store, "Card01abc", std::nullopt, {});
        screen.resize(720, 1400);
        screen.show();
        QTRY_VERIFY(find<QLabel>(&screen, "vizuCard.name"));
        QVERIFY(same(find<QLabel>(&screen, "vizuCard.name")->text(), QString("Dos Ojos")));
        QVERIFY(same(find<QLabel>(&screen, "vizuCard.subtitle")->text(),
                     QString::fromUtf8("Cenote Dos Ojos · Quintana Roo")));
        QVERIFY(same(find<QLabel>(&screen, "vizuCard.heading.header")->text().toStdString(),
                     t(Text::cardTitle)));
        // The diver has no profile of this cave yet, so the hint that a private one comes first
        // must be missing. The second half of the test adds one.
        QVERIFY(!find<QWidget>(&screen, "vizuCard.privateFirst"));
        QVERIFY(same(texts(&screen, "vizuCard.sump").size(), 1));
        QVERIFY(same(texts(&screen, "vizuCard.point").size(), 3));
        // Only the source with a web address offers a link.
        QVERIFY(same(screen.findChildren<QPushButton*>("vizuCard.source.link").size(), 1));
        QVERIFY(find<QLabel>(&screen, "vizuCard.attribution"));
        QVERIFY(find<QLabel>(&screen, "vizuCard.version")->text().contains("4"));
        // Signed out: no contributions, and the default target is picked.
        QVERIFY(find<QLabel>(&screen, "vizuCard.signIn"));
        QVERIFY(!find<QPushButton>(&screen, "vizuCard.edit"));
        // The screen's own target and the entry shown in the picker have to agree, as the
        // calculation runs for the target.
        QVERIFY(same(screen.targetId(), std::optional<std::string>("p4")));
        auto* picker = find<QComboBox>(&screen, "vizuCard.target");
        QVERIFY(same(picker->count(), 4));
        QVERIFY(same(picker->currentData().toString(), QString("p4")));
        tests::keepShot(&screen, "vizu_card_screen");

        // Taken before the screen is hidden, so that one more request for the card would show up
        // as a higher count.
        const auto loads = session->server.count("GET", "/v1/cavecards/Card01abc");
        screen.hide();
        screen.show(); // coming back does not load again
        // A load it had started would keep the state's background work busy until answered.
        QTRY_VERIFY(!session->store->detachedBusy());
        QVERIFY(same(session->server.count("GET", "/v1/cavecards/Card01abc"), loads));

        // A private profile of the card's place comes first.
        ostrakel::VizuProfile own;
        own.id = "prof-1";
        own.name = "Surveyed";
        // The same place as the card's, written in capitals. This id is what links the private
        // profile to the card.
        own.siteId = "3F0A7C7E-2B7C-4C41-9A53-8F5F3B1F2D10";
        // A small but complete profile: an entrance at 5 m, a station at 10 m, and one leg of 100
        // m between them that agrees with the distances.
        own.stations = {
            ostrakel::VizuStation{.id = "0", .depthM = 5, .distanceM = 0, .entrance = true},
            ostrakel::VizuStation{.id = "1", .depthM = 10, .distanceM = 100}};
        own.legs = {ostrakel::VizuLeg{.from = "0", .to = "1", .lengthM = 100}};
        // The profile has to be accepted by the store, or the new heading below would have nothing
        // to rest on.
        QVERIFY(session->store->caves().upsertVizuProfile(own));
        // A new screen, so the profile is there before its card is loaded. The heading changes to
        // the one for a card that comes second.
        VizuCardScreen mine(*session->store, "Card01abc", std::nullopt, {});
        mine.show();
        QTRY_VERIFY(find<QLabel>(&mine, "vizuCard.name"));
        QVERIFY(same(find<QLabel>(&mine, "vizuCard.heading.header")->text().toStdString(),
                     t(Text::cardSecondary)));
        QVERIFY(find<QWidget>(&mine, "vizuCard.privateFirst"));
    }

    void cardScreenWithoutLineOrCard() {
        VizuCardScreen bare(*session->store, "Card02xyz", std::nullopt, {});
        bare.show();
        QTRY_VERIFY(find<QLabel>(&bare, "vizuCard.name"));
        // With no points there is nothing to calculate to, so a text takes the picker's place and
        // the sump part is left out altogether.
        QVERIFY(find<QLabel>(&bare, "vizuCard.noPoints"));
        QVERIFY(find<QLabel>(&bare, "vizuCard.noTargets"));
        QVERIFY(!find<QComboBox>(&bare, "vizuCard.target"));
        QVERIFY(!find<QWidget>(&bare, "vizuCard.sumps"));
        // The subtitle may be missing or hold a single part, but must not carry a separator with
        // nothing to separate.
        QVERIFY(
            !find<QLabel>(&bare, "vizuCard.subtitle") ||
            !find<QLabel>(&bare, "vizuCard.subtitle")->text().contains(QString::fromUtf8(" · ")));

        // Only web addresses the browser may be handed become links.
        auto card = fixtureCards()[1];
        // A new id makes this a card of its own on the server, next to the one it was copied from.
        card["id"] = "Card03lnk";
        card["sources"] = nlohmann::json::array();
        // Seven addresses: empty, no address, two other schemes, plain http, a good https one, and
        // a bare scheme without a host. One of them may become a link.
        for (const char* url : {"", "not a url", "ftp://example.org/a", "javascript:alert(1)",
                                "http://example.org/plain", "https://example.org/ok", "HTTPS:"}) {
            card["sources"].push_back({{"type", "openPublication"}, {"title", "T"}, {"url", url}});
        }
        session->server.putCard(card);
        std::vector<std::string> opened;
        // Takes the place of the web browser, so the click further down is recorded and nothing
        // opens on the machine.
        session->store->setWebOpener([&](const std::string& url) { opened.push_back(url); });
        VizuCardScreen links(*session->store, "Card03lnk", std::nullopt, {});
        links.show();
        QTRY_VERIFY(find<QLabel>(&links, "vizuCard.name"));
        // Sources without a usable address are still listed; they just have no link button.
        QVERIFY(same(texts(&links, "vizuCard.source").size(), 7));
        const auto buttons = links.findChildren<QPushButton*>("vizuCard.source.link");
        QVERIFY(same(buttons.size(), 1));
        buttons[0]->click();
        QVERIFY(same(opened, std::vector<std::string>{"https://example.org/ok"}));

        // The server has no such card. The screen shows its offline text and a retry button, not
        // an empty card.
        VizuCardScreen missing(*session->store, "Missing01", std::nullopt, {});
        missing.show();
        QTRY_VERIFY(find<QPushButton>(&missing, "vizuCard.retry"));
        QVERIFY(same(find<QLabel>(&missing, "vizuCard.failed")->text().toStdString(),
                     t(Text::offline)));
        find<QPushButton>(&missing, "vizuCard.retry")->click();
        // The retry has to show the loading state within the click, before the server's second
        // refusal arrives.
        QVERIFY(find<QLabel>(&missing, "vizuCard.loading"));
        QTRY_VERIFY(find<QPushButton>(&missing, "vizuCard.retry"));
    }

    void cardScreenOffersContributionsWhenSignedIn() {
        signIn();
        VizuCardScreen screen(*session->store, "Card01abc", std::nullopt, {});
        screen.show();
        // The edit button appears when the card has loaded, so waiting for it covers the load as
        // well.
        QTRY_VERIFY(find<QPushButton>(&screen, "vizuCard.edit"));
        QVERIFY(find<QPushButton>(&screen, "vizuCard.confirm"));
        QVERIFY(find<QPushButton>(&screen, "vizuCard.report"));
        find<QPushButton>(&screen, "vizuCard.edit")->click();
        // The form is looked for below the screen, so it has to be opened as a child of it, within
        // the click.
        auto* form = find<VizuCardFormSheet>(&screen, "vizuCard.form");
        QVERIFY(form);
        QVERIFY(same(find<QLabel>(form, "vizuCard.form.title")->text().toStdString(),
                     t(Text::proposeEdit)));
        form->close();
        screen.showNotice("Thanks");
        auto* notice = find<QMessageBox>(&screen, "vizuCard.notice");
        QVERIFY(notice && same(notice->text(), QString("Thanks")));
        // Closes the message box, so that no open dialog is left when the screen goes.
        notice->reject();
    }

    void calculationFromACard() {
        std::vector<ostrakel::VizuCards::Calculation> results;
        VizuCardScreen screen(
            *session->store, "Card01abc", std::nullopt,
            [&](const ostrakel::VizuCard&, const ostrakel::VizuCards::Calculation& calc) {
                results.push_back(calc);
            });
        screen.show();
        QTRY_VERIFY(find<QPushButton>(&screen, "vizuCard.calculate"));
        find<QComboBox>(&screen, "vizuCard.target")->setCurrentIndex(1);
        // setCurrentIndex() doesn't emit activated(), which Qt keeps for a choice made by the
        // user, so the test sends it to make the screen take the new target.
        emit find<QComboBox>(&screen, "vizuCard.target")->activated(1);
        QVERIFY(same(screen.targetId(), std::optional<std::string>("p2")));
        // A copy of the diver's settings, compared again after the calculation, which must not
        // write anything back to them.
        const auto before = session->store->tech();
        find<QPushButton>(&screen, "vizuCard.calculate")->click();
        // Both signs of a running calculation have to be there as soon as the click returns.
        QVERIFY(!find<QPushButton>(&screen, "vizuCard.calculate")->isEnabled());
        QVERIFY(find<QProgressBar>(&screen, "vizuCard.calculating"));
        screen.calculate(); // a second press while one runs is ignored
        QTRY_VERIFY(!screen.calculating());
        // One result, although calculate() was called twice.
        QVERIFY(same(results.size(), std::size_t(1)));
        QVERIFY(!find<QLabel>(&screen, "vizuCard.calcError"));
        QVERIFY(find<QPushButton>(&screen, "vizuCard.calculate")->isEnabled());
        // The planned route ends at the chosen target p2, 120 m in, and not at the default p4.
        QVERIFY(same(results[0].plan.vizu->points.back().distanceM, 120.0));
        QVERIFY(same(session->store->tech(), before));

        std::vector<ostrakel::PlanInput> opened;
        VizuCardResultScreen result(
            *session->store, *screen.card(), results[0],
            [&](const ostrakel::PlanInput& plan) { opened.push_back(plan); });
        result.resize(760, 1400);
        result.show();
        QVERIFY(find<QWidget>(&result, "vizuCard.result.gasSet"));
        // Whether the plan has gas lines depends on the calculation, so either the lines or the
        // text that stands for none will do.
        QVERIFY(!texts(&result, "vizuCard.result.gasLine").isEmpty() ||
                find<QLabel>(&result, "vizuCard.result.noGas"));
        QVERIFY(!texts(&result, "vizuCard.result.schemeLine").isEmpty());
        // The card asks for a level and a guide: both come as notes.
        QVERIFY(find<QWidget>(&result, "vizuCard.result.notes"));
        // The error part has to be there exactly when the result carries an error; the test
        // accepts both outcomes.
        QVERIFY(same(find<QWidget>(&result, "vizuCard.result.error") != nullptr,
                     results[0].result.error.has_value()));
        find<QPushButton>(&result, "vizuCard.result.open")->click();
        QVERIFY(same(opened.size(), std::size_t(1)));
        // The plan handed on must equal the calculated one, with nothing changed by the screen.
        QVERIFY(same(opened[0], results[0].plan));
        settleLayouts();
        tests::keepShot(&result, "vizu_card_result");
    }

    void resultScreenMarksTheTurnAndEmptyParts() {
        auto card = session->store->cards().cardClient().vizuCard("Card01abc");
        // Without a required level and a guide there is nothing to note, so the notes part must be
        // missing below.
        card.requiredLevel.reset();
        card.guideRequired = false;
        auto calc =
            ostrakel::VizuCards::calculate(session->store->tech(), card, "p2", false, false);
        QVERIFY(calc);
        QVERIFY(calc->notes.empty());
        // From here the result is filled by hand, so each branch of the screen can be tested
        // without a dive that happens to lead to it.
        calc->gasSet.clear();
        calc->sheet.source.reset();
        calc->sheet.routeWords = "Words";
        calc->sheet.turn = {"Turn A"};
        calc->sheet.turnOk = false;
        // The screen knows its lines by their text. "Words" equals the route words and is set
        // bold, "Turn A" is in the turn list and is marked as danger while the turn isn't ok, and
        // "Other" matches neither.
        calc->scheme = {"Words", "Turn A", "Other"};
        VizuCardResultScreen result(*session->store, card, *calc, {});
        QVERIFY(
            same(find<QLabel>(&result, "vizuCard.result.noGas")->text(), QString::fromUtf8("—")));
        QVERIFY(!find<QWidget>(&result, "vizuCard.result.notes"));
        // With no source on the sheet the general note is shown in its place.
        QVERIFY(same(find<SeverityLine>(&result, "vizuCard.result.source")->text().toStdString(),
                     t(Text::sheetNote)));
        const auto lines = result.findChildren<QLabel*>("vizuCard.result.schemeLine");
        QVERIFY(same(lines.size(), 3));
        QVERIFY(lines[0]->font().weight() == QFont::DemiBold);
        QVERIFY(lines[1]->font().weight() != QFont::DemiBold);
        QVERIFY(lines[1]->property("danger").toBool());
        QVERIFY(!lines[2]->property("danger").toBool());

        // The same lines again with both reasons taken away: no route words, so nothing is bold,
        // and a good turn, so nothing is marked.
        calc->sheet.routeWords.reset();
        calc->sheet.turnOk = true;
        VizuCardResultScreen calm(*session->store, card, *calc, {});
        const auto plain = calm.findChildren<QLabel*>("vizuCard.result.schemeLine");
        QVERIFY(plain[0]->font().weight() != QFont::DemiBold);
        QVERIFY(!plain[1]->property("danger").toBool());
    }

    void calculationThatTimesOut() {
        StoreTiming timing;
        // A limit of zero has run out before any calculation can finish, so the timeout is certain
        // and the test needn't wait for it.
        timing.cardTimeout = std::chrono::nanoseconds(0);
        // The timing is given when the session is made, so the one from init() is replaced. The
        // new server starts empty and needs the cards again.
        session = std::make_unique<tests::OnlineSession>(timing);
        for (const auto& card : fixtureCards()) {
            session->server.putCard(card);
        }
        int shown = 0;
        VizuCardScreen screen(*session->store, "Card01abc", std::nullopt,
                              [&](const auto&, const auto&) { ++shown; });
        screen.show();
        QTRY_VERIFY(find<QPushButton>(&screen, "vizuCard.calculate"));
        screen.calculate();
        QTRY_VERIFY(find<QLabel>(&screen, "vizuCard.calcError"));
        // Running out of time is told with the same text as a card without points.
        QVERIFY(same(find<QLabel>(&screen, "vizuCard.calcError")->text().toStdString(),
                     t(Text::noPoints)));
        // After a timeout the button works again, and no result has been handed on.
        QVERIFY(find<QPushButton>(&screen, "vizuCard.calculate")->isEnabled());
        QVERIFY(same(shown, 0));
    }

    void browserAsksBySiteKeyThenAround() {
        struct Case {
            const char* name;
            std::string id;
            ostrakel::SiteSource source;
            // How many list requests the browser should send: one by the site's key, and a second
            // around its position if that finds nothing and the site is the diver's own.
            std::size_t questions;
            int rows;
        } cases[] = {
            {"card under the key", "3F0A7C7E-2B7C-4C41-9A53-8F5F3B1F2D10",
             ostrakel::SiteSource::user, 1, 1},
            {"own site asks around", "11111111-2222-4333-8444-555555555555",
             ostrakel::SiteSource::user, 2, 1},
            {"osm site does not", "11111111-2222-4333-8444-555555555555", ostrakel::SiteSource::osm,
             1, 0},
        };
        for (const auto& c : cases) {
            // Counting starts afresh for each case, or the requests of the case before would be
            // added in.
            session->server.clearRequests();
            VizuCardBrowser browser(*session->store, siteWithId(c.id, c.source), {});
            // The browser isn't shown here; a site is enough to start the load. It may call itself
            // loaded only when the second question, if there is one, has been answered.
            QTRY_VERIFY2(browser.phase() == VizuCardBrowser::Phase::loaded, c.name);
            const auto asked = session->server.requests("GET", "/v1/cavecards");
            QVERIFY2(same(asked.size(), c.questions), c.name);
            QVERIFY2(asked[0].target.find("3f0a7c7e") != std::string::npos ||
                         asked[0].target.find("11111111") != std::string::npos,
                     c.name);
            // The key goes out in lower case, even though the first case gives its id in capitals.
            QVERIFY2(asked[0].target.find("3F0A7C7E") == std::string::npos, c.name);
            QVERIFY2(same(static_cast<int>(browser.items().size()), c.rows), c.name);
            // The text for an empty list has to appear exactly when there are no rows.
            QVERIFY2(same(find<QLabel>(&browser, "vizuCard.browser.empty") != nullptr, c.rows == 0),
                     c.name);
            // Signed out: the hint stands where the propose button would.
            QVERIFY2(find<QLabel>(&browser, "vizuCard.browser.signIn"), c.name);
            QVERIFY2(!find<QPushButton>(&browser, "vizuCard.browser.propose"), c.name);
        }
    }

    void browserStackAndTitles() {
        signIn();
        const auto site =
            siteWithId("3f0a7c7e-2b7c-4c41-9a53-8f5f3b1f2d10", ostrakel::SiteSource::user);
        VizuCardBrowser browser(*session->store, site, {});
        browser.show();
        // The card's id is part of the button's name, so a test can pick a row without knowing its
        // place in the list.
        QTRY_VERIFY(find<QPushButton>(&browser, "vizuCard.browser.row.Card01abc"));
        QVERIFY(find<QPushButton>(&browser, "vizuCard.browser.propose"));
        // The back button is built from the start and hidden while the list is in front, so
        // visibility is checked and not existence.
        QVERIFY(!find<QPushButton>(&browser, "vizuCard.browser.back")->isVisible());
        QVERIFY(
            same(browser.title().toStdString(), ostrakel::I18n::text(Text::cardOf, "Dos Ojos")));
        tests::keepShot(&browser, "vizu_card_browser");
        find<QPushButton>(&browser, "vizuCard.browser.row.Card01abc")->click();
        // The stack holds what lies on top of the list, which isn't an entry itself. An empty
        // stack therefore means that the list is in front.
        QVERIFY(same(browser.stack(), std::vector{VizuCardBrowser::ScreenKind::card}));
        QVERIFY(find<QPushButton>(&browser, "vizuCard.browser.back")->isVisible());
        QVERIFY(
            same(browser.title().toStdString(), ostrakel::I18n::text(Text::cardOf, "Dos Ojos")));
        auto* screen = find<VizuCardScreen>(&browser, "vizuCard.screen");
        QTRY_VERIFY(find<QPushButton>(screen, "vizuCard.calculate"));
        tests::keepShot(&browser, "vizu_card_browser_card");
        screen->calculate();
        // A finished calculation puts the result on top of the card: two entries, card and result.
        QTRY_VERIFY(browser.stack().size() == 2);
        QVERIFY(same(browser.title().toStdString(), t(Text::resultTitle)));
        settleLayouts();
        tests::keepShot(&browser, "vizu_card_browser_result");
        // Each press takes off one screen: first the result, which leaves the card, then the card,
        // which leaves the list.
        find<QPushButton>(&browser, "vizuCard.browser.back")->click();
        QVERIFY(same(browser.stack(), std::vector{VizuCardBrowser::ScreenKind::card}));
        find<QPushButton>(&browser, "vizuCard.browser.back")->click();
        QVERIFY(browser.stack().empty());
        find<QPushButton>(&browser, "vizuCard.browser.proposals")->click();
        QVERIFY(same(browser.title().toStdString(), t(Text::myProposals)));
        find<QPushButton>(&browser, "vizuCard.browser.propose");
    }

    void browserWithoutASite() {
        VizuCardBrowser browser(*session->store, std::nullopt, {},
                                std::make_unique<FixedLocator>(20.3266, -87.3914));
        browser.show();
        // Without a site there is nothing to ask for, so the browser waits for a search or a
        // position.
        QVERIFY(same(browser.phase(), VizuCardBrowser::Phase::idle));
        QVERIFY(same(browser.title().toStdString(), t(Text::cardTitle)));
        QVERIFY(find<QLabel>(&browser, "vizuCard.browser.hint"));
        // Nothing listed yet: the search's heading alone, no empty list under a copy of it.
        QVERIFY(find<QLabel>(&browser, "vizuCard.browser.search.header"));
        QVERIFY(!browser.findChild<QLabel*>("vizuCard.browser.cards.header"));
        QVERIFY(!browser.findChild<QWidget*>("vizuCard.browser.cards"));
        QVERIFY(!find<QLabel>(&browser, "vizuCard.browser.signIn"));
        browser.reload(); // no earlier text search: nothing happens
        QVERIFY(same(browser.phase(), VizuCardBrowser::Phase::idle));

        auto* query = find<QLineEdit>(&browser, "vizuCard.browser.query");
        auto* go = find<QPushButton>(&browser, "vizuCard.browser.searchButton");
        // One letter is left after trimming, which is too short for a search. The direct call
        // below shows that search() refuses it too, not just the button.
        query->setText(" b \t");
        QVERIFY(!go->isEnabled());
        browser.search();
        QVERIFY(same(browser.phase(), VizuCardBrowser::Phase::idle));
        // The spaces around the word are dropped before it is sent, so the request carries q=Blau.
        query->setText("  Blau  ");
        QVERIFY(go->isEnabled());
        go->click();
        QTRY_VERIFY(browser.phase() == VizuCardBrowser::Phase::loaded);
        QVERIFY(same(browser.items().size(), std::size_t(1)));
        QVERIFY(same(browser.items()[0].id, std::string("Card02xyz")));
        const auto asked = session->server.requests("GET", "/v1/cavecards");
        QVERIFY(asked.back().target.find("q=Blau&") != std::string::npos ||
                asked.back().target.find("q=Blau") != std::string::npos);

        // A fix while a card is on top empties the stack and lists the cards around it.
        browser.openCard("Card02xyz");
        QVERIFY(same(browser.stack().size(), std::size_t(1)));
        find<QPushButton>(&browser, "vizuCard.browser.near")->click();
        // The locator answers within the click, so the stack must already be empty here, before
        // the new list has come.
        QVERIFY(browser.stack().empty());
        // The phase was loaded before from the text search, so it can't tell the lists apart
        // alone. The first row does: Card02xyz was found by the search, Card01abc lies near the
        // position.
        QTRY_VERIFY(browser.phase() == VizuCardBrowser::Phase::loaded && !browser.items().empty() &&
                    browser.items()[0].id == "Card01abc");
        QVERIFY(session->server.requests("GET", "/v1/cavecards").back().target.find("km=25") !=
                std::string::npos);
        tests::keepShot(&browser, "vizu_card_browser_search");
    }

    void browserFailuresAndRetry() {
        // Without a site a retry repeats the text search.
        VizuCardBrowser free(*session->store, std::nullopt, {});
        // The scripted answer is used up by the first request, so the retry below reaches the
        // normal server and succeeds.
        session->server.script("GET", "/v1/cavecards", {.status = 500, .body = "{}"});
        find<QLineEdit>(&free, "vizuCard.browser.query")->setText("Dos");
        free.search();
        QTRY_VERIFY(free.phase() == VizuCardBrowser::Phase::failed);
        QVERIFY(free.items().empty());
        QVERIFY(same(find<QLabel>(&free, "vizuCard.browser.failed")->text().toStdString(),
                     t(Text::offline)));
        find<QPushButton>(&free, "vizuCard.browser.retry")->click();
        QTRY_VERIFY(free.phase() == VizuCardBrowser::Phase::loaded);
        QVERIFY(same(free.items().size(), std::size_t(1)));
        const auto asked = session->server.requests("GET", "/v1/cavecards");
        // The retry has to send the same words again, not an empty search.
        QVERIFY(asked.back().target.find("q=Dos") != std::string::npos);

        // With a site a retry reloads the site's cards, and the propose hint shows once failed.
        const auto site =
            siteWithId("3f0a7c7e-2b7c-4c41-9a53-8f5f3b1f2d10", ostrakel::SiteSource::osm);
        // Scripted before the browser is made, because a browser with a site starts to load in its
        // constructor.
        session->server.script("GET", "/v1/cavecards", {.status = 503, .body = "{}"});
        VizuCardBrowser browser(*session->store, site, {});
        QTRY_VERIFY(browser.phase() == VizuCardBrowser::Phase::failed);
        QVERIFY(find<QLabel>(&browser, "vizuCard.browser.signIn"));
        find<QPushButton>(&browser, "vizuCard.browser.retry")->click();
        QTRY_VERIFY(browser.phase() == VizuCardBrowser::Phase::loaded);
        QVERIFY(same(browser.items().size(), std::size_t(1)));
        // The last request asks by site again, so the retry repeated the site's question and not a
        // text search.
        QVERIFY(session->server.requests("GET", "/v1/cavecards").back().target.find("site=") !=
                std::string::npos);
    }

    void browserOpensAPlanWithTheDiversSite() {
        auto store = session->store.get();
        const auto mine =
            siteWithId("3f0a7c7e-2b7c-4c41-9a53-8f5f3b1f2d10", ostrakel::SiteSource::user);
        // The diver already has this cave, so opening the plan should find it and not file a
        // second one.
        store->places().pickVizuSite(mine);
        const auto sitesBefore = store->places().diveSites().size();
        int planners = 0;
        VizuCardBrowser browser(*store, std::nullopt, [&] { ++planners; });
        auto card = store->cards().cardClient().vizuCard("Card01abc");
        // In capitals, while the diver's site has the id in lower case. The two have to be matched
        // as ids, not as text.
        card.site.siteId = "3F0A7C7E-2B7C-4C41-9A53-8F5F3B1F2D10";
        const auto calc = ostrakel::VizuCards::calculate(store->tech(), card, "p2", false, false);
        QVERIFY(calc);
        browser.openPlan(calc->plan, card);
        QVERIFY(same(planners, 1));
        // As many sites as before, and the plan's cave is the diver's own, with its id and name.
        QVERIFY(same(store->places().diveSites().size(), sitesBefore));
        QVERIFY(same(store->caves().vizuSite()->id, mine.id));
        QVERIFY(same(store->caves().vizuSite()->name, mine.name));
    }

    void aCardFoundFromAnotherCavesBrowserKeepsItsOwnCave() {
        // The browser opened on the diver's own cave lists that cave's cards; a card found there
        // by a search is of another cave, and its plan must not be filed under the first one.
        struct Case {
            const char* name;
            std::string siteId; ///< the browser's site
            bool search;        ///< the card comes from a text search, not the site's list
            // The name of the site that the opened plan should be filed under.
            std::string planSite;
        };
        const Case cases[] = {
            {"a search from another cave's browser", "6b3d2c1a-0e4f-4a5b-9c8d-7e6f5a4b3c2d", true,
             "Cenote Dos Ojos"},
            {"the site's own card", "3f0a7c7e-2b7c-4c41-9a53-8f5f3b1f2d10", false, "Mine"},
            {"the site's own card found again by a search", "3f0a7c7e-2b7c-4c41-9a53-8f5f3b1f2d10",
             true, "Mine"},
        };
        for (const auto& c : cases) {
            // Each case from a fresh start: an opened plan files its site among the diver's.
            session = std::make_unique<tests::OnlineSession>();
            for (const auto& stored : fixtureCards()) {
                session->server.putCard(stored);
            }
            auto store = session->store.get();
            auto site = siteWithId(c.siteId, ostrakel::SiteSource::user);
            // Differs from the card's site name, so the name alone shows which of the two sites
            // the plan was given.
            site.name = "Mine";
            // Far from every card, so the site's own question finds only its own.
            site.latitude = 45.0;
            site.longitude = 10.0;
            int planners = 0;
            VizuCardBrowser browser(*store, site, [&] { ++planners; });
            browser.show();
            QTRY_VERIFY2(browser.phase() == VizuCardBrowser::Phase::loaded, c.name);
            if (c.search) {
                find<QLineEdit>(&browser, "vizuCard.browser.query")->setText("Dos");
                browser.search();
                QTRY_VERIFY2(browser.phase() == VizuCardBrowser::Phase::loaded, c.name);
            }
            // All three cases have to reach the same card, so what differs is just the browser's
            // site and the way the card was found.
            QVERIFY2(!browser.items().empty() && browser.items()[0].id == "Card01abc", c.name);
            const auto card = store->cards().cardClient().vizuCard("Card01abc");
            const auto calc =
                ostrakel::VizuCards::calculate(store->tech(), card, "p2", false, false);
            QVERIFY2(calc, c.name);
            browser.openPlan(calc->plan, card);
            QVERIFY2(planners == 1, c.name);
            // What counts is whether the browser's site is the card's, not how the card was found.
            // The 6b3d... browser has another id, so the plan goes to "Cenote Dos Ojos"; the
            // 3f0a... browser matches and gives "Mine", with or without a search.
            QVERIFY2(store->caves().vizuSite()->name == c.planSite,
                     (std::string(c.name) + ": " + store->caves().vizuSite()->name).c_str());
        }
    }

    void theListIsHeadedWithWhatItShowsAndTheSearchFieldStaysPut() {
        // A browser opened on the diver's own cave, far from every card: a search or a position
        // lists other caves' cards, and the heading must not name the diver's cave over them.
        auto site = siteWithId("6b3d2c1a-0e4f-4a5b-9c8d-7e6f5a4b3c2d", ostrakel::SiteSource::user);
        site.name = "Mine";
        site.latitude = 45.0;
        site.longitude = 10.0;
        VizuCardBrowser browser(*session->store, site, {},
                                std::make_unique<FixedLocator>(20.3266, -87.3914));
        browser.resize(760, 760);
        browser.show();
        QTRY_VERIFY(browser.phase() == VizuCardBrowser::Phase::loaded);
        auto* query = find<QLineEdit>(&browser, "vizuCard.browser.query");
        // Looks the label up on each call, since the heading may be rebuilt with the list and a
        // kept pointer could be out of date.
        const auto heading = [&] {
            return find<QLabel>(&browser, "vizuCard.browser.cards.header")->text().toStdString();
        };
        QVERIFY(same(heading(), std::string("Mine")));
        settleLayouts();
        // Measured once the layout has settled, since each later position is compared with this
        // one.
        const QPoint fieldAt = query->mapTo(&browser, QPoint());

        struct Case {
            const char* name;
            std::function<void()> ask;
            std::string heading;
            std::string title;
        };
        // The cases run in this order on one browser. The last one goes back to the site's own
        // list from the state the first two left.
        const Case cases[] = {
            {"a search",
             [&] {
                 // Real key presses and Return, so the search is started from the keyboard and not
                 // by calling search().
                 query->setFocus();
                 QTest::keyClicks(query, "Dos");
                 QTest::keyClick(query, Qt::Key_Return);
             },
             ostrakel::I18n::text(Text::cardsFound, "Dos"), t(Text::cardTitle)},
            {"cards near me",
             [&] { find<QPushButton>(&browser, "vizuCard.browser.near")->click(); },
             t(Text::cardsNear), t(Text::cardTitle)},
            {"the site's own list again", [&] { browser.reload(); }, "Mine",
             ostrakel::I18n::text(Text::cardOf, "Mine")},
        };
        for (const auto& c : cases) {
            c.ask();
            // Checked while the answer is still on its way too, so that a loading line or an
            // emptied list can't push the field about.
            QVERIFY2(query->mapTo(&browser, QPoint()) == fieldAt, c.name);
            QTRY_VERIFY2(browser.phase() == VizuCardBrowser::Phase::loaded, c.name);
            settleLayouts();
            QVERIFY2(same(heading(), c.heading), (c.name + std::string(": ") + heading()).c_str());
            QVERIFY2(same(browser.title().toStdString(), c.title), c.name);
            // The field is where it was, the same field, whatever the list grew to.
            QVERIFY2(find<QLineEdit>(&browser, "vizuCard.browser.query") == query, c.name);
            QVERIFY2(query->mapTo(&browser, QPoint()) == fieldAt, c.name);
        }
        // The typed word is still there after the search nearby and the reload, which don't use
        // it.
        QVERIFY(same(query->text(), QString("Dos")));
    }

    void entryButtonClosesTheBrowserThenTellsTheHost() {
        int planners = 0;
        QWidget host;
        auto* button = new VizuCardEntryButton(
            *session->store, std::nullopt, "Cards", [&] { ++planners; }, &host);
        host.show();
        button->click();
        // QPointer turns null when the browser is destroyed, which lets the last check see that
        // safely.
        QPointer<VizuCardBrowser> browser = button->browser();
        QVERIFY(browser && browser->isVisible());
        button->click(); // one browser at a time
        // A second click has to keep the browser that is already open, not make another.
        QVERIFY(same(button->browser(), browser.data()));
        auto card = session->store->cards().cardClient().vizuCard("Card02xyz");
        // This card comes without points, so one is added at 100 m to give the calculation a
        // target. No target is named, which leaves the choice to the calculation.
        card.points = {ostrakel::VizuCardPoint{.name = "End", .distanceM = 100, .depthM = 10}};
        const auto calc = ostrakel::VizuCards::calculate(session->store->tech(), card, std::nullopt,
                                                         false, false);
        QVERIFY(calc);
        browser->openPlan(calc->plan, card);
        // The host is told within the call, while the browser itself may go later, through the
        // event loop.
        QVERIFY(same(planners, 1));
        QTRY_VERIFY(!browser);
    }
};

TREVANOR_QT_MAIN(VizuCardScreensTest)
} // namespace trevanor::tests::vizu_card_screens_test
#include "vizu_card_screens_test.moc"
