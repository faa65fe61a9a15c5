// The atlas scheme screen: caption, attribution block and links, a checksum failure that
// shows the failure caption and no image, and no second read while the image is held.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/vizu_atlas_scheme_screen.hpp"

#include "vizu_atlas_image_fixture.hpp"

#include "trevanor/atlas/vizu_atlas_zoomer.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace trevanor::tests::vizu_atlas_scheme_screen_test {

using atlas_fixture::Atlas;
using atlas_fixture::showAndSettle;
using trevanor::VizuAtlasSchemeScreen;

namespace {

QString text(QWidget& screen, const char* name) {
    auto* label = screen.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

// Each test builds an Atlas fixture from scheme entries, writes picture bytes where it needs them,
// and gives the screen a list that pairs file names with digests. The fixture is declared before
// the screen that uses its model, so it is destroyed after it. Q_OBJECT in a .cpp file needs the
// .moc include at the end.
class VizuAtlasSchemeScreenTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init() before each test function. The language is global and snapshots() leaves
    // it at German, so the English texts compared here depend on this reset.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void showsTheCaptionTheBlockAndThePinnedImage() {
        const QByteArray png = atlas_fixture::planPng(600, 400);
        // The digest is taken from the very bytes written below and goes into both the scheme
        // entry and the image list, so entry, pin and file agree. The next test breaks that
        // agreement.
        const auto sha = atlas_fixture::digest(png);
        Atlas atlas({atlas_fixture::fullScheme(sha)}, {});
        atlas.write("map-1.png", png);
        VizuAtlasSchemeScreen screen(*atlas.model, {}, "blue-hole", "map-1", nullptr,
                                     atlas.images({{"map-1.png", sha}}, {}));
        const QString caption("Smith et al. (2004), Fig. 3");
        // The same caption has to reach three places: the label, the window title and the name the
        // viewer gives to assistive tools.
        QCOMPARE(text(screen, "atlas-title"), caption);
        QCOMPARE(screen.windowTitle(), caption);
        QCOMPARE(screen.zoomer()->viewer()->accessibleName(), caption);
        QCOMPARE(text(screen, "atlas-place"), QString("Blue Hole"));
        QVERIFY(!screen.findChild<QLabel*>("atlas-overline"));
        QCOMPARE(text(screen, "atlas-attribution"), QString("\u00a9 J. Smith, K. Lee, 2004"));
        QCOMPARE(text(screen, "atlas-licence-line"), QString("Licence: CC BY 4.0"));
        QCOMPARE(text(screen, "atlas-changes"), QString("Panel b kept, panels a, c removed"));
        QVERIFY(
            text(screen, "atlas-licence").contains("https://creativecommons.org/licenses/by/4.0/"));
        QVERIFY(text(screen, "atlas-article").contains("https://doi.org/10.1000/blue-hole"));
        // The angle brackets belong to the link's markup, so the words must fill the whole space
        // between two tags.
        QVERIFY(text(screen, "atlas-article").contains(">Source article<"));
        QCOMPARE(text(screen, "atlas-scale"), QString("Scale bar on the source: 50 m"));
        QVERIFY(text(screen, "atlas-disclaimer").startsWith("A reference"));
        // 600 / 400 = 1.5, and it is already known before the screen is shown.
        QCOMPARE(screen.zoomer()->aspect(), 1.5);

        screen.resize(700, 800);
        showAndSettle(screen);
        // Polls while the event loop runs, since the picture may arrive after the screen is shown.
        QTRY_VERIFY(!screen.image().isNull());
        QVERIFY(!screen.missing());
        QCOMPARE(screen.zoomer()->image().size(), QSize(600, 400));

        // Shown again while holding its image: not read again, even once the file is gone.
        screen.hide();
        // The removal is verified too: with the file still there, a second read would succeed and
        // the checks below would prove nothing.
        QVERIFY(QFile::remove(atlas.dir.filePath("map-1.png")));
        showAndSettle(screen);
        QVERIFY(!screen.image().isNull());
        QVERIFY(!screen.missing());
    }

