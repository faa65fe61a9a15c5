// The atlas record card: which card parts show for a host or none, the catalogue maps, the
// saved toggles, folding, the host action's screen; and its details: source numbers and
// marks, other names, system and status links, members, notes and sources.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/vizu_atlas_record_screen.hpp"

#include "trevanor/atlas/atlas_scheme_profile_view.hpp"
#include "trevanor/atlas/vizu_atlas_sheet.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/settings.hpp"

#include "tests/trevanor/support/wait_bounds.hpp"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

namespace trevanor::tests::vizu_atlas_record_screen_test {

using ostrakel::VizuAtlasBundle;
using ostrakel::VizuAtlasRecord;
using trevanor::VizuAtlasRecordDetails;
using trevanor::VizuAtlasRecordParts;
using trevanor::VizuAtlasRecordScreen;
using trevanor::VizuAtlasRoute;
using trevanor::VizuAtlasScreenValues;

namespace {

// Gives the bundled texts by reference, so that the made-up bundles below can be built with real
// wording in place of a table of their own.
const ostrakel::VizuAtlasText::Table& table() {
    return ostrakel::VizuAtlas::bundled().table.table();
}

// For texts without arguments. Tests that fill in arguments take a text object from the fixture's
// bundle and call that instead.
std::string atlasText(std::string_view language, std::string_view key) {
    return ostrakel::VizuAtlas::bundled().text(std::string(language))(key);
}

// A small catalogue whose records refer to things it does not hold: the map "m-gone" and the
// sources "X" and "Z". Much of what is tested is how the card treats such gaps, so completing the
// data would empty those tests.
ostrakel::VizuAtlasCatalog catalog() {
    // The source list names "A" twice. A source is numbered by its first place in this list, so A
    // is 1, B is 2 and C is 4; the 3 is used up by the repeat.
    VizuAtlasRecord system{.id = "sys",
                           .name = "Big System",
                           .country = "Mexico",
                           .region = "Quintana Roo",
                           .type = "system",
                           .aliases = {{.name = "Big System", .sourceId = "A"},
                                       {.name = "Grande", .sourceId = "B", .isOperator = true},
                                       {.name = "Plain", .sourceId = "Z"}},
                           .sourceIds = {"A", "B", "A", "C"},
                           .verification = "source-referenced",
                           .checkedAt = "2026-01-02",
                           .maps = {"m1", "m-gone"},
                           .description = "A long flooded system."};
    // Deliberately not in order of year, with two notes of 2007 to show that equal years keep
    // their given order. "weird" is a topic the card does not show, and "X" is a source this
    // record does not list.
    system.notes = {{"history", "2019", "Surveyed again.", "A", "12"},
                    {"history", "2007", "First survey.", "B", std::nullopt},
                    {"weird", "2001", "Not shown.", "A", std::nullopt},
                    {"history", "2007", "Second party.", "X", std::nullopt},
                    {"geology", "1990", "Limestone.", "C", std::nullopt}};
    system.unknowns = {"Depth of the far sump"};
    // Its first source, "X", is not in the catalogue but still takes number 1, so "B" is 2 in the
    // marks of this record. The single alias repeats the record's name and must therefore not be
    // shown.
    VizuAtlasRecord member{
        .id = "member",
        .name = "Member Cave",
        .country = "Mexico",
        .region = "Quintana Roo",
        .type = "cenote",
        .aliases = {{.name = "Member Cave", .sourceId = "B"}},
        .sourceIds = {"X", "B"},
        .verification = "field-verified",
        .systemId = "sys",
        .status = ostrakel::VizuAtlasStatus{"historical-region-of", "sys", {"B", "X", "B"}},
        .membership = ostrakel::VizuAtlasMembership{"map", {"B"}},
        .description = "A cenote."};
    // The one note has a topic that is not shown, so this record must end up without a notes
    // section.
    member.notes = {{"weird", "2001", "Not shown.", "B", std::nullopt}};
    // Has neither maps nor sources, and the record below names it as its system. Since its own
    // type is not "system", it must still show no member list.
    VizuAtlasRecord lone{.id = "lone",
                         .name = "Lone Cave",
                         .country = "Spain",
                         .region = "Cantabria",
                         .type = "vizu",
                         .verification = "metadata-only"};
    VizuAtlasRecord inLone{.id = "in-lone",
                           .name = "Side Cave",
                           .country = "Spain",
                           .region = "Cantabria",
                           .type = "vizu",
                           .systemId = "lone"};
    // Its type has no text in the table and its one map is unknown to the catalogue, so both the
    // type line and the map list have to fall back.
    VizuAtlasRecord odd{.id = "odd",
                        .name = "Odd Hole",
                        .country = "Chile",
                        .region = "Aysén",
                        .type = "sinkhole",
                        .maps = {"m-gone"}};
    // One address each of https, ftp and plain http, of which the first alone may become a link. A
    // also has a list of authors and B a single one, which are written differently in a note's
    // source line.
    std::vector<ostrakel::VizuAtlasSource> sources{
        {.id = "A",
         .title = "Atlas of caves",
         .url = "https://example.org/a",
         .authors = std::vector<std::string>{"Smith", "Jones"},
         .year = 2001},
        {.id = "B", .title = "Club notes", .url = "ftp://example.org/b", .author = "Ivanov"},
        {.id = "C", .title = "Old paper", .url = "http://example.org/c", .publisher = "Society"}};
    // The crop says that panel "a" was kept out of a figure that also had "b" and "c"; the map's
    // row shows this as CHANGES_CROP with "a" and "b, c".
    ostrakel::VizuAtlasScheme map{
        .id = "m1",
        .licence = "CC BY 4.0",
        .authorsShort = "Smith",
        .figure = "Fig. 2",
        .year = 2001,
        .changes = ostrakel::VizuAtlasScheme::CroppedPanel{"a", {"b", "c"}, "Panel a of three"}};
    return ostrakel::VizuAtlasCatalog("1.0", "test-1", false, "2026-01-01",
                                      {system, member, lone, inLone, odd}, sources, {map});
}

/// The plans layer lists "odd" with a plan image and "lone" without any plan.
ostrakel::VizuAtlasPlans plans(bool oddHasImage) {
    // Without an image the plan is still listed for "odd". That separates having a plan from
    // having one to look at, which the caption under an empty map list depends on.
    ostrakel::VizuAtlasPlan plan{.id = "p1", .title = "Plan", .kind = "passage-plan"};
    if (oddHasImage) {
        plan.asset = ostrakel::VizuAtlasPlanAsset{.path = "assets/plans/p1.png"};
    }
    return ostrakel::VizuAtlasPlans(
        "test-1", "2026-03-01",
        {{.recordId = "odd", .tier = "scaled-plan", .plans = {{.planId = "p1"}}},
         {.recordId = "lone", .tier = "none"}},
        {plan});
}

// With withPlans false the plans member stays unset, which means that no layer is loaded. That
// differs from a loaded layer that has no plans for a place, and the card must not confuse the
// two.
VizuAtlasBundle bundle(bool withPlans = false, bool oddHasImage = true) {
    VizuAtlasBundle b{.catalog = catalog(), .table = ostrakel::VizuAtlasText(table(), "ru")};
    if (withPlans) {
        b.plans = plans(oddHasImage);
    }
    return b;
}

/// A model with its settings, over a bundle the fixture keeps alive.
struct Fixture {
    // Members are built in the order they are declared, so atlas and settings exist before the
    // model is made from them, and they outlive it.
    explicit Fixture(VizuAtlasBundle b) : atlas(std::move(b)), model(atlas, settings) {}
    VizuAtlasBundle atlas;
    ostrakel::MemorySettings settings;
    trevanor::VizuAtlasModel model;

