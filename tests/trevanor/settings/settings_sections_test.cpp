// The settings sections: default breathing rates and factors, the measured rate, gas prices in
// both unit systems with the currency filter, and the certification switches.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/rec/rmv_factor_fields.hpp"
#include "trevanor/settings/settings_sections.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/gas/gas_prices.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace trevanor::tests::settings_sections_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// Enters text as a user would: selecting all makes the first key replace the old value, and Return
// commits the entry. Real key events also run the field's own input handling, which setting the
// text directly would bypass.
void type(QWidget& root, const QString& stem, const QString& text) {
    auto* edit = root.findChild<QLineEdit*>(stem + ".field");
    QVERIFY2(edit, qPrintable(stem));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

/// Where the message may break into lines at `width`: the first index of every line after the
/// first.
std::vector<int> breaks(const QString& message, const QFont& font, int width) {
    // Lays the text out as one paragraph, line by line. The width must be set on a line before the
    // next is created, because it decides how much text that line takes; an invalid line means the
    // text is used up. For "60 L/min" broken after the space, the second line starts at 3, so the
    // result is {3}. With WordWrap, a word wider than the line runs over instead of being split.
    QTextLayout layout(message, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    std::vector<int> out;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (line.textStart() > 0) {
            out.push_back(line.textStart());
        }
    }
    layout.endLayout();
    return out;
}

/// The left edges of the groups' number boxes, in the group's coordinates.
QList<int> boxEdges(QWidget& group) {
    QList<int> out;
    // Hidden fields are skipped because their position need not be laid out. mapTo brings boxes
    // nested at different depths into the same coordinates, so their x values can be compared.
    for (auto* field : group.findChildren<NumField*>()) {
        if (field->isVisibleTo(&group)) {
            out << field->lineEdit()->mapTo(&group, QPoint(0, 0)).x();
        }
    }
    return out;
}

} // namespace

// The tests act on the widgets and then read the result from the store, or change the store and
// read the widgets, so both directions of the binding are covered.
class SettingsSectionsTest : public QObject {
    Q_OBJECT

private slots:
    // Language and units are process-wide state shared by the tests. A test that switches them
    // puts English and metric back at its end, so that the next one starts from here.
    void initTestCase() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void currencyAndMeasuredRate() {
        struct Case {
            const char* typed;
            std::optional<std::string> stored;
        };
        // Signs, digits and spaces are dropped, the letters are raised to capitals and at most
        // three are kept: "€ eur1" gives EUR and "usdollar" gives USD. Cyrillic letters count as
        // letters too. Input without a letter, such as "€" or "12 ", gives no currency rather than
        // an empty one.
        const Case cases[] = {{"€ eur1", "EUR"},
                              {"€", std::nullopt},
                              {"usdollar", "USD"},
                              {"12 ", std::nullopt},
                              {"руб", "РУБ"}};
        for (const Case& c : cases) {
            QVERIFY2(GasPricesSection::currency(QString::fromUtf8(c.typed)) == c.stored, c.typed);
        }
        // A measured rate is taken as a whole number from 5 to 60: 63.7 comes down to 60, 4.2 goes
        // up to 5, and 18.5 rounds up to 19. NaN fails every ordered comparison, so its case pins
        // that it ends at 5 instead of passing through.
        const struct {
            double measured;
            double taken;
        } rates[] = {{63.7, 60}, {4.2, 5}, {18.5, 19}, {std::nan(""), 5}};
        for (const auto& r : rates) {
            QCOMPARE(BreathingSection::takenRate(r.measured), r.taken);
        }
    }

