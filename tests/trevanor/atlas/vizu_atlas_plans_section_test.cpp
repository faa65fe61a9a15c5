// The plans section of an atlas place and its source rows: which form shows, how plan facts
// and headers read, where the figure rows lead, which addresses become links, the provenance
// lines, the rights status of a source, and that every text shown is in all six languages.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/vizu_atlas_plans_section.hpp"

#include "trevanor/atlas/atlas_fold_header.hpp"
#include "trevanor/atlas/vizu_atlas_model.hpp"
#include "trevanor/atlas/vizu_atlas_thumb.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/vizu_keyed_table.hpp"
#include "ostrakel/util/settings.hpp"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>

namespace trevanor::tests::vizu_atlas_plans_section_test {

using ostrakel::VizuAtlasPlan;
using ostrakel::VizuAtlasPlanEntry;
using ostrakel::VizuAtlasPlans;
using ostrakel::VizuAtlasPlansRecord;
using ostrakel::VizuAtlasRecord;
using ostrakel::VizuAtlasSource;
using trevanor::VizuAtlasPlansSection;
using trevanor::VizuAtlasRoute;
using trevanor::VizuAtlasSourceRow;

namespace {

// Looks texts up in the bundled atlas table, the same one the fixture's sections draw from.
// Expected values built with it follow a change of wording; the few literal texts in the tests are
// what pins actual words.
ostrakel::VizuAtlasText tx(const char* language = "en") {
    return ostrakel::VizuAtlas::bundled().text(language);
}

// The table gives UTF-8 in std::string while labels hold QString, so expected text is converted
// here before it is compared.
QString rendered(const std::string& text) {
    return QString::fromStdString(text);
}

/// What a rich-text label reads as.
QString plain(const QLabel* label) {
    // A label set to rich text is parsed as HTML and read back without tags. Any other label
    // returns its text as stored, so a legend holding "<b>" keeps its tags and a comparison can
    // tell text from markup.
    return label->textFormat() == Qt::RichText
               ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
               : label->text();
}

// Fields other than id, name and maps keep their defaults. The maps decide ownership: a record
// owns a catalogue map when it lists the map's id, which is what the figure rows look for.
VizuAtlasRecord record(std::string id, std::vector<std::string> maps) {
    VizuAtlasRecord r;
    r.id = std::move(id);
    // Copied from r.id, since the id parameter has already been moved from.
    r.name = r.id;
    r.maps = std::move(maps);
    return r;
}

// Starts a plan at its barest: linked, without a stated licence, tier, author, address or image.
// The fixture then sets on each plan what its case needs, so a line that shows up can be traced to
// a field set there.
VizuAtlasPlan plan(std::string id, std::string kind) {
    VizuAtlasPlan p;
    p.id = std::move(id);
    p.title = "Plan " + p.id;
    p.kind = std::move(kind);
    p.mode = "link-only";
    p.licence = "none-stated";
    // Must be true by default here: p-quiet is expected to have no provenance group at all, and an
    // unstable plan gets a line in it. Just p-part turns this off again.
    p.contentStable = true;
    return p;
}

/// A place with four plans (and an entry whose plan the layer lacks), one whose layer entry
/// lists none, one the layer does not know, and a system that owns a catalogue map.
struct Fixture {
    // The model is built from the bundle and the settings and is declared after them, so it is
    // destroyed before them. It is a pointer because it is made at the end of the constructor,
    // once the bundle has been filled.
    ostrakel::VizuAtlasBundle bundle;
    ostrakel::MemorySettings settings;
    std::unique_ptr<trevanor::VizuAtlasModel> model;

