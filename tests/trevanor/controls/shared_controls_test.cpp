// Flowing layout, severity lines, warning lists, metric cards, choice chips, the explainer
// sheet and the gas editor.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/controls/centred_column.hpp"
#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/explainer_button.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/inline_question.hpp"
#include "trevanor/controls/metric_card.hpp"
#include "trevanor/controls/modal_turn.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/warnings_view.hpp"
#include "trevanor/widgets/gas_editor.hpp"
#include "trevanor/widgets/int_field.hpp"

#include "controls_gallery.hpp"

#include "ostrakel/gas/gas_preset.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

#include <functional>

namespace trevanor::tests::shared_controls_test {

using namespace trevanor;
using ostrakel::Gas;
using ostrakel::PlanWarning;
using ostrakel::WarningSeverity;

namespace {

/// A fixed-size item for the layout's arithmetic.
class Box : public QWidget {
public:
    Box(QSize size, QWidget* parent) : QWidget(parent), size_(size) {}
    // The expected geometries further down follow from this size alone: a box holds no content and
    // no layout of its own that could ask for another.
    QSize sizeHint() const override { return size_; }

private:
    QSize size_;
};

// Replaces the whole text as a user would: the old text is selected so that the first key
// overwrites it, and Return commits the entry. The edit must exist, as it is used without a check;
// a lookup by a misspelt object name would crash here.
void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Sets just the window and its text colour and leaves the other roles as the application has them,
// so isDark has to give its answer from these two.
QPalette darkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(30, 30, 30));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    return p;
}

} // namespace

