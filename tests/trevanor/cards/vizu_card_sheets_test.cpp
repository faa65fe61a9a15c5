// The community cave card contribution sheets against the stand-in account server: opened
// inside the browser, their rows, sending and failures.
#include "vizu_card_screens_fixture.hpp"

namespace trevanor::tests::vizu_card_sheets_test {

using namespace vizu_card_screens_fixture;

class VizuCardSheetsTest : public QObject, CardScreensBase {
    Q_OBJECT

private slots:
    void init() { startSession(); }
    void cleanup() { session.reset(); }

    void sheetsOpenInsideTheBrowserAndComplete() {
        // The browser is modal: a sheet or notice opened from it is one of its pages, never a
        // second window over it, and each still completes from there.
        signIn();
        QWidget host;
        host.show();
        const auto site =
            siteWithId("3f0a7c7e-2b7c-4c41-9a53-8f5f3b1f2d10", ostrakel::SiteSource::user);
        QPointer<VizuCardBrowser> browser = VizuCardBrowser::present(*session->store, site, &host);
        QVERIFY(browser);
        const auto oneModal = [&](const char* step) {
            QWidgetList windows;
            for (auto* widget : QApplication::topLevelWidgets()) {
                if (widget->isVisible()) {
                    windows << widget;
                }
            }
            const bool only = windows.size() == 2 && windows.contains(&host) &&
                              windows.contains(browser.data()) &&
                              QApplication::activeModalWidget() == browser.data();
            if (!only) {
                qWarning("%s: %d visible windows", step, int(windows.size()));
            }
            return only;
        };
        QTRY_VERIFY(find<QPushButton>(browser, "vizuCard.browser.row.Card01abc"));
        QVERIFY(oneModal("list"));
        find<QPushButton>(browser, "vizuCard.browser.row.Card01abc")->click();
        QTRY_VERIFY(find<QPushButton>(browser, "vizuCard.edit"));

        // Each sheet is shown in the browser's page, the card screen beneath it.
        const auto shown = [&](const char* name) -> QDialog* {
            auto* sheet = find<QDialog>(browser, name);
            if (!sheet || !sheet->isVisible() || sheet->isWindow() || browser->sheets().empty() ||
                browser->sheets().back() != sheet) {
                return nullptr;
            }
            return sheet;
        };
        struct Case {
            const char* name;
            const char* button; ///< on the card screen, or "" for the list's propose
            const char* sheet;
            std::function<void(QDialog*)> complete;
            const char* notice; ///< the notice that follows, inside the browser too
        };
        const auto click = [](const char* name) {
            return [name](QDialog* sheet) { find<QPushButton>(sheet, name)->click(); };
        };
        const Case cases[] = {
            {"edit form cancelled", "vizuCard.edit", "vizuCard.form", click("vizuCard.form.cancel"),
             nullptr},
            {"confirm sent", "vizuCard.confirm", "vizuCard.confirmSheet",
             click("vizuCard.confirm.send"), "vizuCard.notice"},
            {"report sent", "vizuCard.report", "vizuCard.reportSheet",
             [](QDialog* sheet) {
                 find<QPlainTextEdit>(sheet, "vizuCard.report.reason")->setPlainText("Line cut");
                 find<QPushButton>(sheet, "vizuCard.report.send")->click();
             },
             "vizuCard.notice"},
            {"edit form sent", "vizuCard.edit", "vizuCard.form",
             [](QDialog* sheet) {
                 auto* name = find<QLineEdit>(sheet, "vizuCard.form.name");
                 name->setText("Dos Ojos system");
                 emit name->textEdited(name->text());
                 find<QCheckBox>(sheet, "vizuCard.form.consent")->setChecked(true);
                 find<QPushButton>(sheet, "vizuCard.form.send")->click();
             },
             "vizuCard.form.sent"},
            {"back leaves a sheet", "vizuCard.confirm", "vizuCard.confirmSheet",
             [&](QDialog*) { find<QPushButton>(browser, "vizuCard.browser.back")->click(); },
             nullptr},
            {"new card from the list", "", "vizuCard.form", click("vizuCard.form.cancel"), nullptr},
        };
        for (const auto& c : cases) {
            if (*c.button == 0) {
                browser->back();
                QTRY_VERIFY2(find<QPushButton>(browser, "vizuCard.browser.propose"), c.name);
                find<QPushButton>(browser, "vizuCard.browser.propose")->click();
            } else {
                find<QPushButton>(browser, c.button)->click();
            }
            QDialog* sheet = shown(c.sheet);
            QVERIFY2(sheet, c.name);
            QVERIFY2(oneModal(c.name), c.name);
            QVERIFY2(sheet->geometry().topLeft().y() == 0, c.name);
            settleLayouts();
            tests::keepShot(browser, (std::string("vizu_card_browser_sheet_") + c.sheet).c_str());
            c.complete(sheet);
            if (c.notice) {
                QTRY_VERIFY2(shown(c.notice), c.name);
                QVERIFY2(oneModal(c.name), c.name);
                QVERIFY2(same(browser->sheets().size(),
                              std::size_t(c.sheet == std::string("vizuCard.form") ? 2 : 1)),
                         c.name);
                auto* notice = qobject_cast<QMessageBox*>(shown(c.notice));
                QVERIFY2(notice, c.name);
                settleLayouts();
                tests::keepShot(browser,
                                (std::string("vizu_card_browser_notice_") + c.notice).c_str());
                notice->buttons().front()->click();
            }
            QTRY_VERIFY2(browser->sheets().empty(), c.name);
            QVERIFY2(oneModal(c.name), c.name);
            QVERIFY2(same(browser->stack().size(), std::size_t(*c.button == 0 ? 0 : 1)), c.name);
        }
        const auto confirmed = session->server.requests("POST", "/v1/cavecards/Card01abc/confirm");
        const auto reported = session->server.requests("POST", "/v1/cavecards/Card01abc/report");
        const auto edited = session->server.requests("POST", "/v1/cavecards/Card01abc/edits");
        QVERIFY(same(confirmed.size(), std::size_t(1)));
        QVERIFY(same(reported.size(), std::size_t(1)));
        QVERIFY(same(edited.size(), std::size_t(1)));
        browser->close();
        QTRY_VERIFY(!browser);
    }

