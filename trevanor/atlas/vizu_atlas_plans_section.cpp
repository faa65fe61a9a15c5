// The plans section of an atlas place and the rows of its citation list.
#include "trevanor/atlas/vizu_atlas_plans_section.hpp"

#include "trevanor/atlas/atlas_caption.hpp"
#include "trevanor/atlas/atlas_fold_header.hpp"
#include "trevanor/atlas/atlas_labels.hpp"
#include "trevanor/atlas/vizu_atlas_model.hpp"
#include "trevanor/atlas/vizu_atlas_screen_values.hpp"
#include "trevanor/atlas/vizu_atlas_thumb.hpp"
#include "trevanor/controls/layout_sized.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/rich_text.hpp"
#include "trevanor/platform/url_opener.hpp"

#include "ostrakel/atlas/vizu_atlas_facts.hpp"
#include "ostrakel/util/text_join.hpp"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <vector>

namespace trevanor {

namespace {

using AtlasLabels::semibold;
using AtlasLabels::wrapping;
using ostrakel::VizuAtlasPlanItem;
using ostrakel::VizuAtlasText;

// Every catalogue or translated string that goes into a rich-text label here passes through this,
// so a "<" or "&" in a title shows as that character and does not start markup.
QString html(const std::string& text) {
    return richEscaped(q(text));
}

void scaleFont(QWidget* widget, double factor) {
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() * factor);
    widget->setFont(font);
}

// Hands back the same pointer with its own type, so a widget can be created, named and added to a
// layout in one expression.
template <class W> W* named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

/// The address when it is offered as a link at all: written with "http://" or "https://" as
/// it stands, parsed, and safe to hand to the browser (https, or http to this machine only).
std::optional<QUrl> webAddress(const std::optional<std::string>& text) {
    const auto checked = ostrakel::VizuAtlas::safeURL(text);
    if (!checked) {
        return std::nullopt;
    }
    // Strict parsing refuses a malformed address instead of repairing it, so the check below
    // judges the address exactly as the data has it.
    QUrl url(q(*checked), QUrl::StrictMode);
    if (!isSafeExternalAddress(url)) {
        return std::nullopt;
    }
    return url;
}

/// A wrapping link that opens `url` through the safe opener, never through the label's own
/// handling of whatever the text says.
QLabel* linkLabel(const std::string& text, const QUrl& url, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    // Both values go in through one arg() call. With two chained calls, a percent escape in the
    // address such as %1F could be taken for a placeholder and receive the link text. The address
    // is HTML-escaped after encoding because a bare "&" or quote would not stand correctly inside
    // the attribute.
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                       .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), html(text)));
    // QLabel emits linkActivated only while it does not open links itself, so the connection below
    // depends on this being false.
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The handler ignores the link string the label passes and opens its own copy of the checked
    // address.
    QObject::connect(label, &QLabel::linkActivated, label, [url] { openExternal(url); });
    return label;
}

/// Label and ": " in semibold, then the value; wraps as far as it needs.
QLabel* fact(const std::string& label, const std::string& value, QWidget* parent) {
    auto* line = new QLabel(parent);
    line->setWordWrap(true);
    line->setTextFormat(Qt::RichText);
    line->setText(QStringLiteral("<span style=\"font-weight:600\">%1: </span>%2")
                      .arg(html(label), html(value)));
    // The label's text is markup, so the plain wording is kept here for screen readers. planRows
    // also reads it back when it puts together the spoken form of a whole plan.
    line->setAccessibleName(q(label + ": " + value));
    return line;
}