    Fixture() {
        // The texts are the real ones; the records and plans below are made up, so the tests do
        // not depend on the bundled catalogue's content.
        bundle.table = ostrakel::VizuAtlas::bundled().table;
        // The order of the records matters. Both system-s and system-t list map-s, and the row for
        // that map must lead to system-s because it comes first. The source list is empty, as
        // these sections are built from records and plans.
        bundle.catalog.emplace(
            std::vector<VizuAtlasRecord>{record("cave-a", {"map-a"}), record("cave-empty", {}),
                                         record("cave-unknown", {}), record("system-s", {"map-s"}),
                                         record("system-t", {"map-s"})},
            std::vector<VizuAtlasSource>{});

        auto best = plan("p-best", "passage-plan");
        best.tier = "scaled-plan";
        best.author = "Ann Diver";
        best.year = "2019";
        // Set but empty, which must read the same as no scale: the fact line is expected to say
        // PLAN_SCALE_NONE instead of ending after the colon.
        best.scale = "";
        // These three values are expected to read as DEPTHS_M followed directly by
        // DEPTHS_PARTLY_LEGIBLE, with no separator added between the two texts.
        best.depths = {true, "m", false};
        best.northArrow = true;
        best.mode = "bundled";
        best.licence = "CC BY 4.0";
        best.attribution = "Survey club";
        best.landingUrl = "https://example.org/plan";
        // Plain http is accepted here because the address is this machine. The link text then gets
        // PLAN_LINK_HTTP appended, unlike the https landing page above.
        best.directUrl = "http://127.0.0.1:8080/plan.pdf";
        best.anchor = "fig. 3";
        best.doi = "10.1000/xyz";
        best.sha256 = "abc123";
        best.fetchedAt = "2026-03-01";
        // The asset is what gives p-best its figure row with a thumbnail. The other three plans
        // have none, so they can lead to a catalogue map at most.
        best.asset = ostrakel::VizuAtlasPlanAsset{
            "assets/plans/best.png", "00", 10, "image/png", 640, 480, std::nullopt};
        best.catalogMapId = "map-a"; // the plan's own image wins over the catalogue map

        auto part = plan("p-part", "profile");
        part.profileOnly = true;
        part.legend = "Blue: <b>flooded</b> & dry"; // markup stays text
        part.noteRu = "Only the upstream branch.";
        // The place itself does not list map-s, so this row tests the search through the other
        // records of the catalogue.
        part.catalogMapId = "map-s";
        part.landingUrl = "HTTP://EXAMPLE.ORG/page";
        part.directUrl = "ftp://example.org/plan.pdf";
        // This flag and the next one are the whole provenance of p-part: they give the lines
        // PLAN_UNSTABLE and PLAN_OVER30, in that order.
        part.contentStable = false;
        part.over30MB = true;

        auto other = plan("p-other", "other");
        // No record lists map-x, so p-other gets neither a catalogue row nor, without an asset, a
        // figure row.
        other.catalogMapId = "map-x";
        other.landingUrl = "http://example.org/page";
        other.directUrl = "https://user:pw@example.org/plan.pdf";
        // A checksum without a fetch date, so the provenance uses PLAN_SHA; p-best has both and
        // uses PLAN_SHA_DATED.
        other.sha256 = "def456";
        other.legend = "";

        auto quiet = plan("p-quiet", "overview-map");
        quiet.tier = "overview-only";
        // The same map as p-best. Because p-best shows its own image instead, the single row for
        // map-a in the section comes from this plan.
        quiet.catalogMapId = "map-a";
        quiet.landingUrl = "https://example.org/quiet";

        VizuAtlasPlansRecord a;
        a.recordId = "cave-a";
        a.tier = "scaled-plan";
        a.coverage = "partial";
        // These two ids give plans their role in the list: p-best gets the BEST eyebrow and p-part
        // the SECTOR one. The order of the entries below does not decide it.
        a.bestPlanId = "p-best";
        a.partialPlanId = "p-part";
        // Listed out of display order on purpose, with the best plan last, so the test can see it
        // moved to the front. p-gone is in no plan list below: it still counts towards the five
        // listed plans but gets no section.
        a.plans = {{"p-other", "no", {}, std::nullopt},
                   {"p-part", "partial", {}, "North"},
                   {"p-gone", "unknown", {}, std::nullopt},
                   {"p-quiet", "unknown", {}, std::nullopt},
                   {"p-best", "yes-whole-cave", {"Main", "Back door"}, std::nullopt}};
        a.missingRu = {"The downstream sump", "The dry upper level"};
        VizuAtlasPlansRecord empty;
        empty.recordId = "cave-empty";
        empty.tier = "not-found";
        empty.coverage = "none";
        // The date given here is the one the notice and the "not studied" line must show.
        // cave-unknown gets no record in the layer, which is a different case from cave-empty,
        // whose record has no plans.
        bundle.plans.emplace("1.0", "2026-04-01", std::vector<VizuAtlasPlansRecord>{a, empty},
                             std::vector<VizuAtlasPlan>{best, part, other, quiet});
        // Comes last so that the model is made from a bundle that already has its catalogue and
        // plans.
        model = std::make_unique<trevanor::VizuAtlasModel>(bundle, settings);
    }

    // The id must be in the fixture's catalogue, since the lookup result is dereferenced without a
    // check.
    const VizuAtlasRecord& rec(std::string_view id) const { return *bundle.catalog->record(id); }

