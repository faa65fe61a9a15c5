// What the cave atlas knows about the plan's cave: place, description, facts, open questions,
// published maps and numbered sources.
#include "trevanor/cave/place/vizu_from_atlas_section.hpp"

#include "trevanor/controls/disclosure_group.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/rich_text.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/controls/vizu_place_parts.hpp"

#include "ostrakel/cave/route/vizu_pick.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

namespace {

using Rebuild::q;
namespace Parts = VizuPlaceParts;

// Escapes the text before wrapping it, so that a "<" or "&" in it shows as a character and is not
// read as markup.
QString bold(const QString& text) {
    return QStringLiteral("<b>%1</b>").arg(text.toHtmlEscaped());
}

/// "Label: value" in caption size, the label semibold.
QLabel* factLine(const QString& label, const QString& value, QWidget* parent) {
    // Both halves are escaped on their own because the line is set to rich text for the sake of
    // the bold label.
    auto* line = new QLabel(bold(label + QStringLiteral(": ")) + richEscaped(value), parent);
    line->setTextFormat(Qt::RichText);
    TextStyles::caption(line);
    line->setWordWrap(true);
    return line;
}

// Returns the box and hands its layout back through `column`. A null `parent` is for bodies that
// are passed on to a disclosure group afterwards.
QWidget* columnBox(QWidget* parent, int spacing, QVBoxLayout*& column) {
    auto* box = new QWidget(parent);
    column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return box;
}

// A title with its count after a middle dot: "Maps" and 3 give "Maps · 3".
QString counted(const std::string& title, std::size_t count) {
    return q(title) + QStringLiteral(" \u00B7 ") + QString::number(count);
}

} // namespace

// Holds `atlas` by reference, so the bundle must outlive the section. No rows are built here; they
// come with the first `setRecord` or `setOpenAtlas`.
VizuFromAtlasSection::VizuFromAtlasSection(const ostrakel::VizuAtlasBundle& atlas, QWidget* parent)
    : QGroupBox(parent), atlas_(atlas) {
    setObjectName("vizuPick.fromAtlas");
    outer_ = new QVBoxLayout(this);
}

void VizuFromAtlasSection::setRecord(const ostrakel::VizuAtlasRecord& record, bool byName) {
    // Compared before `record_` is overwritten. Setting the same id again, for instance after its
    // data changed, keeps the open groups open; another id starts with them all closed.
    if (record.id != record_.id) {
        unknownsOpen_ = mapsOpen_ = sourcesOpen_ = false;
        moreOpen_.clear();
    }
    record_ = record;
    byName_ = byName;
    rebuild();
}

void VizuFromAtlasSection::setOpenAtlas(OpenAtlas open) {
    open_ = std::move(open);
    // The button is created during a rebuild and just when a callback is set, so setting or
    // clearing one needs the rows built again.
    rebuild();
}

