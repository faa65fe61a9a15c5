// The hand-entered cylinders over a real guided model: adding rows, roles, typed numbers kept
// until Return, mixes rewritten by name and impossible ones refused, the check lines with the
// limit they used, the twenty-row stop, switch depths in feet and volume and fill in the diver's
// units.
#include "guided_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/manual_gas_view.hpp"
#include "trevanor/state/store_guided.hpp"

#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"

#include <QLabel>
#include <QPushButton>

namespace trevanor::tests::manual_gas_view_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ManualGas;
using ostrakel::ProvMode;

namespace {

// Reads the rows from the model's answers for the manual branch, not from the widgets. The result
// is a copy, so the tests call this again after an edit, and a set that was never written looks
// the same as an empty one.
std::vector<ManualGas> rowsOf(Store& store, ProvMode mode) {
    return store.guided()
        .duzedurid()
        .tree(mode)
        .answers.memory(ostrakel::GasBranch::manual)
        .manual.value_or(std::vector<ManualGas>{});
}

// Gives null when no line edit has that name. Callers use the result directly, so a row must exist
// before its fields are asked for.
QLineEdit* field(QWidget& root, const QString& name) {
    return root.findChild<QLineEdit*>(name);
}

// False for a hidden widget and for one that does not exist, so a negated check cannot tell the
// two apart. The view itself need not be on screen.
bool visible(QWidget& root, const QString& name) {
    auto* w = root.findChild<QWidget*>(name);
    return w && w->isVisibleTo(&root);
}

} // namespace

class ManualGasViewTest : public QObject {
    Q_OBJECT

private slots:
    void rowsRolesAndTheIncompleteSet() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        auto& model = session->guided().duzedurid();
        // Starts from a set that is written but empty. In that state the view shows the ppO2
        // limits and the notice about an incomplete set, but no warning banner.
        model.setManual(ProvMode::ocTech, {});
        ManualGasView view(session->guided(), ProvMode::ocTech);
        QVERIFY(visible(view, "plan.ppo2Limits"));
        QVERIFY(visible(view, "plan.manual.missing"));
        QVERIFY(!visible(view, "plan.manual.warnBanner"));
        // The same button is pressed twice and the roles come from the order: the first row
        // becomes the bottom gas, the second a deco gas. That is why row 0 shows no switch depth
        // and row 1 does.
        QTest::mouseClick(view.findChild<QPushButton*>("plan.manual.add"), Qt::LeftButton);
        QTest::mouseClick(view.findChild<QPushButton*>("plan.manual.add"), Qt::LeftButton);
        auto rows = rowsOf(*session.store, ProvMode::ocTech);
        QCOMPARE(rows.size(), std::size_t{2});
        QVERIFY(rows[0].isBottom() && !rows[1].isBottom());
        QVERIFY(!visible(view, "plan.manual.depth.0"));
        QVERIFY(visible(view, "plan.manual.depth.1"));
        QVERIFY(view.findChild<QPushButton*>("plan.manual.bottom.0")->isChecked());
        QVERIFY(view.findChild<QPushButton*>("plan.manual.deco.1")->isChecked());
        QTest::mouseClick(view.findChild<QPushButton*>("plan.manual.x2.0"), Qt::LeftButton);
        QCOMPARE(rowsOf(*session.store, ProvMode::ocTech)[0].count, std::int64_t{2});
        // Row numbers are part of the widget names, so after this removal the former row 1 answers
        // to the names ending in 0.
        QTest::mouseClick(view.findChild<QPushButton*>("plan.manual.remove.0"), Qt::LeftButton);
        QCOMPARE(rowsOf(*session.store, ProvMode::ocTech).size(), std::size_t{1});

