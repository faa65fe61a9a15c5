// The map sheets of an atlas place: the row that opens them on the atlas sheet, choosing a
// sheet, loading it from the resources, the download cache or a loopback publisher, failures
// and retries, files opened from disk, pages, and snapshots.
#include "tests/support/gate.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/atlas_map_screen.hpp"
#include "trevanor/cave/photo/photo_plan_handover.hpp"
#include "trevanor/cave/photo/photo_plan_wizard.hpp"

#include "trevanor/atlas/vizu_atlas_map_host.hpp"
#include "trevanor/atlas/vizu_atlas_sheet.hpp"

#include "map_stand_in_server.hpp"
#include "ostrakel/atlas/vizu_atlas_map_net.hpp"
#include "ostrakel/atlas/vizu_atlas_map_repo.hpp"
#include "ostrakel/atlas/vizu_atlas_map_text.hpp"
#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/settings.hpp"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>

namespace trevanor::tests::atlas_map_screen_test {

using namespace trevanor;
namespace Map = ostrakel::VizuAtlasMap;

namespace {

// Builds the PNG in memory, filled with one colour except for a white top left quarter: 60 by 40
// gives a white block of 30 by 20. Other sizes or colours give other bytes, so tests can tell by
// comparing bytes which copy was loaded.
std::string pngBytes(int w, int h, QColor colour = QColor(40, 90, 160)) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    // The painter is a temporary and ends with this statement, so the painting is finished before
    // the image is saved below.
    QPainter(&image).fillRect(0, 0, w / 2, h / 2, Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Builds a PDF in memory with `pages` pages, each carrying its own number as text. Tests rely on
// the page count: the publisher's file has 3 pages, the one opened from disk 2.
std::string pdfBytes(int pages) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // Writer and painter live in a scope of their own. Leaving it ends the painter first and
        // then the writer, which finishes the PDF; `bytes` read any earlier would lack the end of
        // the document.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A6));
        QPainter painter(&writer);
        for (int i = 0; i < pages; ++i) {
            // The writer already starts on a first page, so a new one is asked for only from the
            // second round on: 3 pages take two calls.
            if (i > 0) {
                writer.newPage();
            }
            painter.drawText(200, 400, QString("Page %1").arg(i + 1));
        }
    }
    return bytes.toStdString();
}

/// A map publisher on the loopback: "/north.png" and "/north.pdf" are there, anything else is
/// not; the first `failures` requests get a server error, and while `pass` is closed a request
/// waits.
class Publisher {
public:
    // Atomic because the test sets it while the server's handler counts it down on another thread.
    // With 1, the first request gets status 500 and the next one is answered by its path.
    std::atomic<int> failures{0};
    // Starts open, so a test that never touches the gate gets its answers without waiting. Closing
    // it holds a download at a known point while the test looks at the screen.
    ostrakel::tests::Gate pass{true};
    // Goes up at the end of the handler, after the gate, whereas requests() already counts a
    // request still waiting there. Tests wait on requests() to know a download has arrived and on
    // `served` to know its answer has been prepared.
    std::atomic<int> served{0};
    // The handler reads both bodies and the counters and gate above. They must stay declared
    // before `server_`, so that they exist before it is built and outlive it on destruction.
    const std::string png = pngBytes(60, 40);
    const std::string pdf = pdfBytes(3);

    // Runs before the members are destroyed, so a handler still waiting is let go before `server_`
    // is taken down. This matters when a failed check leaves a test early with the gate closed.
    ~Publisher() { pass.open(); }