    void formSheetRows() {
        struct Case {
            const char* name;
            std::vector<ostrakel::VizuCardPoint> points;
            std::optional<double> entryDepthM;
            double distanceM;
            double depthM;
        } cases[] = {
            {"no points, no entry depth", {}, std::nullopt, 100, 0},
            {"no points, entry depth", {}, 12.0, 100, 12},
            {"farthest plus 100, depth of the last",
             {ostrakel::VizuCardPoint{.distanceM = 150, .depthM = 20},
              ostrakel::VizuCardPoint{.distanceM = 80, .depthM = 9}},
             3.0,
             250,
             9},
        };
        for (const auto& c : cases) {
            ostrakel::VizuCard card;
            card.points = c.points;
            card.entryDepthM = c.entryDepthM;
            const auto next = VizuCardFormSheet::nextPoint(card);
            QVERIFY2(same(next.distanceM, c.distanceM) && same(next.depthM, c.depthM), c.name);
            QVERIFY2(same(next.kind, ostrakel::VizuCardPointKind::other), c.name);
        }

        ostrakel::VizuCard card;
        card.site.name = "Blue Hole";
        card.water = ostrakel::VizuWater::halocline;
        card.haloclineDepthM = 8;
        card.points.resize(39);
        for (std::size_t i = 0; i < card.points.size(); ++i) {
            card.points[i].name = "P" + std::to_string(i);
        }
        card.sources = {ostrakel::VizuCardSource{.title = "t", .accessed = "2024-01-02"}};
        VizuCardFormSheet sheet(*session->store, VizuCardFormRequest{.card = card});
        sheet.show();
        QVERIFY(same(find<QLabel>(&sheet, "vizuCard.form.title")->text().toStdString(),
                     ostrakel::I18n::text(Text::newCardFor, "Blue Hole")));
        auto* siteName = find<QLineEdit>(&sheet, "vizuCard.form.siteName");
        siteName->setText("Renamed");
        emit siteName->textEdited("Renamed");
        QVERIFY(same(sheet.card().site.name, std::string("Renamed")));
        QVERIFY(same(find<QLabel>(&sheet, "vizuCard.form.title")->text().toStdString(),
                     ostrakel::I18n::text(Text::newCardFor, "Blue Hole")));

        auto* add = find<QPushButton>(&sheet, "vizuCard.form.addPoint");
        QVERIFY(add->isEnabled());
        add->click();
        add = find<QPushButton>(&sheet, "vizuCard.form.addPoint");
        QVERIFY(same(sheet.card().points.size(), std::size_t(40)));
        QVERIFY(!add->isEnabled());
        find<QWidget>(&sheet, "vizuCard.form.point.0")
            ->findChild<QPushButton*>("vizuCard.form.pointRemove")
            ->click();
        QVERIFY(same(sheet.card().points.front().name, std::string("P1")));
        QVERIFY(find<QPushButton>(&sheet, "vizuCard.form.addPoint")->isEnabled());
        QVERIFY(same(find<QWidget>(&sheet, "vizuCard.form.point.0")
                         ->findChild<QLineEdit*>("vizuCard.form.pointName")
                         ->text(),
                     QString("P1")));

        // Fresh water takes the halocline depth away and hides its field.
        auto* water = find<QComboBox>(&sheet, "vizuCard.form.water");
        auto* halocline = find<VizuCardOptionalNumber>(&sheet, "vizuCard.form.halocline");
        QVERIFY(halocline->isVisible());
        water->setCurrentIndex(0);
        emit water->activated(0);
        QVERIFY(!sheet.card().haloclineDepthM);
        QVERIFY(!halocline->isVisible());
        water->setCurrentIndex(2);
        emit water->activated(2);
        QVERIFY(halocline->isVisible());
        QVERIFY(halocline->lineEdit()->text().isEmpty());

        auto* date = find<QWidget>(&sheet, "vizuCard.form.source.0")
                         ->findChild<QLineEdit*>("vizuCard.form.sourceDate");
        date->setText("");
        emit date->textEdited("");
        QVERIFY(!sheet.card().sources[0].accessed);
        find<QPushButton>(&sheet, "vizuCard.form.addSource")->click();
        QVERIFY(same(sheet.card().sources.back().accessed,
                     std::optional<std::string>(VizuCardDates::string(QDate::currentDate()))));
        QVERIFY(same(sheet.card().sources.back().type, ostrakel::VizuSourceType::openPublication));
        sheet.resize(740, 2400);
        settleLayouts();
        tests::keepShot(&sheet, "vizu_card_form");
    }

