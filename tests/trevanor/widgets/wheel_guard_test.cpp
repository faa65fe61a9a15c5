// The wheel scrolls a long form past every kind of control without changing one (a tab bar's
// page among them); a control the diver gave the keyboard focus takes the wheel.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/widgets/wheel_guard.hpp"

#include "trevanor/widgets/int_field.hpp"
#include "trevanor/widgets/num_field.hpp"

#include <QApplication>
#include <QComboBox>
#include <QDial>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

namespace trevanor::tests::wheel_guard_test {

namespace trevanor::tests {

namespace {

/// One wheel notch down at the centre of `target`, delivered as the application delivers a
/// wheel event from the window system: to the widget under the pointer, then to each parent
/// in turn while none accepts it. (A sent event is never passed on to the parents.)
void wheelDown(QWidget* target) {
    // Starts at the centre in the target's own coordinates; the loop shifts this point as it
    // climbs, while the global point stays the same.
    QPointF local(target->width() / 2.0, target->height() / 2.0);
    const QPointF global = target->mapToGlobal(local);
    for (QWidget* w = target; w != nullptr;) {
        // Built anew for each receiver, since the local position differs. An angle delta of -120
        // is one notch towards the user.
        QWheelEvent event(local, global, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // A new event counts as accepted, so it is cleared first: otherwise a receiver that leaves
        // the flag alone would seem to have taken the wheel.
        event.ignore();
        // True also when an event filter stops the event. A filter that stops it but leaves it
        // ignored therefore still sends the wheel on to the parent.
        const bool handled = QApplication::sendEvent(w, &event);
        if ((handled && event.isAccepted()) || w->isWindow()) {
            break;
        }
        // pos() is measured in the parent, so adding it gives the same point there: (40, 10) in a
        // child at (20, 300) becomes (60, 310).
        local += w->pos();
        w = w->parentWidget();
    }
}

/// A long form in a scroll area: every control type between tall spacers.
struct Form {
    QScrollArea area;
    // The plain pointers below are owned through Qt: the layout makes the controls children of the
    // page, and setWidget() hands the page to the scroll area, which goes with the form.
    QWidget* page = new QWidget;
    QLineEdit* typing = new QLineEdit;
    QSpinBox* spin = new QSpinBox;
    QDoubleSpinBox* doubleSpin = new QDoubleSpinBox;
    QComboBox* combo = new QComboBox;
    QComboBox* editableCombo = new QComboBox;
    QSlider* slider = new QSlider(Qt::Horizontal);
    QDial* dial = new QDial;
    QTabBar* tabs = new QTabBar;
    NumField* num = new NumField(NumField::Options{.label = QStringLiteral("Depth"),
                                                   .format = {.step = 1, .lower = 0, .upper = 100}},
                                 30);
    IntField* integer = new IntField(
        IntField::Options{.label = QStringLiteral("Minutes"), .lower = 0, .upper = 99}, 25);

    Form() {
        auto* column = new QVBoxLayout(page);
        // Left out of controls(), so it can hold the focus at the top while the others are
        // scrolled past.
        column->addWidget(typing);
        spin->setRange(0, 100);
        // The controls start away from both ends of their range, here and below. At an end, a
        // notch might change nothing and hide a control that took the wheel.
        spin->setValue(50);
        doubleSpin->setRange(0, 100);
        doubleSpin->setValue(50);
        combo->addItems({"12 L", "15 L", "24 L", "11.1 L"});
        combo->setCurrentIndex(2);
        editableCombo->setEditable(true);
        editableCombo->addItems({"Air", "EAN32", "Tx 18/45"});
        editableCombo->setCurrentIndex(1);
        slider->setRange(0, 100);
        slider->setValue(50);
        dial->setRange(0, 100);
        dial->setValue(50);
        for (const char* tab : {"Result", "Chart", "Gas", "Slate"}) {
            tabs->addTab(QString::fromLatin1(tab));
        }
        tabs->setCurrentIndex(1);
        // Nine spacers here and one after the loop make the page over 3000 pixels tall in an area
        // 300 high, so there is room to scroll between controls.
        for (QWidget* control : controls()) {
            column->addSpacing(300);
            column->addWidget(control);
        }
        column->addSpacing(300);
        area.setWidget(page);
        area.setWidgetResizable(true);
        area.resize(400, 300);
    }
    // This order is also the order down the column, so walking the list moves down the page.
    std::vector<QWidget*> controls() const {
        return {spin, doubleSpin, combo, editableCombo, slider, dial, tabs, num, integer};
    }
    // Numbers and indexes all become doubles, in the order of controls(), so one comparison covers
    // the whole form.
    std::vector<double> values() const {
        return {double(spin->value()),         doubleSpin->value(),
                double(combo->currentIndex()), double(editableCombo->currentIndex()),
                double(slider->value()),       double(dial->value()),
                double(tabs->currentIndex()),  num->value(),
                double(integer->value())};
    }
};

} // namespace

class WheelGuardTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before the tests, and the guard goes on the application, so forms made later need no
    // setup of their own.
    void initTestCase() { WheelGuard::install(*QCoreApplication::instance()); }

