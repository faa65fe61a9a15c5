// The page of a section or pane whose screen belongs to a later part of the application.
#include "trevanor/shell/section_page.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/symbol_icon.hpp"

#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace trevanor {

namespace {} // namespace

// Fills a page with a centred icon, a bold title and an optional note. Both constructors only turn
// their source, a section or a pane, into four strings and pass them to build(), which creates the
// labels once and keeps no pointer to them. The title is therefore fixed at construction.
SectionPage::SectionPage(AppSection section, QWidget* parent) : QWidget(parent) {
    build(q(sectionId(section)), q(sectionIcon(section)), q(sectionTitle(section)),
          q(sectionSubtitle(section)));
}

SectionPage::SectionPage(const MacPane& pane, std::string_view language, QWidget* parent)
    : QWidget(parent) {
    // Only a pane of kind log has a subtitle, borrowed from the log section. Any other kind passes
    // an empty string, and build() then hides the note.
    const std::string subtitle =
        pane.kind == MacPane::Kind::log ? sectionSubtitle(AppSection::log) : std::string();
    build(q(pane.id()), q(pane.icon()), q(pane.title(language)), q(subtitle));
}

void SectionPage::build(const QString& id, const QString& icon, const QString& title,
                        const QString& subtitle) {
    setObjectName(QStringLiteral("page.") + id);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(symbolIcon(icon.toStdString()).pixmap(48, 48));
    symbol->setAlignment(Qt::AlignCenter);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("page.title"));
    heading->setAlignment(Qt::AlignCenter);
    QFont font = heading->font();
    font.setBold(true);
    // Scales the label's own font, so a 10 point font gives a 16 point title.
    font.setPointSizeF(font.pointSizeF() * 1.6);
    heading->setFont(font);
    auto* note = new QLabel(subtitle, this);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setForegroundRole(QPalette::PlaceholderText);
    note->setVisible(!subtitle.isEmpty());
    layout->addWidget(symbol);
    layout->addWidget(heading);
    layout->addWidget(note);
    // Spare height is shared 1 to 2 with the stretch above, so 300 spare pixels put 100 above the
    // icon and 200 below the note.
    layout->addStretch(2);
}

} // namespace trevanor