    // The id must be in the catalogue, as the result of the lookup is dereferenced. The screen
    // works on this fixture's model, so the fixture has to outlive it.
    std::unique_ptr<VizuAtlasRecordScreen> screen(std::string_view id,
                                                  VizuAtlasScreenValues values = {},
                                                  VizuAtlasRecordParts parts = {}) {
        return std::make_unique<VizuAtlasRecordScreen>(model, *atlas.catalog->record(id),
                                                       std::move(values), std::move(parts));
    }
};

template <class W = QWidget> W* child(QWidget& parent, const QString& name) {
    return parent.findChild<W*>(name);
}

QString text(QWidget& parent, const QString& name) {
    auto* label = parent.findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

/// The vertical order of the named widgets on the shown screen.
bool above(QWidget& screen, const QString& upper, const QString& lower) {
    // Both places are mapped to the card, so widgets nested at different depths can be compared.
    // The screen must have been sized and shown first, or the layout has given them no real
    // positions. A missing widget gives false, so a passing check also proves that both exist.
    auto* a = child(screen, upper);
    auto* b = child(screen, lower);
    if (!a || !b) {
        return false;
    }
    auto* card = child(screen, "atlas-card");
    return a->mapTo(card, QPoint()).y() < b->mapTo(card, QPoint()).y();
}

// Stands in for a host with an action of its own. The counter is optional and is written when the
// atlas is closed, so it must live as long as the values do.
VizuAtlasScreenValues hostValues(int* closes = nullptr) {
    VizuAtlasScreenValues values;
    values.cardAction = trevanor::VizuAtlasCardAction{
        "Build route", "Sections from the plan",
        [](const VizuAtlasRecord& record, const trevanor::VizuAtlasNavigation& navigation,
           QWidget* parent) -> QWidget* {
            // The page is itself a button labelled with the record's id, which lets a test read
            // which record was handed over and go back by clicking the page.
            auto* page = new QPushButton(QString::fromStdString(record.id), parent);
            page->setObjectName("host-page");
            // The navigation is captured by copy, because the reference passed to the builder need
            // not be valid any more when the click comes.
            QObject::connect(page, &QPushButton::clicked, [navigation] { navigation.goBack(); });
            auto* close = new QPushButton("close", page);
            close->setObjectName("host-close");
            QObject::connect(close, &QPushButton::clicked,
                             [navigation] { navigation.closeAtlas(); });
            return page;
        }};
    // Reached through navigation.closeAtlas(); the test with a counter expects exactly one call
    // for one click.
    values.close = [closes] {
        if (closes) {
            ++*closes;
        }
    };
    return values;
}

} // namespace

// The tests build a screen from a fixture and look widgets up by object name. The details are not
// built until the card is first unfolded, so a test that wants them calls setMore(true) or clicks
// "atlas-more" before searching. Positions and isVisible() need a shown screen; names and texts do
// not.
class VizuAtlasRecordScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Several tests switch the language and a failing check returns at once, so the language is
    // set again before each test instead of relying on the one before to restore it.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void headingNamesThePlaceAndItsType() {
        Fixture f(bundle());
        auto screen = f.screen("sys");
        QCOMPARE(text(*screen, "atlas-title"), QString("Big System"));
        // The type "system" is looked up as TYPE_SYSTEM, followed by country and region as one
        // line.
        QCOMPARE(text(*screen, "atlas-kind"),
                 QString::fromStdString(atlasText("en", "TYPE_SYSTEM") +
                                        " \u00B7 Mexico / Quintana Roo"));
        // An unknown type is its own key, and shows as itself.
        auto odd = f.screen("odd");
        QCOMPARE(text(*odd, "atlas-kind"), QString("sinkhole \u00B7 Chile / Ays\u00E9n"));
    }