        // Rebreather chips name the bailout.
        ManualGasView ccr(session->guided(), ProvMode::ccrTech);
        // The rebreather view was built before this set was written, so its row can appear only if
        // the view follows the model. The values in braces are gas, switch depth, litres, count
        // and fill in bar, and a sixth one, where given, is the role.
        model.setManual(ProvMode::ccrTech, {ManualGas{"Tx 21/35", {}, 11.1, 1, 200}});
        QVERIFY(view.findChild<QPushButton*>("plan.manual.bottom.0"));
        QCOMPARE(ccr.findChild<QPushButton*>("plan.manual.bottom.0")->text(),
                 QString("Bailout · bottom"));
    }

    void typedNumbersAndMixes() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        auto& model = session->guided().duzedurid();
        model.setManual(ProvMode::ocTech, {ManualGas{"Tx21/35", {}, 12.0, 1, 200}});
        ManualGasView view(session->guided(), ProvMode::ocTech);
        // Reads the stored name afresh on each call, so the comparisons below see what the model
        // holds after the latest Return and not what a field displays.
        const auto gas = [&] {
            return QString::fromStdString(rowsOf(*session.store, ProvMode::ocTech)[0].gas);
        };
        // Typing one share rewrites the name around the other. From Tx21/35, oxygen 32 gives
        // Tx32/35; helium 0 then drops the trimix form and gives EAN32; oxygen 21 without helium
        // becomes Air.
        typeAndReturn(field(view, "plan.manual.o2.0"), "32");
        QCOMPARE(gas(), QString("Tx32/35"));
        typeAndReturn(field(view, "plan.manual.he.0"), "0");
        QCOMPARE(gas(), QString("EAN32"));
        typeAndReturn(field(view, "plan.manual.o2.0"), "21");
        QCOMPARE(gas(), QString("Air"));
        typeAndReturn(field(view, "plan.manual.he.0"), "35");
        // 70 % oxygen on top of 35 % helium would make 105 %. The mix is refused, the stored gas
        // stays Tx21/35 from the step before, and the row says so.
        typeAndReturn(field(view, "plan.manual.o2.0"), "70");
        QCOMPARE(gas(), QString("Tx21/35"));
        QVERIFY(visible(view, "plan.manual.mixRefused.0"));

        // This pointer is used through several edits and a Return, so the test also relies on the
        // field not being replaced while the diver is typing in it.
        auto* volume = field(view, "plan.manual.vol.0");
        volume->setFocus();
        volume->selectAll();
        QTest::keyClick(volume, Qt::Key_Backspace);
        QTest::keyClick(volume, Qt::Key_4);
        // The field shows 4 at this point but the model still holds 12 litres. Storing on each key
        // press would put a half-typed number into the plan.
        QCOMPARE(*rowsOf(*session.store, ProvMode::ocTech)[0].volumeL, 12.0);
        QTest::keyClick(volume, Qt::Key_0);
        QCOMPARE(volume->text(), QString("40"));
        QTest::keyClick(volume, Qt::Key_Return);
        // Return does not store 40 either: the volume stays at 12. The 25 typed next is taken,
        // which shows that the field still works after a refused number.
        QCOMPARE(*rowsOf(*session.store, ProvMode::ocTech)[0].volumeL, 12.0);
        typeAndReturn(volume, "25");
        QCOMPARE(*rowsOf(*session.store, ProvMode::ocTech)[0].volumeL, 25.0);
        // The entry 2,5 leaves the stored fill at 200 bar.
        typeAndReturn(field(view, "plan.manual.bar.0"), "2,5");
        QCOMPARE(*rowsOf(*session.store, ProvMode::ocTech)[0].startBar, 200.0);
    }

    void volumeAndFillInTheDiversUnits() {
        // Stored litres and bar; shown and typed in the diver's units, cubic feet counted at
        // the row's fill. An aluminium 80 holds about 11.1 L at 207 bar.
        struct Case {
            const char* name;
            ostrakel::UnitSystem system;
            const char* volumeUnit;
            const char* fillUnit;
            const char* shownFill; ///< of 200 bar
            const char* typedFill;
            double fillBar;
            const char* typedVolume;
            // The stored litres are checked against a range, because the imperial value is
            // converted from cubic feet and depends on the fill, and so does not land on a round
            // figure.
            double lowL;
            double highL;
        };
        // The shown fill is 200 bar times about 14.504, which is 2901 psi. Going the other way,
        // 3000 psi is about 206.84 bar, within the 0.2 allowed around 206.8.
        const Case cases[] = {
            {"metric", ostrakel::UnitSystem::metric, ", L", " bar", "200", "207", 207, "11.1",
             11.05, 11.15},
            {"imperial", ostrakel::UnitSystem::imperial, ", cu ft", " psi", "2901", "3000", 206.8,
             "80", 10.5, 11.8},
        };
        for (const auto& c : cases) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage("en");
            ostrakel::Units::set(c.system);
            Folders folders;
            Session session(folders);
            session->guided().duzedurid().setManual(ProvMode::ocTech,
                                                    {ManualGas{"Air", {}, 12.0, 1, 200}});
            ManualGasView view(session->guided(), ProvMode::ocTech);
            auto* volume = field(view, "plan.manual.vol.0");
            auto* fill = field(view, "plan.manual.bar.0");
            QVERIFY2(volume->placeholderText().endsWith(QLatin1String(c.volumeUnit)),
                     qPrintable(QStringLiteral("%1: %2").arg(c.name, volume->placeholderText())));
            QVERIFY2(fill->placeholderText().endsWith(QLatin1String(c.fillUnit)),
                     qPrintable(QStringLiteral("%1: %2").arg(c.name, fill->placeholderText())));
            QCOMPARE(fill->text(), QString(c.shownFill));
            // The fill goes in before the volume because it is the divisor: 80 cu ft is about 2265
            // litres of free gas, and 2265 / 206.8 gives a cylinder of about 10.95 litres, inside
            // the range of 10.5 to 11.8.
            typeAndReturn(fill, c.typedFill);
            QVERIFY2(std::abs(*rowsOf(*session.store, ProvMode::ocTech)[0].startBar - c.fillBar) <
                         0.2,
                     c.name);
            // The field is looked up by name again, not through the pointer taken earlier, so this
            // step holds even if the row was rebuilt when the fill changed.
            typeAndReturn(field(view, "plan.manual.vol.0"), c.typedVolume);
            const double litres = *rowsOf(*session.store, ProvMode::ocTech)[0].volumeL;
            QVERIFY2(litres > c.lowL && litres < c.highL,
                     qPrintable(QStringLiteral("%1: %2 L").arg(c.name).arg(litres)));
            // The number is stored in litres and converted back for display, and the round trip
            // has to end at the text that was typed.
            QCOMPARE(field(view, "plan.manual.vol.0")->text(), QString(c.typedVolume));
        }
    }

    void anEmptyFillShowsTheFillItIsPlannedAt() {
        // No fill typed: the empty field names the default, a round figure of the diver's
        // units, and the plan counts the cylinder at exactly that (never a hidden 2 901 psi).
        struct Case {
            const char* name;
            ostrakel::UnitSystem system;
            const char* hint;
            const char* planned;
            const char* line; ///< the row's size line: an imperial cylinder at the same fill
        };
        // The size line tells the two defaults apart. At 3000 psi, 11.1 litres hold about 11.1 x
        // 206.84 = 2296 litres, or 81 cu ft; at 200 bar they would hold 2220 litres, or about 78
        // cu ft.
        const Case cases[] = {
            {"metric", ostrakel::UnitSystem::metric, "200 bar", "200", "11.1 L Air"},
            {"imperial", ostrakel::UnitSystem::imperial, "3000 psi", "3000", "81 cu ft Air"},
        };
        for (const auto& c : cases) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage("en");
            ostrakel::Units::set(c.system);
            Folders folders;
            Session session(folders);
            const std::vector<ManualGas> rows{ManualGas{"Air", {}, 11.1, 1, {}}};
            session->guided().duzedurid().setManual(ProvMode::ocTech, rows);
            ManualGasView view(session->guided(), ProvMode::ocTech);
            // Takes out the narrow no-break space that formatted numbers can carry between digit
            // groups. The ordinary space before the unit is a different character and stays, so
            // the expected text is still "3000 psi".
            const auto plain = [](QString text) { return text.remove(QChar(0x202F)); };
            QCOMPARE(field(view, "plan.manual.bar.0")->text(), QString());
            QCOMPARE(plain(field(view, "plan.manual.bar.0")->placeholderText()), QString(c.hint));
            QCOMPARE(plain(view.findChild<QLabel*>("plan.manual.line.0")->text()), QString(c.line));
            // An empty fill does not make the set incomplete, since the default stands in for it.
            QVERIFY2(!visible(view, "plan.manual.missing"), c.name);
            // Feeds the same rows straight to the mapper, without the view, to see the pressure
            // the plan will use. The lambda supplies ids for what the mapper creates.
            const auto planned = ostrakel::DuzeduridMapper::manualInput(
                ostrakel::PlanInput::sampleTech(), rows, false,
                [] { return ostrakel::Uuid::random(); });
            QCOMPARE(planned.cylinders.size(), std::size_t{1});
            // The planned pressure is held in bar and turned back into the diver's units here. In
            // the imperial case a plan made at 200 bar would read 2901 and fail.
            QCOMPARE(plain(q(ostrakel::Units::number(planned.cylinders[0].startPressureBar,
                                                     ostrakel::UnitQuantity::pressure))),
                     QString(c.planned));
        }
    }

    void aNewRowShowsWhatWasTypedInEitherOrder() {
        // A new row has neither volume nor fill; whichever the diver types first, both read
        // back as typed once the other is in (the walk saw 3000 psi come back as 2999 and
        // 85 cu ft typed before the fill as 99).
        struct Case {
            const char* name;
            ostrakel::UnitSystem system;
            // Chooses which of the two fields is typed first; the checks afterwards are the same
            // for both orders.
            bool volumeFirst;
            const char* volume;
            const char* fill;
        };
        const Case cases[] = {
            {"imperial, volume first", ostrakel::UnitSystem::imperial, true, "85", "3400"},
            {"imperial, fill first", ostrakel::UnitSystem::imperial, false, "40", "3000"},
            {"imperial, a low fill", ostrakel::UnitSystem::imperial, true, "80", "2400"},
            {"metric, volume first", ostrakel::UnitSystem::metric, true, "12", "232"},
            {"metric, fill first", ostrakel::UnitSystem::metric, false, "11.1", "207"},
        };
        for (const auto& c : cases) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage("en");
            ostrakel::Units::set(c.system);
            Folders folders;
            Session session(folders);
            session->guided().duzedurid().setManual(ProvMode::ocTech, {});
            ManualGasView view(session->guided(), ProvMode::ocTech);
            QTest::mouseClick(view.findChild<QPushButton*>("plan.manual.add"), Qt::LeftButton);
            // Both fields must start empty. If a new row came with a fill of its own, the
            // volume-first cases would no longer test a volume that has no fill to be counted at.
            QVERIFY2(field(view, "plan.manual.vol.0")->text().isEmpty(), c.name);
            QVERIFY2(field(view, "plan.manual.bar.0")->text().isEmpty(), c.name);
            if (c.volumeFirst) {
                typeAndReturn(field(view, "plan.manual.vol.0"), c.volume);
                typeAndReturn(field(view, "plan.manual.bar.0"), c.fill);
            } else {
                typeAndReturn(field(view, "plan.manual.bar.0"), c.fill);
                typeAndReturn(field(view, "plan.manual.vol.0"), c.volume);
            }
            // Cubic feet depend on the fill, so the volume-first cases are the hard ones. If 85 cu
            // ft were fixed as litres at 3000 psi, the later fill of 3400 would make them read
            // about 96, by plain proportion.
            QCOMPARE(field(view, "plan.manual.vol.0")->text(), QString(c.volume));
            QCOMPARE(field(view, "plan.manual.bar.0")->text(), QString(c.fill));
            // The stored fill shows as typed wherever the plan names it.
            const auto digits = [](const std::string& shown) {
                // Drops the digit group separator, so that a grouped number can be compared with
                // the plain digits that were typed.
                auto text = QString::fromStdString(shown);
                text.remove(QChar(0x202F));
                return text;
            };
            const auto row = rowsOf(*session.store, ProvMode::ocTech)[0];
            // A fill kept in whole bar would fail here: 3400 psi is about 234.4 bar, and 234 bar
            // reads back as 3394. Both formatters have to return the typed figure, so the stored
            // value must keep its fraction.
            QCOMPARE(
                digits(ostrakel::Units::number(*row.startBar, ostrakel::UnitQuantity::pressure)),
                QString(c.fill));
            QCOMPARE(
                digits(ostrakel::Units::numberUp(*row.startBar, ostrakel::UnitQuantity::pressure)),
                QString(c.fill));
        }
    }

    void checkLinesNameTheirLimitAndTheBanner() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        auto& model = session->guided().duzedurid();
        model.setPpO2Limits(ProvMode::ocTech, 1.2, 1.6);
        // Three rows for three outcomes: EAN50 without a role, which goes over its limit; a deco
        // gas with its switch depth at 21 m; and a name that cannot be read as a gas.
        model.setManual(ProvMode::ocTech, {ManualGas{"EAN50", {}, 12.0, 1, 200},
                                           ManualGas{"Tx 18/45", 21.0, 7.0, 1, 200, "deco"},
                                           ManualGas{"nonsense", {}, 7.0, 1, 200}});
        ManualGasView view(session->guided(), ProvMode::ocTech);
        const auto checks = model.manualChecks(ProvMode::ocTech);
        QVERIFY(checks.size() >= 1 && checks[0].ppO2High);
        // The warning and hint labels carry no row number in their names, so the search starts
        // from the row's own frame. Searching the whole view could return a label of another row.
        auto* warn =
            view.findChild<QFrame*>("plan.manual.row.0")->findChild<QLabel*>("plan.manual.warn");
        QVERIFY(warn);
        // The expected ending is built from the limit the check itself reports, with one decimal,
        // so the line has to name the limit that was really applied. The next check makes sure
        // that this is not the looser 1.6.
        QVERIFY2(warn->text().endsWith(
                     "> " + q(ostrakel::I18n::decimal(checks[0].limit, ostrakel::Digits{1}))),
                 qPrintable(warn->text()));
        QVERIFY(!warn->text().endsWith("> 1.6"));
        QVERIFY(visible(view, "plan.manual.warnBanner"));
        QVERIFY(view.findChild<QLabel*>("plan.manual.warnBanner")->text().contains("Cylinder 1"));
        auto* hint =
            view.findChild<QFrame*>("plan.manual.row.2")->findChild<QLabel*>("plan.manual.ok");
        // An unreadable name still gets a hint with a suggested gas, while the row's title shows a
        // dash in place of the gas.
        QVERIFY(hint->text().startsWith("? EAN32"));
        QCOMPARE(view.findChild<QLabel*>("plan.manual.title.2")->text().contains("\u2014"), true);
    }

    void rowTitlesAreHeadingsAndTheBannerNamesThemInItsSentence() {
        LocaleGuard locale;
        Folders folders;
        Session session(folders);
        auto& model = session->guided().duzedurid();
        model.setPpO2Limits(ProvMode::ocTech, 1.2, 1.6);
        // The rows are stored once and shared by the three languages, as only the wording differs.
        // The second row has an empty gas name, which the title shows as a dash.
        model.setManual(ProvMode::ocTech,
                        {ManualGas{"EAN50", {}, 12.0, 1, 200}, ManualGas{"", {}, 7.0, 1, 200}});
        struct Case {
            const char* language;
            const char* first;
            const char* second;
            const char* inBanner;
        };
        // In Russian the title begins with a capital, but inside the banner's sentence the same
        // words are lower case. The English and German banner texts keep the capital, so one rule
        // for all languages would fail one of these rows.
        const Case cases[] = {
            {"ru", "Баллон 1 (EAN50)", "Баллон 2 (\u2014)", "баллон 1 (EAN50)"},
            {"en", "Cylinder 1 (EAN50)", "Cylinder 2 (\u2014)", "Cylinder 1 (EAN50)"},
            {"de", "Flasche 1 (EAN50)", "Flasche 2 (\u2014)", "Flasche 1 (EAN50)"},
        };
        for (const auto& c : cases) {
            // The language is set before the view is built, and a new view is made for each case,
            // so the test does not depend on an open view changing its language.
            ostrakel::I18n::setLanguage(c.language);
            ManualGasView view(session->guided(), ProvMode::ocTech);
            QCOMPARE(view.findChild<QLabel*>("plan.manual.title.0")->text(),
                     QString::fromUtf8(c.first));
            QCOMPARE(view.findChild<QLabel*>("plan.manual.title.1")->text(),
                     QString::fromUtf8(c.second));
            const auto banner = view.findChild<QLabel*>("plan.manual.warnBanner")->text();
            QVERIFY2(banner.contains(QString::fromUtf8(c.inBanner)), qPrintable(banner));
        }
    }

    void addButtonIsNamedInEveryLanguage() {
        LocaleGuard locale;
        Folders folders;
        Session session(folders);
        const struct {
            const char* language;
            const char* text;
        } cases[] = {
            {"ru", "+ Баллон"},  {"en", "+ Cylinder"}, {"de", "+ Flasche"},
            {"es", "+ Botella"}, {"zh", "+ 气瓶"},     {"zh-Hant", "+ 氣瓶"},
        };
        for (const auto& c : cases) {
            // Each language gets a view of its own. The expected texts are read as UTF-8 because
            // some of them are not ASCII.
            ostrakel::I18n::setLanguage(c.language);
            ManualGasView view(session->guided(), ProvMode::ocTech);
            QCOMPARE(view.findChild<QPushButton*>("plan.manual.add")->text(),
                     QString::fromUtf8(c.text));
        }
        ostrakel::I18n::setLanguage("en");
    }

    void twentyRowsAtMostAndSwitchDepthInFeet() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        Folders folders;
        Session session(folders);
        auto& model = session->guided().duzedurid();
        model.setManual(ProvMode::ocTech, {ManualGas{"Air", {}, 12.0, 1, 200},
                                           ManualGas{"EAN50", 21.0, 7.0, 1, 200, "deco"}});
        ManualGasView view(session->guided(), ProvMode::ocTech);
        // The switch depth is stored in metres and shown in whole feet: 21 m is 68.9 ft, shown as
        // 69.
        QCOMPARE(field(view, "plan.manual.depth.1")->text(), QString("69"));
        // 657 ft is about 200.25 m and is accepted. The 700 ft typed next is about 213.4 m and is
        // refused, so the stored depth stays where 657 put it.
        typeAndReturn(field(view, "plan.manual.depth.1"), "657");
        QVERIFY(std::abs(*rowsOf(*session.store, ProvMode::ocTech)[1].switchDepth - 200.25) < 0.1);
        typeAndReturn(field(view, "plan.manual.depth.1"), "700");
        QVERIFY(std::abs(*rowsOf(*session.store, ProvMode::ocTech)[1].switchDepth - 200.25) < 0.1);
        auto* add = view.findChild<QPushButton*>("plan.manual.add");
        // Two rows and 25 presses would make 27, well past the stop. Once the limit is reached the
        // button is disabled and further clicks do nothing, so the count rests at maxRows and the
        // notice appears.
        for (int i = 0; i < 25; ++i) {
            QTest::mouseClick(add, Qt::LeftButton);
        }
        QCOMPARE(rowsOf(*session.store, ProvMode::ocTech).size(), ManualGasView::maxRows);
        QVERIFY(!add->isEnabled());
        QVERIFY(visible(view, "plan.manual.limit"));
    }
};

TREVANOR_QT_MAIN(ManualGasViewTest)
} // namespace trevanor::tests::manual_gas_view_test
#include "manual_gas_view_test.moc"