// Every slot builds its own widgets, so the slots can run alone or in another order. What they
// share is the process-wide language, which init sets again before each of them.
class SharedControlsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before every slot. It is needed because the last slot leaves the language
    // at German, while others compare English texts or build a note from the current language.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void flowRowsBreakOnlyWhenTheSumIsGreater() {
        using Sizes = QList<QSize>;
        // The first two items need 40 + 8 + 52 = 100, exactly the width, and stay together. The
        // third would make it 100 + 8 + 30 = 138, so it starts a new row.
        const auto rows = FlowLayout::arrange(Sizes{{40, 10}, {52, 10}, {30, 10}}, 100, 8);
        QCOMPARE(rows.size(), std::size_t{2});
        QCOMPARE(rows[0].items, (std::vector<int>{0, 1}));
        QCOMPARE(rows[0].width, 100);
        QCOMPARE(rows[1].items, (std::vector<int>{2}));

        // An item wider than the limit is neither dropped nor narrowed: 150 gets a row to itself.
        // Neither neighbour fits beside it, as 20 + 8 + 150 = 178. The measure is the widest row,
        // 150, and three heights with two gaps, 3 * 10 + 2 * 4 = 38.
        const auto wide = FlowLayout::arrange(Sizes{{20, 10}, {150, 10}, {20, 10}}, 100, 8);
        QCOMPARE(wide.size(), std::size_t{3});
        QCOMPARE(FlowLayout::measure(wide, 4), QSize(150, 38));

        // The greatest int stands for no limit, so the row arithmetic must not add to the width
        // and overflow. One row comes out: 40 + 8 + 52 + 8 + 30 = 138 wide and as high as its
        // tallest item, 30.
        const auto open = FlowLayout::arrange(Sizes{{40, 20}, {52, 30}, {30, 10}}, INT_MAX, 8);
        QCOMPARE(open.size(), std::size_t{1});
        QCOMPARE(FlowLayout::measure(open, 4), QSize(138, 30));
        // No items give no rows, and the measure must then be zero, without a gap being added or
        // taken away.
        QCOMPARE(FlowLayout::measure(FlowLayout::arrange({}, 100, 8), 4), QSize(0, 0));

        // Placed left-aligned, each item centred in its line's height.
        QWidget host;
        auto* flow = new FlowLayout(8, 4, &host);
        auto* a = new Box({40, 20}, &host);
        auto* b = new Box({52, 30}, &host);
        auto* c = new Box({150, 10}, &host);
        flow->addWidget(a);
        flow->addWidget(b);
        flow->addWidget(c);
        // The first row is 30 high, so the 20 high box sits (30 - 20) / 2 = 5 down, and the second
        // box starts at 40 + 8 = 48. The next row begins at 30 + 4 = 34, and its box keeps its 150
        // although the layout is only 100 wide. The whole height is 30 + 4 + 10 = 44.
        flow->setGeometry(QRect(0, 0, 100, 200));
        QCOMPARE(a->geometry(), QRect(0, 5, 40, 20));
        QCOMPARE(b->geometry(), QRect(48, 0, 52, 30));
        QCOMPARE(c->geometry(), QRect(0, 34, 150, 10));
        QCOMPARE(flow->heightForWidth(100), 44);
    }

    void theWheelOverAPagesMarginsScrollsItsColumn() {
        QWidget page;
        auto* row = new QHBoxLayout(&page);
        auto* area = new QScrollArea(&page);
        auto* tall = new QWidget;
        // Far taller than the 400 high page, so that the scroll bar has a range to move in.
        tall->setMinimumHeight(3000);
        area->setWidget(tall);
        // The fixed 200 between two stretches leaves nearly 300 free on either side of the 800
        // wide page, so the point at x = 40 lies well outside the column.
        area->setFixedWidth(200);
        row->addStretch(1);
        row->addWidget(area);
        row->addStretch(1);
        scrollFromMargins(&page, area);
        page.resize(800, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* bar = area->verticalScrollBar();
        // The start at 0 matters for the last check too: the value after the first turn is then
        // also the length of one turn.
        QCOMPARE(bar->value(), 0);
        // A turn down over the empty left side, where no widget takes it.
        const QPointF margin(40, 200);
        // An angle delta of -120 is one notch of a common wheel, turned down. The event is sent
        // straight to the page, as it would arrive there when no child takes it.
        QWheelEvent turn(margin, page.mapToGlobal(margin), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&page, &turn);
        QVERIFY(bar->value() > 0);
        // A turn over the column scrolls it as ever, once.
        const int before = bar->value();
        QWheelEvent inside(QPointF(100, 200), area->viewport()->mapToGlobal(QPointF(100, 200)),
                           QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(area->viewport(), &inside);
        // The same notch must move the bar by the same length again. If one notch scrolls by 60,
        // the bar stands at 60 and then at 120; a turn handled by both the area and the page would
        // take it to 180.
        QCOMPARE(bar->value() - before, before);
    }

    void severityColoursFollowTheAppearance() {
        // A default palette is the application's own, so this test needs to run under a light
        // appearance.
        const QPalette light;
        const QPalette dark = darkPalette();
        QVERIFY(!SeverityStyle::isDark(light));
        QVERIFY(SeverityStyle::isDark(dark));
        // warning and danger share colours; info is amber, translucent in the dark.
        for (const QPalette& p : {light, dark}) {
            QCOMPARE(SeverityStyle::text(WarningSeverity::warning, p),
                     SeverityStyle::text(WarningSeverity::danger, p));
            QCOMPARE(SeverityStyle::fill(WarningSeverity::warning, p),
                     SeverityStyle::fill(WarningSeverity::danger, p));
            // QColor keeps its channels as whole numbers, so 0.13 does not come back exactly and
            // is compared within a tolerance.
            QVERIFY(qAbs(SeverityStyle::fill(WarningSeverity::danger, p).alphaF() - 0.13) < 0.01);
        }
        QCOMPARE(SeverityStyle::fill(WarningSeverity::info, light).alphaF(), 1.0f);
        QVERIFY(qAbs(SeverityStyle::fill(WarningSeverity::info, dark).alphaF() - 0.2) < 0.01);
        QVERIFY(qAbs(SeverityStyle::text(WarningSeverity::info, light).redF() - 0.42) < 0.001);
        QVERIFY(qAbs(SeverityStyle::text(WarningSeverity::info, dark).greenF() - 0.82) < 0.001);
    }

    void warningsKeepTheirOrderAndLeaveOutTheScenarioNote() {
        WarningsView view;
        // An empty list hides the view itself, so that no blank space remains for it in the page.
        view.setWarnings({});
        QVERIFY(view.isHidden());
        // The note is built from the text table with its places filled in, so the view has to know
        // it by its filled form in the current language, not by a fixed string.
        const std::string note =
            ostrakel::I18n::text(ostrakel::TextId{1303}, "B1", "900 L", "B2", "700 L", "B1");
        view.setWarnings({PlanWarning(WarningSeverity::info, note)});
        // A list holding just the note is not an empty list: the view stays unhidden and has no
        // lines.
        QVERIFY(!view.isHidden());
        QCOMPARE(view.lineCount(), 0);
        // The note comes as a warning this time and as info before, so its severity must not
        // decide whether it is left out. It stands in the middle to show that the lines around it
        // close up.
        view.setWarnings({PlanWarning(WarningSeverity::danger, "CNS 120 %"),
                          PlanWarning(WarningSeverity::info, "Long stop"),
                          PlanWarning(WarningSeverity::warning, note),
                          PlanWarning(WarningSeverity::warning, "PO2 1.7 bar")});
        QCoreApplication::processEvents();
        const auto lines = view.findChildren<SeverityLine*>();
        QCOMPARE(view.lineCount(), 3);
        QStringList texts;
        // The order is read from the layout, since that is what the user sees; the order of child
        // objects need not match it.
        for (int i = 0; i < view.lineCount(); ++i) {
            texts << static_cast<SeverityLine*>(view.layout()->itemAt(i)->widget())->text();
        }
        // The info line stays between the danger and the warning: lines keep the order they were
        // given and are not sorted by severity.
        QCOMPARE(texts, (QStringList{"CNS 120 %", "Long stop", "PO2 1.7 bar"}));
    }

    void metricCardShrinksItsValueThenCutsIt() {
        MetricCard empty("Run time", "62 min", "", Qt::black);
        // An empty bottom text gets no label at all, so there are two labels here against three in
        // the next card.
        QCOMPARE(empty.findChildren<QLabel*>().size(), 2);
        MetricCard card("Gas", "12 345 678 901 234 L", "bottom", Qt::darkGreen);
        QCOMPARE(card.findChildren<QLabel*>().size(), 3);
        card.resize(120, card.sizeHint().height());
        // The card must be shown and its resize delivered before the scale is read, because the
        // scale depends on the width the label has been given.
        card.show();
        QCoreApplication::processEvents();
        QCOMPARE(card.valueLabel()->drawnScale(), 0.6);
        // Widening brings the value back to full size, so the scale has to be worked out anew from
        // the present width and not from the one before.
        card.resize(900, card.height());
        QCoreApplication::processEvents();
        QCOMPARE(card.valueLabel()->drawnScale(), 1.0);
    }

    void chipsSelectByValueAndWriteOnEveryPress() {
        ChoiceChips none({}, QVariant(1));
        QCOMPARE(none.chipCount(), 0);

        // Two options share the value 2 and none has 7. The selection 7 therefore marks no chip,
        // and 2 marks both of its chips: a chip is on when its value equals the selection,
        // whatever its place in the row.
        ChoiceChips chips({{"Fresh", 1}, {"EN 13319", 2}, {"Salt", 2}}, QVariant(7));
        chips.setStem("water");
        QVERIFY(!chips.chip(0)->isOn() && !chips.chip(1)->isOn() && !chips.chip(2)->isOn());
        chips.setSelection(2);
        QVERIFY(!chips.chip(0)->isOn() && chips.chip(1)->isOn() && chips.chip(2)->isOn());
        QVERIFY(chips.chip(1)->isChecked());

        // Two presses of the same chip must give two signals. The second finds the chip already on
        // and still writes, so a listener cannot take the signal as proof of a change.
        QSignalSpy written(&chips, &ChoiceChips::selectionWritten);
        chips.chip(0)->click();
        chips.chip(0)->click();
        QCOMPARE(written.count(), 2);
        QCOMPARE(written.at(1).at(0), QVariant(1));
        // A press on a chip that is on must not switch it off, as a plain checkable button would
        // do.
        QVERIFY(chips.chip(0)->isOn() && chips.chip(0)->isChecked());
        QVERIFY(!chips.chip(1)->isOn());
    }

    void aChipReachedByTheKeysShowsItAndTakesSpace() {
        // Off and on, as the keys meet a row of chips: the chip the focus is on is marked, and
        // Space chooses it.
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* before = new QLineEdit(&window);
        column->addWidget(before);
        auto* chips = new ChoiceChips({{"Fresh", 1}, {"Salt", 2}}, QVariant(2), &window);
        column->addWidget(chips);
        window.show();
        window.activateWindow();
        // A widget has the focus only in the active window, so waiting for the window to be
        // exposed would not be enough here.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The focus mark is tested by comparing pictures of a chip, so any visible difference will
        // do and no colour or line is fixed by the test.
        const auto picture = [](QWidget* chip) { return chip->grab().toImage(); };
        // These pictures are the measure for the later ones, so they must be taken while neither
        // chip has the focus. The line edit is there to hold the focus before the chips.
        const QImage offIdle = picture(chips->chip(0));
        const QImage onIdle = picture(chips->chip(1));
        before->setFocus();
        QTRY_VERIFY(before->hasFocus());
        QTest::keyClick(before, Qt::Key_Tab);
        QTRY_VERIFY(chips->chip(0)->hasFocus());
        QVERIFY2(picture(chips->chip(0)) != offIdle, "a chip not chosen shows its focus");
        QTest::keyClick(chips->chip(0), Qt::Key_Tab);
        QTRY_VERIFY(chips->chip(1)->hasFocus());
        QVERIFY2(picture(chips->chip(1)) != onIdle, "the chosen chip shows its focus");
        // The first chip must look exactly as it did at the start once the focus has moved on, so
        // no trace of the mark may stay behind.
        QCOMPARE(picture(chips->chip(0)), offIdle);
        QSignalSpy written(chips, &ChoiceChips::selectionWritten);
        // Going back to the chip that is not chosen makes Space a real change, from 2 to 1.
        QTest::keyClick(chips->chip(1), Qt::Key_Backtab);
        QTRY_VERIFY(chips->chip(0)->hasFocus());
        QTest::keyClick(chips->chip(0), Qt::Key_Space);
        QTRY_COMPARE(written.count(), 1);
        QCOMPARE(chips->selection(), QVariant(1));
    }

    void choosingAChipMovesNoChip() {
        // The widths cover a row that fits, a narrow one with long labels and one with four chips.
        // A chip whose wished size changed with its state would push its neighbours or alter where
        // the row breaks.
        const struct {
            const char* name;
            std::vector<ChoiceChips::Option> options;
            int width;
        } cases[] = {
            {"units, one row",
             {{QStringLiteral("Metric (m, bar, L, °C)"), 0},
              {QStringLiteral("Imperial (ft, psi, cu ft, °F)"), 1}},
             640},
            {"units in Russian, wrapping",
             {{QString::fromUtf8("Метрические (м, бар, л, °C)"), 0},
              {QString::fromUtf8("Имперские (фт, psi, куб. фт, °F)"), 1}},
             300},
            {"water, four short",
             {{QStringLiteral("Fresh 1.00"), 1},
              {QStringLiteral("EN 13319 1.02"), 2},
              {QStringLiteral("Sea 1.025"), 3},
              {QStringLiteral("Red Sea 1.03"), 4}},
             560},
        };
        for (const auto& c : cases) {
            QWidget window;
            auto* column = new QVBoxLayout(&window);
            auto* chips = new ChoiceChips(c.options, c.options.front().second, &window);
            column->addWidget(chips);
            column->addStretch(1);
            window.resize(c.width, 300);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            const auto places = [&] {
                std::vector<QRect> out;
                for (int i = 0; i < chips->chipCount(); ++i) {
                    out.push_back(chips->chip(i)->geometry());
                }
                return out;
            };
            const auto before = places();
            // Runs from the last chip to the first because the first is selected at the start;
            // this way the first click already changes the choice, and the first chip is chosen
            // again at the end.
            for (int i = chips->chipCount() - 1; i >= 0; --i) {
                QTest::mouseClick(chips->chip(i), Qt::LeftButton);
                // Sets the clicked value from outside as well, as an owner does that writes the
                // selection back, so both paths are covered.
                chips->setSelection(c.options[static_cast<std::size_t>(i)].second);
                // A layout asked for by the click waits as a posted event. It has to be carried
                // out before the places are read, or a shift would go unseen.
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
                QVERIFY2(places() == before, c.name);
            }
        }
    }

    void aWaitingBoxGetsItsTurnHoweverTheModalGoes() {
        struct Case {
            const char* name;
            bool dialog;
            std::function<void(QWidget*)> away;
        };
        const Case cases[] = {
            {"dialog finished", true, [](QWidget* m) { static_cast<QDialog*>(m)->reject(); }},
            {"dialog hidden", true, [](QWidget* m) { m->hide(); }},
            {"dialog destroyed", true, [](QWidget* m) { delete m; }},
            {"sheet hidden", false, [](QWidget* m) { m->hide(); }},
            {"sheet destroyed", false, [](QWidget* m) { delete m; }},
        };
        for (const auto& c : cases) {
            QWidget window;
            window.resize(400, 300);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The plain widget is modal like the dialog but has no finished signal, so for a sheet
            // only hiding and destruction can tell that it has gone.
            QWidget* modal = c.dialog ? new QDialog(&window) : new QWidget(&window, Qt::Dialog);
            modal->setWindowModality(Qt::WindowModal);
            modal->show();
            QTRY_COMPARE(ModalTurn::inTheWay(), modal);
            int turns = 0;
            QObject waiter;
            ModalTurn::afterClosed(modal, &waiter, [&turns] { ++turns; });
            // While the modal stands, the box waits.
            bool marked = false;
            // A zero timer fires when the event loop next comes round. Waiting for it gives a turn
            // called too early the chance to be counted before the check for none.
            QTimer::singleShot(0, &waiter, [&marked] { marked = true; });
            QTRY_VERIFY(marked);
            QVERIFY2(turns == 0, c.name);
            // Deleting the modal here also takes it out of the window's children, so the window
            // does not delete it again.
            c.away(modal);
            QTRY_VERIFY2(turns == 1, c.name);
            QVERIFY2(ModalTurn::inTheWay() == nullptr, c.name);
            // Nothing later gives a second turn.
            marked = false;
            // One ending can show itself in several ways: reject() both hides the dialog and
            // reports it finished. The extra pass through the loop would let a second call arrive,
            // and the count must stay at 1.
            QTimer::singleShot(0, &waiter, [&marked] { marked = true; });
            QTRY_VERIFY(marked);
            QVERIFY2(turns == 1, c.name);
        }
        // A modal hidden before anyone waits on it is in nobody's way.
        QWidget window;
        window.show();
        auto* hidden = new QWidget(&window, Qt::Dialog);
        hidden->setWindowModality(Qt::WindowModal);
        int turns = 0;
        // The modal was never shown, so no later hiding can release the waiter; the turn has to
        // come without one.
        ModalTurn::afterClosed(hidden, &window, [&turns] { ++turns; });
        QTRY_COMPARE(turns, 1);

        // An asker inside the modal is not called as the modal is put away on its way out: its
        // box would open over a window about to go.
        auto* editor = new QDialog(&window);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->setWindowModality(Qt::WindowModal);
        // The asker is a child of the editor and also the context given to afterClosed, so it dies
        // together with the modal it waits on.
        auto* inside = new QWidget(editor);
        editor->show();
        QTRY_COMPARE(ModalTurn::inTheWay(), editor);
        int insideTurns = 0;
        ModalTurn::afterClosed(editor, inside, [&insideTurns] { ++insideTurns; });
        // The editor deletes itself after reject(), so it is watched through a QPointer and its
        // plain pointer is not used again.
        const QPointer<QDialog> going(editor);
        editor->reject();
        QTRY_VERIFY(!going);
        // A call that must not happen needs time in which it could: one more pass through the loop
        // after the editor has gone, and only then is the count of 0 worth anything.
        bool marked = false;
        QTimer::singleShot(0, &window, [&marked] { marked = true; });
        QTRY_VERIFY(marked);
        QCOMPARE(insideTurns, 0);
    }

    void explainerSheetShowsTheParagraphsAndClosesOnOk() {
        QWidget window;
        auto* button =
            new ExplainerButton([] { return ostrakel::PlanInput::sampleCCR(); }, &window);
        window.show();
        QCOMPARE(button->text(),
                 QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{1349})));
        button->click();
        QVERIFY(button->isOpen());
        QDialog* sheet = button->sheet();
        QVERIFY(sheet->minimumWidth() >= 380 && sheet->minimumHeight() >= 420);
        QVERIFY(!sheet->findChildren<QLabel*>("explain.paragraph").isEmpty());
        sheet->findChild<QPushButton*>("explain.ok")->click();
        // The button is asked whether the sheet is open, so the test does not touch a sheet that
        // may have been deleted on closing.
        QTRY_VERIFY(!button->isOpen());
    }

    void aQuestionShowsEveryLineOfItsText() {
        // A long question in a narrow dialog: every line of the title, the text and the
        // answers lies inside the question's frame.
        const QString title = QStringLiteral("Для этого этапа нужна подготовка, которой нет в "
                                             "вашем профиле");
        const QString text = QStringLiteral(
            "Новый этап требует удостоверения, которого нет среди ваших карточек. Проверьте "
            "карточки в профиле или выберите другой этап: без подходящей подготовки план "
            "останется, но программа будет напоминать о нём при каждом изменении. Последняя "
            "строка этого текста должна быть видна целиком.");
        // The narrower the dialog, the more lines the text takes, so the height the labels need
        // differs between these widths.
        for (const int width : {240, 320, 480, 760}) {
            QDialog host;
            host.resize(width, 600);
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            auto* question = new InlineQuestion(&host, title, text);
            question->addButton(QStringLiteral("Всё равно оставить"));
            question->addButton(QStringLiteral("Проверить карточки"));
            question->ask();
            QTRY_VERIFY(question->isVisible());
            const QRect inside = question->contentsRect();
            for (const char* name : {"question.title", "question.text"}) {
                auto* label = question->findChild<QLabel*>(name);
                const QString what = QStringLiteral("%1 at %2").arg(name).arg(width);
                // heightForWidth gives the height the wrapped text needs at the width the label
                // really has. A lower label would cut its last line. The check is repeated for a
                // while because the layout may settle only after the question is shown.
                QTRY_VERIFY2(label->height() >= label->heightForWidth(label->width()),
                             qPrintable(what));
                QVERIFY2(inside.contains(label->geometry()), qPrintable(what));
            }
            for (auto* button : question->findChildren<QPushButton*>()) {
                QVERIFY2(inside.contains(button->geometry()), qPrintable(button->text()));
            }
            // The question as a whole must end inside the dialog too, or text that fits its frame
            // could still lie below the window's edge.
            QVERIFY(question->geometry().bottom() < host.height());
        }
    }

    void gasEditorFieldsGiveWay() {
        struct Step {
            const char* field;
            const char* text;
            Gas expected;
            int writes;
        };
        GasEditor editor(Gas(0.21, 0.35), true);
        // The stem is the first part of the children's object names, so it has to be set before a
        // lookup such as gas.o2.field can find anything.
        editor.setStem("gas");
        QCOMPARE(editor.nameText(), QStringLiteral("Tx21/35"));
        QVERIFY(editor.findChild<QWidget*>("gas.o2.help"));
        // The steps build on each other. From 21/35, oxygen 80 leaves room for 20 helium, so both
        // fractions are written; helium 90 then pushes oxygen down to 10. Oxygen 3 is refused and
        // writes nothing, while 5 fits beside 90 and is a single write. Helium 100 is refused
        // after pure oxygen, since it would leave no oxygen, but 95 leaves 5.
        const Step steps[] = {
            {"gas.o2.field", "80", {0.80, 0.20}, 2},  {"gas.he.field", "90", {0.10, 0.90}, 2},
            {"gas.o2.field", "3", {0.10, 0.90}, 0},   {"gas.o2.field", "5", {0.05, 0.90}, 1},
            {"gas.o2.field", "120", {0.05, 0.90}, 0}, {"gas.o2.field", "100", {1.0, 0.0}, 2},
            {"gas.he.field", "100", {1.0, 0.0}, 0},   {"gas.he.field", "95", {0.05, 0.95}, 2},
        };
        for (const Step& s : steps) {
            // A new spy for each step counts the writes of that step alone.
            QSignalSpy edited(&editor, &GasEditor::gasEdited);
            type(editor.findChild<QLineEdit*>(s.field), QString::fromLatin1(s.text));
            QVERIFY2(edited.count() == s.writes, s.text);
            QVERIFY2(qAbs(editor.gas().fO2 - s.expected.fO2) < 1e-12, s.text);
            QVERIFY2(qAbs(editor.gas().fHe - s.expected.fHe) < 1e-12, s.text);
        }
        // Nobody typed this 5 last: oxygen stood at 100 until helium 95 pushed it down, so the
        // other field has to show the new value too.
        QCOMPARE(editor.findChild<QLineEdit*>("gas.o2.field")->text(), QStringLiteral("5"));

        GasEditor halves(Gas(0.5, 0.5), false);
        halves.setStem("h");
        QVERIFY(!halves.findChild<QWidget*>("h.o2.help"));
        QSignalSpy edited(&halves, &GasEditor::gasEdited);
        // The typed 50 equals the present value and still counts as one write. Oxygen need not
        // give way, as 50 + 50 is exactly 100, so there is no second one.
        type(halves.findChild<QLineEdit*>("h.he.field"), "50");
        QCOMPARE(edited.count(), 1);

        halves.setGas(ostrakel::gas(ostrakel::GasPreset::o2));
        QCOMPARE(halves.nameText(), QStringLiteral("O2"));
    }

    void looksRightInEnglishAndGerman() {
        for (const char* language : {"en", "de"}) {
            // Set before the page is built, so that controls which take their texts while being
            // made already get this language.
            ostrakel::I18n::setLanguage(language);
            QWidget page;
            auto* column = new QVBoxLayout(&page);
            column->addWidget(new GasEditor(Gas(0.18, 0.45), true, &page));
            auto* cards = new QHBoxLayout;
            cards->addWidget(
                new MetricCard("Laufzeit", "62 min", "inkl. Abstieg", Qt::blue, &page));
            cards->addWidget(new MetricCard("CNS", "48 %", "", Qt::darkRed, &page));
            column->addLayout(cards);
            // The sentences given here stay German in both rounds; only texts the controls fetch
            // themselves change with the language. The long line has to wrap within the 380 of the
            // picture.
            column->addWidget(new SeverityLine("Info: Langer Dekompressionsstopp auf 6 m mit "
                                               "reinem Sauerstoff, bitte Luftpausen einplanen.",
                                               WarningSeverity::info, false, &page));
            column->addWidget(
                new SeverityLine("PO2 1,7 bar auf 40 m", WarningSeverity::warning, true, &page));
            column->addWidget(
                new SeverityLine("Gas reicht nicht", WarningSeverity::danger, false, &page));
            column->addWidget(new ChoiceChips(
                {{"Süßwasser", 1}, {"EN 13319", 2}, {"Salzwasser", 3}, {"Rotes Meer", 4}}, 2,
                &page));
            column->addWidget(
                new ExplainerButton([] { return ostrakel::PlanInput::sampleCCR(); }, &page));
            const QImage image =
                tests::renderControl(page, 380, QStringLiteral("shared-controls-") + language);
            // The test asks only that a picture came back. How the page looks is not compared with
            // anything, so a change in its look does not fail here.
            QVERIFY(!image.isNull());
        }
    }
};

TREVANOR_QT_MAIN(SharedControlsTest)
} // namespace trevanor::tests::shared_controls_test
#include "shared_controls_test.moc"