// Builds one published map: title, author, depths and links in plain sight, the remaining facts
// inside a "more" group. `atx` looks up the atlas texts in the language `rebuild` chose.
QWidget* VizuFromAtlasSection::planBlock(const ostrakel::VizuAtlasPlanItem& item,
                                         const ostrakel::VizuAtlasText& atx, QWidget* parent) {
    const std::string lang = ostrakel::I18n::language();
    QVBoxLayout* column = nullptr;
    auto* block = columnBox(parent, 2, column);
    block->setObjectName(q("vizuPick.atlas.map-" + item.id));
    column->addWidget(Parts::strong(q(item.title), block));
    if (!item.by.empty()) {
        auto* by = Parts::caption(q(item.by), block);
        by->setWordWrap(false);
        column->addWidget(by);
    }
    std::string depths;
    for (const auto& key : item.depths) {
        depths += atx(key);
    }
    auto* depthLine = factLine(q(atx("PLAN_DEPTHS")), q(depths), block);
    depthLine->setObjectName("vizuPick.atlas.depths");
    column->addWidget(depthLine);
    // Tested first, so that an address which cannot be linked leaves no line at all. The sources
    // further down go to `linkOrText` untested.
    if (Parts::linkable(item.landingUrl)) {
        auto* link = Parts::linkOrText(q(atx("PLAN_SOURCE_PAGE")), item.landingUrl, block);
        link->setObjectName("vizuPick.atlas.landing");
        column->addWidget(link);
    }
    if (Parts::linkable(item.directUrl)) {
        auto* link = Parts::linkOrText(q(atx("PLAN_FILE_LINK")), item.directUrl, block);
        link->setObjectName("vizuPick.atlas.file");
        column->addWidget(link);
    }
    QVBoxLayout* facts = nullptr;
    // Created without a parent, since the box belongs inside the disclosure group made at the end
    // and not directly in the block's column.
    auto* more = columnBox(nullptr, 2, facts);
    std::string covers = atx(item.covers);
    // The sector follows the coverage text after a colon, as in "part: north branch"; without a
    // sector the coverage stands alone.
    if (item.sector) {
        covers.append(": ").append(*item.sector);
    }
    facts->addWidget(factLine(q(atx("PLAN_COVERS")), q(covers), more));
    if (!item.entrances.empty()) {
        std::string joined;
        for (const auto& entrance : item.entrances) {
            // The separator is empty before the first name, so "A" and "B" become "A, B" with no
            // comma at either end.
            joined.append(joined.empty() ? "" : ", ").append(entrance);
        }
        facts->addWidget(factLine(q(atx("PLAN_ENTRANCES")), q(joined), more));
    }
    // A missing scale and an empty one are treated alike. The flag also guards the dereference in
    // the next statement.
    const bool hasScale = item.scale && !item.scale->empty();
    auto* scale =
        factLine(q(atx("PLAN_SCALE")), q(hasScale ? *item.scale : atx("PLAN_SCALE_NONE")), more);
    scale->setObjectName("vizuPick.atlas.scale");
    facts->addWidget(scale);
    // This line is shown for every map: without a licence the PLAN_LICENCE_NONE text takes its
    // place after the dot.
    auto* rights = factLine(
        q(atx("PLAN_RIGHTS")),
        q(atx(item.mode) + " \u00B7 " + (item.licence ? *item.licence : atx("PLAN_LICENCE_NONE"))),
        more);
    rights->setObjectName("vizuPick.atlas.rights");
    facts->addWidget(rights);
    if (item.note) {
        facts->addWidget(Parts::caption(q(*item.note), more, true));
    }
    // The open state is kept under the map's id, not its position, so it survives a rebuild that
    // reorders the maps. An id seen for the first time is inserted as false and starts closed.
    // Adding entries to a std::map leaves earlier ones in place.
    auto* group =
        disclosureGroup(q(ostrakel::VizuPick::text("more", lang)),
                        q("vizuPick.atlas.more-" + item.id), moreOpen_[item.id], more, block);
    column->addWidget(group);
    return block;
}

