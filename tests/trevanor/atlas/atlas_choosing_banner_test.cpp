// The choosing banner: its texts and way back, and when the atlas sheet shows it (a choice under
// way and the switch on), with snapshots.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/atlas_choosing_banner.hpp"

#include "trevanor/atlas/vizu_atlas_sheet.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/settings.hpp"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace trevanor::tests::atlas_choosing_banner_test {

using trevanor::AtlasChoosingBanner;
using trevanor::VizuAtlasSheet;

namespace {

// Fetches the wording for the current language, so the expected texts change along with the
// banner's.
QString fix(const char* key) {
    return QString::fromStdString(ostrakel::VizuFix181::text(key));
}

} // namespace

// The first test builds the banner directly; the others look at it inside the atlas sheet.
class AtlasChoosingBannerTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    // First makes sure each language has a wording for the three keys, then checks a banner built
    // in English, and last one without a callback.
    void itNamesThePlanAndItsButtonGoesBack() {
        for (const char* language : {"ru", "en", "de", "es", "zh", "zh-Hant"}) {
            ostrakel::I18n::setLanguage(language);
            for (const char* key : {"CHOOSE_FOR", "CHOOSE_HOW", "BACK_TO_PLAN"}) {
                // The bare key coming back would mean there is no real text; the failure message
                // names the language.
                QVERIFY2(fix(key) != QString::fromLatin1(key), language);
            }
        }
        ostrakel::I18n::setLanguage("en");
        int backs = 0;
        // A name that looks like markup is shown as typed.
        AtlasChoosingBanner banner("<b>Sump</b> 2", [&backs] { ++backs; });
        QCOMPARE(banner.objectName(), QString("atlasChoosing"));
        auto* title = banner.findChild<QLabel*>("atlasChoosingTitle");
        // A QLabel left to detect the format would take the "<b>" for markup and show bold text
        // without the tags.
        QCOMPARE(title->textFormat(), Qt::PlainText);
        QVERIFY(title->text().contains("<b>Sump</b> 2"));
        // The placeholder must have been filled in by the plan's name, not left beside it.
        QVERIFY(!title->text().contains("{0}"));
        QCOMPARE(banner.findChild<QLabel*>("atlasChoosingHow")->text(), fix("CHOOSE_HOW"));
        auto* back = banner.findChild<QPushButton*>("atlasBackToPlan");
        QCOMPARE(back->text(), fix("BACK_TO_PLAN"));
        back->click();
        QCOMPARE(backs, 1);
        // A banner given no way back does nothing when pressed.
        AtlasChoosingBanner idle("Plan", {});
        // Passes as long as the press doesn't try to call the empty callback.
        idle.findChild<QPushButton*>("atlasBackToPlan")->click();
    }

    // The banner needs both a plan to choose for and a switch that isn't off. The rows cover the
    // switch absent, on and off with a choice, and absent and on without one.
    void theSheetShowsItWhileChoosingWithTheSwitchOn() {
        struct Case {
            const char* name;
            // No value means the setting was never written, which counts as on.
            std::optional<bool> fixSwitch;
            std::optional<std::string> choosingFor;
            bool shown;
        };
        const std::vector<Case> cases{
            {"switch absent, choosing", std::nullopt, "Sump 2", true},
            {"switch on, choosing", true, "Sump 2", true},
            {"switch off, choosing", false, "Sump 2", false},
            {"switch on, no choice", true, std::nullopt, false},
            {"switch absent, no choice", std::nullopt, std::nullopt, false},
        };
        for (const auto& c : cases) {
            ostrakel::MemorySettings settings;
            // An absent switch must stay unwritten; storing a default here would turn that row
            // into another case.
            if (c.fixSwitch) {
                settings.setBool("vizuFix181", *c.fixSwitch);
            }
            // Declared before the sheet, so the callback's reference stays valid for as long as
            // the sheet lives.
            int closes = 0;
            trevanor::VizuAtlasScreenValues values;
            values.close = [&closes] { ++closes; };
            VizuAtlasSheet sheet({.bundle = ostrakel::VizuAtlas::bundled(),
                                  .defaults = settings,
                                  .values = std::move(values),
                                  .choosingFor = c.choosingFor});
            sheet.show();
            auto* banner = sheet.findChild<AtlasChoosingBanner*>("atlasChoosing");
            // Checks that the banner exists at all: when it isn't due, the sheet must not contain
            // even a hidden one.
            QVERIFY2((banner != nullptr) == c.shown, c.name);
            if (!banner) {
                continue;
            }
            QVERIFY2(banner->isVisible(), c.name);
            // Above the list, under the close button.
            QVERIFY2(banner->geometry().bottom() <= sheet.listScreen()->mapTo(&sheet, QPoint()).y(),
                     c.name);
            QVERIFY2(banner->findChild<QLabel*>("atlasChoosingTitle")->text().contains("Sump 2"),
                     c.name);
            // Its button leaves the atlas through the host's close, not the sheet's own.
            QSignalSpy closed(&sheet, &VizuAtlasSheet::closeRequested);
            banner->findChild<QPushButton*>("atlasBackToPlan")->click();
            // The callback in `values` must run once while the sheet's own closeRequested stays
            // silent. If both fired, the host would be told to close twice.
            QVERIFY2(closes == 1, c.name);
            QVERIFY2(closed.isEmpty(), c.name);
        }
    }

    // Writes pictures for a person to look at and compares nothing. The long plan name and the
    // Spanish texts put the banner's width to the test.
    void snapshots() {
        const QString dir = QDir::currentPath() + "/atlas_choosing_banner_snapshots";
        QDir().mkpath(dir);
        for (const char* language : {"en", "es"}) {
            ostrakel::I18n::setLanguage(language);
            ostrakel::MemorySettings settings;
            VizuAtlasSheet sheet({.bundle = ostrakel::VizuAtlas::bundled(),
                                  .defaults = settings,
                                  .choosingFor = std::string("Sistema Dos Ojos, upstream")});
            sheet.show();
            // Layouts have to be finished before the grab, or the picture could show widgets at
            // passing positions.
            settleLayouts();
            // Only the top 300 pixels are kept, saved under the language as "en-sheet.png" or
            // "es-sheet.png".
            sheet.grab(QRect(0, 0, sheet.width(), 300))
                .save(dir + QString("/%1-sheet.png").arg(language));
        }
    }
};

TREVANOR_QT_MAIN(AtlasChoosingBannerTest)
} // namespace trevanor::tests::atlas_choosing_banner_test
#include "atlas_choosing_banner_test.moc"
