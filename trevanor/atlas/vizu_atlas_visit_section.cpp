// The visit section of an atlas place.
#include "trevanor/atlas/vizu_atlas_visit_section.hpp"

#include "trevanor/atlas/atlas_caption.hpp"
#include "trevanor/controls/qt_text.hpp"

#include "ostrakel/atlas/vizu_atlas_facts.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace trevanor {

namespace {

// Lays out what is known about visiting a place as one column of labels, built once from the view
// and not updated afterwards. The order is fixed: the checked date and the warning, current
// notices, facts, restrictions, requirements, links, the route caption, unknowns and finally a
// folded source list. Statements end in a bracketed number that matches the n of an entry in that
// list, so the numbers must reach both places unchanged. Empty groups are left out, while the
// warning and the general captions are shown for any view.
std::string visitNumber(std::int64_t n) {
    return std::to_string(n);
}

QLabel* plain(const std::string& text, QWidget* parent, bool bold = false) {
    auto* label = new QLabel(q(text), parent);
    label->setWordWrap(true);
    // Without this QLabel guesses the format, and quoted text that looks like markup would be
    // rendered instead of shown as written.
    label->setTextFormat(Qt::PlainText);
    if (bold) {
        QFont font = label->font();
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
    }
    return label;
}

/// A label opening `url` in the browser; plain text when the address is not offered.
QLabel* linkOrText(const std::string& text, const std::string& url, QWidget* parent) {
    const auto safe = ostrakel::VizuAtlas::safeURL(url);
    if (!safe) {
        return plain(text, parent);
    }
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    // The label is rich text, so address and caption are both escaped. Passing them in one arg
    // call also keeps a %2 inside the address from being taken as a placeholder.
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                       .arg(q(*safe).toHtmlEscaped(), q(text).toHtmlEscaped()));
    label->setOpenExternalLinks(true);
    // Lets the reader select the text and reach the link by keyboard as well as by mouse.
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    return label;
}

/// A tinted rounded box; the style names the box alone so its labels keep their own look.
QFrame* box(const char* colour, const QString& name, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    // The selector matches the object name set just above; renaming the frame later would lose its
    // background.
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 8px; }")
                             .arg(name, QString::fromLatin1(colour)));
    return frame;
}

} // namespace

std::string VizuAtlasVisitSection::datedText(const ostrakel::VizuAtlasText& tx,
                                             const ostrakel::VizuAtlasVisitView& view,
                                             const ostrakel::VizuAtlasVisitDated& entry) {
    // An undated entry names the day of the check instead of its own date. With asOf "2021", text
    // "Closed" and source 3 the line reads "2021 — Closed [3]".
    const std::string date = entry.undated ? tx("VISIT_UNDATED", view.checkedDate) : entry.asOf;
    return date + " \u2014 " + entry.text + " [" + visitNumber(entry.source) + "]";
}

std::string VizuAtlasVisitSection::factText(const ostrakel::VizuAtlasText& tx,
                                            const ostrakel::VizuAtlasVisitFact& fact) {
    // The key and the role are translated through the table, the fact's own text is not. A key
    // shown as "Phone", text "123", role shown as "Warden" and source 2 give "Phone: 123 (Warden)
    // [2]".
    std::string text = tx(fact.key) + ": " + fact.text;
    if (fact.role) {
        text += " (" + tx(*fact.role) + ")";
    }
    return text + " [" + visitNumber(fact.source) + "]";
}