    void scrollingPastEveryControlChangesNothing() {
        Form form;
        form.area.show();
        // A widget has the keyboard focus only while its window is active.
        form.area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form.area));
        // The diver was typing in a field at the top, then scrolls down the form.
        form.typing->setFocus();
        QVERIFY(form.typing->hasFocus());
        const auto before = form.values();
        auto* bar = form.area.verticalScrollBar();
        for (QWidget* control : form.controls()) {
            form.area.ensureWidgetVisible(control);
            // The wheel lands on the part under the pointer: the control or its inner field.
            QWidget* under = control->childAt(control->width() / 2, control->height() / 2);
            const int scrolled = bar->value();
            wheelDown(under != nullptr ? under : control);
            // At the bottom of the page the bar cannot move further, so standing at its maximum
            // passes too.
            QVERIFY2(bar->value() > scrolled || bar->value() == bar->maximum(),
                     qPrintable(control->metaObject()->className()));
            // Being scrolled past must not give a control the focus, which is what lets it take
            // the wheel.
            QVERIFY2(!control->hasFocus(), qPrintable(control->metaObject()->className()));
        }
        // Checked once after the last notch, against all nine values, so a control changed by a
        // notch aimed at another one is caught as well.
        QCOMPARE(form.values(), before);
    }

    void aFocusedControlTakesTheWheel() {
        Form form;
        form.area.show();
        QVERIFY(QTest::qWaitForWindowActive(&form.area));
        const struct {
            const char* name;
            QWidget* control;
            // Reads the control's value as a number, whatever its type, so one loop can compare
            // before and after.
            std::function<double()> value;
        } cases[] = {
            {"spin box", form.spin, [&] { return double(form.spin->value()); }},
            {"combo box", form.combo, [&] { return double(form.combo->currentIndex()); }},
            {"slider", form.slider, [&] { return double(form.slider->value()); }},
            {"tab bar", form.tabs, [&] { return double(form.tabs->currentIndex()); }},
        };
        for (const auto& c : cases) {
            form.area.ensureWidgetVisible(c.control);
            // Tab is a focus the diver gave, so it arms the control.
            c.control->setFocus(Qt::TabFocusReason);
            QVERIFY2(c.control->hasFocus(), c.name);
            const double before = c.value();
            const int scrolled = form.area.verticalScrollBar()->value();
            wheelDown(c.control);
            // The spin box leaves 50 and the combo box leaves index 2. Having accepted the event,
            // the control ends the climb in wheelDown(), and the page below stays where it was.
            QVERIFY2(c.value() != before, c.name);
            QVERIFY2(form.area.verticalScrollBar()->value() == scrolled, c.name);
        }
    }