/// A callout on an orange tint; the tint is keyed to a property, not to the name, so any id
/// can name the box.
QFrame* notice(const std::string& text, QWidget* parent) {
    auto* box = new QFrame(parent);
    // Set before the style sheet, because Qt does not restyle a widget by itself when a property
    // used in a selector changes later. The selector also keeps the tint off the label inside:
    // QLabel is a QFrame too, and a plain QFrame rule would colour it a second time.
    box->setProperty("atlasNotice", true);
    box->setStyleSheet(QStringLiteral("QFrame[atlasNotice=\"true\"] { background: rgba(255, 152, "
                                      "0, 0.12); border-radius: 8px; }"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(8, 8, 8, 8);
    auto* label = wrapping(text, box);
    scaleFont(label, 0.94);
    column->addWidget(label);
    return box;
}

/// A folding group, closed at first: the header, then its lines 2 points apart.
QWidget* foldGroup(const std::string& title, bool captionTitle,
                   const std::vector<std::string>& lines, bool captionLines, bool selectable,
                   QWidget* parent) {
    auto* group = new QWidget(parent);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* header = new AtlasFoldHeader(group);
    header->setText(q(title));
    if (captionTitle) {
        scaleFont(header, 0.88);
    }
    column->addWidget(header);
    auto* body = new QWidget(group);
    auto* bodyColumn = new QVBoxLayout(body);
    // The left margin of 20 sets the lines in under the header.
    bodyColumn->setContentsMargins(20, 0, 0, 2);
    bodyColumn->setSpacing(2);
    for (const auto& line : lines) {
        QLabel* label = captionLines ? new AtlasCaption(q(line), body) : wrapping(line, body);
        // Set for provenance, where a reader may want to copy an identifier or checksum; the other
        // groups leave their labels as they were made.
        if (selectable) {
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        }
        bodyColumn->addWidget(label);
    }
    // The header reports only changes of state, so the body has to be hidden by hand to match a
    // header that starts unchecked. From then on the toggled flag is passed straight to
    // setVisible.
    body->setVisible(false);
    QObject::connect(header, &QAbstractButton::toggled, body, &QWidget::setVisible);
    column->addWidget(body);
    return group;
}

/// A clickable row holding other widgets, sized by its layout so wrapped lines keep their
/// height.
class LinkRow : public LayoutSized<QAbstractButton> {
public:
    // QAbstractButton brings click and keyboard behaviour but no looks, so the cursor, the size
    // policy and the painting all come from this class. Strong focus lets the row be reached by
    // Tab as well as by a click.
    explicit LinkRow(QWidget* parent) : LayoutSized<QAbstractButton>(parent) {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    // Paints one state at a time: pressed is a fill at 0.16, hovered a fill at 0.08, and the focus
    // outline appears only when the row is neither. A focused row under the mouse therefore shows
    // the fill without the outline.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor tint = palette().color(QPalette::Highlight);
        if (underMouse() || isDown()) {
            tint.setAlphaF(isDown() ? 0.16f : 0.08f);
            p.setPen(Qt::NoPen);
            p.setBrush(tint);
            p.drawRoundedRect(rect(), 6, 6);
        } else if (hasFocus()) {
            tint.setAlphaF(0.5f);
            p.setPen(QPen(tint, 1));
            p.setBrush(Qt::NoBrush);
            // A 1-pixel pen is centred on its path. Moving the path in by half a pixel on each
            // side keeps the whole stroke inside the widget and sharp on the pixel grid.
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        }
    }
    // The fill depends on underMouse(), so entering and leaving must each ask for a repaint.
    // update() only schedules it, and the painting runs after the event has been handled.
    void enterEvent(QEnterEvent* event) override {
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        update();
        QAbstractButton::leaveEvent(event);
    }
};

/// The labels inside a link row leave the clicks to the row.
void passClicks(QWidget* row) {
    // The search is recursive and sees only the children that exist now, so call this after the
    // row is completely filled. A label added later would take the mouse events itself and the row
    // would miss the click.
    for (auto* child : row->findChildren<QWidget*>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

/// One list section: a framed column of rows under its header, like the card's other parts.
struct Section {
    // The three pointers are borrowed: the widgets belong to their Qt parents and the layout to
    // the box. New rows should take the box as parent and go into the rows layout.
    QFrame* box;
    QLabel* header;
    QVBoxLayout* rows;
};

// Builds the frame with its title already in place as the first row and appends it to the given
// layout, so the order of calls is the order on screen. The caller fills the remaining rows and
// sets the object names.
Section plansPartSection(const std::string& header, bool small, QWidget* parent,
                         QVBoxLayout* into) {
    auto* box = new QFrame(parent);
    box->setFrameShape(QFrame::StyledPanel);
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(12, 10, 12, 10);
    rows->setSpacing(6);
    auto* title = wrapping(header, box);
    semibold(title);
    // The small form turns the title into a muted line above a plan; the full size heads the
    // summary and the list.
    if (small) {
        scaleFont(title, 0.82);
        title->setForegroundRole(QPalette::PlaceholderText);
    }
    rows->addWidget(title);
    into->addWidget(box);
    return {box, title, rows};
}

// Joins up to three parts with a middle dot: role, kind and tier. A plan with role "partial" and
// no tier gives two parts, the sector label and the kind. A role other than "best" or "partial"
// adds nothing, and the kind is present in every case.
std::string eyebrow(const VizuAtlasText& tx, const VizuAtlasPlanItem& item) {
    std::vector<std::string> parts;
    if (item.role == "best") {
        parts.push_back(tx("PLAN_ROLE_BEST"));
    } else if (item.role == "partial") {
        parts.push_back(tx("PLAN_ROLE_SECTOR"));
    }
    parts.push_back(tx(item.kind));
    if (item.tier) {
        parts.push_back(tx(*item.tier));
    }
    // Unicode-aware, so Cyrillic and Greek letters change too.
    return q(ostrakel::joinText(parts, " \u00B7 ")).toUpper().toStdString();
}

// Collects the provenance lines in a fixed order, leaving out what the plan does not state. The
// result can be empty, and planRows then omits the whole folding group.
std::vector<std::string> origin(const VizuAtlasText& tx, const VizuAtlasPlanItem& item) {
    std::vector<std::string> lines;
    if (item.anchor) {
        lines.push_back(tx("PLAN_ANCHOR", *item.anchor));
    }
    if (item.doi) {
        lines.push_back(tx("PLAN_DOI", *item.doi));
    }
    if (item.sha256) {
        // The fetch date is shown only together with the checksum; a date without a checksum
        // produces no line.
        lines.push_back(item.fetchedAt ? tx("PLAN_SHA_DATED", *item.sha256, *item.fetchedAt)
                                       : tx("PLAN_SHA", *item.sha256));
    }
    if (!item.contentStable) {
        lines.push_back(tx("PLAN_UNSTABLE"));
    }
    if (item.over30MB) {
        lines.push_back(tx("PLAN_OVER30"));
    }
    return lines;
}

// Finds the record whose map list contains the given map. The place's own record is tried first,
// so a map that several records share opens under the current place; otherwise the first match in
// catalogue order wins. Returns null when no record lists the map. The pointer is borrowed, and
// planRows copies the id out of it.
const ostrakel::VizuAtlasRecord* figureOwner(const ostrakel::VizuAtlasCatalog& catalog,
                                             const ostrakel::VizuAtlasRecord& record,
                                             const std::string& mapId) {
    const auto owns = [&mapId](const ostrakel::VizuAtlasRecord& r) {
        return std::find(r.maps.begin(), r.maps.end(), mapId) != r.maps.end();
    };
    if (owns(record)) {
        return &record;
    }
    const auto& records = catalog.records();
    const auto found = std::find_if(records.begin(), records.end(), owns);
    return found == records.end() ? nullptr : &*found;
}

// Used both in the rights line and under an embedded figure, so the two state the same licence.
// Only an absent licence gets the fallback text.
std::string licenceText(const VizuAtlasText& tx, const VizuAtlasPlanItem& item) {
    return item.licence ? *item.licence : tx("PLAN_LICENCE_NONE");
}

/// The source page or file link of a plan; the suffix marks an unencrypted address.
void planLink(const VizuAtlasText& tx, const std::optional<std::string>& address, const char* key,
              const QString& name, QWidget* parent, QVBoxLayout* rows) {
    const auto url = webAddress(address);
    if (!url) {
        return;
    }
    std::string label = tx(key);
    // The colon matters: "https:" does not match, because its fifth character is "s" and not ":".
    if (address->starts_with("http:")) {
        label += tx("PLAN_LINK_HTTP");
    }
    rows->addWidget(named(linkLabel(label, *url, parent), name));
}

// The compact form: the notice with the check date, the tier and the coverage, then the number of
// plans listed. The tier, coverage and partial tier are text keys and are translated here, while
// the missing items are shown as they are.
void summarySection(const VizuAtlasText& tx, const ostrakel::VizuAtlasPlansView& view,
                    QWidget* parent, QVBoxLayout* column) {
    auto s = plansPartSection(tx("PLANS"), false, parent, column);
    s.box->setObjectName(QStringLiteral("atlas-plans-summary"));
    QWidget* box = s.box;
    s.rows->addWidget(
        named(notice(tx("PLANS_NOTICE", view.checkedDate), box), "atlas-plans-notice"));
    s.rows->addWidget(named(fact(tx("PLANS_BEST"), tx(view.tier), box), "atlas-plans-tier"));
    s.rows->addWidget(
        named(fact(tx("PLANS_COVERAGE"), tx(view.coverage), box), "atlas-plans-coverage"));
    s.rows->addWidget(fact(tx("PLANS_LISTED"), std::to_string(view.count), box));
    if (view.partialTier) {
        s.rows->addWidget(fact(tx("PLANS_PARTIAL"), tx(*view.partialTier), box));
    }
    // With nothing missing the group is left out, so the reader never unfolds an empty list.
    if (!view.missing.empty()) {
        std::vector<std::string> lines;
        for (const auto& line : view.missing) {
            lines.push_back("\u2022 " + line);
        }
        s.rows->addWidget(named(foldGroup(tx("PLANS_MISSING"), false, lines, false, false, box),
                                "atlas-plans-missing"));
    }
}

// Builds one plan as its own frame, from top to bottom: eyebrow, facts, note, figure link, web
// links, provenance. The plan's id ends most of the object names, so ids should be unique within a
// place for the widgets to be found by name.
void planRows(const VizuAtlasText& tx, const ostrakel::VizuAtlasCatalog& catalog,
              const ostrakel::VizuAtlasRecord& record, const VizuAtlasPlanItem& item,
              VizuAtlasModel& model, QWidget* parent, QVBoxLayout* column) {
    const QString id = q(item.id);
    auto s = plansPartSection(eyebrow(tx, item), true, parent, column);
    s.header->setObjectName(QStringLiteral("atlas-plan-eyebrow-") + id);
    QWidget* box = s.box;

    // The facts get a widget of their own so that the label search further down touches only them,
    // and so that a single accessible name can cover them all. The note, links and provenance go
    // straight into the box and stay outside it.
    auto* facts = named(new QWidget(box), QStringLiteral("atlas-plan-") + id);
    auto* lines = new QVBoxLayout(facts);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    auto* title = wrapping(item.title, facts);
    semibold(title);
    scaleFont(title, 1.06);
    lines->addWidget(title);
    if (!item.by.empty()) {
        lines->addWidget(new AtlasCaption(q(item.by), facts));
    }
    // The coverage key gives the start of the value, and a named sector follows after a colon, in
    // the form "coverage: sector".
    std::string covers = tx(item.covers);
    if (item.sector) {
        covers += ": " + *item.sector;
    }
    lines->addWidget(
        named(fact(tx("PLAN_COVERS"), covers, facts), QStringLiteral("atlas-plan-covers-") + id));
    if (!item.entrances.empty()) {
        lines->addWidget(
            fact(tx("PLAN_ENTRANCES"), ostrakel::joinText(item.entrances, ", "), facts));
    }
    // An empty scale counts as not stated, the same as an absent one, and the line is shown either
    // way.
    lines->addWidget(fact(tx("PLAN_SCALE"),
                          item.scale && !item.scale->empty() ? *item.scale : tx("PLAN_SCALE_NONE"),
                          facts));
    // The depth texts are run together with nothing between them, so any spacing or punctuation
    // has to come from the translated texts.
    std::string depths;
    for (const auto& key : item.depths) {
        depths += tx(key);
    }
    lines->addWidget(
        named(fact(tx("PLAN_DEPTHS"), depths, facts), QStringLiteral("atlas-plan-depths-") + id));
    if (item.north) {
        lines->addWidget(fact(tx("PLAN_NORTH"), tx(*item.north), facts));
    }
    if (item.profileOnly) {
        lines->addWidget(fact(tx("PLAN_VIEW"), tx("PLAN_PROFILE_ONLY"), facts));
    }
    if (item.legend && !item.legend->empty()) {
        lines->addWidget(fact(tx("PLAN_LEGEND"), *item.legend, facts));
    }
    lines->addWidget(
        named(fact(tx("PLAN_RIGHTS"), tx(item.mode) + " \u00B7 " + licenceText(tx, item), facts),
              QStringLiteral("atlas-plan-rights-") + id));
    // Runs once all fact lines exist, since it collects the labels found at this moment. Lines
    // made by fact() supply their accessible name, because their text holds markup; a label
    // without one supplies its plain text. The result is one spoken block with a line for each
    // label.
    QStringList spoken;
    for (auto* label : facts->findChildren<QLabel*>()) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        spoken << (label->accessibleName().isEmpty() ? label->text() : label->accessibleName());
    }
    facts->setAccessibleName(spoken.join(QStringLiteral("\n")));
    s.rows->addWidget(facts);

    if (item.note) {
        s.rows->addWidget(named(notice(*item.note, box), QStringLiteral("atlas-plan-note-") + id));
    }

    // The plan's own file takes precedence: a plan that has both a file and a catalogue map gets
    // only the row with the thumbnail.
    if (item.file) {
        auto* link = named(new LinkRow(box), QStringLiteral("atlas-plan-figure-") + id);
        link->setAccessibleName(q(tx("PLAN_OPEN", item.title)));
        auto* row = new QHBoxLayout(link);
        row->setContentsMargins(4, 4, 4, 4);
        row->setSpacing(10);
        auto* thumb = new VizuAtlasPlanThumb(*item.file, link);
        thumb->setFixedSize(96, 72);
        // The thumbnail keeps its fixed size with stretch 0, and the words take the remaining
        // width with stretch 1.
        row->addWidget(thumb, 0, Qt::AlignVCenter);
        auto* words = new QWidget(link);
        auto* text = new QVBoxLayout(words);
        text->setContentsMargins(0, 0, 0, 0);
        text->setSpacing(2);
        auto* embedded = wrapping(tx("PLAN_EMBEDDED"), words);
        semibold(embedded);
        text->addWidget(embedded);
        text->addWidget(new AtlasCaption(
            q(item.attribution.value_or("") + " \u00B7 " + licenceText(tx, item)), words));
        row->addWidget(words, 1, Qt::AlignVCenter);
        // Called last, when the thumbnail and the nested labels are all in place.
        passClicks(link);
        // The ids are copied because the click comes long after this function's references may
        // have ended. The model is captured by reference and has to outlive the row.
        const std::string recordId = record.id;
        const std::string planId = item.id;
        QObject::connect(link, &QAbstractButton::clicked, link, [&model, recordId, planId] {
            model.push(VizuAtlasRoute::toPlan(recordId, planId));
        });
        s.rows->addWidget(link);
    } else if (item.catalogMapId) {
        // When no record lists the map there is no page to open, so no row is made.
        if (const auto* owner = figureOwner(catalog, record, *item.catalogMapId)) {
            auto* link = named(new LinkRow(box),
                               QStringLiteral("atlas-plan-scheme-") + q(*item.catalogMapId));
            auto* row = new QHBoxLayout(link);
            row->setContentsMargins(0, 4, 4, 4);
            auto* label = wrapping(tx("PLAN_CATALOG_FIGURE_OPEN"), link);
            semibold(label);
            label->setForegroundRole(QPalette::Link);
            row->addWidget(label);
            link->setAccessibleName(label->text());
            passClicks(link);
            // The route needs the record that owns the map, which may be a different one from the
            // place on screen.
            const std::string ownerId = owner->id;
            const std::string mapId = *item.catalogMapId;
            QObject::connect(link, &QAbstractButton::clicked, link, [&model, ownerId, mapId] {
                model.push(VizuAtlasRoute::toScheme(ownerId, mapId));
            });
            s.rows->addWidget(link);
        }
    }

    // Each of the two links appears only if its own address passes the checks, so a plan may show
    // both, one or none.
    planLink(tx, item.landingUrl, "PLAN_SOURCE_PAGE", QStringLiteral("atlas-plan-landing-") + id,
             box, s.rows);
    planLink(tx, item.directUrl, "PLAN_FILE_LINK", QStringLiteral("atlas-plan-direct-") + id, box,
             s.rows);

    // Caption style for title and lines, with selectable text, as the last two flags before the
    // parent ask.
    if (const auto provenance = origin(tx, item); !provenance.empty()) {
        s.rows->addWidget(named(foldGroup(tx("PLAN_ORIGIN"), true, provenance, true, true, box),
                                QStringLiteral("atlas-plan-origin-") + id));
    }
}

// The list form: a heading frame first, then one separate frame for each plan in the same column,
// in the order of the view.
void sheets(const VizuAtlasText& tx, const ostrakel::VizuAtlasCatalog& catalog,
            const ostrakel::VizuAtlasRecord& record, const ostrakel::VizuAtlasPlans& plans,
            const std::optional<ostrakel::VizuAtlasPlansView>& view, VizuAtlasModel& model,
            QWidget* parent, QVBoxLayout* column) {
    auto head = plansPartSection(tx("PLANS"), false, parent, column);
    head.box->setObjectName(QStringLiteral("atlas-plans"));
    // No entry means the place was not studied, which is worth saying along with the check date.
    // This differs from an entry without plans, which the constructor hides before calling here.
    if (!view) {
        head.rows->addWidget(
            named(new AtlasCaption(q(tx("PLANS_NOT_STUDIED", plans.checkedDate())), head.box),
                  "atlas-plans-none"));
        return;
    }
    head.rows->addWidget(
        named(notice(tx("PLANS_NOTICE_SHORT"), head.box), "atlas-plans-notice-short"));
    for (const auto& item : view->plans) {
        planRows(tx, catalog, record, item, model, parent, column);
    }
}

} // namespace

// The catalogue, record and plans are read only while the widgets are being built. The model is
// kept by the click handlers of the rows, so it must outlive the section.
VizuAtlasPlansSection::VizuAtlasPlansSection(ostrakel::VizuAtlasText tx,
                                             const ostrakel::VizuAtlasCatalog& catalog,
                                             const ostrakel::VizuAtlasRecord& record,
                                             const ostrakel::VizuAtlasPlans& plans,
                                             std::optional<ostrakel::VizuAtlasPlansView> view,
                                             bool summary, VizuAtlasModel& model, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The two forms treat a missing entry differently. Summary without an entry: hidden. List
    // without an entry: shown, because sheets() then says the place was not studied. List with an
    // entry but no plans: hidden. Summary with an entry is shown even when its plan count is 0.
    const bool empty = summary ? !view : (view && view->plans.empty());
    if (empty) {
        setVisible(false);
        return;
    }

    if (summary) {
        // The entry is present at this point, since a summary without one has already returned.
        summarySection(tx, *view, this, column);
    } else {
        sheets(tx, catalog, record, plans, view, model, this, column);
    }
    // Extra height goes below the sections, not between their rows.
    column->addStretch(1);
}

// Lays out one source from top to bottom: numbered title, source line, rights, folded details. The
// number comes from the caller and has to match the marks used in the text that cites the source;
// number 3 gives "[3] " before the title.
VizuAtlasSourceRow::VizuAtlasSourceRow(const ostrakel::VizuAtlasText& tx,
                                       const ostrakel::VizuAtlasSource& source, int number,
                                       QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    // Built by appending: g++ 12 at -O3 warns falsely on a literal plus a temporary string.
    std::string label = "[";
    label += std::to_string(number);
    label += "] ";
    label += source.title;
    // The wording is the same in both branches, so a source whose address is refused keeps its
    // number and title and merely cannot be clicked.
    if (const auto url = webAddress(source.url)) {
        auto* link = linkLabel(label, *url, this);
        // Replaces the label's markup for screen readers with a phrase built from the title.
        link->setAccessibleName(q(tx("SOURCE_OPEN", source.title)));
        column->addWidget(link);
    } else {
        column->addWidget(wrapping(label, this));
    }
    if (const auto line = ostrakel::VizuAtlas::sourceLine(source); !line.empty()) {
        column->addWidget(new AtlasCaption(q(line), this));
    }
    // The rights caption has no condition, unlike the source line above and the details below,
    // which disappear when empty.
    column->addWidget(new AtlasCaption(q(tx(ostrakel::VizuAtlas::rightsKey(source))), this));
    if (const auto details = ostrakel::VizuAtlas::sourceDetails(source); !details.empty()) {
        std::vector<std::string> lines;
        for (const auto& detail : details) {
            // The details arrive as keys with their values and become display text only here, in
            // the screen's language.
            lines.push_back(atlasKeyText(tx, detail));
        }
        column->addWidget(foldGroup(tx("SOURCE_DETAILS"), true, lines, true, false, this));
    }
    column->addStretch(1);
}

} // namespace trevanor