    // The plans view is looked up by id here, so for cave-unknown the section is built from a view
    // of a record the layer does not have. Clicks in the section change this fixture's model, so
    // the fixture must outlive the section; the tests declare it first.
    std::unique_ptr<VizuAtlasPlansSection> section(std::string_view id, bool summary,
                                                   const char* language = "en") {
        return std::make_unique<VizuAtlasPlansSection>(
            tx(language), *bundle.catalog, rec(id), *bundle.plans,
            ostrakel::VizuAtlas::plansView(&*bundle.plans, id), summary, *model);
    }
};

// Searches the whole tree below root and gives null when nothing matches, so the same call proves
// presence and absence. A null name matches any object and yields the first one of type W.
template <class W = QWidget> W* find(QWidget& root, const QString& name) {
    return root.findChild<W*>(name);
}

// Collects label texts in the order of the object tree, hidden labels included. Tests use that
// order and the size of the list, and can read folded groups without opening them.
QStringList lines(QWidget* group) {
    QStringList out;
    for (auto* label : group->findChildren<QLabel*>()) {
        out << plain(label);
    }
    return out;
}

// A missing label becomes a text that names it, so a comparison fails with a readable message
// instead of the test crashing on a null pointer.
QString factOf(QWidget& root, const char* name) {
    auto* label = find<QLabel>(root, name);
    return label ? plain(label) : QStringLiteral("<none: %1>").arg(name);
}

// Compares whole lines and ignores visibility: a line inside a folded group counts as held. Tests
// that care about folding ask isVisible() separately.
bool holdsLine(QWidget& root, const QString& text) {
    const auto all = root.findChildren<QLabel*>();
    return std::any_of(all.begin(), all.end(), [&](QLabel* l) { return plain(l) == text; });
}

// Does nothing unless TREVANOR_TEST_SHOTS names a folder, so a normal run writes no pictures. The
// widget stays the caller's throughout.
void shoot(QWidget& widget, const QString& name) {
    const QByteArray folder = qgetenv("TREVANOR_TEST_SHOTS");
    if (folder.isEmpty()) {
        return;
    }
    QScrollArea frame;
    frame.setWidgetResizable(true);
    // The scroll area takes ownership of the widget here, which is undone by takeWidget() at the
    // end.
    frame.setWidget(&widget);
    frame.resize(460, 1600);
    frame.show();
    QCoreApplication::processEvents();
    // The first pass at a width of 460 lets the layout settle; only then is the frame resized to
    // the widget's hinted height plus 40, so that the picture is not cut to the starting height.
    frame.resize(460, widget.sizeHint().height() + 40);
    QCoreApplication::processEvents();
    QVERIFY(frame.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(name)));
    // Hands the widget back before the frame is destroyed. Without this the frame would delete an
    // object that the caller holds on its stack or in a unique_ptr, and it would be destroyed
    // twice.
    frame.takeWidget();
}

} // namespace

