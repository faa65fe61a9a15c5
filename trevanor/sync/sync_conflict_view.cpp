// The sync conflict sheet.
#include "trevanor/sync/sync_conflict_view.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/symbol_icon.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_sync.hpp"

#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/sync/sync_conflict_text.hpp"
#include "ostrakel/sync/sync_resolution.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace trevanor {

namespace {

constexpr int maxWidth = 560;
// Shown in a side's preview when there is nothing to list.
const QString dash = QStringLiteral("—");

// The language is read at the call, so a label keeps the language in which its page was built.
QString T(std::string_view id) {
    return QString::fromStdString(ostrakel::FourSectionNav::text(id, ostrakel::I18n::language()));
}

// The counterpart of T for texts that are looked up by number.
QString C(int id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

constexpr int keepEditedText = 19422;
constexpr int deleteItText = 19423;
constexpr int keepBothText = 19424;
constexpr int mergeWithBaseNote = 19427;
constexpr int deleteAgainstEditNote = 19429;

// Mouse selection lets the diver copy a value out of the sheet. The helpers mono and heading build
// on this label.
QLabel* wrapped(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The size is taken from the label's own font and then scaled, because the system's fixed font may
// come with a different default size.
QLabel* mono(const QString& text, QWidget* parent, double scale) {
    auto* label = wrapped(text, parent);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(label->font().pointSizeF() * scale);
    label->setFont(font);
    return label;
}

QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = wrapped(text, parent);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

/// A rounded box on the control background.
QFrame* box(QWidget* parent, int spacing) {
    auto* frame = new QFrame(parent);
    // The style sheet selects by this name, so the background does not spread to child widgets.
    // The dot is escaped because a bare dot starts a class selector. Code that renames the frame
    // must also replace the sheet, as the side boxes do.
    frame->setObjectName(QStringLiteral("conflict.box"));
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(QStringLiteral("#conflict\\.box { background: palette(base); "
                                        "border-radius: 10px; }"));
    // Callers cast the frame's layout to QVBoxLayout without a check, so it has to stay one.
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(spacing);
    return frame;
}

QString valueText(std::string_view collection, const std::string& path,
                  const std::optional<ostrakel::AnyJSON>& value) {
    return QString::fromStdString(ostrakel::SyncConflictText::valueText(collection, path, value));
}

/// A scrolling page whose column is at most `maxWidth` wide and centred.
QWidget* page(QVBoxLayout*& column, QWidget* parent) {
    // The returned scroll area is the page to put in the stack. Callers fill the column and use
    // its parent widget as the parent of what they add.
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* outer = new QWidget(scroll);
    auto* centre = new QHBoxLayout(outer);
    centre->setContentsMargins(16, 16, 16, 16);
    auto* inner = new QWidget(outer);
    inner->setMaximumWidth(maxWidth);
    column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The column has the only stretch, so it grows first until it reaches its maximum, and the
    // spare width goes to both sides. At a width of 640 the margins leave 608, so the column gets
    // 560 and about 24 remain on each side.
    centre->addStretch(0);
    centre->addWidget(inner, 1);
    centre->addStretch(0);
    // The layout is installed before this call, as QScrollArea expects of its widget. The area
    // then owns the widget.
    scroll->setWidget(outer);
    return scroll;
}

QPushButton* button(const QString& text, const char* icon, const QString& id, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(id);
    // The icon may be null, which gives a button with text only.
    if (icon) {
        b->setIcon(symbolIcon(icon));
    }
    b->setMinimumHeight(34);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

QProgressBar* spinner(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    // Both pages use this name, and setBusy finds the bars by it.
    bar->setObjectName(QStringLiteral("conflict.progress"));
    // An empty range turns the bar into a moving busy indicator without a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumHeight(6);
    return bar;
}

} // namespace

// The stack must exist before buildMain, which adds its page to it. The choice page is not built
// until the diver asks to merge.
SyncConflictView::SyncConflictView(Store& store, ostrakel::SyncRecordConflict conflict,
                                   QWidget* parent)
    : QDialog(parent), store_(store), conflict_(std::move(conflict)) {
    setObjectName(QStringLiteral("conflict.sheet"));
    setWindowTitle(T("conflictTitle"));
    setWindowModality(Qt::WindowModal);
    resize(640, 560);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pages_ = new QStackedWidget(this);
    layout->addWidget(pages_);
    buildMain();
    showPage();
}

// Swaps in a newer state of the conflict while the sheet is open. The picks are kept, so a rebuilt
// choice page shows them again for paths that still have a row. A choice page that is not in use
// stays as it is, because merge rebuilds it before showing it.
void SyncConflictView::setConflict(ostrakel::SyncRecordConflict conflict) {
    conflict_ = std::move(conflict);
    buildMain();
    if (choosing_) {
        buildChoices();
    }
    showPage();
}

// Builds the comparison page anew from conflict_. Callers follow with showPage, which makes the
// new page current and applies the busy state to its widgets.
void SyncConflictView::buildMain() {
    if (mainPage_) {
        pages_->removeWidget(mainPage_);
        // Removing a page from the stack does not delete it. Deferred deletion lets a signal
        // handler that is still running on the old page finish first.
        mainPage_->deleteLater();
    }
    QVBoxLayout* column = nullptr;
    mainPage_ = page(column, pages_);
    TabChain::placeSoon(mainPage_);
    auto* content = column->parentWidget();

    auto* title = wrapped(T("conflictTitle"), content);
    title->setObjectName(QStringLiteral("conflict.title"));
    TextStyles::headline(title);
    column->addWidget(title);
    // The record by its own name, not by its key.
    auto* identity =
        heading(QString::fromStdString(ostrakel::SyncConflictText::heading(conflict_)), content);
    identity->setObjectName(QStringLiteral("conflict.identity"));
    identity->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(identity);

    // Both sides show only what differs, field beside field, in the units of the interface.
    const auto differences = ostrakel::SyncConflictText::differences(conflict_);
    // Both sides walk the same list, so line n on the left and line n on the right are the same
    // field.
    const auto lines = [&](bool mine) {
        QStringList out;
        for (const auto& d : differences) {
            out << QString::fromStdString(
                ostrakel::SyncConflictText::fieldLabel(conflict_.collection, d.path) + ": " +
                (mine ? d.mine : d.theirs));
        }
        return out.join(QLatin1Char('\n'));
    };
    auto* sides = new QHBoxLayout();
    sides->setSpacing(10);
    auto side = [&](const char* head, const std::optional<ostrakel::SyncItem>& item,
                    const char* deletedText, const QString& id, bool mine) {
        auto* frame = box(content, 4);
        frame->setObjectName(id);
        // The frame has a new name, so the sheet from box no longer matches it. The id is escaped
        // again: "conflict.mine" becomes the selector "#conflict\.mine".
        frame->setStyleSheet(QStringLiteral("#%1 { background: palette(base); "
                                            "border-radius: 10px; }")
                                 .arg(QString(id).replace('.', QStringLiteral("\\."))));
        auto* column2 = static_cast<QVBoxLayout*>(frame->layout());
        column2->addWidget(heading(T(head), frame));
        const auto shown = ostrakel::SyncRecordConflict::side(item);
        // A deleted side shows a notice in place of a field list, since there is no content to set
        // against the other side.
        if (shown.deleted) {
            auto* gone = wrapped(T(deletedText), frame);
            gone->setObjectName(id + QStringLiteral(".deleted"));
            TextStyles::caption(gone);
            gone->setStyleSheet(QStringLiteral("color: #d97706;"));
            column2->addWidget(gone);
        } else {
            auto* scroll = new QScrollArea(frame);
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            // A long list scrolls inside its box after this height, which keeps the buttons below
            // within reach.
            scroll->setMaximumHeight(180);
            scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
            scroll->viewport()->setAutoFillBackground(false);
            const QString text = lines(mine);
            // The whole chain of conditions decides the dash: no item, an item without data, or no
            // differing fields.
            auto* preview = mono(!item || !item->data || text.isEmpty() ? dash : text, scroll, 0.8);
            preview->setObjectName(id + QStringLiteral(".preview"));
            preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            scroll->setWidget(preview);
            column2->addWidget(scroll);
        }
        column2->addStretch(1);
        sides->addWidget(frame, 1, Qt::AlignTop);
    };
    side("conflictMine", conflict_.mine, "conflictDeletedMine", QStringLiteral("conflict.mine"),
         true);
    side("conflictServer", std::optional<ostrakel::SyncItem>(conflict_.theirs),
         "conflictDeletedServer", QStringLiteral("conflict.server"), false);
    column->addLayout(sides);

    // A conflict that cannot be merged is treated as a deletion against an edit. This one flag
    // picks the note, the button texts and their order.
    const bool deletion = !conflict_.canMerge();
    // Only a record with lists has anything that merges by id.
    if (deletion || ostrakel::SyncConflictText::mergesListsById(conflict_)) {
        auto* note = wrapped(deletion ? C(deleteAgainstEditNote) : T("conflictListNote"), content);
        note->setObjectName(QStringLiteral("conflict.note"));
        TextStyles::note(note);
        column->addWidget(note);
    }

    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    // A deletion against an edit asks in the diver's terms: which side is which follows.
    const bool deletedHere = !conflict_.mine || conflict_.mine->deleted;
    // Only the words change, not the action: this button settles for the local side in each case.
    // After a deletion here it therefore reads as deleting and the other as keeping the edit;
    // after a deletion on the server the two texts swap.
    auto* keep = button(!deletion     ? T("conflictKeepMine")
                        : deletedHere ? C(deleteItText)
                                      : C(keepEditedText),
                        "document-save", QStringLiteral("conflict.keepMine"), content);
    keep->setDefault(true);
    connect(keep, &QPushButton::clicked, this, &SyncConflictView::keepMine);
    auto* take = button(!deletion     ? T("conflictTakeServer")
                        : deletedHere ? C(keepEditedText)
                                      : C(deleteItText),
                        "document-import", QStringLiteral("conflict.takeServer"), content);
    // This call takes no completion callback, so it does not go through whileBusy. The conflict is
    // read at the click, so a newer one from setConflict is used.
    connect(take, &QPushButton::clicked, this,
            [this] { store_.sync().resolveSyncConflictTakeServer(conflict_); });
    // The kept record comes first.
    if (deletion && deletedHere) {
        row->addWidget(take);
        row->addWidget(keep);
    } else {
        row->addWidget(keep);
        row->addWidget(take);
    }
    // The same condition governs the note above, so a deletion offers no merge.
    if (conflict_.canMerge()) {
        auto* mergeButton =
            button(T("conflictMerge"), "view-list-tree", QStringLiteral("conflict.merge"), content);
        connect(mergeButton, &QPushButton::clicked, this, &SyncConflictView::merge);
        row->addWidget(mergeButton);
    }
    auto* later = new QPushButton(T("fsUpdateLater"), content);
    later->setObjectName(QStringLiteral("conflict.later"));
    later->setMinimumHeight(34);
    // Closes the sheet without calling any resolve method, so nothing is decided.
    connect(later, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(later);
    column->addLayout(row);
    // The bar needs no initial hiding here, because showPage sets its visibility once the page is
    // in the stack.
    column->addWidget(spinner(content));
    column->addStretch(1);
    pages_->addWidget(mainPage_);
}

// Makes one row for each field that SyncResolution::rows returns, and preselects it from picks_.
// The picks must therefore be cleared or kept before this call, not after it.
void SyncConflictView::buildChoices() {
    if (choicePage_) {
        pages_->removeWidget(choicePage_);
        choicePage_->deleteLater();
    }
    QVBoxLayout* column = nullptr;
    choicePage_ = page(column, pages_);
    TabChain::placeSoon(choicePage_);
    auto* content = column->parentWidget();

    auto* title = wrapped(T("conflictMergeTitle"), content);
    TextStyles::headline(title);
    column->addWidget(title);
    // The base may be absent. It decides the note and also goes into the rows, so the explanation
    // fits the fields listed below it.
    const auto base = store_.sync().conflictBase(conflict_);
    auto* note = wrapped(base ? C(mergeWithBaseNote) : T("conflictMergeNote"), content);
    TextStyles::note(note);
    column->addWidget(note);

    for (const auto& choice : ostrakel::SyncResolution::rows(conflict_, base)) {
        auto* row = box(content, 6);
        auto* rowColumn = static_cast<QVBoxLayout*>(row->layout());
        auto* label = heading(QString::fromStdString(ostrakel::SyncConflictText::fieldLabel(
                                  conflict_.collection, choice.path)),
                              row);
        label->setObjectName(QStringLiteral("conflict.label.") +
                             QString::fromStdString(choice.path));
        rowColumn->addWidget(label);
        auto* values = new QHBoxLayout();
        values->setSpacing(10);
        // Pointers spare copying the JSON values. They point into the current choice, which
        // outlives this inner loop.
        for (const auto& [head, value] : {std::pair{"conflictMine", &choice.mine},
                                          std::pair{"conflictServer", &choice.theirs}}) {
            auto* valueBox = new QWidget(row);
            auto* valueColumn = new QVBoxLayout(valueBox);
            valueColumn->setContentsMargins(8, 8, 8, 8);
            valueColumn->setSpacing(4);
            valueColumn->addWidget(heading(T(head), valueBox));
            auto* shown = wrapped(valueText(conflict_.collection, choice.path, *value), valueBox);
            // A long unbroken value must not squeeze the other side: both halves stay equal.
            shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            // With its width ignored in the layout, a long value may be cut off, so the tooltip
            // carries it in full.
            shown->setToolTip(shown->text());
            valueColumn->addWidget(shown);
            valueBox->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            values->addWidget(valueBox, 1, Qt::AlignTop);
        }
        rowColumn->addLayout(values);
        const auto id = QStringLiteral("conflict.choice.") + QString::fromStdString(choice.path);
        // These values must equal those of Pick, because a stored pick is cast to int to preselect
        // its chip. The handler below maps 0, 1 and 2 back to mine, theirs and both.
        std::vector<ChoiceChips::Option> options{{T("conflictPickMine"), 0},
                                                 {T("conflictPickServer"), 1}};
        // Keeping both is offered only where the two values can be joined, so other fields have no
        // option 2.
        if (ostrakel::SyncResolution::joinable(choice)) {
            options.push_back({C(keepBothText), 2});
        }
        // A field without a pick shows the local side, but nothing is entered in picks_ until the
        // diver chooses. The map handed over by apply can therefore lack fields that were left
        // alone.
        const auto picked = picks_.find(choice.path);
        auto* pick = new ChoiceChips(
            options, picked == picks_.end() ? 0 : static_cast<int>(picked->second), row);
        pick->setObjectName(id);
        pick->setStem(id);
        // The path is captured by value, since the loop's choice is gone by the time a chip is
        // clicked.
        connect(pick, &ChoiceChips::selectionWritten, this,
                [this, pick, path = choice.path](const QVariant& value) {
                    const int chosen = value.toInt();
                    picks_[path] = chosen == 2   ? ostrakel::SyncResolution::Pick::both
                                   : chosen == 1 ? ostrakel::SyncResolution::Pick::theirs
                                                 : ostrakel::SyncResolution::Pick::mine;
                    // This set holds just the paths that are set to the server's side, so changing
                    // a field from 1 to 0 or 2 takes it out again.
                    if (chosen == 1) {
                        pickTheirs_.insert(path);
                    } else {
                        pickTheirs_.erase(path);
                    }
                    // The chip is moved after the pick is stored, so what is shown and what apply
                    // will send agree.
                    pick->setSelection(value);
                });
        rowColumn->addWidget(pick);
        column->addWidget(row);
    }

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    auto* applyButton =
        button(T("conflictMergeApply"), "edit-copy", QStringLiteral("conflict.apply"), content);
    applyButton->setDefault(true);
    connect(applyButton, &QPushButton::clicked, this, &SyncConflictView::apply);
    buttons->addWidget(applyButton);
    auto* back =
        button(T("conflictMergeBack"), "go-previous", QStringLiteral("conflict.back"), content);
    // Going back only switches pages and leaves picks_ alone. Pressing merge again starts afresh,
    // because merge clears them.
    connect(back, &QPushButton::clicked, this, [this] {
        choosing_ = false;
        showPage();
    });
    buttons->addWidget(back);
    column->addLayout(buttons);
    column->addWidget(spinner(content));
    column->addStretch(1);
    pages_->addWidget(choicePage_);
}

// Falls back to the main page while no choice page exists. The busy state is applied again because
// widgets of a rebuilt page start out enabled.
void SyncConflictView::showPage() {
    pages_->setCurrentWidget(choosing_ && choicePage_ ? choicePage_ : mainPage_);
    setBusy(busy_);
}

// The state is remembered so that a page rebuilt during a running resolve comes up locked too. The
// search covers the hidden page as well, and the button for later is locked with the others.
void SyncConflictView::setBusy(bool busy) {
    busy_ = busy;
    for (auto* b : findChildren<QPushButton*>()) {
        b->setEnabled(!busy);
    }
    for (auto* p : findChildren<QProgressBar*>(QStringLiteral("conflict.progress"))) {
        p->setVisible(busy);
    }
}

// Locks the sheet, then hands start a callback that unlocks it. The sheet stays locked until that
// callback runs, so start must pass it on to something that calls it on failure too.
template <class Start> void SyncConflictView::whileBusy(Start start) {
    setBusy(true);
    // The resolve may finish after the sheet has been destroyed. The guarded pointer is then null
    // and the callback does nothing.
    QPointer<SyncConflictView> self(this);
    start([self] {
        if (self) {
            self->setBusy(false);
        }
    });
}

void SyncConflictView::keepMine() {
    // A copy is passed on because setConflict may replace conflict_ while the resolve is still
    // running.
    const auto conflict = conflict_;
    whileBusy([this, conflict](std::function<void()> done) {
        store_.sync().resolveSyncConflictKeepMine(conflict, std::move(done));
    });
}

void SyncConflictView::merge() {
    // Fields changed on one side only merge by themselves; the diver picks the others.
    pickTheirs_.clear();
    // Old picks go before buildChoices reads them, so each field starts on the local side.
    picks_.clear();
    // The flag is set before showPage, which would otherwise stay on the main page. It also makes
    // a later setConflict rebuild the choices.
    choosing_ = true;
    buildChoices();
    showPage();
}

void SyncConflictView::apply() {
    // Conflict and picks are copied together, so the resolve works on one matching pair even if
    // the sheet receives a new conflict meanwhile.
    const auto conflict = conflict_;
    const auto picks = picks_;
    whileBusy([this, conflict, picks](std::function<void()> done) {
        store_.sync().resolveSyncConflictFields(conflict, picks, std::move(done));
    });
}

} // namespace trevanor