    void formSheetSending() {
        signIn();
        auto original = session->store->cards().cardClient().vizuCard("Card01abc");
        VizuCardFormSheet edit(*session->store,
                               VizuCardFormRequest{.original = original, .card = original});
        edit.show();
        auto* send = find<QPushButton>(&edit, "vizuCard.form.send");
        QVERIFY(!send->isEnabled());
        find<QCheckBox>(&edit, "vizuCard.form.consent")->setChecked(true);
        QVERIFY(send->isEnabled());
        auto* hazards = find<QPlainTextEdit>(&edit, "vizuCard.form.hazards");
        hazards->setPlainText("Changed");
        hazards->setPlainText(QString::fromStdString(original.hazards));
        session->server.clearRequests();
        send->click();
        QVERIFY(same(edit.error(), std::optional<std::string>(t(Text::errNoChanges))));
        QVERIFY(!edit.busy());
        QVERIFY(session->server.requests().empty());

        // A card that fails the check is never sent.
        auto* name = find<QLineEdit>(&edit, "vizuCard.form.name");
        name->setText(QString(130, 'x'));
        emit name->textEdited(name->text());
        send->click();
        QVERIFY(edit.error() && !edit.error()->empty());
        QVERIFY(edit.error() != std::optional<std::string>(t(Text::errNoChanges)));
        QVERIFY(session->server.requests().empty());

        name->setText("Dos Ojos system");
        emit name->textEdited(name->text());
        send->click();
        QVERIFY(edit.busy());
        QVERIFY(!send->isEnabled());
        QVERIFY(!edit.error());
        edit.send(); // ignored while busy
        QTRY_VERIFY(find<QMessageBox>(&edit, "vizuCard.form.sent"));
        QVERIFY(!edit.busy());
        const auto posted = session->server.requests("POST", "/v1/cavecards/Card01abc/edits");
        QVERIFY(same(posted.size(), std::size_t(1)));
        const auto changes = posted[0].json();
        QVERIFY(changes.dump().find("Dos Ojos system") != std::string::npos);
        QVERIFY(changes.dump().find("hazards") == std::string::npos);
        tests::keepShot(&edit, "vizu_card_form_sent");
        find<QMessageBox>(&edit, "vizuCard.form.sent")->accept();
        QTRY_VERIFY(!edit.isVisible());
    }

    void formSheetFailureKeepsEdits() {
        ostrakel::VizuCard card;
        card.name = "New cave";
        card.site.name = "Somewhere";
        card.site.latitude = 10;
        card.site.longitude = 10;
        card.sources = {ostrakel::VizuCardSource{}};
        VizuCardFormSheet sheet(*session->store, VizuCardFormRequest{.card = card});
        sheet.show();
        find<QCheckBox>(&sheet, "vizuCard.form.consent")->setChecked(true);
        find<QPushButton>(&sheet, "vizuCard.form.send")->click(); // not signed in
        QTRY_VERIFY(sheet.error().has_value() && !sheet.busy());
        QVERIFY2(same(*sheet.error(), t(Text::signIn)), sheet.error()->c_str());
        QVERIFY(same(sheet.card().name, std::string("New cave")));
        QVERIFY(find<QLabel>(&sheet, "vizuCard.form.error")->isVisible());
        QVERIFY(find<QPushButton>(&sheet, "vizuCard.form.send")->isEnabled());
    }
};

TREVANOR_QT_MAIN(VizuCardSheetsTest)
} // namespace trevanor::tests::vizu_card_sheets_test
#include "vizu_card_sheets_test.moc"
