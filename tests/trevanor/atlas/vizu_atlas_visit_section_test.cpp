// The visit section of an atlas place: which boxes and groups appear, how dated entries,
// facts and sources read, and which addresses become links.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/vizu_atlas_visit_section.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QLabel>
#include <QToolButton>
#include <QtTest>

namespace trevanor::tests::vizu_atlas_visit_section_test {

using ostrakel::VizuAtlasVisitView;
using trevanor::VizuAtlasVisitSection;

namespace {

// Most expected strings are built from this same table, so a change of wording does not break
// those checks.
ostrakel::VizuAtlasText tx() {
    return ostrakel::VizuAtlas::bundled().text("en");
}

// The last number of a requirement or link, and the fourth field of a fact, is the number of the
// source it cites. Restrictions and current entries stay empty here, and the group test fills them
// in.
VizuAtlasVisitView sample() {
    VizuAtlasVisitView view;
    view.recordId = "pozo-azul";
    view.checkedDate = "2026-05-01";
    // The third field is an optional role and the last an optional quote. Two facts quote source 2
    // and none quotes source 1, which the check on quotes relies on.
    view.facts = {{"VISIT_OPERATOR", "Parks office", "VISIT_ROLE_OPERATOR", 1, std::nullopt},
                  {"VISIT_ADDRESS_SITE", "Road 5", std::nullopt, 2, "Km 5, Road 5"},
                  {"VISIT_ADDRESS_VERBAL", "Past the bridge", std::nullopt, 2, "Second quote"}};
    view.requirements = {{"2026-04-02", false, "Cave diver card", 1},
                         {"", true, "Register at the office", 2}};
    // One address is acceptable. The others each break a different rule: a script scheme, no
    // scheme at all, and a user name with a password in front of the host.
    view.links = {{"VISIT_LINK_RULES", "Rules page", "https://example.org/rules", 1},
                  {"VISIT_LINK_BOOKING", "Booking", "javascript:alert(1)", 1},
                  {"VISIT_LINK_PERMIT", "Permit", "example.org/permit", 2},
                  {"VISIT_LINK_CONTACT", "Mail", "https://user:pw@example.org/", 2}};
    view.sources = {
        {1, "s1", "Park rules", "Parks", "https://example.org/", "2025-01-01", "Retrieved online"},
        {2, "s2", "Club notes", std::nullopt, "ftp://example.org/", std::nullopt, "From the club"}};
    return view;
}

// The search goes through all descendants and also finds hidden labels, so texts inside the folded
// sources are included.
QStringList texts(QWidget& widget) {
    QStringList all;
    for (auto* label : widget.findChildren<QLabel*>()) {
        all << label->text();
    }
    return all;
}

} // namespace

class VizuAtlasVisitSectionTest : public QObject {
    Q_OBJECT
private slots:
    // The same view passes through three states: restrictions alone, restrictions beside a current
    // entry, and neither. A section is built anew for each state.
    void groupsFollowTheCurrentState() {
        auto view = sample();
        view.restrictions = {{"2026-01-01", false, "No diving in floods", 1}};
        {
            VizuAtlasVisitSection section(tx(), view);
            QVERIFY(!section.findChild<QWidget*>("atlas-visit-current"));
            QVERIFY(section.findChild<QWidget*>("atlas-visit-VISIT_RESTRICTIONS"));
            QVERIFY(!section.findChild<QWidget*>("atlas-visit-VISIT_RESTRICTIONS_OTHER"));
            QVERIFY(section.findChild<QWidget*>("atlas-visit-VISIT_REQUIREMENTS"));
            QVERIFY(section.findChild<QWidget*>("atlas-visit-warning"));
            // The sources' statements stand in their own language; the section says so.
            auto* language = section.findChild<QLabel*>("atlas-visit-language");
            QVERIFY(language);
            QCOMPARE(language->text(),
                     QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{31041})));
        }
        // The restriction itself is unchanged. The current entry alone moves it from the
        // VISIT_RESTRICTIONS group to VISIT_RESTRICTIONS_OTHER, and the two groups do not appear
        // together.
        view.current = {{"2026-04-30", false, "Closed after rain", 1}};
        {
            VizuAtlasVisitSection section(tx(), view);
            QVERIFY(section.findChild<QWidget*>("atlas-visit-VISIT_CURRENT"));
            QVERIFY(section.findChild<QWidget*>("atlas-visit-VISIT_RESTRICTIONS_OTHER"));
            QVERIFY(!section.findChild<QWidget*>("atlas-visit-VISIT_RESTRICTIONS"));
        }
        view.restrictions.clear();
        view.requirements.clear();
        view.current.clear();
        VizuAtlasVisitSection bare(tx(), view);
        QVERIFY(!bare.findChild<QWidget*>("atlas-visit-VISIT_RESTRICTIONS"));
        QVERIFY(!bare.findChild<QWidget*>("atlas-visit-VISIT_REQUIREMENTS"));
        // The route note is there with nothing missing, its argument empty.
        QCOMPARE(bare.findChild<QLabel*>("atlas-visit-route")->text(),
                 QString::fromStdString(tx()("VISIT_ROUTE_OFF", "")));
    }

    // Whole strings are compared, so the dash, the brackets, the spaces and the order of the parts
    // are all fixed by this test.
    void rowsReadAsStated() {
        const auto view = sample();
        QCOMPARE(VizuAtlasVisitSection::datedText(tx(), view, view.requirements[0]),
                 std::string("2026-04-02 \u2014 Cave diver card [1]"));
        // An entry without a date is worded with the view's checkedDate, here 2026-05-01, which is
        // why datedText needs the view as well as the entry.
        QCOMPARE(VizuAtlasVisitSection::datedText(tx(), view, view.requirements[1]),
                 tx()("VISIT_UNDATED", "2026-05-01") + " \u2014 Register at the office [2]");
        // The role stands in parentheses between the value and the source number.
        QCOMPARE(VizuAtlasVisitSection::factText(tx(), view.facts[0]),
                 tx()("VISIT_OPERATOR") + ": Parks office (" + tx()("VISIT_ROLE_OPERATOR") +
                     ") [1]");
        // Without a role there are no parentheses. The fact's quote, "Km 5, Road 5", is not part
        // of the row; it belongs under the source.
        QCOMPARE(VizuAtlasVisitSection::factText(tx(), view.facts[1]),
                 tx()("VISIT_ADDRESS_SITE") + ": Road 5 [2]");
    }

    void onlyWebAddressesBecomeLinks() {
        VizuAtlasVisitSection section(tx(), sample());
        // A link label is named after its kind, so a refused address can be recognised by the
        // absence of that label.
        auto* rules = section.findChild<QLabel*>("atlas-visit-link-VISIT_LINK_RULES");
        QVERIFY(rules);
        QVERIFY(rules->text().contains("href=\"https://example.org/rules\""));
        for (const char* name :
             {"atlas-visit-link-VISIT_LINK_BOOKING", "atlas-visit-link-VISIT_LINK_PERMIT",
              "atlas-visit-link-VISIT_LINK_CONTACT"}) {
            QVERIFY2(!section.findChild<QLabel*>(name), name);
        }
        // A source whose address is not a web address shows its title as plain text.
        const auto all = texts(section);
        // QStringList::contains compares whole entries, so a title wrapped in link markup would
        // not match.
        QVERIFY(all.contains("[2] Club notes"));
        QVERIFY(all.contains("Parks \u00B7 " +
                             QString::fromStdString(tx()("VISIT_PAGE_DATE", "2025-01-01"))));
        QVERIFY(all.contains("From the club"));
        // Only the first quote citing a source is shown under it; sources start folded.
        const auto quotes = section.findChildren<QLabel*>("atlas-visit-quote");
        // The facts with "Km 5, Road 5" and "Second quote" both cite source 2. The first in the
        // list wins, which leaves one label for the whole section.
        QCOMPARE(quotes.size(), 1);
        QCOMPARE(quotes.front()->text(),
                 QString::fromStdString(tx()("VISIT_ADDRESS_QUOTE", "Km 5, Road 5")));
        // A child of a window that is not shown is never visible, so without this call the next
        // check would pass even if the sources started unfolded.
        section.show();
        QVERIFY(!quotes.front()->isVisible());
        // click() runs the button's handlers before it returns, so the result can be checked at
        // once.
        section.findChild<QToolButton*>("atlas-visit-sources")->click();
        QVERIFY(quotes.front()->isVisible());
    }
};

TREVANOR_QT_MAIN(VizuAtlasVisitSectionTest)
} // namespace trevanor::tests::vizu_atlas_visit_section_test
#include "vizu_atlas_visit_section_test.moc"
