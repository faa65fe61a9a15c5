// The glossary: a searchable list of term cards, shown in a sheet, a window or a manual page.
#include "trevanor/help/help_glossary.hpp"

#include "trevanor/controls/call_later.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/symbol_icon.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/help/help_debug.hpp"

#include "ostrakel/help/help_text.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace trevanor {

namespace {

// Shows a searchable list of term cards in one scrolling view, which a dialog and a window wrap
// and a button opens. Each change of the search text drops the focused term and rebuilds the cards
// from the catalog; when nothing matches, a message takes the place of the list. One optional
// focused id decides both the outlined card and the scroll position. Links between cards set it
// through focusTerm(), which empties the search first, and cards are found again by object name,
// not by stored pointers.
QString glossaryHelp(std::string_view key) {
    return q(ostrakel::HelpText::text(key));
}

// Text of spaces alone counts as blank too, so an optional row is left out instead of showing as a
// gap.
bool blank(const std::string& text) {
    return QString::fromStdString(text).trimmed().isEmpty();
}

// The scale multiplies the label's default size: 10 points at 0.85 give 8.5.
QLabel* glossaryWrapped(const QString& text, QWidget* parent, qreal scale = 1.0,
                        bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

/// A rounded, lightly tinted card, outlined in the accent colour while it is the focus.
class TermCard : public QWidget {
public:
    using QWidget::QWidget;
    // Repaints only on a real change, since outline() calls this for each card whenever the focus
    // is worked out again.
    void setOutlined(bool outlined) {
        if (outlined_ != outlined) {
            outlined_ = outlined;
            update();
        }
    }
    bool outlined() const { return outlined_; }

protected:
    // The tint is the text colour at 8 percent, so it follows light and dark palettes. The shape
    // is inset by 1 because a pen 2 wide reaches 1 to each side of its path: in a card 200 wide
    // the path runs from 1 to 199 and the outline from 0 to 200, uncut by the widget's edge.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = palette().color(QPalette::Text);
        fill.setAlphaF(0.08);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
        painter.fillPath(shape, fill);
        if (outlined_) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
            painter.drawPath(shape);
        }
    }

private:
    bool outlined_ = false;
};

constexpr std::string_view debugPrefix = "glossary:";

} // namespace

HelpGlossaryView::HelpGlossaryView(std::optional<std::string> initial, QWidget* parent)
    : QWidget(parent), initial_(std::move(initial)) {
    setObjectName(QStringLiteral("help.glossary"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("help.glossary.search"));
    search_->setPlaceholderText(glossaryHelp("ui.search"));
    search_->setClearButtonEnabled(true);
    search_->setMinimumHeight(28);
    auto* searchRow = new QVBoxLayout;
    searchRow->setContentsMargins(12, 8, 12, 0);
    searchRow->addWidget(search_);
    column->addLayout(searchRow);
    const auto& debug = HelpDebug::show();
    // A launch value of "glossary:abc" starts the search with "abc"; other values are ignored
    // here. This must come before textChanged is connected, because rebuild() uses the list and
    // the empty message, which do not exist yet. The rebuild() at the end of the constructor picks
    // the text up.
    if (debug.starts_with(debugPrefix)) {
        search_->setText(q(debug.substr(debugPrefix.size())));
    }

    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_ = new QWidget(scroll_);
    cards_ = new QVBoxLayout(list_);
    cards_->setContentsMargins(12, 12, 12, 12);
    cards_->setSpacing(10);
    scroll_->setWidget(list_);
    column->addWidget(scroll_, 1);

    // Has the same stretch as the scroll area; rebuild() shows one of the two and hides the other.
    empty_ = glossaryWrapped(glossaryHelp("ui.search_empty"), this);
    empty_->setObjectName(QStringLiteral("help.glossary.empty"));
    empty_->setContentsMargins(12, 12, 12, 12);
    empty_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    empty_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column->addWidget(empty_, 1);

    connect(search_, &QLineEdit::textChanged, this, [this] {
        // The focus is dropped before the rebuild, so the outline() call inside it marks no card.
        focus_.reset();
        rebuild();
    });
    rebuild();
}

QString HelpGlossaryView::query() const {
    return search_->text();
}

// Takes the same path as typing. Setting the text already there emits no signal, so the cards and
// the focus stay.
void HelpGlossaryView::setQuery(const QString& query) {
    search_->setText(query);
}

void HelpGlossaryView::focusTerm(const std::string& id) {
    // The query first: its change clears the focus, which must then stand.
    search_->setText(QString());
    // The rebuild set off above ran without a focus, and with an empty search there was none at
    // all, so the outline has to be drawn here in either case.
    focus_ = id;
    outline();
    scrollToFocus();
}

// The initial term is applied at the first show only; showing the view again keeps the reader's
// search and position.
void HelpGlossaryView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (started_) {
        return;
    }
    started_ = true;
    if (initial_) {
        // The outline needs no geometry and is set at once, while scrolling waits 300 ms for the
        // cards to have their places. Typing in that time clears the focus, and the delayed call
        // then does nothing.
        focus_ = initial_;
        outline();
        callLater(*this, std::chrono::milliseconds(300), [this] { scrollToFocus(); });
    }
}

