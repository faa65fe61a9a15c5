// The kit review sheet: what opens filled in, taking every proposal, the check on accept, the
// name limits, added and removed cylinders, and that only its buttons end it.
#include "guided_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/guided/kit_review_sheet.hpp"

#include "ostrakel/guided/onboarding_seed.hpp"

#include <QLabel>

namespace trevanor::tests::kit_review_sheet_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::KitReview::Field;

namespace {

// Fills in only the main cylinder and the number of stages; the other answers keep their defaults.
ostrakel::OnboardingAnswers answers(const char* main, std::int64_t stages = 1) {
    ostrakel::OnboardingAnswers a;
    a.mainCylinder = main;
    a.stages = stages;
    return a;
}

// qFatal ends the program, so the dereference below is reached only with a kit. The name given
// here is the one a blank name box falls back to.
ostrakel::EquipmentKit seeded(const ostrakel::OnboardingAnswers& a) {
    auto kit = ostrakel::OnboardingSeed::kit(a, "My kit");
    if (!kit) {
        qFatal("no kit seeded");
    }
    return *kit;
}

// Builds the object name from the field's raw value and the cylinder's index, counted from zero.
// The raw value is read up to its terminating null. If there is no such box the result is null,
// and the tests use it unchecked.
QLineEdit* box(KitReviewSheet& sheet, Field f, int i) {
    return sheet.findChild<QLineEdit*>("kitreview." + QString(ostrakel::rawValue(f).data()) +
                                       QString::number(i));
}

} // namespace

