// The details of an atlas record card.
#include "trevanor/atlas/vizu_atlas_record_details.hpp"

#include "trevanor/atlas/atlas_caption.hpp"
#include "trevanor/atlas/vizu_atlas_model.hpp"
#include "trevanor/atlas/vizu_atlas_record_internal.hpp"
#include "trevanor/platform/url_opener.hpp"

#include "ostrakel/atlas/vizu_atlas_facts.hpp"
#include "ostrakel/atlas/vizu_atlas_search.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/text_join.hpp"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <set>

namespace trevanor {

namespace card = detail::record;

using card::q;

namespace {

// Changes only the letters a to z and leaves every other byte alone, including those of multi-byte
// UTF-8 characters. It serves to form text keys, which must not depend on the locale: a topic
// "water" gives "TOPIC_WATER".
std::string detailsUpper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// Gives back two things: the holder as the result, for naming and adding, and its layout through
// `column`, for filling. `column` must point to a variable; its former value is overwritten.
QWidget* stack(QWidget* parent, const QString& name, QVBoxLayout** column) {
    auto* holder = new QWidget(parent);
    holder->setObjectName(name);
    *column = new QVBoxLayout(holder);
    (*column)->setContentsMargins(0, 0, 0, 0);
    (*column)->setSpacing(2);
    return holder;
}

// Returns the label itself so that it can be named inside an addWidget call.
QLabel* named(QLabel* label, const QString& name) {
    label->setObjectName(name);
    return label;
}

/// A note's link only for an address the browser may be handed.
std::optional<QUrl> webAddress(const ostrakel::VizuAtlasSource* source) {
    // A source id that the catalogue does not know arrives here as null and simply yields no link.
    if (!source) {
        return std::nullopt;
    }
    const auto safe = ostrakel::VizuAtlas::safeURL(source->url);
    if (!safe) {
        return std::nullopt;
    }
    // Strict mode makes a malformed address invalid instead of silently repairing it before the
    // check below.
    const QUrl url(q(*safe), QUrl::StrictMode);
    if (!isSafeExternalAddress(url)) {
        return std::nullopt;
    }
    return url;
}

} // namespace

// The numbering is computed from the stored record, not from the parameter, which has been moved
// from by then. record_ must therefore stay declared before numbers_ in the class, since members
// are initialised in declaration order. The row builder may be empty; sources() then adds no rows.
VizuAtlasRecordDetails::VizuAtlasRecordDetails(ostrakel::VizuAtlasText tx,
                                               const ostrakel::VizuAtlasCatalog& catalog,
                                               ostrakel::VizuAtlasRecord record,
                                               VizuAtlasModel& model,
                                               VizuAtlasSourceRowBuilder sourceRow)
    : tx_(std::move(tx)), catalog_(catalog), record_(std::move(record)), model_(model),
      sourceRow_(std::move(sourceRow)), numbers_(numbers(record_)) {}

// Gives each source its 1-based place in the record's list. A repeated id keeps its first number
// but still uses up a position: the ids a, b, a, c give a = 1, b = 2, c = 4. The marks from refs()
// and the rows from sources() both use this map, so they agree.
VizuAtlasRecordDetails::Numbers
VizuAtlasRecordDetails::numbers(const ostrakel::VizuAtlasRecord& record) {
    Numbers numbers;
    int position = 0;
    for (const auto& id : record.sourceIds) {
        numbers.emplace(id, ++position);
    }
    return numbers;
}

// Writes the citation marks in the order of `ids`, once per number. With a = 1 and b = 2, the ids
// b, a, b give "[2][1]". An id that is not in the record's own source list has no number and is
// skipped, so the result can be empty.
std::string VizuAtlasRecordDetails::refs(const Numbers& numbers,
                                         const std::vector<std::string>& ids) {
    std::string marks;
    std::set<int> taken;
    for (const auto& id : ids) {
        const auto found = numbers.find(id);
        // The number is recorded as taken only after the id has been found; insert() reports false
        // for a repeat, which drops the second mark.
        if (found != numbers.end() && taken.insert(found->second).second) {
            // Appended piece by piece: g++ 12's optimiser warns falsely about "[" + text.
            marks += '[';
            marks += std::to_string(found->second);
            marks += ']';
        }
    }
    return marks;
}

// Gives the name, then its qualifiers in brackets separated by semicolons, then the citation mark,
// as in "Name (one; two) [2]". Without qualifiers the brackets are left out too.
std::string VizuAtlasRecordDetails::otherName(const ostrakel::VizuAtlasAlias& alias) const {
    std::string text = alias.name;
    const auto keys = ostrakel::VizuAtlas::aliasKeys(alias);
    if (!keys.empty()) {
        std::vector<std::string> rendered;
        for (const auto& key : keys) {
            rendered.push_back(tx_(key));
        }
        text += " (" + ostrakel::joinText(rendered, "; ") + ")";
    }
    return text + " " + refs({alias.sourceId});
}

std::string VizuAtlasRecordDetails::noteSourceLine(const ostrakel::VizuAtlasNote& note) const {
    // The text is requested with an empty value to obtain just the lead-in; the source's short
    // form and the pages are then appended as far as they are known.
    std::string line = tx_("NOTE_SOURCE", "");
    if (const auto* source = catalog_.source(note.sourceId)) {
        line += ostrakel::VizuAtlas::sourceShort(*source);
    }
    if (note.pages) {
        line += ", " + tx_("NOTE_PAGES", *note.pages);
    }
    return line + " " + refs({note.sourceId});
}

// Builds the opening block of the card. Its optional parts are left out one by one, but the
// verification, access and description lines are always there, so unlike members() and notes()
// this never returns null.
QWidget* VizuAtlasRecordDetails::about(QWidget* parent) const {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("atlas-about"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    if (const auto others = ostrakel::VizuAtlas::otherNames(record_); !others.empty()) {
        std::vector<std::string> names;
        for (const auto& alias : others) {
            names.push_back(otherName(alias));
        }
        column->addWidget(
            named(card::wrapping(q(tx_("ALSO", "") + ostrakel::joinText(names, ", ")), box),
                  QStringLiteral("atlas-aliases")));
    }
    // Shown only if the record names a system and the catalogue has it; an unknown id drops the
    // whole block, so there is no link that leads nowhere.
    if (const auto* system = record_.systemId ? catalog_.record(*record_.systemId) : nullptr) {
        QVBoxLayout* lines = nullptr;
        auto* holder = stack(box, QStringLiteral("atlas-system"), &lines);
        auto* link = card::linkButton(q(tx_("IN_SYSTEM", system->name)), holder);
        link->setObjectName(QStringLiteral("atlas-system-link"));
        // The id is copied so that the handler does not rely on the catalogue pointer later. The
        // handler also captures `this`, so this object must outlive the widgets it builds. Having
        // the box as context ends the connection together with the box.
        const std::string id = system->id;
        QObject::connect(link, &QPushButton::clicked, box,
                         [this, id] { model_.push(VizuAtlasRoute::toRecord(id)); });
        lines->addWidget(link);
        const std::string marks = record_.membership ? refs(record_.membership->sourceIds) : "";
        // The membership key is worked out even when no membership is recorded, so the caption
        // stands in both cases; only the citation marks need the recorded one.
        lines->addWidget(
            named(new AtlasCaption(q("\u2014 " +
                                     tx_(ostrakel::VizuAtlas::membershipKey(record_.membership)) +
                                     " " + marks),
                                   holder),
                  QStringLiteral("atlas-membership")));
        lines->addWidget(new AtlasCaption(q(tx_("MEMBERSHIP_NOTE")), holder));
        column->addWidget(holder);
    }
    // A non-null `of` implies that the status is set, which is what allows its source ids to be
    // read further down without another test.
    if (const auto* of = record_.status ? catalog_.record(record_.status->systemId) : nullptr) {
        QVBoxLayout* lines = nullptr;
        auto* holder = stack(box, QStringLiteral("atlas-status"), &lines);
        auto* link = card::linkButton(q(tx_("STATUS_HISTORICAL", of->name)), holder);
        link->setObjectName(QStringLiteral("atlas-status-link"));
        const std::string id = of->id;
        QObject::connect(link, &QPushButton::clicked, box,
                         [this, id] { model_.push(VizuAtlasRoute::toRecord(id)); });
        lines->addWidget(link);
        lines->addWidget(named(new AtlasCaption(q(refs(record_.status->sourceIds)), holder),
                               QStringLiteral("atlas-status-refs")));
        column->addWidget(holder);
    }
    std::string verification =
        tx_("VERIFICATION", tx_(ostrakel::VizuAtlas::verificationKey(record_.verification)));
    if (record_.checkedAt) {
        verification += " \u00B7 " + tx_("CHECKED", *record_.checkedAt);
    }
    column->addWidget(
        named(new AtlasCaption(q(verification), box), QStringLiteral("atlas-verification")));
    const auto& visit = model_.bundle().visit;
    // A bundle without visit data and a place missing from that data end the same way: a null view
    // and the "unknown" caption.
    const auto* view = visit ? visit->view(record_.id) : nullptr;
    column->addWidget(
        named(new AtlasCaption(
                  q(view ? tx_("VISIT_ACCESS", view->checkedDate) : tx_("ACCESS_UNKNOWN")), box),
              QStringLiteral("atlas-access")));
    auto* description = card::wrapping(q(record_.description), box);
    description->setObjectName(QStringLiteral("atlas-description"));
    description->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(description);
    // The description is the catalogue's data, written once in its source's language; it is
    // said so rather than passed off as the screen's language.
    column->addWidget(named(new AtlasCaption(q(ostrakel::I18n::text(ostrakel::TextId{31040})), box),
                            QStringLiteral("atlas-description-language")));
    return box;
}

// Returns null for a record that is not a system and for a system without members, so the caller
// has to test the result before adding it.
QWidget* VizuAtlasRecordDetails::members(QWidget* parent) const {
    if (record_.type != "system") {
        return nullptr;
    }
    const auto list = ostrakel::VizuAtlas::members(catalog_, record_.id);
    if (list.empty()) {
        return nullptr;
    }
    // The heading carries the number of members, which equals the number of rows below it.
    auto* section = card::recordSection(parent, q(tx_("MEMBERS", list.size())));
    section->setObjectName(QStringLiteral("atlas-members"));
    auto* column = card::columnOf(section);
    for (const auto* member : list) {
        auto* row = card::rowButton(section);
        row->setObjectName(QStringLiteral("atlas-member-") + q(member->id));
        auto* lines = new QVBoxLayout(row);
        lines->setContentsMargins(6, 4, 6, 4);
        lines->setSpacing(2);
        auto* name = card::wrapping(q(member->name), row);
        card::semibold(name);
        lines->addWidget(name);
        lines->addWidget(
            new AtlasCaption(q(tx_(ostrakel::VizuAtlas::membershipKey(member->membership))), row));
        // Called when both lines are in the row's layout, so the row is fitted to its full
        // content.
        card::fitRow(row);
        // Copied for the handler, which runs on a later click and should not depend on the loop's
        // pointer.
        const std::string id = member->id;
        QObject::connect(row, &QPushButton::clicked, section,
                         [this, id] { model_.push(VizuAtlasRoute::toRecord(id)); });
        column->addWidget(row);
    }
    column->addWidget(new AtlasCaption(q(tx_("MEMBERSHIP_NOTE")), section));
    return section;
}

// Returns null only if there are neither notes nor open questions; either one alone is enough for
// the section, including its hint and language captions.
QWidget* VizuAtlasRecordDetails::notes(QWidget* parent) const {
    const auto groups = ostrakel::VizuAtlas::noteGroups(record_);
    if (groups.empty() && record_.unknowns.empty()) {
        return nullptr;
    }
    auto* section = card::recordSection(parent, q(tx_("NOTES")));
    section->setObjectName(QStringLiteral("atlas-notes"));
    auto* column = card::columnOf(section);
    column->addWidget(new AtlasCaption(q(tx_("NOTES_HINT")), section));
    // The notes and open questions are the catalogue's, written once in its source's language,
    // as the description is.
    column->addWidget(
        named(new AtlasCaption(q(ostrakel::I18n::text(ostrakel::TextId{31040})), section),
              QStringLiteral("atlas-notes-language")));
    // Shared by the topic headings and the heading of the open questions, so both get the same
    // size, 1.1 times the label's own, and the same weight.
    auto headline = [section](const std::string& text) {
        auto* label = card::wrapping(q(text), section);
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * 1.1);
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
        return label;
    };
    for (const auto& group : groups) {
        // The text key needs the topic in capitals, while the object names below keep it as the
        // data spells it.
        auto* heading = headline(tx_("TOPIC_" + detailsUpper(group.topic)));
        heading->setObjectName(QStringLiteral("atlas-topic-") + q(group.topic));
        column->addWidget(heading);
        for (const auto& entry : group.notes) {
            auto* view = note(entry, section);
            // All notes of one topic carry the same object name, so a search by name has to expect
            // several matches.
            view->setObjectName(QStringLiteral("atlas-note-") + q(group.topic));
            column->addWidget(view);
        }
    }
    if (!record_.unknowns.empty()) {
        column->addWidget(headline(tx_("UNKNOWNS")));
        QVBoxLayout* lines = nullptr;
        auto* list = stack(section, QStringLiteral("atlas-unknowns"), &lines);
        for (const auto& text : record_.unknowns) {
            lines->addWidget(card::wrapping(q(text), list));
        }
        column->addWidget(list);
    }
    return section;
}

// Shows the date in bold, the text, then the source line. The holder is left unnamed because
// notes() names it after the topic.
QWidget* VizuAtlasRecordDetails::note(const ostrakel::VizuAtlasNote& entry, QWidget* parent) const {
    QVBoxLayout* lines = nullptr;
    auto* holder = stack(parent, QString(), &lines);
    auto* asOf = card::wrapping(q(entry.asOf), holder);
    QFont bold = asOf->font();
    bold.setBold(true);
    asOf->setFont(bold);
    asOf->setObjectName(QStringLiteral("atlas-note-date"));
    lines->addWidget(asOf);
    auto* text = card::wrapping(q(entry.text), holder);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lines->addWidget(text);
    const QString line = q(noteSourceLine(entry));
    auto* source = new AtlasCaption(line, holder);
    source->setObjectName(QStringLiteral("atlas-note-source"));
    // The caption already holds the plain line and switches to rich text only when there is an
    // address to open. Without one it stays an ordinary caption with the same wording.
    if (const auto url = webAddress(catalog_.source(entry.sourceId))) {
        source->setTextFormat(Qt::RichText);
        // Both values are filled in by one arg() call, so a percent escape in the address cannot
        // be mistaken for the second placeholder. The line is escaped here because only this
        // branch treats it as markup.
        source->setText(
            QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(url->toString(QUrl::FullyEncoded).toHtmlEscaped(), line.toHtmlEscaped()));
        source->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        source->setForegroundRole(QPalette::Link);
        // Copied out of the optional, which ends with this block while the handler lives as long
        // as the label.
        const QUrl target = *url;
        QObject::connect(source, &QLabel::linkActivated, source,
                         [target](const QString&) { openExternal(target); });
    }
    lines->addWidget(source);
    return holder;
}

// Lists the sources in the record's order and leaves the layout of each row to the builder. The
// section is returned even if no row was added, so the result is never null.
QWidget* VizuAtlasRecordDetails::sources(QWidget* parent) const {
    auto* section = card::recordSection(parent, q(tx_("SOURCES")));
    section->setObjectName(QStringLiteral("atlas-sources"));
    auto* column = card::columnOf(section);
    std::set<std::string, std::less<>> shown;
    for (const auto& id : record_.sourceIds) {
        const auto* source = catalog_.source(id);
        // A source listed twice keeps one row, under its first number.
        if (!source || !shown.insert(id).second || !sourceRow_) {
            continue;
        }
        // at() finds every id, because the numbers were built from this same list. A builder may
        // decline a source by returning null, and no row is added for it.
        if (QWidget* row = sourceRow_(tx_, *source, numbers_.at(id), section)) {
            // The name is set here and not by the builder, so rows can be found by source id
            // whichever builder is used.
            row->setObjectName(QStringLiteral("atlas-source-") + q(source->id));
            column->addWidget(row);
        }
    }
    return section;
}

} // namespace trevanor