    int port() const { return server_.port(); }
    std::size_t requests() const { return server_.requests().size(); }

private:
    trevanor_test::MapStandInServer server_{
        [this](const httplib::Request& q, httplib::Response& r) {
            // The wait comes before the answer is chosen, so a held request has not yet used up
            // one of the `failures`.
            pass.wait();
            if (failures > 0) {
                --failures;
                r.status = 500;
            } else if (q.path == "/north.png") {
                r.set_content(png, "image/png");
            } else if (q.path == "/north.pdf") {
                r.set_content(pdf, "application/pdf");
            } else {
                r.status = 404;
            }
            // Counts errors and unknown paths too, not just the two files.
            ++served;
        }};
};

std::shared_ptr<ostrakel::VizuAtlasMapRepo>
repoFor(const QTemporaryDir& dir, int port, std::map<std::string, std::string> bundled = {}) {
    auto net = std::make_shared<ostrakel::VizuAtlasMapNet>(
        [](const std::string&) { return std::vector<std::string>{"203.0.113.5"}; }, 5,
        std::make_shared<trevanor_test::LoopbackTransport>(port));
    return std::make_shared<ostrakel::VizuAtlasMapRepo>(
        dir.filePath("atlas-maps").toStdString(), net, nullptr,
        [bundled](const std::string& name) -> std::optional<std::string> {
            // Stands in for the application's resources. A name that is not in the map gives no
            // value, which means there is no such file; with the default empty map that holds for
            // any name.
            const auto found = bundled.find(name);
            return found == bundled.end() ? std::nullopt : std::optional(found->second);
        });
}

// A sheet with the least a test needs. Without `fetch` it has no download address, and the "open"
// rights mode is one for which the screen shows no rights line, so tests about rights set another
// mode.
Map::Sheet sheet(std::string id, std::optional<std::string> fetch) {
    Map::Sheet s;
    s.planId = std::move(id);
    // Reads the id back from `s.planId`, since `id` was moved from on the line above.
    s.title = "North passage " + s.planId;
    s.kind = "passage-plan";
    s.rightsMode = "open";
    s.fetchUrl = std::move(fetch);
    s.purposes = {Map::Purpose::plan, Map::Purpose::reference};
    return s;
}

// The id is what the plan layer is searched by: the layer in the link test lists its sheets under
// the same "cueva-norte".
ostrakel::VizuAtlasRecord record() {
    ostrakel::VizuAtlasRecord r;
    r.id = "cueva-norte";
    r.name = "Cueva Norte";
    return r;
}

// Replaces the map file dialog with a function that answers at once, so pressing the pick button
// opens no window and its result can be checked directly after the click. A choice holds a file,
// or is cancelled; with neither it counts as a failed dialog.
VizuAtlasFileDialogs mapDialog(std::function<VizuAtlasFileDialogs::Choice()> choose) {
    VizuAtlasFileDialogs d;
    d.chooseMap = [choose](QWidget*) { return choose(); };
    return d;
}

// Searches the whole tree under `w` by object name and gives null if there is no such widget or it
// is of another type. Hidden widgets are found too, so null proves a widget absent, while one that
// is kept but hidden needs isHidden().
template <class T = QWidget> T* child(QWidget* w, const QString& name) {
    return w->findChild<T*>(name);
}

// Gives an empty text when the label is missing, so comparing with a text that is not empty also
// proves that the label is there.
QString labelText(QWidget* w, const QString& name) {
    auto* label = child<QLabel>(w, name);
    return label ? label->text() : QString();
}

/// The texts of every label under `w`, in one line each.
QStringList texts(QWidget* w) {
    QStringList out;
    for (auto* label : w->findChildren<QLabel*>()) {
        out << label->text();
    }
    return out;
}

QString mapText(std::string_view key) {
    return QString::fromStdString(Map::Text::text(key));
}

// Presses a button as a user would. The enabled check is needed because click() on a disabled
// button does nothing, and the test would then fail later for an unclear reason. Events are
// processed afterwards so that updates queued by the click reach the screen. A failed check here
// ends just this helper: the failure is recorded, but the calling test runs on.
void click(QWidget* w, const QString& name) {
    auto* button = child<QPushButton>(w, name);
    QVERIFY2(button, qPrintable(name));
    QVERIFY2(button->isEnabled(), qPrintable(name));
    button->click();
    QCoreApplication::processEvents();
}

// One screen with its own download folder and publisher. The order of the members matters: `repo`
// is built from `dir` and the publisher's port, so both must come first, and in destruction the
// screen and this hold on the repo go before the server and the folder.
struct Rig {
    QTemporaryDir dir;
    Publisher publisher;
    std::shared_ptr<ostrakel::VizuAtlasMapRepo> repo;
    std::unique_ptr<AtlasMapScreen> screen;
    // Counts the calls to close the atlas, so a test can tell one call from none or two.
    int closed = 0;
    // Keeps the addresses the screen asks to open, in order, in place of starting a browser.
    std::vector<QUrl> opened;

    explicit Rig(std::vector<Map::Sheet> sheets, VizuAtlasFileDialogs dialogs = {},
                 std::map<std::string, std::string> bundled = {},
                 VizuAtlasMapPageView::Wizard wizard = {})
        : repo(repoFor(dir, publisher.port(), std::move(bundled))) {
        // The screen shares `repo` with the test, which can therefore look into the download cache
        // or fill it behind the screen's back. The callbacks hold `this`, so the rig has to stay
        // where it was built.
        screen = std::make_unique<AtlasMapScreen>(
            AtlasMapScreen::Setup{.record = record(),
                                  .sheets = std::move(sheets),
                                  .host = {.wizard = {}, .repo = repo},
                                  .dialogs = std::move(dialogs),
                                  .wizard = std::move(wizard),
                                  .closeAtlas = [this] { ++closed; },
                                  .openUrl = [this](const QUrl& url) { opened.push_back(url); }});
        screen->resize(520, 760);
    }

    /// Waits until no cache check or load of the screen is running.
    bool settled() {
        // Both conditions are needed: choosing a sheet looks for a file on the device, while a
        // download shows as the model being busy. The wait keeps the event loop running and gives
        // false once the bound is reached, so callers verify the result. While the gate holds a
        // download it cannot succeed.
        return QTest::qWaitFor([this] { return !screen->checking() && !screen->model().busy(); },
                               workBoundMs);
    }
};

// The widget is shown and painted on every run, so a snapshot test exercises layout and painting
// even without an output folder. A file is written only when the environment variable names one.
void shoot(QWidget& w, const QString& name) {
    w.resize(520, 760);
    w.show();
    QCoreApplication::processEvents();
    const QPixmap shot = w.grab();
    QVERIFY(!shot.isNull());
    const QByteArray dir = qgetenv("TREVANOR_TEST_SHOTS");
    if (!dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        shot.save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
    }
}

} // namespace