// Removed cards are deleted later because the call may come from one of their own buttons. Until
// then they remain children of the list, so they are hidden at once to keep them from showing
// among the new ones. The trailing stretch is an item without a widget, hence the null test.
void HelpGlossaryView::rebuild() {
    while (auto* item = cards_->takeAt(0)) {
        if (auto* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    TabChain::placeSoon(cards_);
    const auto terms = ostrakel::HelpText::Catalog::shared().search(search_->text().toStdString(),
                                                                    ostrakel::I18n::language());
    for (const auto& term : terms) {
        cards_->addWidget(buildCard(term.id));
    }
    // Keeps a short list at the top instead of spreading the cards over the height.
    cards_->addStretch(1);
    scroll_->setVisible(!terms.empty());
    empty_->setVisible(terms.empty());
    outline();
}

// Rows run from title through aliases, definition and reason to related terms. An id without a
// term in the current language gives a card that has its object name but no rows.
QWidget* HelpGlossaryView::buildCard(const std::string& id) {
    const auto language = ostrakel::I18n::language();
    const auto& catalog = ostrakel::HelpText::Catalog::shared();
    const auto term = catalog.term(id, language);
    auto* card = new TermCard(list_);
    card->setObjectName(q("help.glossary.term." + id));
    if (!term) {
        return card;
    }
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(12, 12, 12, 12);
    rows->setSpacing(4);
    auto* title = glossaryWrapped(q(term->term), card, 1.1, true);
    title->setAccessibleDescription(QStringLiteral("heading"));
    rows->addWidget(title);
    if (!blank(term->aliases)) {
        auto* aliases = glossaryWrapped(q(term->aliases), card, 0.85);
        aliases->setForegroundRole(QPalette::PlaceholderText);
        rows->addWidget(aliases);
    }
    rows->addWidget(glossaryWrapped(q(term->definition), card));
    if (!blank(term->why)) {
        auto* why = glossaryWrapped(q(term->why), card, 0.95);
        why->setForegroundRole(QPalette::PlaceholderText);
        rows->addWidget(why);
    }
    std::vector<ostrakel::HelpText::Term> related;
    // Related terms are resolved before anything is drawn. With "a" and "b" listed and only "b"
    // known there is one button; with neither known the heading is left out as well.
    for (const auto& see : term->see) {
        if (auto other = catalog.term(see, language)) {
            related.push_back(std::move(*other));
        }
    }
    if (!related.empty()) {
        auto* heading = glossaryWrapped(glossaryHelp("ui.see_also"), card, 0.95, true);
        heading->setContentsMargins(0, 2, 0, 0);
        rows->addWidget(heading);
        auto* buttons = new QWidget(card);
        auto* flow = new FlowLayout(6, 4, buttons);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const auto& other : related) {
            auto* button = new QPushButton(q(other.term), buttons);
            button->setObjectName(q("help.glossary.see." + other.id));
            button->setMinimumHeight(28);
            // The click comes long after the local list is gone, so the handler keeps its own copy
            // of the id.
            const std::string target = other.id;
            connect(button, &QPushButton::clicked, this, [this, target] {
                // Rebuilding deletes this button: act once its click has returned.
                QTimer::singleShot(0, this, [this, target] { focusTerm(target); });
            });
            flow->addWidget(button);
        }
        rows->addWidget(buttons);
    }
    return card;
}

// Goes through all the cards, not just the wanted one, so that the previous outline is removed.
// Without a focus the wanted name is empty and no card is outlined. The cast is dynamic_cast
// because TermCard has no Q_OBJECT macro for qobject_cast to use.
void HelpGlossaryView::outline() {
    const QString wanted = focus_ ? q("help.glossary.term." + *focus_) : QString();
    for (auto* card : list_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (auto* term = dynamic_cast<TermCard*>(card)) {
            term->setOutlined(!wanted.isEmpty() && term->objectName() == wanted);
        }
    }
}

void HelpGlossaryView::scrollToFocus() {
    if (!focus_) {
        return;
    }
    auto* card =
        list_->findChild<QWidget*>(q("help.glossary.term." + *focus_), Qt::FindDirectChildrenOnly);
    // A focused term that the search has filtered out leaves the scroll position as it is.
    if (!card || card->isHidden()) {
        return;
    }
    // New cards may not have been placed yet, so the layout is forced to run before y() is read.
    // The scroll bar limits the value to its range: y 5000 with a maximum of 4600 stops at 4600,
    // so a card near the end does not reach the top.
    list_->layout()->activate();
    scroll_->verticalScrollBar()->setValue(card->y());
}

// With no initial term the list opens at the top with no card outlined. The view takes all the
// spare height above the close button.
HelpGlossarySheet::HelpGlossarySheet(std::optional<std::string> initial, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("help.glossary.sheet"));
    setWindowTitle(glossaryHelp("ui.glossary"));
    setMinimumSize(520, 520);
    resize(600, 700);
    auto* column = new QVBoxLayout(this);
    view_ = new HelpGlossaryView(std::move(initial), this);
    column->addWidget(view_, 1);
    auto* buttons = new QDialogButtonBox(this);
    auto* close = buttons->addButton(glossaryHelp("ui.close"), QDialogButtonBox::AcceptRole);
    close->setObjectName(QStringLiteral("help.glossary.close"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(buttons);
}

HelpGlossaryButton::HelpGlossaryButton(const QString& tag, QWidget* parent)
    : QPushButton(symbolIcon("accessories-dictionary"), glossaryHelp("ui.glossary"), parent) {
    setObjectName(tag);
    setMinimumHeight(28);
    // Keeps one sheet per button: a click while it is open only raises it. open() returns at once,
    // so the pointer must outlive this handler. Closing deletes the sheet, and the destroyed
    // signal resets the pointer so that the next click makes a new one; with the button as
    // context, that handler is dropped if the button goes first.
    connect(this, &QPushButton::clicked, this, [this] {
        if (sheet_) {
            sheet_->raise();
            return;
        }
        sheet_ = new HelpGlossarySheet(std::nullopt, window());
        sheet_->setAttribute(Qt::WA_DeleteOnClose);
        sheet_->setWindowModality(Qt::WindowModal);
        connect(sheet_, &QObject::destroyed, this, [this] { sheet_ = nullptr; });
        sheet_->open();
    });
}

// The window flag makes this a separate top-level window even with a parent, which still owns it.
HelpGlossaryWindow::HelpGlossaryWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("glossary.window"));
    setWindowTitle(glossaryHelp("ui.glossary"));
    setMinimumSize(480, 480);
    resize(600, 720);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new HelpGlossaryView(std::nullopt, this));
}

} // namespace trevanor