    void onlyAFocusTheDiverGaveArmsAControl() {
        // A page hands its first control the focus on opening, a window on being activated:
        // neither is the diver's choice, and the wheel passes on. A click arms the control, and
        // so it stays through a popup and back, and in the copy a rebuild puts in its place.
        struct Case {
            const char* name;
            // Moves the focus as the case describes and returns the box that ends up with it,
            // which after a rebuild is the copy.
            std::function<QComboBox*(Form&)> focus;
            bool takes;
        };
        const auto copyOf = [](Form& form) {
            auto* copy = new QComboBox(form.page);
            for (int i = 0; i < form.combo->count(); ++i) {
                copy->addItem(form.combo->itemText(i));
            }
            copy->setCurrentIndex(form.combo->currentIndex());
            auto* column = static_cast<QVBoxLayout*>(form.page->layout());
            // replaceWidget() hands back the old layout item, which the caller must delete. The
            // old box is not deleted with it and goes on the next line.
            delete column->replaceWidget(form.combo, copy);
            delete form.combo;
            // The form must point at the copy from here on, since the old box is gone.
            form.combo = copy;
            // A hidden widget cannot take the focus at once, so the copy is shown before the case
            // focuses it.
            copy->show();
            return copy;
        };
        const Case cases[] = {
            {"clicked",
             [](Form& f) {
                 f.combo->setFocus(Qt::MouseFocusReason);
                 return f.combo;
             },
             true},
            {"handed by the page on opening",
             [](Form& f) {
                 f.combo->setFocus(Qt::OtherFocusReason);
                 return f.combo;
             },
             false},
            {"handed by the window on activation",
             [](Form& f) {
                 f.combo->setFocus(Qt::ActiveWindowFocusReason);
                 return f.combo;
             },
             false},
            {"clicked, then back from a popup",
             [](Form& f) {
                 f.combo->setFocus(Qt::MouseFocusReason);
                 f.typing->setFocus(Qt::PopupFocusReason);
                 // The popup reason neither arms nor disarms: the earlier click still counts when
                 // the focus returns.
                 f.combo->setFocus(Qt::PopupFocusReason);
                 return f.combo;
             },
             true},
            {"another clicked, then this one handed the focus",
             [](Form& f) {
                 f.editableCombo->setFocus(Qt::MouseFocusReason);
                 // The click armed the other box, and that must not pass to this one with the
                 // focus.
                 f.combo->setFocus(Qt::OtherFocusReason);
                 return f.combo;
             },
             false},
            {"clicked, then rebuilt and its copy handed the focus",
             [&copyOf](Form& f) {
                 f.combo->setFocus(Qt::MouseFocusReason);
                 QComboBox* copy = copyOf(f);
                 copy->setFocus(Qt::OtherFocusReason);
                 return copy;
             },
             true},
        };
        for (const auto& c : cases) {
            Form form;
            form.area.show();
            form.area.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&form.area));
            // Puts the focus elsewhere first. Focusing a widget that already has the focus does
            // nothing, so the reason under test would not be seen.
            form.typing->setFocus(Qt::MouseFocusReason);
            form.area.ensureWidgetVisible(form.combo);
            QComboBox* control = c.focus(form);
            QVERIFY2(control->hasFocus(), c.name);
            const int index = control->currentIndex();
            auto* bar = form.area.verticalScrollBar();
            const int scrolled = bar->value();
            wheelDown(control);
            // Comparing with takes checks both outcomes. When it is true the index leaves 2 and
            // the bar stays; when it is false the index stays 2 and the bar moves.
            QVERIFY2((control->currentIndex() != index) == c.takes, c.name);
            QVERIFY2((bar->value() == scrolled) == c.takes, c.name);
        }
    }

    void scrollBarsAndPlainWidgetsAreLeftAlone() {
        QScrollBar bar(Qt::Vertical);
        // A scroll bar shares its base class with the slider and the dial, yet it must keep the
        // wheel, or the page could not scroll.
        QVERIFY(!WheelGuard::guards(&bar));
        QWidget plain;
        QVERIFY(!WheelGuard::guards(&plain));
        QSpinBox spin;
        QVERIFY(WheelGuard::guards(&spin));
        // Polishing is enough to set the focus policy, with no need to show the box. StrongFocus
        // takes the focus by click and Tab but not by wheel, unlike a spin box's own default.
        spin.ensurePolished();
        QCOMPARE(spin.focusPolicy(), Qt::StrongFocus);
        // A second install adds no second filter.
        WheelGuard::install(*QCoreApplication::instance());
        QCOMPARE(QCoreApplication::instance()->findChildren<WheelGuard*>().size(), qsizetype{1});
    }
};

} // namespace trevanor::tests

// The name is looked up from inside wheel_guard_test, so it finds the trevanor::tests nested
// there; the line must stay before that namespace closes.
TREVANOR_QT_MAIN(trevanor::tests::WheelGuardTest)
} // namespace trevanor::tests::wheel_guard_test
#include "wheel_guard_test.moc"
