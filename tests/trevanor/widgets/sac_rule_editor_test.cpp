// The breathing-rate factors keep their whole labels in every language, however narrow the form,
// and read in the form of the rule's lines.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/widgets/sac_rule_editor.hpp"

#include "trevanor/texts/interface_language.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace trevanor::tests::sac_rule_editor_test {

namespace trevanor::tests {

// Builds the rule editor in a shown host window and finds its child widgets by object name. One
// test measures the factor labels in six languages. The other types and clicks, lets the editor's
// changes flow into a PlanSettings, then rebuilds the editor to see what those settings draw. Both
// switch the language before an editor is built and set English again at the end.
class SacRuleEditorTest : public QObject {
    Q_OBJECT
private slots:
    void factorLabelsAreNeverCut() {
        for (const char* language : {"ru", "en", "de", "es", "zh", "zh-Hant"}) {
            ostrakel::I18n::setLanguage(language);
            QWidget host;
            auto* editor = new SacRuleEditor(
                ostrakel::PlanSettings{}, [](auto) {}, &host);
            host.resize(300, 400);
            // The host has no layout, so this fixes the editor at 300 pixels wide, whatever its
            // labels would ask for.
            editor->setGeometry(0, 0, 300, 400);
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            for (const char* stem : {"sacFactorBottom", "sacFactorDeco"}) {
                auto* field = editor->findChild<QLineEdit*>(QString(stem) + ".field");
                QVERIFY2(field, stem);
                // The label sits beside the line edit, not inside it, so the search for labels
                // starts from the number field around both.
                auto* number = qobject_cast<NumField*>(field->parentWidget());
                QVERIFY2(number, stem);
                for (auto* label : number->findChildren<QLabel*>()) {
                    // A hidden or empty label has no text on screen to cut, so its width would
                    // prove nothing.
                    if (label->isVisible() && !label->text().isEmpty()) {
                        QVERIFY2(
                            label->width() >= label->sizeHint().width(),
                            qPrintable(QString("%1 %2: %3").arg(language, stem, label->text())));
                    }
                }
            }
        }
        ostrakel::I18n::setLanguage("en");
    }

    // The fields write a factor as the rule's lines do (1.5 and 2, never 1.50), still step by
    // a quarter and still read what is typed.
    void factorsReadAsTheRuleLines() {
        // The German row types a point and expects a comma back: the field reads more forms than
        // it writes.
        struct Case {
            const char* language;
            const char* bottom;
            const char* deco;
            const char* typed;
            const char* shownTyped;
            const char* decoStepped;
        } cases[] = {
            {"en", "1.5", "2", "1.25", "1.25", "1.75"},
            {"ru", "1,5", "2", "1,25", "1,25", "1,75"},
            {"de", "1,5", "2", "1.25", "1,25", "1,75"},
        };
        for (const auto& c : cases) {
            useInterfaceLanguage(c.language);
            ostrakel::PlanSettings settings;
            settings.sacRuleStored = 1;
            QWidget host;
            auto* column = new QVBoxLayout(&host);
            SacRuleEditor* editor = nullptr;
            // Replaces the editor with one made from the current settings, so the text checked
            // after a rebuild comes from the stored factor and not from keys left in the old
            // field. The first call deletes a null pointer, which does nothing.
            const auto build = [&] {
                delete editor;
                editor = new SacRuleEditor(
                    settings,
                    [&settings](const SacRuleEditor::Change& change) {
                        // A change is a function from the old settings to the new, so a later one
                        // keeps what an earlier one stored.
                        settings = change(settings);
                    },
                    &host);
                column->addWidget(editor);
            };
            build();
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            // Looked up on each call, because build() deletes the editor that held the previous
            // field.
            const auto field = [&](const char* stem) {
                return editor->findChild<QLineEdit*>(QString(stem) + ".field");
            };
            const auto lines = [&] {
                QStringList out;
                for (auto* label :
                     editor->findChild<QWidget*>("sacRuleLine")->findChildren<QLabel*>()) {
                    out << label->text();
                }
                return out.join('\n');
            };
            QCOMPARE(field("sacFactorBottom")->text(), QString(c.bottom));
            QCOMPARE(field("sacFactorDeco")->text(), QString(c.deco));
            // The space after the number closes it: "× 1.5 " is not found in "× 1.50 ", nor "× 2 "
            // in "× 2.00 ".
            QVERIFY2(lines().contains(QString::fromUtf8("× ") + c.bottom + " ") &&
                         lines().contains(QString::fromUtf8("× ") + c.deco + " "),
                     qPrintable(lines()));

            field("sacFactorBottom")->setFocus();
            // With the old text selected, the typed keys replace it instead of joining it.
            field("sacFactorBottom")->selectAll();
            QTest::keyClicks(field("sacFactorBottom"), c.typed);
            QTest::keyClick(field("sacFactorBottom"), Qt::Key_Return);
            // Quarters are exact in binary, so the factors compare equal without a tolerance.
            QCOMPARE(settings.sacBottomFactor, std::optional(1.25));
            build();
            QCOMPARE(field("sacFactorBottom")->text(), QString(c.shownTyped));
            QVERIFY2(lines().contains(QString::fromUtf8("× ") + c.shownTyped + " "),
                     qPrintable(lines()));

            // A step of a quarter from 1.25 and from 2.
            QTest::mouseClick(editor->findChild<QWidget*>("sacFactorBottom.plus"), Qt::LeftButton);
            QCOMPARE(settings.sacBottomFactor, std::optional(1.5));
            QTest::mouseClick(editor->findChild<QWidget*>("sacFactorDeco.minus"), Qt::LeftButton);
            // No deco factor was typed, so the step starts from the 2 first shown: 2 - 0.25 =
            // 1.75.
            QCOMPARE(settings.sacDecoFactor, std::optional(1.75));
            build();
            QCOMPARE(field("sacFactorBottom")->text(), QString(c.bottom));
            QCOMPARE(field("sacFactorDeco")->text(), QString(c.decoStepped));
        }
        useInterfaceLanguage("en");
    }
};

} // namespace trevanor::tests

TREVANOR_QT_MAIN(trevanor::tests::SacRuleEditorTest)
} // namespace trevanor::tests::sac_rule_editor_test
#include "sac_rule_editor_test.moc"