    void headingNamesThePlaceInTheLanguageOfTheMoment() {
        // The country is the diver's word for it; so is the region where a name in the diver's
        // language is held. A region held only as the catalogue wrote it ("Quintana Roo" beside
        // "Мексика") says it is in its source's language rather than pass for a translation.
        const struct {
            const char* language;
            const char* country;
            const char* region;
            // Whether the caption about the source's language is expected. It goes with the region
            // alone: in German the country is translated to "Mexiko" but "Quintana Roo" is not, so
            // the caption appears.
            bool asWritten;
        } cases[] = {
            {"ru", "Мексика", "Кинтана-Роо", false}, {"en", "Mexico", "Quintana Roo", false},
            {"de", "Mexiko", "Quintana Roo", true},  {"es", "México", "Quintana Roo", true},
            {"zh", "墨西哥", "Quintana Roo", true},  {"zh-Hant", "墨西哥", "Quintana Roo", true}};
        Fixture f(bundle());
        // A new screen is made in each turn, after the language is set, so each heading is built
        // in the language under test.
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            auto screen = f.screen("sys");
            QCOMPARE(text(*screen, "atlas-kind"),
                     QString::fromStdString(atlasText(c.language, "TYPE_SYSTEM") + " \u00B7 " +
                                            c.country + " / " + c.region));
            QCOMPARE(text(*screen, "atlas-region-language"),
                     c.asWritten
                         ? QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{31040}))
                         : QStringLiteral("<none>"));
        }
        // A region no other name is held for carries the caption in Russian and English alike.
        for (const char* language : {"ru", "en"}) {
            ostrakel::I18n::setLanguage(language);
            auto lone = f.screen("lone");
            QVERIFY2(text(*lone, "atlas-kind").endsWith(" / Cantabria"), language);
            QCOMPARE(text(*lone, "atlas-region-language"),
                     QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{31040})));
        }
    }

    // The notice that a place has no plans is a statement about a loaded layer. Without the layer
    // nothing is known, so the card must stay silent and must not even call the builder of the
    // plans section.
    void noPlansNoticeNeedsALoadedLayer() {
        int full = 0;
        int summaries = 0;
        VizuAtlasRecordParts parts;
        // Replaces the real section by a label and counts the calls, so the test can tell which
        // form was asked for and how often.
        parts.plansSection = [&](const ostrakel::VizuAtlasText&, const VizuAtlasRecord&,
                                 bool summary, trevanor::VizuAtlasModel&, QWidget* parent) {
            // The condition picks the counter itself, and the increment then acts on that
            // variable.
            ++(summary ? summaries : full);
            auto* section = new QLabel(summary ? "summary" : "full", parent);
            section->setObjectName(summary ? "plans-summary" : "plans-full");
            return section;
        };
        {
            Fixture f(bundle(true));
            auto screen = f.screen("lone", {}, parts);
            // Sized and shown because above() compares real positions; the height leaves room for
            // the card with its details open.
            screen->resize(600, 1600);
            screen->show();
            QVERIFY(child(*screen, "atlas-no-plans"));
            QCOMPARE(child(*screen, "atlas-no-plans")->findChild<QLabel*>()->text(),
                     QString::fromStdString(atlasText("en", "CARD_NO_PLANS")));
            QVERIFY(above(*screen, "atlas-no-plans", "plans-full"));
            QVERIFY(above(*screen, "atlas-no-plans", "atlas-schemes"));
            // Counted before other screens are made below, since the same builder serves them and
            // adds to the counters. While the card is folded the full section alone has been asked
            // for.
            QCOMPARE(full, 1);
            QCOMPARE(summaries, 0);
            // Unfolded, the plans show a second time, as a summary among the details.
            screen->findChild<QToolButton*>("atlas-more")->click();
            QCOMPARE(summaries, 1);
            QVERIFY(above(*screen, "plans-full", "plans-summary"));
            // A place with catalogue maps, or one the layer gives a plan, has no notice.
            QVERIFY(!child(*f.screen("sys", {}, parts), "atlas-no-plans"));
            QVERIFY(!child(*f.screen("odd", {}, parts), "atlas-no-plans"));
        }
        // The screens made above have raised the counters, so they are reset before the case
        // without a layer.
        full = summaries = 0;
        Fixture f(bundle(false));
        auto screen = f.screen("lone", {}, parts);
        // Unfolded on purpose: the summary is built with the details, so a folded card would not
        // prove that it is left out.
        screen->setMore(true);
        QVERIFY(!child(*screen, "atlas-no-plans"));
        QCOMPARE(full + summaries, 0);
    }

    void catalogueMapsAndTheirEmptyCaption() {
        Fixture f(bundle(true));
        auto screen = f.screen("sys");
        // Just the map the catalogue knows gets a row. "m-gone" is skipped without a trace, and
        // one known map is enough to keep the empty caption away.
        auto* row = child<QPushButton>(*screen, "atlas-scheme-m1");
        QVERIFY(row);
        QVERIFY(!child(*screen, "atlas-scheme-m-gone"));
        QVERIFY(!child(*screen, "atlas-noscheme"));
        const auto tx = f.atlas.text("en");
        const std::string title = tx("SCHEME_CAPTION", "Smith", 2001, "Fig. 2");
        // A reader without sight hears the whole caption of the map in the button's name, since
        // the visible lines are labels inside the button.
        QCOMPARE(row->accessibleName(), QString::fromStdString(tx("OPEN_SCHEME", title)));
        QStringList lines;
        for (auto* label : row->findChildren<QLabel*>()) {
            lines << label->text();
        }
        QCOMPARE(lines,
                 QStringList({QString::fromStdString(title),
                              QString::fromStdString(tx("LICENCE", "CC BY 4.0") + " \u00B7 " +
                                                     tx("CHANGES_CROP", "a", "b, c"))}));
        row->click();
        QCOMPARE(f.model.path(), std::vector{VizuAtlasRoute::toScheme("sys", "m1")});

        // Only unknown maps: the caption, which points up only when a plan has its image.
        struct Case {
            const char* name;
            bool withPlans;
            bool image;
            const char* key;
        };
        // "odd" lists one map, which is unknown, so the section shows its caption in all three
        // cases. Pointing to a plan above needs a layer and an image: with the image missing, the
        // wording is the same as with no layer.
        for (const Case c : {Case{"plan image", true, true, "NO_SCHEMES_PLAN_ABOVE"},
                             Case{"plan without image", true, false, "NO_SCHEMES"},
                             Case{"no plans layer", false, false, "NO_SCHEMES"}}) {
            Fixture g(bundle(c.withPlans, c.image));
            auto odd = g.screen("odd");
            QVERIFY2(child(*odd, "atlas-schemes"), c.name);
            // Matches the rows by prefix, so a row for any map would be caught, not just one for
            // "m-gone".
            QVERIFY2(
                odd->findChildren<QPushButton*>(QRegularExpression("^atlas-scheme-")).isEmpty(),
                c.name);
            QCOMPARE(text(*odd, "atlas-noscheme"), QString::fromStdString(atlasText("en", c.key)));
        }
    }

    // The host's action and the reference notice exclude each other. With a host the card offers
    // the button and the scheme-and-profile block; while browsing it shows the notices instead.
    // Both are tried in two languages because the language note depends on language alone.
    void hostActionOrReferenceNotice() {
        struct Case {
            const char* language;
            bool host;
        };
        for (const Case c :
             {Case{"en", false}, Case{"ru", false}, Case{"en", true}, Case{"ru", true}}) {
            ostrakel::I18n::setLanguage(c.language);
            const QString name = QString("%1 %2").arg(c.language, c.host ? "host" : "browse");
            Fixture f(bundle());
            auto screen = f.screen("sys", c.host ? hostValues() : VizuAtlasScreenValues{});
            auto* create = child<QPushButton>(*screen, "atlas-route-create");
            QVERIFY2(static_cast<bool>(create) == c.host, qPrintable(name));
            QVERIFY2(static_cast<bool>(child(*screen, "atlasSchemeProfile")) == c.host,
                     qPrintable(name));
            QVERIFY2(static_cast<bool>(child(*screen, "atlas-reference")) == !c.host,
                     qPrintable(name));
            QVERIFY2(static_cast<bool>(child(*screen, "atlas-nophysical")) == !c.host,
                     qPrintable(name));
            auto* lang = child<QLabel>(*screen, "atlas-lang");
            // The language note is left out in Russian and shown in English, with a host or
            // without.
            QVERIFY2(static_cast<bool>(lang) == (std::string(c.language) != "ru"),
                     qPrintable(name));
            if (lang) {
                // In the notice while browsing, under the scheme-and-profile block for a host.
                QCOMPARE(lang->parentWidget() == child(*screen, "atlas-reference"), !c.host);
            }
            if (create) {
                // The label and hint come from the host as they are, so they are the same when the
                // card is in Russian.
                QCOMPARE(create->text(), QString("Build route"));
                QCOMPARE(text(*screen, "atlas-route-hint"), QString("Sections from the plan"));
            }
        }
    }

    void mapLinkOnlyWithAMapHost() {
        std::vector<std::string> asked;
        VizuAtlasRecordParts parts;
        // Records which place the link was asked for, so the test sees both that the builder ran
        // and that it got the right record.
        parts.mapLink = [&](const VizuAtlasRecord& record, const trevanor::VizuAtlasMapHost&,
                            QWidget* parent) {
            asked.push_back(record.id);
            auto* link = new QPushButton("maps", parent);
            link->setObjectName("map-link");
            return link;
        };
        Fixture f(bundle());
        VizuAtlasScreenValues values;
        // An empty map host is enough: the link depends on the value being present, not on what is
        // in it.
        values.mapHost = trevanor::VizuAtlasMapHost{};
        auto screen = f.screen("member", values, parts);
        QCOMPARE(asked, std::vector<std::string>{"member"});
        QVERIFY(child(*screen, "map-link"));
        QVERIFY(!child(*screen, "atlas-route-create"));
        // Neither an action nor a map host: the actions part draws nothing.
        auto bare = f.screen("member", {}, parts);
        // Still one call, so without a map host the builder is not run at all, as opposed to being
        // run and its result dropped.
        QCOMPARE(asked.size(), std::size_t(1));
        QVERIFY(!child(*bare, "map-link"));
    }

    // Walks the host's page from opening to going back, then uses the scheme-and-profile block.
    // The host's page is shown inside the screen and leaves no route in the model, as the exact
    // path at the end confirms.
    void hostActionShowsItsScreenUntilItGoesBack() {
        int closes = 0;
        Fixture f(bundle());
        auto screen = f.screen("sys", hostValues(&closes));
        screen->findChild<QPushButton*>("atlas-route-create")->click();
        // Becomes null by itself when the page is deleted, which is how the test sees the deletion
        // without touching a dead object.
        QPointer<QWidget> page = screen->destination();
        // isVisibleTo() asks whether the page would be visible if the screen were, so it works
        // without showing a window.
        QVERIFY(page && page->isVisibleTo(screen.get()));
        QCOMPARE(qobject_cast<QPushButton*>(page.data())->text(), QString("sys"));
        page->findChild<QPushButton*>("host-close")->click();
        QCOMPARE(closes, 1);
        qobject_cast<QPushButton*>(page.data())->click(); // back, from inside its own handler
        // The destination must be gone at once, but the page is still running its click handler
        // and cannot be deleted yet. Its deletion comes later, so the next check waits for it in
        // the event loop.
        QVERIFY(!screen->destination());
        QTRY_VERIFY(!page);
        QVERIFY(child(*screen, "atlas-card")->isVisibleTo(screen.get()));
        // The scheme-and-profile block opens its sheets on the atlas's own stack.
        auto* profile = screen->findChild<trevanor::AtlasSchemeProfileView*>();
        // The same plan id leads to two kinds of route: a catalogue map opens as a scheme, a
        // plan's own file as a plan. Both belong to the record of this screen and are added to the
        // path in turn.
        profile->open({.planId = "p1", .catalogMapId = "m1"});
        profile->open({.planId = "p1", .file = "p1.png"});
        QCOMPARE(f.model.path(), (std::vector{VizuAtlasRoute::toScheme("sys", "m1"),
                                              VizuAtlasRoute::toPlan("sys", "p1")}));
    }

    void savedTogglesFollowTheModel() {
        Fixture f(bundle());
        auto screen = f.screen("sys");
        auto* fav = child<QPushButton>(*screen, "atlas-fav");
        auto* trip = child<QPushButton>(*screen, "atlas-trip");
        const auto tx = f.atlas.text("en");
        QCOMPARE(fav->text(), QString::fromStdString("\u2606 " + tx("FAVORITE_ADD")));
        QVERIFY(!fav->isChecked());
        // The position of the trip button is measured before and after the click, so the screen
        // must be exposed and its layouts settled for the numbers to mean anything.
        screen->resize(700, 900);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        trevanor::tests::settleLayouts();
        const QPoint tripAt = trip->mapTo(screen.get(), QPoint());
        fav->click();
        QCOMPARE(f.model.saved().favorites, std::vector<std::string>{"sys"});
        QCOMPARE(fav->text(), QString::fromStdString("\u2605 " + tx("FAVORITE_REMOVE")));
        QVERIFY(fav->isChecked());
        // The toggle's longer text was its width from the start: the trip button stays put.
        trevanor::tests::settleLayouts();
        // If the favourite button grew with its text, the trip button beside it would move under
        // the pointer.
        QCOMPARE(trip->mapTo(screen.get(), QPoint()), tripAt);
        QVERIFY(fav->width() >= fav->sizeHint().width());
        // A change made elsewhere shows too.
        f.model.toggleFavorite("sys");
        QCOMPARE(fav->text(), QString::fromStdString("\u2606 " + tx("FAVORITE_ADD")));
        QVERIFY(!fav->isChecked());
        QCOMPARE(trip->text(), QString::fromStdString(tx("TRIP_ADD")));
        trip->click();
        QCOMPARE(f.model.saved().trip, std::vector<std::string>{"sys"});
        QCOMPARE(trip->text(), QString::fromStdString(tx("TRIP_REMOVE")));
        QVERIFY(trip->isChecked());
        // The second click takes the place off the list again, leaving the saved trip empty.
        trip->click();
        QVERIFY(f.model.saved().trip.empty());
        QVERIFY(!trip->isChecked());
    }

    void theAtlasListOfPlacesIsNotNamedATrip() {
        // The atlas keeps its own list of places; a trip is the diver's record on the Trips page,
        // which the atlas toggle never changes. One word per thing, in every language.
        struct Case {
            const char* language;
            // Some entries are word stems, such as "поездк" and "reise", so that inflected and
            // compound forms are caught. The match ignores case and finds the stem anywhere in a
            // text.
            const char* tripWord;
        };
        const Case cases[] = {{"en", "trip"},  {"ru", "поездк"}, {"de", "reise"},
                              {"es", "viaje"}, {"zh", "行程"},   {"zh-Hant", "行程"}};
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            Fixture f(bundle());
            auto screen = f.screen("sys");
            auto* trip = child<QPushButton>(*screen, "atlas-trip");
            const auto word = QString::fromUtf8(c.tripWord);
            const QString diversTrip = QString::fromStdString(ostrakel::I18n::text(2330));
            // Makes sure the word is really the one used for the diver's trip. With a wrong word
            // in the table above, the checks for its absence would pass and prove nothing.
            QVERIFY2(diversTrip.contains(word, Qt::CaseInsensitive), c.language);
            // Two turns cover both texts of the toggle, the one for adding and the one for
            // removing; the second click leaves the list as it was.
            for (int turn = 0; turn < 2; ++turn) {
                QVERIFY2(!trip->text().contains(word, Qt::CaseInsensitive),
                         qPrintable(QString::fromUtf8(c.language) + ": " + trip->text()));
                trip->click();
            }
            for (const char* key :
                 {"VIEW_TRIP", "EMPTY_TRIP", "EXPORT_TRIP", "IMPORT", "IMPORT_DONE",
                  "IMPORT_NOT_APPLIED", "LOCAL_ONLY", "EXCHANGE_HINT"}) {
                const auto text = QString::fromStdString(atlasText(c.language, key));
                // The text must not be empty either, as an empty one would trivially lack the
                // word.
                QVERIFY2(!text.isEmpty() && !text.contains(word, Qt::CaseInsensitive),
                         qPrintable(QString::fromUtf8(c.language) + " " + key + ": " + text));
            }
        }
    }

    void foldingShowsTheDetailsAboveTheCommunity() {
        VizuAtlasRecordParts parts;
        std::string communityFor;
        // Stores the id it is given. The section is asked for while the card is still folded,
        // because it stands below the details and not inside them.
        parts.communitySection = [&](const std::string& id, QWidget* parent) {
            communityFor = id;
            return new QLabel("community", parent);
        };
        Fixture f(bundle());
        auto screen = f.screen("sys", {}, parts);
        screen->resize(600, 2400);
        screen->show();
        QCOMPARE(communityFor, std::string("sys"));
        auto* more = child<QToolButton>(*screen, "atlas-more");
        auto* details = child(*screen, "atlas-details");
        // The container for the details exists from the start but is hidden and has no content:
        // "atlas-about" is not found until the first click.
        QVERIFY(!details->isVisible());
        QCOMPARE(more->arrowType(), Qt::RightArrow);
        QCOMPARE(more->accessibleDescription(), QString("\u25B8"));
        QVERIFY(!child(*screen, "atlas-about"));
        more->click();
        QVERIFY(screen->more());
        QVERIFY(details->isVisible());
        QCOMPARE(more->arrowType(), Qt::DownArrow);
        // The arrow is drawn and has no text, so its direction is repeated in the accessible
        // description and must change with it.
        QCOMPARE(more->accessibleDescription(), QString("\u25BE"));
        QVERIFY(above(*screen, "atlas-more", "atlas-about"));
        QVERIFY(above(*screen, "atlas-about", "atlas-members"));
        QVERIFY(above(*screen, "atlas-members", "atlas-notes"));
        QVERIFY(above(*screen, "atlas-notes", "atlas-sources"));
        QVERIFY(above(*screen, "atlas-sources", "atlas-community"));
        more->click();
        // Folding again hides the container.
        QVERIFY(!details->isVisible());
        // Each screen made starts folded.
        QVERIFY(!f.screen("sys", {}, parts)->more());
    }

    void visitPartOnlyWithAnEntry() {
        auto b = bundle();
        // The layer has its own date, 2026-02-01, and the entry for "sys" a later one, 2026-02-03.
        // The access line must show the entry's, which is why the two differ.
        b.visit = ostrakel::VizuAtlasVisit{
            .catalogVersion = "test-1",
            .checkedDate = "2026-02-01",
            .recordIds = {"sys"},
            .views = {{"sys", {.recordId = "sys", .checkedDate = "2026-02-03"}}}};
        Fixture f(std::move(b));
        auto sys = f.screen("sys");
        sys->setMore(true);
        QVERIFY(child(*sys, "atlas-visit"));
        QCOMPARE(text(*sys, "atlas-access"),
                 QString::fromStdString(f.atlas.text("en")("VISIT_ACCESS", "2026-02-03")));
        // The layer is loaded but has no entry for this place, so the visit part is missing and
        // the access line falls back to the text for unknown access.
        auto member = f.screen("member");
        member->setMore(true);
        QVERIFY(!child(*member, "atlas-visit"));
        QCOMPARE(text(*member, "atlas-access"),
                 QString::fromStdString(atlasText("en", "ACCESS_UNKNOWN")));
    }

    void destinationBuildsOnlyRecords() {
        Fixture f(bundle());
        // No parent is given, so the caller owns what comes back. The unique_ptr deletes it at the
        // end of the test.
        std::unique_ptr<QWidget> record(trevanor::vizuAtlasRecordDestination(
            VizuAtlasRoute::toRecord("member"), f.model, {}, {}, nullptr));
        QVERIFY(qobject_cast<VizuAtlasRecordScreen*>(record.get()));
        QCOMPARE(qobject_cast<VizuAtlasRecordScreen*>(record.get())->record().id,
                 std::string("member"));
        // A null result means the route is not one for this builder or its record is unknown, so
        // the caller has to check before using it.
        QVERIFY(!trevanor::vizuAtlasRecordDestination(VizuAtlasRoute::toScheme("sys", "m1"),
                                                      f.model, {}, {}, nullptr));
        QVERIFY(!trevanor::vizuAtlasRecordDestination(VizuAtlasRoute::toRecord("gone"), f.model, {},
                                                      {}, nullptr));
    }

    // Details.

    void sourceNumbersAndMarks() {
        const auto c = catalog();
        const auto sys = VizuAtlasRecordDetails::numbers(*c.record("sys"));
        QCOMPARE(sys, (VizuAtlasRecordDetails::Numbers{{"A", 1}, {"B", 2}, {"C", 4}}));
        const auto member = VizuAtlasRecordDetails::numbers(*c.record("member"));
        struct Case {
            const char* name;
            // Held by reference, which is fine because both number tables live until the end of
            // the test.
            const VizuAtlasRecordDetails::Numbers& numbers;
            std::vector<std::string> ids;
            const char* marks;
        };
        for (const auto& k :
             {Case{"in given order, each once", sys, {"B", "A", "B"}, "[2][1]"},
              Case{"unknown to the catalogue keeps its number", member, {"X"}, "[1]"},
              Case{"not listed by the record", sys, {"Z", "C"}, "[4]"}, Case{"empty", sys, {}, ""},
              Case{"none numbered", member, {"A", "Z"}, ""}}) {
            // Marks follow the order of the given ids, skip repeats and drop ids without a number.
            // {"B", "A", "B"} gives [2][1], and {"Z", "C"} gives [4] because "sys" does not list
            // Z.
            QCOMPARE(VizuAtlasRecordDetails::refs(k.numbers, k.ids), std::string(k.marks));
        }
    }

    void sourceRowsCarryTheirNumbers() {
        std::vector<std::pair<std::string, int>> rows;
        VizuAtlasRecordParts parts;
        parts.sourceRow = [&](const ostrakel::VizuAtlasText&,
                              const ostrakel::VizuAtlasSource& source, int number,
                              QWidget* parent) {
            // Notes the call in order, and the label returned carries no object name. The rows are
            // found as "atlas-source-A" later, so the screen names what the builder returns.
            rows.emplace_back(source.id, number);
            return new QLabel(QString::number(number), parent);
        };
        Fixture f(bundle());
        auto sys = f.screen("sys", {}, parts);
        sys->setMore(true);
        // A source listed twice has one row, under its first number.
        QCOMPARE(rows, (std::vector<std::pair<std::string, int>>{{"A", 1}, {"B", 2}, {"C", 4}}));
        QCOMPARE(text(*sys, "atlas-source-A"), QString("1"));
        QCOMPARE(text(*sys, "atlas-source-C"), QString("4"));
        rows.clear();
        auto member = f.screen("member", {}, parts);
        member->setMore(true);
        // "X" comes first in this record's list but is not in the catalogue, so it has no row. It
        // still uses up number 1, and B keeps 2, in step with the marks in the text.
        QCOMPARE(rows, (std::vector<std::pair<std::string, int>>{{"B", 2}}));
        // Without a row builder the section still stands, empty.
        auto bare = f.screen("sys");
        bare->setMore(true);
        QVERIFY(child(*bare, "atlas-sources"));
        QVERIFY(!child(*bare, "atlas-source-A"));
    }

    // Goes through the lines of the about section for a system, for a member of it, and for a
    // member whose system is unknown.
    void aboutLines() {
        Fixture f(bundle());
        const auto tx = f.atlas.text("en");
        auto sys = f.screen("sys");
        sys->setMore(true);
        // The alias named like the place is left out; an alias without flags or number is its
        // name and a blank.
        QCOMPARE(text(*sys, "atlas-aliases"),
                 QString::fromStdString(tx("ALSO", "") + "Grande (" + tx("ALIAS_OPERATOR") +
                                        ") [2], Plain "));
        // Followed by the date because this record has one. The member has none, and its line ends
        // after the verification text, without a separator.
        QCOMPARE(text(*sys, "atlas-verification"),
                 QString::fromStdString(tx("VERIFICATION", tx("VER_SOURCE")) + " \u00B7 " +
                                        tx("CHECKED", "2026-01-02")));
        QCOMPARE(text(*sys, "atlas-access"), QString::fromStdString(tx("ACCESS_UNKNOWN")));
        QCOMPARE(text(*sys, "atlas-description"), QString("A long flooded system."));
        // The catalogue's description is not ours to translate: it says it is the source's text.
        for (const char* lang : {"ru", "en"}) {
            ostrakel::I18n::setLanguage(lang);
            auto again = f.screen("sys");
            again->setMore(true);
            QCOMPARE(text(*again, "atlas-description-language"),
                     QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{31040})));
        }
        // The expected texts below are in English, and the member's screen takes its language when
        // it is made, so this must come before it.
        ostrakel::I18n::setLanguage("en");
        QVERIFY(!child(*sys, "atlas-system"));
        QVERIFY(!child(*sys, "atlas-status"));

        auto member = f.screen("member");
        member->setMore(true);
        QVERIFY(!child(*member, "atlas-aliases"));
        QCOMPARE(text(*member, "atlas-verification"),
                 QString::fromStdString(tx("VERIFICATION", tx("VER_FIELD"))));
        auto* system = child<QPushButton>(*member, "atlas-system-link");
        QCOMPARE(system->text(), QString::fromStdString(tx("IN_SYSTEM", "Big System")));
        // "B" is the second source of this record, hence [2].
        QCOMPARE(text(*member, "atlas-membership"),
                 QString::fromStdString("\u2014 " + tx("MEMBERSHIP_MAP") + " [2]"));
        auto* status = child<QPushButton>(*member, "atlas-status-link");
        QCOMPARE(status->text(), QString::fromStdString(tx("STATUS_HISTORICAL", "Big System")));
        // The status names B, X and B again: each is marked once, in the order given, and X keeps
        // its number though the catalogue does not hold it.
        QCOMPARE(text(*member, "atlas-status-refs"), QString("[2][1]"));
        system->click();
        status->click();
        // Both links lead to the same record and both clicks are kept, so the path may hold the
        // same route twice in a row.
        QCOMPARE(f.model.path(),
                 (std::vector{VizuAtlasRoute::toRecord("sys"), VizuAtlasRoute::toRecord("sys")}));

        // A system or status record the catalogue does not know hides its row.
        auto b = bundle();
        // A copy that can be changed. Index 1 is "member", so this depends on the order of the
        // records in catalog().
        auto records = b.catalog->records();
        records[1].systemId = "gone";
        records[1].status->systemId = "gone";
        // The changed records need a catalogue of their own; sources, maps and texts are taken
        // over, so the two ids are the one difference.
        Fixture g(VizuAtlasBundle{
            .catalog = ostrakel::VizuAtlasCatalog("1.0", "test-1", false, "", records,
                                                  b.catalog->sources(), b.catalog->maps()),
            .table = b.table});
        auto orphan = g.screen("member");
        orphan->setMore(true);
        QVERIFY(!child(*orphan, "atlas-system"));
        QVERIFY(!child(*orphan, "atlas-status"));
    }

    void membersOnlyForSystems() {
        Fixture f(bundle());
        auto sys = f.screen("sys");
        sys->setMore(true);
        auto* members = child(*sys, "atlas-members");
        QVERIFY(members);
        // Exactly one row, for the record whose systemId is "sys". Its name is "atlas-member-" and
        // the id, which here also happens to be "member".
        const auto rows = members->findChildren<QPushButton*>();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0]->objectName(), QString("atlas-member-member"));
        rows[0]->click();
        QCOMPARE(f.model.path(), std::vector{VizuAtlasRoute::toRecord("member")});
        // "lone" is named as a system, but is a cave itself.
        auto lone = f.screen("lone");
        lone->setMore(true);
        QVERIFY(!child(*lone, "atlas-members"));
    }

    // Follows the notes from their unordered list in the catalogue to the card: grouped by topic,
    // sorted by year, each with a line for its source. That line is a link or a caption, depending
    // on the source's address.
    void notesByTopicWithTheirSources() {
        Fixture f(bundle());
        const auto tx = f.atlas.text("en");
        auto sys = f.screen("sys");
        sys->setMore(true);
        sys->resize(600, 2400);
        sys->show();
        auto* notes = child(*sys, "atlas-notes");
        QVERIFY(notes);
        QStringList history;
        QStringList lines;
        // Notes of one topic share an object name, so they are collected with findChildren and
        // read in the order of the tree. The second label of a note holds its text.
        for (auto* note : notes->findChildren<QWidget*>("atlas-note-history")) {
            history << note->findChildren<QLabel*>()[1]->text();
            lines << note->findChild<QLabel*>("atlas-note-source")->text();
        }
        // Sorted by year: both notes of 2007 come before the one of 2019, and between the two the
        // order of the catalogue stands.
        QCOMPARE(history, QStringList({"First survey.", "Second party.", "Surveyed again."}));
        QVERIFY(!child(*notes, "atlas-note-weird"));
        QVERIFY(child(*notes, "atlas-note-geology"));
        QVERIFY(above(*sys, "atlas-topic-history", "atlas-topic-geology"));
        QCOMPARE(child<QWidget>(*notes, "atlas-unknowns")->findChild<QLabel*>()->text(),
                 QString("Depth of the far sump"));
        // The notes and open questions are the catalogue's own text, said to be so in every
        // language, as the description is.
        for (const char* language : {"ru", "en", "de"}) {
            ostrakel::I18n::setLanguage(language);
            auto shown = f.screen("sys");
            shown->setMore(true);
            auto* section = child(*shown, "atlas-notes");
            QVERIFY2(section, language);
            QCOMPARE(text(*section, "atlas-notes-language"),
                     QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{31040})));
        }
        ostrakel::I18n::setLanguage("en");

        // Only an https address makes the line a link; ftp, plain http to another host and an
        // unknown source stay captions.
        const std::string source = tx("NOTE_SOURCE", "");
        QCOMPARE(lines[0], QString::fromStdString(source + "Ivanov [2]"));
        // "X" is neither in the catalogue nor among this record's sources, so there is no name and
        // no mark, just the beginning and a blank.
        QCOMPARE(lines[1], QString::fromStdString(source + " "));
        const auto plain = [&](const QString& topic) {
            return child<QWidget>(*notes, topic)
                ->findChild<QLabel*>("atlas-note-source")
                ->textFormat();
        };
        QCOMPARE(plain("atlas-note-geology"), Qt::PlainText);
        QLabel* link = nullptr;
        for (auto* note : notes->findChildren<QWidget*>("atlas-note-history")) {
            auto* line = note->findChild<QLabel*>("atlas-note-source");
            // Ties the format to the content: a line that starts with an anchor must be rich text,
            // or the reader would see the tags, and a caption must stay plain.
            QCOMPARE(line->textFormat(),
                     line->text().startsWith("<a ") ? Qt::RichText : Qt::PlainText);
            if (line->textFormat() == Qt::RichText) {
                link = line;
            }
        }
        QVERIFY(link);
        // The whole line is the link, mark included. Two authors are shortened to "Smith et al.",
        // and the year of the source and the page of the note follow.
        QCOMPARE(link->text(), QString::fromStdString("<a href=\"https://example.org/a\">" +
                                                      source + "Smith et al., 2001, " +
                                                      tx("NOTE_PAGES", "12") + " [1]</a>"));

        // Notes only under other topics and no open questions: no section at all.
        auto member = f.screen("member");
        member->setMore(true);
        QVERIFY(!child(*member, "atlas-notes"));
    }

    void snapshots() {
        // Pictures are always written here: without the variable they go to a folder below the
        // current one, which is created if needed.
        const QString dir = qEnvironmentVariableIsSet("TREVANOR_TEST_SHOTS")
                                ? qEnvironmentVariable("TREVANOR_TEST_SHOTS")
                                : QDir::currentPath() + "/vizu_atlas_record_snapshots";
        QDir().mkpath(dir);
        const auto& atlas = ostrakel::VizuAtlas::bundled();
        for (const char* language : {"en", "ru"}) {
            ostrakel::I18n::setLanguage(language);
            ostrakel::MemorySettings settings;
            VizuAtlasRecordParts parts;
            parts.sourceRow = [](const ostrakel::VizuAtlasText&,
                                 const ostrakel::VizuAtlasSource& source, int number,
                                 QWidget* parent) {
                auto* row = new QLabel(
                    QString("%1. %2").arg(number).arg(QString::fromStdString(source.title)),
                    parent);
                row->setWordWrap(true);
                return row;
            };
            // Uses the real sheet with the bundled atlas, so the picture shows the card inside the
            // sheet. Its destinations function passes on the parts, which it holds as a copy.
            trevanor::VizuAtlasSheet sheet(
                {.bundle = atlas,
                 .defaults = settings,
                 .values = hostValues(),
                 .destinations = [parts](const VizuAtlasRoute& route,
                                         trevanor::VizuAtlasModel& model,
                                         const VizuAtlasScreenValues& values, QWidget* parent) {
                     return trevanor::vizuAtlasRecordDestination(route, model, values, parts,
                                                                 parent);
                 }});
            // Marked as a favourite so that the picture shows the toggle switched on. The record
            // must be in the bundled catalogue, or no record screen is found further down and the
            // test fails.
            sheet.model().toggleFavorite("vizu-orda");
            sheet.model().push(VizuAtlasRoute::toRecord("vizu-orda"));
            sheet.show();
            settleLayouts();
            sheet.grab().save(dir + QString("/%1-record.png").arg(language));
            auto* screen = sheet.currentPage()->findChild<VizuAtlasRecordScreen*>();
            QVERIFY(screen);
            screen->setMore(true);
            settleLayouts();
            auto* scroll = screen->findChild<QScrollArea*>();
            // Takes three pictures, each one visible height further down. The scroll bar stops at
            // its end, so on a short card the last pictures can repeat.
            for (int page = 1; page <= 3; ++page) {
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->value() +
                                                      scroll->viewport()->height());
                settleLayouts();
                sheet.grab().save(dir + QString("/%1-record-more-%2.png").arg(language).arg(page));
            }
            // The small catalogue shows catalogue maps, members, notes and their marks.
            Fixture f(bundle(true));
            auto sys = f.screen("sys", {}, parts);
            sys->resize(640, 2000);
            sys->setMore(true);
            sys->show();
            settleLayouts();
            // Grabs the card and not the screen, so the picture is not limited to what the
            // screen's scroll area shows.
            child(*sys, "atlas-card")->grab().save(dir + QString("/%1-fixture.png").arg(language));
        }
    }
};

TREVANOR_QT_MAIN(VizuAtlasRecordScreenTest)
} // namespace trevanor::tests::vizu_atlas_record_screen_test
#include "vizu_atlas_record_screen_test.moc"