// Derives every row again from `record_`, `byName_` and the current language. State that has to
// outlast a rebuild therefore lives in members, such as the open flags, and not in the widgets.
void VizuFromAtlasSection::rebuild() {
    const std::string lang = ostrakel::I18n::language();
    const auto text = [&lang](std::string_view key) { return ostrakel::VizuPick::text(key, lang); };
    setTitle(q(text("fromAtlas")));
    const auto summary = ostrakel::VizuPick::summary(record_, byName_, atlas_, lang);
    const auto atx = atlas_.table.with(lang);
    // Has to come before the rows, which take `content_` as their parent.
    auto* column = Rebuild::freshContent(this, outer_, content_);
    column->setSpacing(10);

    QVBoxLayout* head = nullptr;
    auto* heading = columnBox(content_, 4, head);
    heading->setObjectName("vizuPick.atlas");
    auto* name = new QLabel(q(record_.name), heading);
    // Works on a copy of the label's font, so the bold takes effect with `setFont` and the other
    // font settings stay.
    QFont nameFont = name->font();
    nameFont.setBold(true);
    name->setFont(nameFont);
    head->addWidget(name);
    auto* place = Parts::caption(q(summary.placeLine), heading);
    place->setWordWrap(false);
    place->setObjectName("vizuPick.atlas.place");
    head->addWidget(place);
    if (byName_) {
        auto* note = Parts::caption(q(text("byNameNote")), heading);
        note->setObjectName("vizuPick.atlas.byName");
        TextStyles::caption(note);
        head->addWidget(note);
    }
    if (!summary.description.empty()) {
        auto* description = new QLabel(q(summary.description), heading);
        description->setWordWrap(true);
        description->setObjectName("vizuPick.atlas.description");
        head->addWidget(description);
        // The catalogue's own text, in its source's language: said so, not passed off as ours.
        auto* language = Parts::caption(q(ostrakel::I18n::text(ostrakel::TextId{31040})), heading);
        language->setObjectName("vizuPick.atlas.descriptionLanguage");
        head->addWidget(language);
    }
    column->addWidget(heading);

    // With no facts the whole block is left out, heading and language note included; the open
    // questions below follow the same rule.
    if (!summary.facts.empty()) {
        QVBoxLayout* list = nullptr;
        auto* facts = columnBox(content_, 4, list);
        facts->setObjectName("vizuPick.atlas.facts");
        list->addWidget(Parts::strong(q(text("facts")), facts));
        for (const auto& fact : summary.facts) {
            // The colour is written into the markup as text, so a changed palette shows after the
            // next rebuild.
            const QString dim = palette().color(QPalette::PlaceholderText).name();
            // The three values go into one `arg` call, which replaces all places in a single pass.
            // With chained calls, a "%3" inside an earlier value would be taken for a place to
            // fill.
            auto* line = new QLabel(
                QStringLiteral("<span style=\"font-size:small; color:%1\">%2 </span>%3")
                    .arg(dim, richEscaped(q(ostrakel::VizuPick::text("asOf", lang, fact.asOf))),
                         richEscaped(q(fact.text))),
                facts);
            line->setTextFormat(Qt::RichText);
            line->setWordWrap(true);
            list->addWidget(line);
        }
        auto* language = Parts::caption(q(ostrakel::I18n::text(ostrakel::TextId{31040})), facts);
        language->setObjectName("vizuPick.atlas.factsLanguage");
        list->addWidget(language);
        column->addWidget(facts);
    }

    if (!summary.unknowns.empty()) {
        QVBoxLayout* list = nullptr;
        auto* body = columnBox(nullptr, 2, list);
        for (const auto& question : summary.unknowns) {
            auto* line = new QLabel(QStringLiteral("\u2022 ") + q(question), body);
            line->setWordWrap(true);
            list->addWidget(line);
        }
        auto* language = Parts::caption(q(ostrakel::I18n::text(ostrakel::TextId{31040})), body);
        language->setObjectName("vizuPick.atlas.unknownsLanguage");
        list->addWidget(language);
        // The count is in the title, so it can be read while the group is closed.
        column->addWidget(disclosureGroup(counted(text("unknowns"), summary.unknowns.size()),
                                          "vizuPick.atlas.unknowns", unknownsOpen_, body,
                                          content_));
    }

    if (!summary.plans.empty()) {
        QVBoxLayout* list = nullptr;
        auto* body = columnBox(nullptr, 8, list);
        list->addWidget(Parts::caption(q(atx("PLANS_NOTICE_SHORT")), body, true));
        for (const auto& item : summary.plans) {
            list->addWidget(planBlock(item, atx, body));
        }
        column->addWidget(disclosureGroup(counted(text("maps"), summary.plans.size()),
                                          "vizuPick.atlas.maps", mapsOpen_, body, content_));
    } else {
        // Unlike facts and questions, missing maps are stated in a line of their own.
        auto* none = Parts::caption(q(text("noMaps")), content_);
        none->setObjectName("vizuPick.atlas.noMaps");
        column->addWidget(none);
    }

    // The sources group is added even when the list is empty, and its title then counts 0.
    QVBoxLayout* list = nullptr;
    auto* body = columnBox(nullptr, 4, list);
    for (const auto& source : summary.sources) {
        QVBoxLayout* lines = nullptr;
        auto* entry = columnBox(body, 1, lines);
        // The number comes from the source itself, not from its position in the list: 3 gives the
        // object name ending in "source-3" and the title prefix "[3] ".
        entry->setObjectName(q("vizuPick.atlas.source-" + std::to_string(source.n)));
        auto* title = Parts::linkOrText(QStringLiteral("[%1] ").arg(source.n) + q(source.title),
                                        source.url, entry);
        title->setWordWrap(false);
        lines->addWidget(title);
        auto* rights = Parts::caption(q(atx(source.rightsKey)), entry);
        TextStyles::caption(rights);
        lines->addWidget(rights);
        list->addWidget(entry);
    }
    column->addWidget(disclosureGroup(counted(text("sources"), summary.sources.size()),
                                      "vizuPick.atlas.sources", sourcesOpen_, body, content_));

    if (open_) {
        auto* open = new QPushButton(q(text("open")), content_);
        open->setObjectName("vizuPick.atlas.open");
        // The id is copied into the handler, so the button opens the record it was built for.
        // `open_` is read at the moment of the click and so tested again there.
        const std::string id = record_.id;
        connect(open, &QPushButton::clicked, this, [this, id] {
            if (open_) {
                open_(id);
            }
        });
        // Left alignment keeps the button at its own width; without it the column would stretch it
        // across the section.
        column->addWidget(open, 0, Qt::AlignLeft);
    }
}

} // namespace trevanor