    // A directory at the file's path makes the write fail even when the tests run with full
    // rights, which a read-only file would not ensure.
    void aFailedSettingsWriteIsSaidOnce() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        // Cleared so that the wait below ends on the message for this write and not on an earlier
        // one.
        session->setShowMessage(false);
        // Something that is no file stands where each setting is written.
        fs::create_directories(folders.file("plandefaults.json"));
        fs::create_directories(folders.file("gasprices.json"));
        auto defaults = session->kits().planDefaults();
        defaults.sacBottom = 18;
        session->kits().savePlanDefaults(defaults);
        QTRY_VERIFY(session->showMessage());
        const std::string failed = session->message();
        QVERIFY(failed.find("plandefaults.json") != std::string::npos);
        // The spy starts after the first message, so it counts only what the second failure of the
        // same file would add.
        QSignalSpy messages(session.store.get(), &Store::messageChanged);
        defaults.sacBottom = 19;
        session->kits().savePlanDefaults(defaults);
        // Settings are written after a delay. Waiting twice that delay lets the second write be
        // tried and fail; checking the count at once would pass before anything had happened.
        QVERIFY(timersFired(2 * static_cast<int>(session.timing.settingsDelay.count())));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(session->kits().planDefaults().sacBottom, 19.0); // kept in memory
        // The silence holds for the file already named. A first failure of another file must still
        // be said.
        session->setShowMessage(false);
        auto prices = session->kits().gasPrices();
        prices.heliumPerL = 0.05;
        session->kits().setGasPrices(prices);
        QTRY_VERIFY(session->showMessage());
        QVERIFY(session->message().find("gasprices.json") != std::string::npos);
    }

    // Follows a rate and a factor from the keyboard to the stored defaults. The rate is committed
    // with Return and compared at once, while the factor gets no Return and is waited for.
    void breathingWritesTheDefaults() {
        Folders folders;
        Session session(folders);
        session->defaults().setBool("owUi181", true);
        BreathingSection section(*session.store);
        section.show();
        type(section, "settings.sacBottom", "18");
        QCOMPARE(session->kits().planDefaults().sacBottom, 18.0);
        auto* factors = section.findChild<RmvFactorFields*>("rmvFactors");
        QVERIFY(factors);
        // The factors read as the plan's rule lines write them, and a typed one is kept as typed.
        const auto defaults = session->kits().planDefaults();
        QCOMPARE(factors->bottomEdit()->text(), QString("1.5"));
        QCOMPARE(factors->decoEdit()->text(), QString("2"));
        factors->bottomEdit()->setFocus();
        factors->bottomEdit()->selectAll();
        QTest::keyClicks(factors->bottomEdit(), "1.25");
        QTRY_COMPARE(session->kits().planDefaults().sacBottomFactor, 1.25);
        QCOMPARE(session->kits().planDefaults().sacDecoFactor, defaults.sacDecoFactor);
        // Moving the focus away ends the edit of the bottom factor. Its text must stay "1.25" and
        // not be rewritten to one decimal, as the 1.5 above might suggest.
        factors->decoEdit()->setFocus();
        QCOMPARE(factors->bottomEdit()->text(), QString("1.25"));
        // No measured rate without logged dives.
        QVERIFY(!section.findChild<QWidget*>("settings.logRmv")->isVisibleTo(&section));
    }

    // The expected figures come from dividing by 28.316846592 litres per cubic foot. 20 L/min is
    // 0.7063 and reads 0.706; the product is 0.7063 × 1.5 = 1.059, so 1.06. Two decimals would not
    // do there, as a reader multiplying 0.71 would get 1.07. For 17.5 L/min they are enough: 0.618
    // reads 0.62, and 0.618 × 1.5 and 0.62 × 1.5 both round to 0.93.
    void aRateReadsOneFigureInItsFieldAndBesideItsProduct() {
        // The walk: the field read 0.71 cu ft/min beside "an RMV of 0.706 cu ft/min is planned
        // as 1.06", and the planners' line 0.71 again (0.71 × 1.5 makes 1.07).
        // The metric field read whole litres: 18 beside the planners' 17.5.
        // 17.5 × 1.5 is 26.25: the line reads 26.3, as the plan's breathing lines round it.
        const struct {
            const char* language;
            ostrakel::UnitSystem units;
            double bottomLpm;
            double decoLpm;
            const char* bottom;
            const char* deco;
            const char* product;
        } cases[] = {{"en", ostrakel::UnitSystem::imperial, 20, 15, "0.706", "0.53", "1.06"},
                     {"ru", ostrakel::UnitSystem::imperial, 20, 15, "0,706", "0,53", "1,06"},
                     {"en", ostrakel::UnitSystem::metric, 20, 15, "20", "15", "30"},
                     {"en", ostrakel::UnitSystem::metric, 17.5, 12.5, "17.5", "12.5", "26.3"},
                     {"ru", ostrakel::UnitSystem::metric, 17.5, 12.5, "17,5", "12,5", "26,3"},
                     {"en", ostrakel::UnitSystem::imperial, 17.5, 12.5, "0.62", "0.44", "0.93"}};
        for (const auto& c : cases) {
            // Set before the section is built, so its texts are made in the language of the case
            // from the start.
            ostrakel::I18n::setLanguage(c.language);
            Folders folders;
            Session session(folders);
            session->defaults().setBool("owUi181", true);
            ostrakel::Units::set(c.units);
            session->kits().setUnits(c.units);
            auto defaults = session->kits().planDefaults();
            // The defaults hold litres per minute in both unit systems; only the figures shown are
            // converted.
            defaults.sacBottom = c.bottomLpm;
            defaults.sacDeco = c.decoLpm;
            session->kits().savePlanDefaults(defaults);
            // The planner breathes the same rates: its line beside the fields must read them so.
            auto plan = session->tech();
            plan.settings.sacBottom = c.bottomLpm;
            plan.settings.sacDeco = c.decoLpm;
            session->setTech(plan);
            QVERIFY(session.settled());
            BreathingSection section(*session.store);
            section.show();
            const auto* bottom = section.findChild<NumField*>("settings.sacBottom");
            const auto* deco = section.findChild<NumField*>("settings.sacDeco");
            QVERIFY(bottom && deco);
            // The field writes its decimal sign by the process locale, the texts by the language.
            const auto digits = [](QString text) { return text.replace(QLatin1Char(','), '.'); };
            // Both sides are brought to a decimal point, so "0,706" and "0.706" agree here. The
            // label texts below are compared as they stand, so there the sign of the language does
            // count.
            QCOMPARE(digits(bottom->lineEdit()->text()), digits(QString::fromUtf8(c.bottom)));
            QCOMPARE(digits(deco->lineEdit()->text()), digits(QString::fromUtf8(c.deco)));
            const auto* summary = section.findChild<QLabel*>("breathFactors");
            QVERIFY(summary);
            const QString chain = summary->text();
            // The rate and its product must both appear in the one line, since the point is that a
            // reader can multiply the first and arrive at the second.
            QVERIFY2(chain.contains(QString::fromUtf8(c.bottom)) &&
                         chain.contains(QString::fromUtf8(c.product)),
                     qPrintable(chain));
            const QString planners = section.findChild<QLabel*>("settings.plannersRates")->text();
            QVERIFY2(planners.contains(QString::fromUtf8(c.bottom)), qPrintable(planners));
        }
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    // Prices are stored per litre whatever the units shown, so a change of units converts what is
    // typed and read but leaves the stored price alone.
    void pricesInBothSystems() {
        Folders folders;
        Session session(folders);
        GasPricesSection section(*session.store);
        section.show();
        auto* currency = section.findChild<QLineEdit*>("settings.prices.currency");
        currency->setFocus();
        // setText does not emit textEdited, which Qt sends only for edits by the user, so the
        // signal is emitted by hand. This gets the euro sign in without depending on a keyboard
        // layout.
        currency->setText(QString::fromUtf8("€ usd"));
        emit currency->textEdited(currency->text());
        QCOMPARE(session->kits().gasPrices().currency, std::string("USD"));
        type(section, "settings.prices.fee", "7.5");
        QCOMPARE(session->kits().gasPrices().fillFee, 7.5);

        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        // A price of 1 per cubic foot is 1 / 28.316846592, about 0.0353 per litre, and that is
        // what must be stored.
        type(section, "settings.prices.helium", "1");
        QVERIFY(std::fabs(session->kits().gasPrices().heliumPerL - 1 / 28.316846592) < 1e-9);
        // The fee is per fill in every system.
        QCOMPARE(session->kits().gasPrices().fillFee, 7.5);
        session->kits().setUnits(ostrakel::UnitSystem::metric);
        // The section built earlier has to follow the switch back to metric. value() is compared
        // rather than the text, which could be rounded.
        QVERIFY(std::fabs(section.findChild<NumField*>("settings.prices.helium")->value() -
                          1 / 28.316846592) < 1e-9);
        // Written once the typing pauses.
        QTRY_VERIFY(folders.exists("gasprices.json"));
    }

    // The languages and units vary the length of the labels beside the boxes, which is what could
    // push one box out of line with the others.
    void theNumberBoxesOfAGroupLineUp() {
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
        };
        const Case cases[] = {{"en", ostrakel::UnitSystem::metric},
                              {"ru", ostrakel::UnitSystem::metric},
                              {"en", ostrakel::UnitSystem::imperial},
                              {"de", ostrakel::UnitSystem::imperial}};
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            Folders folders;
            Session session(folders);
            session->kits().setUnits(c.units);
            BreathingSection breathing(*session.store);
            GasPricesSection prices(*session.store);
            // Both groups go through the same check, but boxes have to line up only within their
            // own group, not across the two.
            for (QWidget* group :
                 {static_cast<QWidget*>(&breathing), static_cast<QWidget*>(&prices)}) {
                group->resize(700, 400);
                group->show();
                // Positions mean something only once the window is exposed and the pending layout
                // work is done, so the edges are read after both.
                QVERIFY(QTest::qWaitForWindowExposed(group));
                settleLayouts();
                const auto edges = boxEdges(*group);
                // With no box or a single one, the comparison below would hold without showing
                // anything, so at least two are required.
                QVERIFY2(edges.size() >= 2, qPrintable(group->objectName()));
                QVERIFY2(std::all_of(edges.begin(), edges.end(),
                                     [&](int x) { return x == edges.front(); }),
                         qPrintable(group->objectName() + " " + c.language));
            }
        }
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    // Provokes the range message, finds the number and unit pairs in it, then lays the message out
    // at many widths and checks that no line starts inside such a pair.
    void aRangeMessageKeepsEachNumberWithItsUnit() {
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
        };
        const Case cases[] = {{"en", ostrakel::UnitSystem::metric},
                              {"ru", ostrakel::UnitSystem::metric},
                              {"en", ostrakel::UnitSystem::imperial}};
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            Folders folders;
            Session session(folders);
            session->kits().setUnits(c.units);
            BreathingSection section(*session.store);
            section.show();
            // 900 lies outside the allowed range in both unit systems, so the field rejects it and
            // keeps the message.
            type(section, "settings.sacBottom", "900");
            auto* field = section.findChild<NumField*>("settings.sacBottom");
            const QString message = field->rejected();
            QVERIFY2(!message.isEmpty(), c.language);
            const QString unit = section.findChild<QLabel*>("settings.sacBottom.unit")->text();
            QVERIFY(!unit.isEmpty());
            // Each number with its unit, each "5–60" range: spans no line may break inside.
            QString unitPattern;
            // Builds the unit's pattern one character at a time. A space may also be a no-break
            // space, and an invisible word joiner (U+2060) may follow any character, so a unit
            // like L/min still matches with a joiner after its slash.
            for (const QChar ch : unit) {
                unitPattern += ch == QLatin1Char(' ') ? QStringLiteral("[ \\x{00A0}]")
                                                      : QRegularExpression::escape(QString(ch));
                unitPattern += QStringLiteral("\\x{2060}?");
            }
            // Matches a number with optional decimals, then optionally an en dash and a second
            // number, then a space and the unit. "5–60 L/min" is thus one span from the 5 to the
            // end of the unit, not two.
            const QRegularExpression whole(QStringLiteral("[0-9]+(?:[.,][0-9]+)?\\x{2060}?"
                                                          "(?:\\x{2013}\\x{2060}?[0-9]+"
                                                          "(?:[.,][0-9]+)?)?[ \\x{00A0}]") +
                                           unitPattern);
            std::vector<std::pair<int, int>> spans;
            for (auto it = whole.globalMatch(message); it.hasNext();) {
                const auto match = it.next();
                // Offsets into the message, with the end one past the last character.
                spans.emplace_back(int(match.capturedStart()), int(match.capturedEnd()));
            }
            // Without a span the loops below would check nothing and still pass.
            QVERIFY2(!spans.empty(), qPrintable(message));
            // The label's own font is used, so that the text is measured as the label would draw
            // it.
            auto* note = section.findChild<QLabel*>("settings.sacBottom.err");
            // Where lines break depends on the width, so 65 widths from 16 to 400 pixels are tried
            // instead of relying on one that happens to fit.
            for (int width = 16; width <= 400; width += 6) {
                for (const int at : breaks(message, note->font(), width)) {
                    for (const auto& [from, to] : spans) {
                        // A break at either edge is allowed, since the span then stays whole on
                        // one line. For a span from 10 to 18, breaks at 10 and 18 pass and one at
                        // 14 fails.
                        QVERIFY2(at <= from || at >= to,
                                 qPrintable(QStringLiteral("%1 at %2 px: %3|%4")
                                                .arg(QString::fromLatin1(c.language))
                                                .arg(width)
                                                .arg(message.left(at), message.mid(at))));
                    }
                }
            }
        }
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void certificationSwitches() {
        Folders folders;
        Session session(folders);
        CertSettingsSection section(*session.store);
        section.show();
        auto* check = section.findChild<QCheckBox*>("settings.cert.check");
        // The starting state is read from the box rather than assumed, so the test holds whichever
        // way the check is set by default. The click must store the opposite as the user's own
        // choice.
        const bool was = check->isChecked();
        check->click();
        QCOMPARE(session->kits().certCheckUser(), std::optional<bool>(!was));
        QVERIFY(!section.findChild<QLabel*>("settings.cert.serverOff")->isVisibleTo(&section));
        section.findChild<QCheckBox*>("settings.cert.eqDontAsk")->click();
        QVERIFY(session->kits().eqDontAsk());
    }
};

TREVANOR_QT_MAIN(SettingsSectionsTest)
} // namespace trevanor::tests::settings_sections_test
#include "settings_sections_test.moc"