    void failedChecksumsShowTheFailureButKeepTheTexts() {
        const QByteArray png = atlas_fixture::planPng(600, 400);
        const auto sha = atlas_fixture::digest(png);
        // A real digest of a different picture, so the cases below fail because the digests differ
        // and not because one is malformed.
        const auto otherSha = atlas_fixture::digest(atlas_fixture::planPng(20, 20));
        struct Case {
            const char* name;
            std::string schemeSha;
            std::string pinnedSha;
        };
        // The file holds the same bytes in each case, and their digest is sha. In the first case
        // entry and pin agree but the bytes do not match them. In the second the entry fits the
        // bytes and the pin does not. In the third the pin fits the bytes, yet the differing entry
        // is enough to refuse the image.
        const Case cases[] = {
            {"bytes unlike the pin", otherSha, otherSha},
            {"pinned with another digest than the entry's", sha, otherSha},
            {"entry with another digest than the pin", otherSha, sha},
        };
        for (const auto& c : cases) {
            auto scheme = atlas_fixture::fullScheme(c.schemeSha);
            // Without a changes text the line must read "Figure unchanged", as checked below, and
            // not stay blank.
            scheme.changes.reset();
            Atlas atlas({scheme}, {});
            atlas.write("map-1.png", png);
            VizuAtlasSchemeScreen screen(*atlas.model, {}, "blue-hole", "map-1", nullptr,
                                         atlas.images({{"map-1.png", c.pinnedSha}}, {}));
            screen.resize(700, 800);
            showAndSettle(screen);
            QTRY_VERIFY2(screen.missing(), c.name);
            QVERIFY2(screen.zoomer()->image().isNull(), c.name);
            // isVisible() is true only when the parents are shown as well, so this check needs the
            // screen on display.
            QVERIFY2(screen.zoomer()->findChild<QLabel*>("atlas-viewer-failed")->isVisible(),
                     c.name);
            QCOMPARE(text(screen, "atlas-title"), QString("Smith et al. (2004), Fig. 3"));
            QCOMPARE(text(screen, "atlas-attribution"), QString("\u00a9 J. Smith, K. Lee, 2004"));
            QCOMPARE(text(screen, "atlas-changes"), QString("Figure unchanged"));
        }

        // A map the catalogue does not hold still builds and fails the same way.
        Atlas atlas({}, {});
        VizuAtlasSchemeScreen unknown(*atlas.model, {}, "blue-hole", "map-9", nullptr,
                                      atlas.images({}, {}));
        showAndSettle(unknown);
        QTRY_VERIFY(unknown.missing());
    }

    void linksNeedAnAbsoluteWebAddress() {
        struct Case {
            const char* name;
            std::string url;
            bool shown;
        };
        const Case cases[] = {
            {"https", "https://example.org/licence", true},
            {"http", "http://example.org/licence", true},
            {"no scheme", "www.example.org/licence", false},
            {"bare host", "example.org", false},
            {"other scheme", "ftp://example.org/licence", false},
            {"script", "javascript:alert(1)", false},
            {"no host", "https://", false},
            {"user information", "https://example.org@evil.example/", false},
            {"empty", "", false},
        };
        for (const auto& c : cases) {
            auto scheme = atlas_fixture::fullScheme("");
            scheme.licenceUrl = c.url;
            scheme.sourceUrl = c.url;
            Atlas atlas({scheme}, {});
            VizuAtlasSchemeScreen screen(*atlas.model, {}, "blue-hole", "map-1", nullptr,
                                         atlas.images({}, {}));
            // The screen is not shown in this test, so the links must exist once the constructor
            // is done. The cast turns the pointer into present or absent, which checks wanted and
            // unwanted links alike.
            QCOMPARE(static_cast<bool>(screen.findChild<QLabel*>("atlas-licence")), c.shown);
            QCOMPARE(static_cast<bool>(screen.findChild<QLabel*>("atlas-article")), c.shown);
            // The container stays even when both links are left out.
            QVERIFY2(screen.findChild<QWidget*>("atlas-links"), c.name);
        }
    }

    void snapshots() {
        for (const char* language : {"en", "de"}) {
            ostrakel::I18n::setLanguage(language);
            const QByteArray png = atlas_fixture::planPng(600, 400);
            const auto sha = atlas_fixture::digest(png);
            Atlas atlas({atlas_fixture::fullScheme(sha)}, {});
            atlas.write("map-1.png", png);
            QWidget page;
            auto* column = new QVBoxLayout(&page);
            // The page owns the screen. It is declared after the fixture, so page and screen are
            // gone before the model they use.
            column->addWidget(new VizuAtlasSchemeScreen(*atlas.model, {}, "blue-hole", "map-1",
                                                        &page,
                                                        atlas.images({{"map-1.png", sha}}, {})));
            page.resize(700, 760);
            showAndSettle(page);
            // Waits for the picture; a snapshot taken earlier could show the screen without it.
            QTRY_VERIFY(!page.findChild<VizuAtlasSchemeScreen*>()->image().isNull());
            atlas_fixture::snapshot(page, QStringLiteral("atlas-scheme-screen-") + language);

            // And the failure state.
            auto broken = atlas_fixture::fullScheme(sha);
            // The entry is the same as in the good state. It fails because no file is written for
            // this fixture and its image list is empty.
            Atlas failing({broken}, {});
            QWidget failedPage;
            auto* failedColumn = new QVBoxLayout(&failedPage);
            failedColumn->addWidget(new VizuAtlasSchemeScreen(
                *failing.model, {}, "blue-hole", "map-1", &failedPage, failing.images({}, {})));
            failedPage.resize(700, 760);
            showAndSettle(failedPage);
            QTRY_VERIFY(failedPage.findChild<VizuAtlasSchemeScreen*>()->missing());
            atlas_fixture::snapshot(failedPage, QStringLiteral("atlas-scheme-failed-") + language);
        }
    }
};

TREVANOR_QT_MAIN(VizuAtlasSchemeScreenTest)
} // namespace trevanor::tests::vizu_atlas_scheme_screen_test
#include "vizu_atlas_scheme_screen_test.moc"