// Each test builds what it needs and mostly drives the screen through its buttons, found by object
// name. Renaming a widget in the screen therefore breaks these tests. Where work goes on in the
// background, a test waits with settled() or a QTRY check before it looks at the result.
class AtlasMapScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test, so the German left behind by the snapshots, or by any
    // test that stops halfway, does not reach the next one.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void everyTextShownIsInAllLanguages() {
        // One text to check: the table it is in, its key and the number of arguments the screen
        // fills in.
        struct Key {
            const ostrakel::VizuAtlasText& table;
            const char* key;
            int arguments;
        };
        const auto& mapTable = Map::Text::table().text;
        const auto& photoTable = ostrakel::VizuPhotoPlan::Text::table().text;
        const auto& atlasTable = ostrakel::VizuAtlas::bundled().table;
        const std::vector<Key> keys = {
            {mapTable, "USE", 0},           {mapTable, "SHEETS", 0},
            {mapTable, "TITLE", 0},         {mapTable, "KIND_LINE", 2},
            {mapTable, "SOURCE", 1},        {mapTable, "RIGHTS_LINK", 0},
            {mapTable, "NOTE", 1},          {mapTable, "SCALE_PRINTED", 1},
            {mapTable, "LOADING", 0},       {mapTable, "LOAD", 0},
            {mapTable, "RETRY", 0},         {mapTable, "OPEN_SOURCE", 0},
            {mapTable, "PICK_FILE", 0},     {photoTable, "BACK", 0},
            {atlasTable, "PLAN_COVERS", 0},
        };
        for (const auto& [table, key, arguments] : keys) {
            for (const auto& language : ostrakel::I18n::languages) {
                const auto texts = table.table().find(language.code);
                QVERIFY2(texts != table.table().end(), language.code.data());
                const auto text = texts->second.find(key);
                QVERIFY2(text != texts->second.end() && !text->second.empty(),
                         qPrintable(QString("%1 in %2").arg(key, language.code.data())));
                // Goes one past the last argument on purpose. "KIND_LINE" with 2 arguments must
                // hold {0} and {1} and must not hold {2}; a text without arguments is checked for
                // having no {0}. A translation that lost or gained a placeholder fails here.
                for (int i = 0; i <= arguments; ++i) {
                    const bool has =
                        text->second.find("{" + std::to_string(i) + "}") != std::string::npos;
                    QVERIFY2(has == (i < arguments), qPrintable(QString(key) + " placeholders"));
                }
            }
        }
    }

    // Fills the sheet step by step. The parts come in the order author, year, publisher, whatever
    // order they are set in; missing parts leave no stray comma, and "-" stands for none at all.
    // The flag decides whether the publisher counts, so a sheet with only a publisher gives "-"
    // without it.
    void authorsLine() {
        Map::Sheet s;
        QCOMPARE(AtlasMapScreen::authorsLine(s, true), std::string("-"));
        s.publisher = "NSS";
        QCOMPARE(AtlasMapScreen::authorsLine(s, false), std::string("-"));
        QCOMPARE(AtlasMapScreen::authorsLine(s, true), std::string("NSS"));
        s.year = "1998";
        QCOMPARE(AtlasMapScreen::authorsLine(s, true), std::string("1998, NSS"));
        s.author = "QRSS";
        QCOMPARE(AtlasMapScreen::authorsLine(s, false), std::string("QRSS, 1998"));
        QCOMPARE(AtlasMapScreen::authorsLine(s, true), std::string("QRSS, 1998, NSS"));
    }

    void linkOnlyWithSheetsAndAHostPushesTheScreen() {
        auto plan = [](std::string id, std::optional<std::string> author) {
            return ostrakel::VizuAtlasPlan{.id = id,
                                           .title = "Plan " + id,
                                           .kind = "passage-plan",
                                           .author = std::move(author),
                                           .mode = "link-only",
                                           .licence = "none-stated"};
        };
        // The entries are set so that order and filtering show: "best" is listed second but named
        // as the best plan, and "missing" has no plan in the list below. Three entries must
        // therefore become the two rows "best" and "other".
        const ostrakel::VizuAtlasPlans layer(
            "1", "2025-01-01",
            {ostrakel::VizuAtlasPlansRecord{
                .recordId = "cueva-norte",
                .bestPlanId = "best",
                .plans = {{.planId = "other", .covers = "partial"},
                          {.planId = "best", .covers = "yes-whole-cave"},
                          {.planId = "missing"}}}},
            {plan("other", std::nullopt), plan("best", "QRSS")});
        QTemporaryDir dir;
        const VizuAtlasMapHost host{
            .wizard = {},
            .repo = std::make_shared<ostrakel::VizuAtlasMapRepo>(dir.path().toStdString())};
        ostrakel::VizuAtlasRecord none = record();
        none.id = "elsewhere";
        // Each of the three calls takes away one thing a link needs: sheets for the record, a host
        // with a repo, the layer itself. Any one of them missing gives no row at all.
        QVERIFY(!AtlasMapLink::makeFrom(&layer, none, host, nullptr));
        QVERIFY(!AtlasMapLink::makeFrom(&layer, record(), VizuAtlasMapHost{}, nullptr));
        QVERIFY(!AtlasMapLink::makeFrom(nullptr, record(), host, nullptr));

        // The record screen takes the row through a hook of this shape.
        const std::function<QWidget*(const ostrakel::VizuAtlasRecord&, const VizuAtlasMapHost&,
                                     QWidget*)>
            hook = &AtlasMapLink::make;
        QVERIFY(!hook(record(), host, nullptr)); // the bundled layer lists no sheet for it

        ostrakel::MemorySettings settings;
        int closed = 0;
        VizuAtlasSheet sheet(
            {.bundle = ostrakel::VizuAtlas::bundled(),
             .defaults = settings,
             .embedded = true,
             .values = {.cardAction = std::nullopt,
                        .close = [&closed] { ++closed; },
                        .mapHost = host},
             .dialogs = mapDialog([] { return VizuAtlasFileDialogs::Choice{.cancelled = true}; })});
        // The link has no parent yet, so the pointer owns it for now. That is also what allows the
        // check of open() outside a sheet, which has to come before the link is placed in one.
        std::unique_ptr<QWidget> made(AtlasMapLink::makeFrom(&layer, record(), host, nullptr));
        auto* link = qobject_cast<AtlasMapLink*>(made.get());
        QVERIFY(link);
        QCOMPARE(link->objectName(), QString("atlasMapOpen"));
        QCOMPARE(texts(link), (QStringList{mapText("USE"), mapText("SHEETS")}));
        link->open(); // outside a sheet: nothing to push onto
        QVERIFY(!link->screen());

        // Ownership passes to the list screen as Qt parent, hence the release; keeping the pointer
        // would delete the link twice. From here on the link stands inside a sheet, and a click
        // has something to push onto.
        made.release()->setParent(sheet.listScreen());
        link->click();
        AtlasMapScreen* screen = link->screen();
        QVERIFY(screen);
        QVERIFY(sheet.currentPage()->isAncestorOf(screen));
        // The best plan first; an entry whose plan is missing is left out.
        QStringList rows;
        for (const auto& s : screen->sheets()) {
            rows << QString::fromStdString(s.planId);
        }
        QCOMPARE(rows, (QStringList{"best", "other"}));
        QVERIFY(child<QPushButton>(screen, "atlasMapSheet-best"));
        QCOMPARE(labelText(screen, "atlasMapRecord"), QString("Cueva Norte"));
        // A row is a button with labels inside: title, kind with authors, and how much of the cave
        // is covered. The plan "other" has no author, so its kind line ends in "-".
        const QStringList lines = texts(child<QPushButton>(screen, "atlasMapSheet-other"));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[1], QString::fromStdString(Map::Text::text(
                               "KIND_LINE", Map::kindText("passage-plan", "en"), "-")));
        QVERIFY(lines[2].endsWith(
            ": " + QString::fromStdString(*Map::coversText(std::string("partial"), "en"))));

        // The sheet's own close runs when the wizard closes the atlas; its back button leaves.
        QCOMPARE(closed, 0);
        click(sheet.currentPage(), "atlas-page-back");
        // The page may go only after further turns of the event loop, so the test waits for the
        // link to lose its screen instead of checking once.
        QTRY_VERIFY(!link->screen());
        QCOMPARE(sheet.currentPage(), static_cast<QWidget*>(sheet.listScreen()));

        // A pushed screen belongs to the destination under it: a new path drops it.
        link->click();
        QVERIFY(link->screen());
        sheet.model().push(VizuAtlasRoute::toRecord("anything"));
        QTRY_VERIFY(!link->screen());
    }

    void chosenSheetDescriptionAndOffers() {
        // Has a value for each optional line of the description, so a line that is dropped shows
        // up as a failed check below.
        Map::Sheet full = sheet("full", "https://maps.example.org/north.pdf");
        full.author = "QRSS";
        full.year = "1998";
        full.publisher = "NSS";
        full.landingUrl = "https://maps.example.org/about";
        full.rightsMode = "user-import";
        full.note = "Survey of 1998";
        full.warnings = {"WARN_FEET", "WARN_NO_SCALE"};
        full.scaleText = "0 50 100 m";
        Map::Sheet pageOnly = sheet("page", std::nullopt);
        pageOnly.landingUrl = "https://maps.example.org/page";
        Map::Sheet bare = sheet("bare", std::nullopt);
        bare.landingUrl = "ftp://maps.example.org/page"; // no web link
        Rig rig({full, pageOnly, bare});
        // Chooses the sheet by a direct call, not through its row. Choosing only looks on the
        // device; the download waits for the load button.
        rig.screen->choose(full);
        QVERIFY(rig.settled());
        AtlasMapScreen* s = rig.screen.get();
        QCOMPARE(rig.publisher.requests(), std::size_t(0)); // nothing on the device: it waits
        const QStringList lines = texts(s);
        QVERIFY(lines.contains(QString::fromStdString(
            Map::Text::text("KIND_LINE", Map::kindText("passage-plan", "en"), "QRSS, 1998, NSS"))));
        QCOMPARE(labelText(s, "atlasMapSource"),
                 QString::fromStdString(Map::Text::text("SOURCE", *full.landingUrl)));
        QVERIFY(child<QLabel>(s, "atlasMapRights"));
        QVERIFY(lines.contains(QString::fromStdString(Map::Text::text("NOTE", *full.note))));
        QCOMPARE(labelText(s, "atlasMapWarning-0"), mapText("WARN_FEET"));
        QCOMPARE(labelText(s, "atlasMapWarning-1"), mapText("WARN_NO_SCALE"));
        QVERIFY(lines.contains(
            QString::fromStdString(Map::Text::text("SCALE_PRINTED", *full.scaleText))));
        // The error label exists from the start and is just hidden, so its visibility is checked
        // here, not its presence.
        QVERIFY(child<QLabel>(s, "atlasMapError")->isHidden());
        QCOMPARE(child<QPushButton>(s, "atlasMapLoad")->text(), mapText("LOAD"));
        QVERIFY(child<QPushButton>(s, "atlasMapPick"));
        click(s, "atlasMapOpenSource");
        // The page about the map is opened, not the address its file is downloaded from.
        QCOMPARE(rig.opened, (std::vector<QUrl>{QUrl("https://maps.example.org/about")}));

        // Without a download address or resource file only the page and a file of one's own.
        click(s, "atlasMapBack");
        QVERIFY(!rig.screen->model().chosen());
        click(s, "atlasMapSheet-page");
        QVERIFY(rig.settled());
        QVERIFY(!child<QPushButton>(s, "atlasMapLoad"));
        QVERIFY(child<QPushButton>(s, "atlasMapOpenSource"));
        QVERIFY(!child<QLabel>(s, "atlasMapRights"));
        QCOMPARE(labelText(s, "atlasMapSource"),
                 QString::fromStdString(Map::Text::text("SOURCE", *pageOnly.landingUrl)));
        // Chosen while another sheet is still open, without going back first: the new sheet's
        // offers must replace the old ones.
        rig.screen->choose(bare);
        QVERIFY(!child<QPushButton>(s, "atlasMapOpenSource"));
        // A source page over plain http to another machine is not offered.
        Map::Sheet plain = pageOnly;
        // Only the id and the address differ from the sheet that did get the button, so its
        // absence here comes down to the address.
        plain.planId = "plain";
        plain.landingUrl = "http://maps.example.org/page";
        rig.screen->choose(plain);
        QVERIFY(!child<QPushButton>(s, "atlasMapOpenSource"));
        QVERIFY(child<QPushButton>(s, "atlasMapPick"));
    }

    void downloadFailureThenRetrySkipsTheCache() {
        const std::string url = "https://maps.example.org/north.png";
        Rig rig({sheet("n", url)});
        // Exactly one request fails: the first load gets status 500 and the retry gets the
        // picture, which makes the 2 requests counted at the end.
        rig.publisher.failures = 1;
        AtlasMapScreen* s = rig.screen.get();
        click(s, "atlasMapSheet-n");
        QVERIFY(rig.settled());
        // Held at the publisher, so the busy state is seen however fast the failure comes back.
        rig.publisher.pass.close();
        click(s, "atlasMapLoad");
        QVERIFY(rig.screen->model().busy());
        QVERIFY(child<QWidget>(s, "atlasMapLoading"));
        // While loading, the button stays in place but cannot be pressed, so no second download
        // can be started with it.
        QVERIFY(!child<QPushButton>(s, "atlasMapLoad")->isEnabled());
        rig.publisher.pass.open();
        QVERIFY(rig.settled());
        QCoreApplication::processEvents();
        auto* error = child<QLabel>(s, "atlasMapError");
        QVERIFY(!error->isHidden());
        QCOMPARE(error->text(), QString::fromStdString(Map::reasonText(Map::Reason::server, 500)));
        QCOMPARE(child<QPushButton>(s, "atlasMapLoad")->text(), mapText("RETRY"));
        QVERIFY(!child<QWidget>(s, "atlasMapLoading"));

        // Another copy in the download cache: a retry must not take it.
        {
            // Answers any address with a red picture of 8 by 8, whose bytes differ from the
            // publisher's 60 by 40 one. That difference is how the test later tells the planted
            // copy from a fresh download.
            class Other final : public Map::Http {
            public:
                Map::Reply get(const std::string&, const ostrakel::CancellationToken&) override {
                    Map::Reply r;
                    r.status = 200;
                    r.body = [](std::int64_t) {
                        return std::optional<std::string>(pngBytes(8, 8, Qt::red));
                    };
                    return r;
                }
            };
            // Uses the same folder as the screen's repo but its own source, so what it loads lands
            // in the cache the screen would read, without a request to the publisher.
            const ostrakel::VizuAtlasMapRepo other(rig.repo->dir(), std::make_shared<Other>());
            QVERIFY(std::holds_alternative<ostrakel::VizuAtlasMapReady>(
                other.load(sheet("n", url), true)));
            // Makes sure the copy really is there for the screen's repo; otherwise the retry below
            // would prove nothing about skipping the cache.
            QVERIFY(rig.repo->cached(url));
        }
        click(s, "atlasMapLoad");
        QVERIFY(rig.settled());
        QCoreApplication::processEvents();
        const auto& ready = rig.screen->model().ready();
        QVERIFY(ready);
        // The publisher's bytes, the `cached` flag being false and the second request together
        // show that the retry went to the network although a cached copy was at hand.
        QCOMPARE(ready->bytes, rig.publisher.png);
        QVERIFY(!ready->cached);
        QCOMPARE(rig.publisher.requests(), std::size_t(2));
        QVERIFY(child<QLabel>(s, "atlasMapError")->isHidden());
        QVERIFY(child<VizuAtlasMapPageView>(s, "atlasMapPageView"));
        QVERIFY(!child<QPushButton>(s, "atlasMapLoad"));
        QVERIFY(!child<QPushButton>(s, "atlasMapPick"));
    }

    void filesOnTheDeviceLoadAtOnce() {
        const std::string url = "https://maps.example.org/north.pdf";
        Map::Sheet bundled = sheet("b", std::nullopt);
        bundled.bundledFile = "north.png";
        Map::Sheet cached = sheet("c", url);
        cached.page = 2;
        // Only the picture is given as a resource. The PDF sheet has nothing on the device at
        // first and has to be downloaded once.
        Rig rig({bundled, cached}, {}, {{"north.png", pngBytes(30, 20)}});
        AtlasMapScreen* s = rig.screen.get();
        click(s, "atlasMapSheet-b");
        QVERIFY(rig.settled());
        QCoreApplication::processEvents();
        // A file from the resources counts as cached as well: the flag means that no download was
        // needed.
        QVERIFY(rig.screen->model().ready() && rig.screen->model().ready()->cached);
        QVERIFY(child<VizuAtlasMapPageView>(s, "atlasMapPageView"));
        QCOMPARE(rig.publisher.requests(), std::size_t(0));

        // Downloaded once, then back: the second choice takes the cache, at the sheet's page.
        click(s, "atlasMapBack");
        click(s, "atlasMapSheet-c");
        QVERIFY(rig.settled());
        // Nothing is cached for this sheet yet, and choosing it does not start a download by
        // itself.
        QVERIFY(!rig.screen->model().ready());
        click(s, "atlasMapLoad");
        QVERIFY(rig.settled());
        click(s, "atlasMapBack");
        click(s, "atlasMapSheet-c");
        QVERIFY(rig.settled());
        QCoreApplication::processEvents();
        // Still one request after the sheet was chosen twice, so the second showing came from the
        // cache.
        QCOMPARE(rig.publisher.requests(), std::size_t(1));
        QVERIFY(rig.screen->model().ready() && rig.screen->model().ready()->cached);
        // The sheet names page 2 and the publisher's PDF has 3, so the screen opens at "2 of 3"
        // and one step forward reaches the last page.
        QCOMPARE(rig.screen->model().page(), std::int64_t(2));
        QCOMPARE(labelText(s, "atlasMapPage"), QString::fromStdString(Map::Text::text(
                                                   "PAGE", std::string("2"), std::string("3"))));
        click(s, "atlasMapNext");
        QTRY_COMPARE(rig.screen->model().page(), std::int64_t(3));
    }

    void leavingOrPickingWhileADownloadRuns() {
        QTemporaryDir files;
        const std::string own = files.filePath("own.png").toStdString();
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the screen reads it.
        std::ofstream(own, std::ios::binary) << pngBytes(20, 20, Qt::green);
        Rig rig({sheet("n", "https://maps.example.org/north.png")},
                mapDialog([own] { return VizuAtlasFileDialogs::Choice{.file = own}; }));
        AtlasMapScreen* s = rig.screen.get();
        rig.publisher.pass.close();
        click(s, "atlasMapSheet-n");
        // Settles although the gate is closed, since looking for a cached file sends no request.
        QVERIFY(rig.settled());
        click(s, "atlasMapLoad");
        // Waits until the download has reached the publisher, so that going back really happens in
        // the middle of it.
        QTRY_COMPARE(rig.publisher.requests(), std::size_t(1));
        click(s, "atlasMapBack");
        rig.publisher.pass.open();
        // The answer is let through only after the screen was left. Once it has been prepared and
        // the screen has settled, a late result would show as a chosen or ready sheet; neither may
        // appear.
        QTRY_COMPARE(rig.publisher.served.load(), 1);
        QVERIFY(rig.settled());
        QVERIFY(!rig.screen->model().chosen());
        QVERIFY(!rig.screen->model().ready());
        QVERIFY(child<QPushButton>(s, "atlasMapSheet-n"));

        // A file opened meanwhile wins over the download still running.
        rig.publisher.pass.close();
        click(s, "atlasMapSheet-n");
        QVERIFY(rig.settled());
        click(s, "atlasMapLoad");
        QTRY_COMPARE(rig.publisher.requests(), std::size_t(2));
        click(s, "atlasMapPick");
        // Checked without waiting, as the file is taken within the click. The model is no longer
        // busy although the publisher still holds the request, so picking a file gives up the
        // running download.
        QVERIFY(rig.screen->model().ready() && rig.screen->model().ready()->fromFile);
        QVERIFY(!rig.screen->model().busy());
        rig.publisher.pass.open();
        QTRY_COMPARE(rig.publisher.served.load(), 2);
        QVERIFY(rig.settled());
        // Checked again after the held answer was released: it must not replace the picked file.
        QVERIFY(rig.screen->model().ready() && rig.screen->model().ready()->fromFile);
        QVERIFY(child<VizuAtlasMapPageView>(s, "atlasMapPageView"));
    }

    void filesOpenedFromDisk() {
        QTemporaryDir files;
        const auto path = [&files](const char* name) {
            return std::filesystem::path(files.filePath(name).toStdString());
        };
        std::ofstream(path("notes.txt"), std::ios::binary) << "not a map";
        std::ofstream(path("pages.pdf"), std::ios::binary) << pdfBytes(2);
        {
            // The scope closes the stream before the file is resized below; otherwise bytes still
            // in its buffer could be written afterwards.
            std::ofstream big(path("big.png"), std::ios::binary);
            big << pngBytes(4, 4);
        }
        // One byte over 40 million. The file starts as a real PNG and is only lengthened, so its
        // content is of a known type and the size is what must turn it down.
        std::filesystem::resize_file(path("big.png"), 40'000'001);
        struct Case {
            const char* name;
            VizuAtlasFileDialogs::Choice choice;
            QString failure; // empty: no failure
        };
        // A dialog that gives neither a file nor a cancel is reported with the same text as a file
        // that is gone. Only the last case succeeds.
        const std::vector<Case> cases = {
            {"dialog failed",
             {.file = std::nullopt},
             QString::fromStdString(Map::reasonText(Map::Reason::notFound, std::nullopt))},
            {"unknown content",
             {.file = path("notes.txt")},
             QString::fromStdString(Map::reasonText(Map::Reason::wrongType, std::nullopt))},
            {"too large",
             {.file = path("big.png")},
             QString::fromStdString(Map::reasonText(Map::Reason::tooLarge, std::nullopt))},
            {"missing file",
             {.file = path("gone.pdf")},
             QString::fromStdString(Map::reasonText(Map::Reason::notFound, std::nullopt))},
            {"two-page PDF", {.file = path("pages.pdf")}, QString()},
        };
        for (const auto& c : cases) {
            // A new rig for each case keeps an error from one out of the next. The dialog refers
            // to `c`, which lives as long as the rig in this round.
            Rig rig({sheet("n", std::nullopt)}, mapDialog([&c] { return c.choice; }));
            AtlasMapScreen* s = rig.screen.get();
            click(s, "atlasMapSheet-n");
            click(s, "atlasMapPick");
            auto* error = child<QLabel>(s, "atlasMapError");
            QVERIFY2(error, c.name);
            QCOMPARE(error->isHidden(), c.failure.isEmpty());
            QCOMPARE(error->text(), c.failure);
            // Error and page view exclude each other: exactly one of them is to be seen after a
            // pick.
            QCOMPARE(child<VizuAtlasMapPageView>(s, "atlasMapPageView") != nullptr,
                     c.failure.isEmpty());
            if (c.failure.isEmpty()) {
                // The sheet names no page, so the file opens at its first: "1 of 2".
                QCOMPARE(labelText(s, "atlasMapPage"),
                         QString::fromStdString(
                             Map::Text::text("PAGE", std::string("1"), std::string("2"))));
            }
        }
        // The text for a file that is too large has to name the limit, so a change of the limit
        // must reach the text too.
        QVERIFY(Map::reasonText(Map::Reason::tooLarge, std::nullopt).find("40") !=
                std::string::npos);

        // A cancelled dialog changes nothing.
        Rig rig({sheet("n", std::nullopt)},
                mapDialog([] { return VizuAtlasFileDialogs::Choice{.cancelled = true}; }));
        click(rig.screen.get(), "atlasMapSheet-n");
        // Taken after the sheet was chosen, so that only the cancelled pick lies between the two
        // readings.
        const auto generation = rig.screen->model().generation();
        click(rig.screen.get(), "atlasMapPick");
        QCOMPARE(rig.screen->model().generation(), generation);
        QVERIFY(child<QLabel>(rig.screen.get(), "atlasMapError")->isHidden());
    }

    void wizardClosingClosesTheAtlas() {
        QTemporaryDir files;
        const std::string own = files.filePath("own.png").toStdString();
        std::ofstream(own, std::ios::binary) << pngBytes(20, 20);
        // Declared before the rig because the wizard maker writes into it through a reference. It
        // stays empty until the maker has run, which is how the test knows the wizard was opened.
        std::function<void()> closeWizard;
        Rig rig({sheet("n", std::nullopt)},
                mapDialog([own] { return VizuAtlasFileDialogs::Choice{.file = own}; }), {},
                [&closeWizard](const VizuPhotoPlanPreset&, std::function<void()> close,
                               QWidget* parent) {
                    // Keeps the close callback so the test can call it as a finished wizard would.
                    // An empty widget is enough as content; its parent owns it.
                    closeWizard = std::move(close);
                    return new QWidget(parent);
                });
        AtlasMapScreen* s = rig.screen.get();
        click(s, "atlasMapSheet-n");
        click(s, "atlasMapPick");
        click(s, "atlasMapPurpose-plan");
        click(s, "atlasMapUse");
        QVERIFY(closeWizard);
        closeWizard();
        QCOMPARE(rig.closed, 1);
    }

    void usePageOpensThePhotoWizardOnThePage() {
        tests::Folders folders;
        // The session's store is used by the wizard maker handed to the rig, so the session is
        // built first and outlives the rig.
        tests::Session session(folders);
        QVERIFY(session.settled());
        QTemporaryDir files;
        const std::string own = files.filePath("own.png").toStdString();
        std::ofstream(own, std::ios::binary) << pngBytes(30, 20);
        Rig rig({sheet("n", std::nullopt)},
                mapDialog([own] { return VizuAtlasFileDialogs::Choice{.file = own}; }), {},
                photoPlanWizardMaker(*session.store));
        AtlasMapScreen* s = rig.screen.get();
        click(s, "atlasMapSheet-n");
        click(s, "atlasMapPick");
        click(s, "atlasMapPurpose-plan");
        click(s, "atlasMapUse");
        auto* view = s->findChild<VizuAtlasMapPageView*>();
        QVERIFY(view && view->wizardSheet());
        auto* wizard = view->wizardSheet()->findChild<PhotoPlanWizard*>();
        QVERIFY(wizard);
        QVERIFY(!wizard->isWindow()); // the sheet's content, not a second window
        // The page is the picture, counted as a scan, and the wizard starts at the scale.
        QCOMPARE(wizard->model().step(), 1);
        // The size is that of the picked file, which shows that the picture reached the wizard at
        // its full 30 by 20.
        QCOMPARE(wizard->model().sheet()->image().size(), QSize(30, 20));
        QCOMPARE(wizard->model().capture(), ostrakel::VizuPhotoPlan::Capture::scanned);
        QVERIFY(wizard->model().source());
        // Accepting the real wizard has to arrive at the same callback as in the test before: the
        // atlas closes once.
        wizard->accept(); // as after creating the plan
        QCOMPARE(rig.closed, 1);
    }

    void mapHostOfTheApplication() {
        QTemporaryDir data;
        // The test makes only the outer folder; "atlas-maps" inside it must exist after this call.
        const VizuAtlasMapHost host = vizuAtlasMapHost(data.path().toStdString());
        QVERIFY(host.repo);
        QVERIFY(!host.wizard);
        QCOMPARE(host.repo->dir(), std::filesystem::path(data.path().toStdString()) / "atlas-maps");
        QVERIFY(std::filesystem::is_directory(host.repo->dir()));
    }

    void snapshots() {
        QTemporaryDir files;
        const std::string own = files.filePath("own.png").toStdString();
        std::ofstream(own, std::ios::binary) << pngBytes(300, 200);
        for (const char* language : {"en", "de"}) {
            ostrakel::I18n::setLanguage(language);
            // The publisher has no "/gone.pdf" and answers 404, which gives the failure picture
            // without setting `failures`.
            Map::Sheet full = sheet("full", "https://maps.example.org/gone.pdf");
            full.author = "QRSS";
            full.year = "1998";
            full.landingUrl = "https://maps.example.org/about";
            full.rightsMode = "link-only";
            full.warnings = {"WARN_FEET"};
            full.scaleText = "0 50 100 m";
            full.covers = "partial";
            Map::Sheet second = sheet("second", std::nullopt);
            second.covers = "yes-whole-cave";
            second.kind = "plan-and-profile";
            // Built after the language is set, so the screen's texts are made in that language.
            Rig rig({full, second},
                    mapDialog([own] { return VizuAtlasFileDialogs::Choice{.file = own}; }));
            const QString lang = QString::fromLatin1(language);
            shoot(*rig.screen, "atlas_map_list_" + lang);
            click(rig.screen.get(), "atlasMapSheet-full");
            QVERIFY(rig.settled());
            click(rig.screen.get(), "atlasMapLoad");
            QVERIFY(rig.settled());
            QCoreApplication::processEvents();
            QVERIFY(!child<QLabel>(rig.screen.get(), "atlasMapError")->isHidden());
            shoot(*rig.screen, "atlas_map_failure_" + lang);
            // Picking a file after a failed download leads from the error to a shown page, which
            // gives the third picture.
            click(rig.screen.get(), "atlasMapPick");
            shoot(*rig.screen, "atlas_map_ready_" + lang);
        }
    }
};

// Names the class without its namespace, so it has to stand inside it.
TREVANOR_QT_MAIN(AtlasMapScreenTest)
} // namespace trevanor::tests::atlas_map_screen_test
#include "atlas_map_screen_test.moc"