VizuAtlasVisitSection::VizuAtlasVisitSection(const ostrakel::VizuAtlasText& tx,
                                             const ostrakel::VizuAtlasVisitView& view,
                                             QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("atlas-visit"));
    setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    column->addWidget(plain(tx("VISIT"), this, true));
    // Names a widget inside the expression that adds it and returns it as a plain QWidget, which
    // is all addWidget needs.
    auto named = [](QWidget* widget, const QString& name) {
        widget->setObjectName(name);
        return widget;
    };
    column->addWidget(named(new AtlasCaption(q(tx("VISIT_CHECKED", view.checkedDate)), this),
                            QStringLiteral("atlas-visit-checked")));
    // What the sources state is quoted in their language, not passed off as the screen's.
    column->addWidget(
        named(new AtlasCaption(q(ostrakel::I18n::text(ostrakel::TextId{31041})), this),
              QStringLiteral("atlas-visit-language")));

    auto* warning = box("rgba(255, 152, 0, 0.12)", QStringLiteral("atlas-visit-warning"), this);
    auto* warningColumn = new QVBoxLayout(warning);
    warningColumn->setContentsMargins(8, 8, 8, 8);
    warningColumn->addWidget(plain(tx("VISIT_NOT_PERMISSION"), warning));
    column->addWidget(warning);

    // Builds a heading with its dated entries as one named widget. The parent and the layout are
    // passed separately, so the same helper fills the tinted box of current notices and the main
    // column.
    auto group = [&](const std::string& key, const std::vector<ostrakel::VizuAtlasVisitDated>& list,
                     QWidget* into, QVBoxLayout* layout) {
        auto* holder = new QWidget(into);
        // The text key becomes part of the object name, so changing a key also changes the name by
        // which the group is found.
        holder->setObjectName(QStringLiteral("atlas-visit-") + q(key));
        auto* stack = new QVBoxLayout(holder);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(4);
        stack->addWidget(plain(tx(key), holder, true));
        for (const auto& entry : list) {
            stack->addWidget(plain(datedText(tx, view, entry), holder));
        }
        layout->addWidget(holder);
    };
    // Tested before the box is made, otherwise an empty tinted frame would remain in the column.
    if (!view.current.empty()) {
        auto* current = box("rgba(244, 67, 54, 0.10)", QStringLiteral("atlas-visit-current"), this);
        auto* currentColumn = new QVBoxLayout(current);
        currentColumn->setContentsMargins(8, 8, 8, 8);
        group("VISIT_CURRENT", view.current, current, currentColumn);
        column->addWidget(current);
    }
    // Facts keep the order of the view. Two facts with the same key get the same object name, so a
    // lookup by name has to expect several rows.
    for (const auto& fact : view.facts) {
        auto* row = plain(factText(tx, fact), this);
        row->setObjectName(QStringLiteral("atlas-visit-fact-") + q(fact.key));
        row->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(row);
    }
    column->addWidget(named(new AtlasCaption(q(tx("VISIT_NO_COORDINATES")), this),
                            QStringLiteral("atlas-visit-coordinates")));
    if (!view.restrictions.empty()) {
        // When current notices are already shown above, the heading changes to the one for other
        // restrictions; the object name of the group follows the chosen key.
        group(view.current.empty() ? "VISIT_RESTRICTIONS" : "VISIT_RESTRICTIONS_OTHER",
              view.restrictions, this, column);
    }
    if (!view.requirements.empty()) {
        group("VISIT_REQUIREMENTS", view.requirements, this, column);
    }
    if (!view.links.empty()) {
        auto* links = new QWidget(this);
        links->setObjectName(QStringLiteral("atlas-visit-links"));
        auto* stack = new QVBoxLayout(links);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(4);
        stack->addWidget(plain(tx("VISIT_LINKS"), links, true));
        for (const auto& link : view.links) {
            // A link whose address is refused is dropped here, because a row without a working
            // link has no use in this group. The source list below keeps such entries as plain
            // text.
            if (!ostrakel::VizuAtlas::safeURL(link.url)) {
                continue;
            }
            auto* row =
                linkOrText(tx(link.key) + ": " + link.label + " [" + visitNumber(link.source) + "]",
                           link.url, links);
            row->setObjectName(QStringLiteral("atlas-visit-link-") + q(link.key));
            stack->addWidget(row);
        }
        column->addWidget(links);
    }
    std::string missing;
    for (const auto& key : view.missing) {
        // The separator goes before every name but the first: two names A and B become "A; B".
        missing += (missing.empty() ? "" : "; ") + tx(key);
    }
    // Added even when nothing is missing; the text then receives an empty argument.
    column->addWidget(named(new AtlasCaption(q(tx("VISIT_ROUTE_OFF", missing)), this),
                            QStringLiteral("atlas-visit-route")));
    if (!view.unknowns.empty()) {
        auto* unknowns = new QWidget(this);
        unknowns->setObjectName(QStringLiteral("atlas-visit-unknowns"));
        auto* stack = new QVBoxLayout(unknowns);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(2);
        stack->addWidget(plain(tx("VISIT_UNKNOWNS"), unknowns, true));
        // These lines are shown as the view gives them, without a lookup in the text table and
        // without a source number.
        for (const auto& unknown : view.unknowns) {
            stack->addWidget(plain("\u2022 " + unknown, unknowns));
        }
        column->addWidget(unknowns);
    }

    auto* toggle = new QToolButton(this);
    toggle->setObjectName(QStringLiteral("atlas-visit-sources"));
    toggle->setText(q(tx("VISIT_SOURCES")));
    toggle->setCheckable(true);
    toggle->setAutoRaise(true);
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setArrowType(Qt::RightArrow);
    QFont small = toggle->font();
    // The smaller font is shared by the toggle and the source titles; a 10 point font becomes 8.8
    // points.
    small.setPointSizeF(small.pointSizeF() * 0.88);
    toggle->setFont(small);
    column->addWidget(toggle);
    auto* sources = new QWidget(this);
    sources->setObjectName(QStringLiteral("atlas-visit-source-list"));
    auto* stack = new QVBoxLayout(sources);
    stack->setContentsMargins(18, 0, 0, 0);
    stack->setSpacing(4);
    for (const auto& source : view.sources) {
        // Built by appending: g++ 12 at -O3 warns falsely on a literal plus a temporary string.
        std::string label = "[";
        label += visitNumber(source.n);
        label += "] ";
        label += source.title;
        // A source stays listed even if its address is refused, since the numbers used above must
        // still find their entry.
        auto* title = linkOrText(label, source.url, sources);
        title->setFont(small);
        stack->addWidget(title);
        // Publisher and page date are both optional. The dot is put in only when both exist, and
        // with neither the caption is skipped.
        std::string detail = source.publisher.value_or("");
        if (source.pageDate) {
            if (!detail.empty()) {
                detail += " \u00B7 ";
            }
            detail += tx("VISIT_PAGE_DATE", *source.pageDate);
        }
        if (!detail.empty()) {
            stack->addWidget(new AtlasCaption(q(detail), sources));
        }
        stack->addWidget(new AtlasCaption(q(source.retrieval), sources));
        for (const auto& fact : view.facts) {
            // Ties the quote to the source that the fact cites. The loop stops at the first match,
            // so a source shows at most one quote even when several facts cite it.
            if (fact.quote && fact.source == source.n) {
                stack->addWidget(
                    named(new AtlasCaption(q(tx("VISIT_ADDRESS_QUOTE", *fact.quote)), sources),
                          QStringLiteral("atlas-visit-quote")));
                break;
            }
        }
    }
    // Matches the toggle, which starts unchecked with its arrow to the right; the handler below
    // changes arrow and visibility together.
    sources->setVisible(false);
    connect(toggle, &QToolButton::toggled, this, [toggle, sources](bool open) {
        toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        sources->setVisible(open);
    });
    column->addWidget(sources);
}

} // namespace trevanor