class KitReviewSheetTest : public QObject {
    Q_OBJECT

private slots:
    // An answer is text in a box, while a proposal is only placeholder text in an empty box. Here
    // just the bottom cylinders' volumes count as answered.
    void namedVolumesOpenFilledAndTheRestPending() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        for (const char* main : {"single12", "single15", "twin", "sm"}) {
            const auto a = answers(main);
            KitReviewSheet sheet(seeded(a), a, {}, {});
            const auto& kit = sheet.kit();
            QVERIFY2(kit.cylinders.size() >= 2, main);
            for (std::size_t i = 0; i < kit.cylinders.size(); ++i) {
                const bool bottom = kit.cylinders[i].role == ostrakel::GasRole::bottom;
                const int at = static_cast<int>(i);
                // The two sides agree when a bottom cylinder's volume box has text and any other
                // cylinder's volume box is empty.
                QVERIFY2(box(sheet, Field::v, at)->text().isEmpty() == !bottom, main);
                for (Field f : {Field::o, Field::h, Field::b}) {
                    QVERIFY2(box(sheet, f, at)->text().isEmpty(), main);
                    QVERIFY2(!box(sheet, f, at)->placeholderText().isEmpty(), main);
                }
            }
            // The sheet is not shown in this test, so isVisible() would be false for its children.
            // isVisibleTo asks whether the button would appear if the sheet did.
            QVERIFY(sheet.findChild<QPushButton*>("kitreview.take")->isVisibleTo(&sheet));
            QVERIFY(sheet.findChild<QPushButton*>("kitreview.del0"));
        }
    }

    void acceptChecksTakeFillsAndTheNameIsTrimmedAndCut() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        const auto a = answers("single12", 0);
        std::optional<ostrakel::EquipmentKit> accepted;
        bool skipped = false;
        // The sheet reports only through these two callbacks, so the test can tell accepting from
        // skipping by which variable changes.
        KitReviewSheet sheet(
            seeded(a), a, [&](ostrakel::EquipmentKit kit) { accepted = std::move(kit); },
            [&] { skipped = true; });
        // Helium without oxygen is an unfinished answer: it stays open, and the refusal names
        // the cylinder; with oxygen both are taken.
        QTest::keyClicks(box(sheet, Field::h, 0), "35");
        QTest::mouseClick(sheet.findChild<QPushButton*>("kitreview.accept"), Qt::LeftButton);
        QVERIFY(!accepted);
        auto* problem = sheet.findChild<QLabel*>("kitreview.problem");
        QVERIFY(problem->isVisibleTo(&sheet));
        // The message counts cylinders from 1, so the cylinder at index 0 is named as 1.
        QVERIFY(problem->text().contains("1"));
        // pending() holds one set of open fields per cylinder, in the order of the kit's
        // cylinders.
        QVERIFY(sheet.pending()[0].contains(Field::h));
        QTest::keyClicks(box(sheet, Field::o, 0), "21");

        // Taking the proposals fills what is still open but keeps what was typed: 35 and 21
        // percent become the fractions 0.35 and 0.21, and the untouched pressure box gets its
        // text.
        QTest::mouseClick(sheet.findChild<QPushButton*>("kitreview.take"), Qt::LeftButton);
        QVERIFY(std::abs(sheet.kit().cylinders[0].gas.fHe - 0.35) < 1e-9);
        QVERIFY(std::abs(sheet.kit().cylinders[0].gas.fO2 - 0.21) < 1e-9);
        for (const auto& set : sheet.pending()) {
            QVERIFY(set.empty());
        }
        // Taking the kit also clears the earlier refusal, and the button goes away because nothing
        // is left to take.
        QVERIFY(!sheet.problem());
        QVERIFY(!sheet.findChild<QPushButton*>("kitreview.take")->isVisibleTo(&sheet));
        QVERIFY(!box(sheet, Field::b, 0)->text().isEmpty());

        auto* name = sheet.findChild<QLineEdit*>("kitreview.name");
        // Spaces and a tab trim down to nothing, and an empty name falls back to the one the kit
        // came with.
        name->setText("   \t ");
        QTest::mouseClick(sheet.findChild<QPushButton*>("kitreview.accept"), Qt::LeftButton);
        QVERIFY(accepted);
        QCOMPARE(accepted->name, std::string("My kit"));
        // The name is trimmed first and then cut, so 70 letters give 60. Each of these letters
        // takes two bytes in UTF-8, so a limit counted in bytes would keep only 30.
        name->setText("  " + QString(70, u'ж') + " ");
        // Accepting runs the callback but leaves the sheet in use, so a second press delivers the
        // kit again with the new name.
        QTest::mouseClick(sheet.findChild<QPushButton*>("kitreview.accept"), Qt::LeftButton);
        QCOMPARE(QString::fromStdString(accepted->name), QString(60, u'ж'));
        QVERIFY(!skipped);
        QTest::mouseClick(sheet.findChild<QPushButton*>("kitreview.skip"), Qt::LeftButton);
        QVERIFY(skipped);
    }

    void outOfRangeValuesBlockAndAddedCylindersOpenEmpty() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        const auto a = answers("single12", 0);
        int accepts = 0;
        KitReviewSheet sheet(seeded(a), a, [&](const ostrakel::EquipmentKit&) { ++accepts; }, {});
        const auto before = sheet.kit().cylinders.size();
        QTest::mouseClick(sheet.findChild<QPushButton*>("kitreview.add"), Qt::LeftButton);
        QCOMPARE(sheet.kit().cylinders.size(), before + 1);
        // The new cylinder goes to the end, so its index is the old count.
        const int added = static_cast<int>(before);
        // An added cylinder starts on an imperial diver's 3000 psi fill, not 200 bar converted.
        QCOMPARE(box(sheet, Field::v, added)->placeholderText(), QString("81"));
        QCOMPARE(box(sheet, Field::o, added)->placeholderText(), QString("50.0"));
        QCOMPARE(box(sheet, Field::b, added)->placeholderText(), QString("3000"));
        // The seeded cylinders must propose the same 3000 psi; 200 bar converted would be about
        // 2901.
        for (int i = 0; i < added; ++i) {
            QCOMPARE(box(sheet, Field::b, i)->placeholderText(), QString("3000"));
        }
        QVERIFY(sheet.kit().cylinders.back().role == ostrakel::GasRole::deco);
        // Taking the proposals first leaves the bad oxygen value as the only reason for the
        // refusal below.
        QTest::mouseClick(sheet.findChild<QPushButton*>("kitreview.take"), Qt::LeftButton);
        // setText does not emit textEdited, and keyClicks with an empty string types nothing. The
        // signal is therefore emitted by hand, so that the sheet treats 130 as the user's own
        // entry.
        box(sheet, Field::o, 0)->setText("130");
        QTest::keyClicks(box(sheet, Field::o, 0), "");
        emit box(sheet, Field::o, 0)->textEdited("130");
        QTest::mouseClick(sheet.findChild<QPushButton*>("kitreview.accept"), Qt::LeftButton);
        QCOMPARE(accepts, 0);
        QVERIFY(sheet.problem());
        // Unlike the message, the problem itself counts cylinders from zero.
        QCOMPARE(sheet.problem()->cylinder, std::int64_t{0});
        // Deleting a cylinder has to remove its set of pending fields too; otherwise the two lists
        // would no longer match index by index.
        QTest::mouseClick(sheet.findChild<QPushButton*>("kitreview.del" + QString::number(added)),
                          Qt::LeftButton);
        QCOMPARE(sheet.kit().cylinders.size(), before);
        QCOMPARE(sheet.pending().size(), before);
    }

    void imperialSizesAreCubicFeetAndKeepTheirLitres() {
        LocaleGuard locale;
        const auto a = answers("twin", 1);
        // Unit labels are looked up again in each pass, after the language is set, so the captions
        // are compared with the labels of that same language.
        for (const char* language : {"en", "ru"}) {
            ostrakel::I18n::setLanguage(language);
            ostrakel::Units::set(ostrakel::UnitSystem::imperial);
            const auto kit = seeded(a);
            std::optional<ostrakel::EquipmentKit> accepted;
            KitReviewSheet sheet(kit, a, [&](ostrakel::EquipmentKit k) { accepted = std::move(k); },
                                 {});
            const QString feet =
                QString::fromStdString(ostrakel::Units::label(ostrakel::UnitQuantity::gasVolume));
            const QString litre = QString::fromStdString(ostrakel::Units::label(
                ostrakel::UnitQuantity::gasVolume, ostrakel::UnitSystem::metric));
            int sizeCaptions = 0;
            // No caption may end in the metric unit, and the count makes sure that each cylinder
            // has exactly one size caption in the imperial one.
            for (auto* label : sheet.findChildren<QLabel*>()) {
                QVERIFY2(!label->text().endsWith(", " + litre), qPrintable(label->text()));
                sizeCaptions += label->text().endsWith(", " + feet) ? 1 : 0;
            }
            QCOMPARE(sizeCaptions, static_cast<int>(kit.cylinders.size()));
            const auto& bottom = kit.cylinders[0];
            QCOMPARE(box(sheet, Field::v, 0)->text(),
                     QString::fromStdString(ostrakel::KitReview::suggestion(bottom, Field::v)));

            // A new fill leaves the size as it is; checked twice, the litres hold.
            QTest::mouseClick(sheet.findChild<QPushButton*>("kitreview.take"), Qt::LeftButton);
            // clear() alone does not count as a user's edit, since it emits no textEdited; the key
            // clicks that follow do.
            auto* fill = box(sheet, Field::b, 0);
            fill->clear();
            QTest::keyClicks(fill, "3000");
            // An impossible oxygen value on the second cylinder makes the first accept fail after
            // the new fill was entered. Correcting it leads to a second check of the same boxes.
            box(sheet, Field::o, 1)->clear();
            QTest::keyClicks(box(sheet, Field::o, 1), "130");
            QTest::mouseClick(sheet.findChild<QPushButton*>("kitreview.accept"), Qt::LeftButton);
            QVERIFY(!accepted);
            // The box shows a rounded figure in cubic feet. If the check read the size back from
            // that text, the litres would drift a little with each press.
            QCOMPARE(sheet.kit().cylinders[0].volumeL, bottom.volumeL);
            QCOMPARE(box(sheet, Field::v, 0)->text(),
                     QString::fromStdString(
                         ostrakel::KitReview::suggestion(sheet.kit().cylinders[0], Field::v)));
            box(sheet, Field::o, 1)->clear();
            QTest::keyClicks(box(sheet, Field::o, 1), "50");
            QTest::mouseClick(sheet.findChild<QPushButton*>("kitreview.accept"), Qt::LeftButton);
            QVERIFY(accepted);
            QCOMPARE(accepted->cylinders[0].volumeL, bottom.volumeL);
            // Typed psi is kept as typed, so the 3000 reads back as 3000, not 3002.
            QCOMPARE(accepted->cylinders[0].startPressureBar, 3000 / ostrakel::Units::psiPerBar);
            QCOMPARE(QString::fromStdString(
                         ostrakel::KitReview::suggestion(accepted->cylinders[0], Field::b)),
                     QString("3000"));
        }
    }

    void cylinderRolesReadInTheInterfaceLanguage() {
        LocaleGuard locale;
        const auto a = answers("single12", 1);
        auto kit = seeded(a);
        QVERIFY(kit.cylinders.size() >= 2);
        // The role is set by hand on one cylinder, so that exactly one caption is expected to
        // carry it.
        kit.cylinders[1].role = ostrakel::GasRole::bailout;
        for (const char* language : {"ru", "de", "en"}) {
            ostrakel::I18n::setLanguage(language);
            KitReviewSheet sheet(kit, a, {}, {});
            // The expected role text is looked up after the language is set, so the test holds no
            // translation of its own.
            const QString role = QString::fromStdString(ostrakel::I18n::text(875));
            int named = 0;
            for (auto* label : sheet.findChildren<QLabel*>()) {
                named += label->text().endsWith(QStringLiteral(" · ") + role) ? 1 : 0;
                // Counting the right caption would not notice the English word left in some other
                // label, so the Russian pass looks for it in each one.
                if (QLatin1String(language) == QLatin1String("ru")) {
                    QVERIFY2(!label->text().contains(QStringLiteral("Bailout")),
                             qPrintable(label->text()));
                }
            }
            QVERIFY2(named == 1, language);
        }
    }

    void aRefusalIsShownBesideTheButtonWhateverTheScroll() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        const auto a = answers("twin", 2);
        int accepts = 0;
        KitReviewSheet sheet(seeded(a), a, [&](const ostrakel::EquipmentKit&) { ++accepts; }, {});
        // Three more cylinders on top of the twin set and its two stages make the list long, which
        // is when a message inside the scrolled part could end up out of sight.
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(sheet.findChild<QPushButton*>("kitreview.add"), Qt::LeftButton);
        }
        sheet.show();
        // The checks below compare real positions, which are settled only once the window is laid
        // out and on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        auto* accept = sheet.findChild<QPushButton*>("kitreview.accept");
        QTest::keyClicks(box(sheet, Field::o, 0), "130");
        QTest::mouseClick(accept, Qt::LeftButton);
        QCOMPARE(accepts, 0);
        auto* problem = sheet.findChild<QLabel*>("kitreview.problem");
        // The layout may need a turn of the event loop after the click, so this check is repeated
        // until it holds or times out.
        QTRY_VERIFY(problem->isVisible());
        QVERIFY(!problem->text().isEmpty());
        // Wholly inside the sheet and above the button, not in the scrolled part.
        const QRect onSheet(problem->mapTo(&sheet, QPoint(0, 0)), problem->size());
        QVERIFY(sheet.rect().contains(onSheet));
        QVERIFY(onSheet.bottom() <= accept->mapTo(&sheet, QPoint(0, 0)).y());
        // visibleRegion is clipped by the parent widgets, so it equals the whole label only when
        // nothing cuts part of it off.
        QCOMPARE(problem->visibleRegion().boundingRect(), problem->rect());
        // Wrapped text needs more height as the label gets narrower. This makes sure that the last
        // line of the message is not cut.
        QVERIFY(problem->height() >= problem->heightForWidth(problem->width()));
    }

    void oneUseTakesTheKitAsShown() {
        // "Use this kit" on the kit as proposed is "Take this kit" and then "Use this kit": one
        // press, the same kit. Taken, no cylinder is marked proposed any more.
        LocaleGuard locale;
        for (const char* main : {"single12", "twin", "sm"}) {
            ostrakel::I18n::setLanguage("en");
            const auto a = answers(main, 1);
            std::optional<ostrakel::EquipmentKit> once;
            std::optional<ostrakel::EquipmentKit> twice;
            KitReviewSheet first(seeded(a), a, [&](ostrakel::EquipmentKit k) { once = k; }, {});
            KitReviewSheet second(seeded(a), a, [&](ostrakel::EquipmentKit k) { twice = k; }, {});
            // Counts the badges that would be seen; a badge that is missing and one that is hidden
            // both count as none.
            const auto badges = [](KitReviewSheet& sheet) {
                int count = 0;
                for (std::size_t i = 0; i < sheet.kit().cylinders.size(); ++i) {
                    auto* badge =
                        sheet.findChild<QLabel*>("kitreview.proposed" + QString::number(i));
                    count += badge != nullptr && badge->isVisibleTo(&sheet) ? 1 : 0;
                }
                return count;
            };
            // Makes sure that something is still proposed at the start; otherwise the two ways
            // could agree without testing anything.
            QVERIFY2(badges(first) > 0, main);
            // Accepting with untouched proposals takes them and is not refused. Only a
            // half-finished entry, such as helium without oxygen, or a bad value blocks it.
            QTest::mouseClick(first.findChild<QPushButton*>("kitreview.accept"), Qt::LeftButton);
            QVERIFY2(once, main);
            QVERIFY2(!first.problem(), main);
            QTest::mouseClick(second.findChild<QPushButton*>("kitreview.take"), Qt::LeftButton);
            QCOMPARE(badges(second), 0);
            QTest::mouseClick(second.findChild<QPushButton*>("kitreview.accept"), Qt::LeftButton);
            QVERIFY2(twice, main);
            QCOMPARE(once->cylinders.size(), twice->cylinders.size());
            for (std::size_t i = 0; i < once->cylinders.size(); ++i) {
                auto left = once->cylinders[i];
                auto right = twice->cylinders[i];
                // The two kits are seeded separately, so their cylinder ids may differ. The id is
                // copied over, and the comparison covers the rest.
                right.id = left.id;
                QVERIFY2(left == right, main);
            }
        }
    }

    void escapeAndCloseDoNothing() {
        LocaleGuard locale;
        const auto a = answers("twin");
        int skips = 0;
        KitReviewSheet sheet(seeded(a), a, {}, [&] { ++skips; });
        // The sheet has to be shown here, because the checks ask whether it is still visible after
        // an attempt to close it.
        sheet.show();
        QTest::keyClick(&sheet, Qt::Key_Escape);
        QVERIFY(sheet.isVisible());
        // close() hides an ordinary widget, so staying visible means that the sheet refuses the
        // close event. The skip callback must not run either, as neither attempt is an answer.
        sheet.close();
        QVERIFY(sheet.isVisible());
        QCOMPARE(skips, 0);
        QVERIFY(!(sheet.windowFlags() & Qt::WindowCloseButtonHint));
    }

    void emptyKitIsAcceptedAtOnce() {
        LocaleGuard locale;
        auto kit = seeded(answers("single12"));
        // With no cylinders there is nothing pending and nothing to check, so one press must hand
        // over the empty kit without a refusal.
        kit.cylinders.clear();
        std::optional<ostrakel::EquipmentKit> accepted;
        KitReviewSheet sheet(kit, answers("single12"),
                             [&](ostrakel::EquipmentKit k) { accepted = std::move(k); }, {});
        QTest::mouseClick(sheet.findChild<QPushButton*>("kitreview.accept"), Qt::LeftButton);
        QVERIFY(accepted && accepted->cylinders.empty());
    }
};

TREVANOR_QT_MAIN(KitReviewSheetTest)
} // namespace trevanor::tests::kit_review_sheet_test
#include "kit_review_sheet_test.moc"