// Qt Test runs each private slot as a test of its own, except init(), which it runs before each
// one. Q_OBJECT in a .cpp file needs the generated .moc included at the end of the file.
class VizuAtlasPlansSectionTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    // Crosses three kinds of place with the two forms. The forms differ at the edges: a place
    // without an entry has no summary but a list that says so, while an entry without plans has a
    // summary but no list.
    void formFollowsSummaryAndEntry() {
        Fixture f;
        struct Case {
            const char* name;
            const char* record;
            bool summary;
            const char* shown; ///< the section box expected, or null for an empty section
        };
        const Case cases[] = {
            {"summary of a studied place", "cave-a", true, "atlas-plans-summary"},
            {"summary without an entry", "cave-unknown", true, nullptr},
            {"summary of an entry without plans", "cave-empty", true, "atlas-plans-summary"},
            {"list of a studied place", "cave-a", false, "atlas-plans"},
            {"list of an entry without plans", "cave-empty", false, nullptr},
            {"list without an entry", "cave-unknown", false, "atlas-plans"},
        };
        for (const auto& c : cases) {
            QWidget host;
            auto section = f.section(c.record, c.summary);
            // The section now has two owners, the host and the unique_ptr. This works because the
            // section is declared after the host and so is destroyed first, which takes it out of
            // the host's children.
            section->setParent(&host);
            // Showing the host shows its children except those hidden explicitly. When isVisible()
            // is false for an empty form below, the section has therefore hidden itself and leaves
            // no gap in a layout.
            host.show();
            if (!c.shown) {
                QVERIFY2(section->findChildren<QWidget*>().isEmpty(), c.name);
                QVERIFY2(!section->isVisible(), c.name);
                continue;
            }
            QVERIFY2(section->isVisible(), c.name);
            QVERIFY2(find(*section, c.shown), c.name);
            // The two forms exclude each other, so finding the expected box is not enough; the
            // other one must be absent.
            QVERIFY2(!find(*section, c.summary ? "atlas-plans" : "atlas-plans-summary"), c.name);
        }

        // Without an entry the list says when the layer was checked, and nothing more.
        auto unknown = f.section("cave-unknown", false);
        QCOMPARE(find<QLabel>(*unknown, "atlas-plans-none")->text(),
                 rendered(tx()("PLANS_NOT_STUDIED", "2026-04-01")));
        QVERIFY(!find(*unknown, "atlas-plans-notice-short"));
        // The null name makes find() return the first label in the box, which has to be the
        // heading.
        QCOMPARE(find<QLabel>(*find(*unknown, "atlas-plans"), {})->text(), rendered(tx()("PLANS")));
        auto studied = f.section("cave-a", false);
        QVERIFY(find(*studied, "atlas-plans-notice-short"));
        QVERIFY(!find(*studied, "atlas-plans-none"));
    }

    void summaryStatesCoverage() {
        Fixture f;
        auto section = f.section("cave-a", true);
        QVERIFY(lines(find(*section, "atlas-plans-notice"))
                    .contains(rendered(tx()("PLANS_NOTICE", "2026-04-01"))));
        QCOMPARE(factOf(*section, "atlas-plans-tier"),
                 rendered(tx()("PLANS_BEST") + ": " + tx()("PLAN_TIER_SCALED_PLAN")));
        QCOMPARE(factOf(*section, "atlas-plans-coverage"),
                 rendered(tx()("PLANS_COVERAGE") + ": " + tx()("PLAN_COVERAGE_PARTIAL")));
        // Every entry counts, also the one naming a plan the layer lacks.
        QVERIFY(holdsLine(*section, rendered(tx()("PLANS_LISTED") + ": 5")));
        // p-part is the partial plan and has no tier, so its row must fall back to PLAN_NO_TIER
        // instead of showing a blank.
        QVERIFY(holdsLine(*section, rendered(tx()("PLANS_PARTIAL") + ": " + tx()("PLAN_NO_TIER"))));

        auto* missing = find(*section, "atlas-plans-missing");
        QVERIFY(missing);
        // Needed before asking isVisible(): in a window that is not shown every child reports
        // false, and the check that the bullets start folded would prove nothing.
        section->show();
        auto* bullet = missing->findChildren<QLabel*>().at(0);
        QCOMPARE(bullet->text(), QString::fromUtf8("\u2022 The downstream sump"));
        QVERIFY(!bullet->isVisible());
        missing->findChild<trevanor::AtlasFoldHeader*>()->click();
        QVERIFY(bullet->isVisible());
        QCOMPARE(missing->findChildren<QLabel*>().at(1)->text(),
                 QString::fromUtf8("\u2022 The dry upper level"));

        // No partial plan and nothing missing: neither row.
        auto bare = f.section("cave-empty", true);
        QVERIFY(holdsLine(*bare, rendered(tx()("PLANS_LISTED") + ": 0")));
        QVERIFY(!find(*bare, "atlas-plans-missing"));
        const auto labels = bare->findChildren<QLabel*>();
        // Matches on the label and its colon, so a partial row would be caught whatever tier it
        // named.
        QVERIFY(std::none_of(labels.begin(), labels.end(), [](QLabel* l) {
            return plain(l).startsWith(rendered(tx()("PLANS_PARTIAL")) + ":");
        }));
    }

    void planSectionsReadAsStated() {
        Fixture f;
        auto section = f.section("cave-a", false);
        const auto t = tx();
        // Best, then partial, then the others in the layer's order; the missing plan is left out.
        QStringList order;
        // Reads the order from the object names. The prefix "atlas-plan-eyebrow-" is 19 characters
        // long, so mid(19) turns "atlas-plan-eyebrow-p-best" into "p-best".
        for (auto* label : section->findChildren<QLabel*>()) {
            if (label->objectName().startsWith("atlas-plan-eyebrow-")) {
                order << label->objectName().mid(19);
            }
        }
        QCOMPARE(order, QStringList({"p-best", "p-part", "p-other", "p-quiet"}));
        struct Eyebrow {
            const char* id;
            std::string text;
        };
        // An eyebrow joins role, kind and short tier and drops what is not there. p-best has all
        // three, p-part has no tier, p-quiet has no role, and p-other is left with its kind alone
        // and no separator.
        const Eyebrow eyebrows[] = {
            {"p-best", "BEST \u00B7 PASSAGE PLAN \u00B7 TO SCALE"},
            {"p-part", "SECTOR \u00B7 PROFILE"},
            {"p-other", "OTHER DRAWING"},
            {"p-quiet", "OVERVIEW MAP \u00B7 OVERVIEW ONLY"},
        };
        for (const auto& e : eyebrows) {
            QCOMPARE(find<QLabel>(*section, QStringLiteral("atlas-plan-eyebrow-") + e.id)->text(),
                     rendered(e.text));
        }

        auto* best = find(*section, "atlas-plan-p-best");
        // The list starts with the title, so the eyebrow is not counted among the facts.
        const QStringList facts = lines(best);
        QCOMPARE(facts.at(0), QString("Plan p-best"));
        QCOMPARE(facts.at(1), QString("Ann Diver \u00B7 2019"));
        QVERIFY(facts.contains(rendered(t("PLAN_ENTRANCES") + ": Main, Back door")));
        // An empty scale reads as no scale; depth texts run together.
        QVERIFY(facts.contains(rendered(t("PLAN_SCALE") + ": " + t("PLAN_SCALE_NONE"))));
        QCOMPARE(factOf(*section, "atlas-plan-depths-p-best"),
                 rendered(t("PLAN_DEPTHS") + ": " + t("DEPTHS_M") + t("DEPTHS_PARTLY_LEGIBLE")));
        QVERIFY(facts.contains(rendered(t("PLAN_NORTH") + ": " + t("PLAN_NORTH_YES"))));
        QCOMPARE(factOf(*section, "atlas-plan-covers-p-best"),
                 rendered(t("PLAN_COVERS") + ": " + t("PLAN_COVERS_YES_WHOLE_CAVE")));
        QCOMPARE(factOf(*section, "atlas-plan-rights-p-best"),
                 rendered(t("PLAN_RIGHTS") + ": " + t("PLAN_MODE_BUNDLED") + " \u00B7 CC BY 4.0"));
        QVERIFY(!find(*section, "atlas-plan-note-p-best"));
        QVERIFY(best->accessibleName().contains("Plan p-best"));

        auto* part = find(*section, "atlas-plan-p-part");
        const QStringList partFacts = lines(part);
        // The sector name from the plan's entry is appended after the coverage text. For an entry
        // without one, as with p-best, the line ends at the coverage.
        QCOMPARE(factOf(*section, "atlas-plan-covers-p-part"),
                 rendered(t("PLAN_COVERS") + ": " + t("PLAN_COVERS_PARTIAL") + ": North"));
        QVERIFY(partFacts.contains(rendered(t("PLAN_VIEW") + ": " + t("PLAN_PROFILE_ONLY"))));
        // Proves the legend is not set as rich text: plain() would then have parsed it, and the
        // tags would be missing from the line.
        QVERIFY(partFacts.contains(rendered(t("PLAN_LEGEND") + ": Blue: <b>flooded</b> & dry")));
        QCOMPARE(factOf(*section, "atlas-plan-rights-p-part"),
                 rendered(t("PLAN_RIGHTS") + ": " + t("PLAN_MODE_LINK_ONLY") + " \u00B7 " +
                          t("PLAN_LICENCE_NONE")));
        QCOMPARE(lines(find(*section, "atlas-plan-note-p-part")),
                 QStringList({"Only the upstream branch."}));
        // No author line, no entrances, no north arrow; an empty legend is left out.
        QCOMPARE(partFacts.size(), 7);
        const QStringList otherFacts = lines(find(*section, "atlas-plan-p-other"));
        QCOMPARE(otherFacts.size(), 5);
        QVERIFY(std::none_of(otherFacts.begin(), otherFacts.end(), [&](const QString& line) {
            return line.startsWith(rendered(t("PLAN_LEGEND")));
        }));
    }

    void eyebrowIsUpperCaseInAnyScript() {
        Fixture f;
        auto section = f.section("cave-a", false, "ru");
        const auto ru = tx("ru");
        // The expected value is raised with QString::toUpper, which handles Cyrillic. A byte-wise
        // conversion of the UTF-8 text would leave these letters small. The literal in the next
        // check pins the words themselves.
        QCOMPARE(find<QLabel>(*section, "atlas-plan-eyebrow-p-best")->text(),
                 rendered(ru("PLAN_ROLE_BEST") + " \u00B7 " + ru("PLAN_KIND_PASSAGE_PLAN") +
                          " \u00B7 " + ru("PLAN_TIER_SHORT_SCALED_PLAN"))
                     .toUpper());
        QCOMPARE(find<QLabel>(*section, "atlas-plan-eyebrow-p-best")->text(),
                 QString::fromUtf8("ЛУЧШИЙ \u00B7 ПЛАН ХОДОВ \u00B7 В МАСШТАБЕ"));
    }

    void figureRowsOpenPlanOrCatalogueMap() {
        Fixture f;
        auto section = f.section("cave-a", false);
        // A plan with its own image links only to it, not to its catalogue map.
        auto* figure = find<QAbstractButton>(*section, "atlas-plan-figure-p-best");
        QVERIFY(figure);
        QCOMPARE(figure->accessibleName(), rendered(tx()("PLAN_OPEN", "Plan p-best")));
        auto* thumb = figure->findChild<trevanor::VizuAtlasPlanThumb*>();
        QVERIFY(thumb);
        QCOMPARE(thumb->size(), QSize(96, 72));
        QVERIFY(holdsLine(*figure, rendered(tx()("PLAN_EMBEDDED"))));
        QVERIFY(holdsLine(*figure, QString("Survey club \u00B7 CC BY 4.0")));
        // Two plans name map-a, yet there is exactly one row: p-best leads to its own image and
        // p-quiet supplies this one.
        QCOMPARE(section->findChildren<QAbstractButton*>("atlas-plan-scheme-map-a").size(), 1);
        figure->click();
        QCOMPARE(f.model->path(),
                 std::vector<VizuAtlasRoute>({VizuAtlasRoute::toPlan("cave-a", "p-best")}));

        // A catalogue map opens under the record that owns it: the place itself first, else the
        // first owner in catalogue order; a map no record owns gives no row.
        f.model->setPath({});
        find<QAbstractButton>(*section, "atlas-plan-scheme-map-s")->click();
        find<QAbstractButton>(*section, "atlas-plan-scheme-map-a")->click();
        QCOMPARE(f.model->path(),
                 std::vector<VizuAtlasRoute>({VizuAtlasRoute::toScheme("system-s", "map-s"),
                                              VizuAtlasRoute::toScheme("cave-a", "map-a")}));
        QVERIFY(!find(*section, "atlas-plan-scheme-map-x"));
        QVERIFY(!find(*section, "atlas-plan-figure-p-other"));
        QVERIFY(!find(*section, "atlas-plan-figure-p-part"));
    }

    void onlySafeWebAddressesBecomeLinks() {
        Fixture f;
        auto section = f.section("cave-a", false);
        const auto t = tx();
        struct Case {
            const char* name;
            const char* href; ///< null: no link at all
            std::string label;
        };
        const Case cases[] = {
            {"atlas-plan-landing-p-best", "https://example.org/plan", t("PLAN_SOURCE_PAGE")},
            {"atlas-plan-direct-p-best", "http://127.0.0.1:8080/plan.pdf",
             t("PLAN_FILE_LINK") + t("PLAN_LINK_HTTP")},
            {"atlas-plan-landing-p-part", nullptr, {}},  // scheme in capitals
            {"atlas-plan-direct-p-part", nullptr, {}},   // ftp
            {"atlas-plan-landing-p-other", nullptr, {}}, // plain http to another machine
            {"atlas-plan-direct-p-other", nullptr, {}},  // user information
            {"atlas-plan-landing-p-quiet", "https://example.org/quiet", t("PLAN_SOURCE_PAGE")},
        };
        // A refused address must leave no label behind, not even an inactive one. An accepted one
        // is checked twice: the raw HTML for the exact href, and the text read from it for the
        // caption.
        for (const auto& c : cases) {
            auto* link = find<QLabel>(*section, c.name);
            if (!c.href) {
                QVERIFY2(!link, c.name);
                continue;
            }
            QVERIFY2(link, c.name);
            QVERIFY2(link->text().contains(QStringLiteral("href=\"%1\"").arg(c.href)), c.name);
            QCOMPARE(plain(link), rendered(c.label));
            // The label never opens what its text says by itself; the safe opener does.
            QVERIFY2(!link->openExternalLinks(), c.name);
        }
    }

    // Checks the folded group that says where a plan came from. The lines follow a fixed order and
    // absent facts are skipped; with no facts at all, as for p-quiet, there is no group and no
    // header to unfold.
    void provenanceLinesInOrder() {
        Fixture f;
        auto section = f.section("cave-a", false);
        const auto t = tx();
        struct Case {
            const char* id;
            std::vector<std::string> lines; ///< empty: no group
        };
        const Case cases[] = {
            {"p-best",
             {t("PLAN_ANCHOR", "fig. 3"), t("PLAN_DOI", "10.1000/xyz"),
              t("PLAN_SHA_DATED", "abc123", "2026-03-01")}},
            {"p-part", {t("PLAN_UNSTABLE"), t("PLAN_OVER30")}},
            {"p-other", {t("PLAN_SHA", "def456")}},
            {"p-quiet", {}},
        };
        section->show();
        for (const auto& c : cases) {
            auto* group = find(*section, QStringLiteral("atlas-plan-origin-") + c.id);
            if (c.lines.empty()) {
                QVERIFY2(!group, c.id);
                continue;
            }
            QVERIFY2(group, c.id);
            QStringList expected;
            for (const auto& line : c.lines) {
                expected << rendered(line);
            }
            // Works while the group is still folded, because lines() also reads hidden labels. The
            // fold itself is tested just after, by the first label's visibility before and after
            // the click.
            QCOMPARE(lines(group), expected);
            auto* header = group->findChild<trevanor::AtlasFoldHeader*>();
            QCOMPARE(header->text(), rendered(t("PLAN_ORIGIN")));
            QVERIFY2(!group->findChildren<QLabel*>().front()->isVisible(), c.id);
            header->click();
            QVERIFY2(group->findChildren<QLabel*>().front()->isVisible(), c.id);
        }
    }

    // Tests the row first with nothing but a title, varying address, rights and map flag, then
    // once with details filled in. The link depends on the address alone and the status on rights
    // and map flag, so the two are checked independently.
    void sourceRowShowsLinkRightsAndDetails() {
        const auto t = tx();
        VizuAtlasSource base;
        base.id = "s1";
        base.title = "Cave survey";
        base.rights = "cleared";
        struct Case {
            const char* name;
            std::optional<std::string> url;
            std::string rights;
            std::optional<bool> mapIncluded;
            bool link;
            const char* status;
        };
        // Rights are looked at first: "not-cleared" wins even with an included map. After that
        // only a map flag of true changes the status; false and no value both end at
        // SOURCE_LINK_ONLY.
        const Case cases[] = {
            {"not cleared wins over an included map", "https://example.org/s", "not-cleared", true,
             true, "SOURCE_NOT_CLEARED"},
            {"included map", "https://example.org/s", "cleared", true, true, "SOURCE_MAP_INCLUDED"},
            {"no word on the map", std::nullopt, "cleared", std::nullopt, false,
             "SOURCE_LINK_ONLY"},
            {"map not included", "javascript:alert(1)", "cleared", false, false,
             "SOURCE_LINK_ONLY"},
            {"plain http elsewhere", "http://example.org/s", "cleared", std::nullopt, false,
             "SOURCE_LINK_ONLY"},
        };
        for (const auto& c : cases) {
            auto source = base;
            source.url = c.url;
            source.rights = c.rights;
            source.mapIncluded = c.mapIncluded;
            VizuAtlasSourceRow row(t, source, 7);
            auto* title = row.findChildren<QLabel*>().front();
            QCOMPARE(plain(title), QString("[7] Cave survey"));
            // Rich text is used just when there is a link, so a title without one is never parsed
            // as HTML.
            QCOMPARE(title->textFormat() == Qt::RichText, c.link);
            if (c.link) {
                QVERIFY2(title->text().contains("href=\"https://example.org/s\""), c.name);
                QCOMPARE(title->accessibleName(), rendered(t("SOURCE_OPEN", "Cave survey")));
            }
            QVERIFY2(holdsLine(row, rendered(t(c.status))), c.name);
            // Nothing but a title: no citation line, no details.
            QCOMPARE(row.findChildren<QLabel*>().size(), 2);
            QVERIFY2(!row.findChild<trevanor::AtlasFoldHeader*>(), c.name);
        }

        auto full = base;
        full.authors = std::vector<std::string>{"Ann", "Bo"};
        full.container = "Journal";
        full.year = 2020;
        full.publisher = "Press";
        full.retrieval = "scan";
        full.checkedDate = "2026-01-02";
        VizuAtlasSourceRow row(t, full, 2);
        row.show();
        QVERIFY(holdsLine(row, QString("Ann, Bo \u00B7 Journal \u00B7 2020")));
        auto* header = row.findChild<trevanor::AtlasFoldHeader*>();
        QCOMPARE(header->text(), rendered(t("SOURCE_DETAILS")));
        const QString publisher = rendered(t("DETAIL_PUBLISHER", "Press"));
        // The date is the first argument and the way of retrieval the second, the reverse of what
        // the field order above suggests.
        const QString retrieval = rendered(t("DETAIL_RETRIEVAL_DATED", "2026-01-02", "scan"));
        QVERIFY(holdsLine(row, publisher));
        QVERIFY(holdsLine(row, retrieval));
        // Returns false for a hidden label and also for one that does not exist. That is why
        // holdsLine() is asked first: it proves the lines are there before shown() says they are
        // folded away.
        auto shown = [&row](const QString& text) {
            for (auto* label : row.findChildren<QLabel*>()) {
                if (label->text() == text) {
                    return label->isVisible();
                }
            }
            return false;
        };
        QVERIFY(!shown(publisher));
        header->click();
        QVERIFY(shown(publisher));
        QVERIFY(shown(retrieval));
    }

    void everyTextIsInAllLanguages() {
        const auto table = ostrakel::VizuKeyedTable::load("vizu-atlas-text");
        struct Key {
            const char* key;
            // How many numbered placeholders the text takes, counted from {0}: 2 means that {0}
            // and {1} must both occur.
            int arguments;
        };
        // This list is kept by hand. A key the sections use but that is missing here is not
        // checked, so a new text needs its line with the right argument count.
        const Key keys[] = {
            {"PLANS", 0},
            {"PLANS_NOTICE", 1},
            {"PLANS_BEST", 0},
            {"PLANS_COVERAGE", 0},
            {"PLANS_LISTED", 0},
            {"PLANS_PARTIAL", 0},
            {"PLANS_MISSING", 0},
            {"PLANS_NOTICE_SHORT", 0},
            {"PLANS_NOT_STUDIED", 1},
            {"PLAN_TIER_GEOMETRY_DEPTHS", 0},
            {"PLAN_TIER_SCALED_PLAN", 0},
            {"PLAN_TIER_UNSCALED_PLAN", 0},
            {"PLAN_TIER_OVERVIEW_ONLY", 0},
            {"PLAN_TIER_LINK_ONLY", 0},
            {"PLAN_TIER_NOT_FOUND", 0},
            {"PLAN_TIER_ROUTE_RESEARCH", 0},
            {"PLAN_TIER_SHORT_GEOMETRY_DEPTHS", 0},
            {"PLAN_TIER_SHORT_SCALED_PLAN", 0},
            {"PLAN_TIER_SHORT_UNSCALED_PLAN", 0},
            {"PLAN_TIER_SHORT_OVERVIEW_ONLY", 0},
            {"PLAN_TIER_SHORT_LINK_ONLY", 0},
            {"PLAN_NO_TIER", 0},
            {"PLAN_COVERAGE_FULL", 0},
            {"PLAN_COVERAGE_PARTIAL", 0},
            {"PLAN_COVERAGE_PARENT_ONLY", 0},
            {"PLAN_COVERAGE_NONE", 0},
            {"PLAN_ROLE_BEST", 0},
            {"PLAN_ROLE_SECTOR", 0},
            {"PLAN_KIND_PASSAGE_PLAN", 0},
            {"PLAN_KIND_PLAN_AND_PROFILE", 0},
            {"PLAN_KIND_PROFILE", 0},
            {"PLAN_KIND_OVERVIEW_MAP", 0},
            {"PLAN_KIND_LOCATION_MAP", 0},
            {"PLAN_KIND_THREE_D_MODEL", 0},
            {"PLAN_KIND_SURVEY_DATA", 0},
            {"PLAN_KIND_PHOTO", 0},
            {"PLAN_KIND_OTHER", 0},
            {"PLAN_COVERS", 0},
            {"PLAN_COVERS_YES_WHOLE_CAVE", 0},
            {"PLAN_COVERS_YES_LABELLED", 0},
            {"PLAN_COVERS_YES_WHOLE_SYSTEM", 0},
            {"PLAN_COVERS_PARTIAL", 0},
            {"PLAN_COVERS_PARENT_ONLY", 0},
            {"PLAN_COVERS_NO", 0},
            {"PLAN_COVERS_UNKNOWN", 0},
            {"PLAN_ENTRANCES", 0},
            {"PLAN_SCALE", 0},
            {"PLAN_SCALE_NONE", 0},
            {"PLAN_DEPTHS", 0},
            {"DEPTHS_M", 0},
            {"DEPTHS_FT", 0},
            {"DEPTHS_UNSTATED", 0},
            {"DEPTHS_PRINTED", 0},
            {"DEPTHS_PARTLY_LEGIBLE", 0},
            {"DEPTHS_NOT_PRINTED", 0},
            {"DEPTHS_UNKNOWN", 0},
            {"PLAN_NORTH", 0},
            {"PLAN_NORTH_YES", 0},
            {"PLAN_NORTH_NO", 0},
            {"PLAN_VIEW", 0},
            {"PLAN_PROFILE_ONLY", 0},
            {"PLAN_LEGEND", 0},
            {"PLAN_RIGHTS", 0},
            {"PLAN_MODE_BUNDLED", 0},
            {"PLAN_MODE_CATALOG_FIGURE", 0},
            {"PLAN_MODE_LINK_ONLY", 0},
            {"PLAN_MODE_USER_IMPORT", 0},
            {"PLAN_LICENCE_NONE", 0},
            {"PLAN_EMBEDDED", 0},
            {"PLAN_OPEN", 1},
            {"PLAN_CATALOG_FIGURE_OPEN", 0},
            {"PLAN_SOURCE_PAGE", 0},
            {"PLAN_LINK_HTTP", 0},
            {"PLAN_FILE_LINK", 0},
            {"PLAN_ORIGIN", 0},
            {"PLAN_ANCHOR", 1},
            {"PLAN_DOI", 1},
            {"PLAN_SHA", 1},
            {"PLAN_SHA_DATED", 2},
            {"PLAN_UNSTABLE", 0},
            {"PLAN_OVER30", 0},
            {"SOURCE_OPEN", 1},
            {"SOURCE_DETAILS", 0},
            {"SOURCE_NOT_CLEARED", 0},
            {"SOURCE_MAP_INCLUDED", 0},
            {"SOURCE_LINK_ONLY", 0},
            {"DETAIL_AUTHOR_NOTE", 1},
            {"DETAIL_TYPE", 1},
            {"DETAIL_PUBLISHER", 1},
            {"DETAIL_RETRIEVAL", 1},
            {"DETAIL_RETRIEVAL_DATED", 2},
            {"DETAIL_RIGHTS", 1},
            {"DETAIL_VERSION", 1},
        };
        for (const auto& [key, arguments] : keys) {
            QVERIFY2(std::find(table.keys.begin(), table.keys.end(), key) != table.keys.end(), key);
            for (const auto& language : ostrakel::I18n::languages) {
                const auto texts = table.text.table().find(language.code);
                QVERIFY(texts != table.text.table().end());
                const auto text = texts->second.find(key);
                // Names key and language for the failure message. The code is passed with its
                // length because data() alone does not promise a terminating zero.
                const QByteArray where =
                    QByteArray(key) + " in " +
                    QByteArray(language.code.data(), static_cast<qsizetype>(language.code.size()));
                QVERIFY2(text != texts->second.end(), where.constData());
                QVERIFY2(!text->second.empty(), where.constData());
                // Runs one step past the last argument to catch a surplus placeholder as well.
                // With one argument {0} must be present and {1} absent; with none, {0} must be
                // absent.
                for (int i = 0; i <= arguments; ++i) {
                    const bool has =
                        text->second.find("{" + std::to_string(i) + "}") != std::string::npos;
                    QVERIFY2(has == (i < arguments), where.constData());
                }
            }
        }
    }

    // Makes pictures for the eye and compares nothing. The texts are drawn in English and Russian,
    // with the summary and the first source unfolded so that their hidden lines can be seen.
    void snapshots() {
        for (const char* language : {"en", "ru"}) {
            Fixture f;
            auto list = f.section("cave-a", false, language);
            shoot(*list, QStringLiteral("atlas-plans-%1.png").arg(language));
            auto summary = f.section("cave-a", true, language);
            summary->findChild<trevanor::AtlasFoldHeader*>()->click();
            shoot(*summary, QStringLiteral("atlas-plans-summary-%1.png").arg(language));
            std::vector<VizuAtlasSource> sources(2);
            sources[0].title = "Survey of the northern passages";
            sources[0].url = "https://example.org/survey";
            sources[0].authors = std::vector<std::string>{"Ann", "Bo"};
            sources[0].year = 2021;
            sources[0].publisher = "Press";
            sources[0].mapIncluded = true;
            sources[1].title = "Club newsletter";
            sources[1].rights = "not-cleared";
            QWidget rows;
            auto* column = new QVBoxLayout(&rows);
            for (int i = 0; i < 2; ++i) {
                // The rows are children of the widget on the stack, which deletes them at the end
                // of the turn.
                column->addWidget(new VizuAtlasSourceRow(tx(language), sources[i], i + 1, &rows));
            }
            // Finds the first fold header, that of the first source, whose publisher gives it
            // details to unfold.
            rows.findChild<trevanor::AtlasFoldHeader*>()->click();
            shoot(rows, QStringLiteral("atlas-sources-%1.png").arg(language));
        }
    }
};

TREVANOR_QT_MAIN(VizuAtlasPlansSectionTest)
} // namespace trevanor::tests::vizu_atlas_plans_section_test
#include "vizu_atlas_plans_section_test.moc"
