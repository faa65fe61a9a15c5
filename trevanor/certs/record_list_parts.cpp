// The frame shared by the card and policy tabs.
#include "trevanor/certs/record_list_parts.hpp"

#include "trevanor/controls/text_styles.hpp"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace trevanor::RecordListParts {

// Builds the add bar and the two-page body that list tabs share, and supplies a recogniser factory
// where none is given. The caller passes an owner and the texts, then connects the returned button
// and fills the returned table itself. In the body the empty page has index 0 and the table index
// 1, and callers switch between them by these numbers.
RecognizerFactory orEngine(RecognizerFactory given) {
    if (given) {
        return given;
    }
    return
        [] { return std::shared_ptr<ostrakel::TextRecognizer>(ostrakel::makeEngineRecognizer()); };
}

// Plain text format shows any markup in a value as typed instead of rendering it.
QLabel* label(const QString& value, QWidget* parent, QMargins margins) {
    auto* shown = new QLabel(value, parent);
    shown->setTextFormat(Qt::PlainText);
    shown->setWordWrap(true);
    shown->setContentsMargins(margins);
    return shown;
}

QPushButton* addBar(QWidget* owner, QVBoxLayout* outer, const QString& addName,
                    const QString& addTitle, const QString& note, QMargins labelMargins) {
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(10, 10, 10, 10);
    auto* add = new QPushButton(QStringLiteral("+ ") + addTitle, owner);
    add->setObjectName(addName);
    bar->addWidget(add);
    bar->addStretch(1);
    auto* noteLabel = label(note, owner, labelMargins);
    TextStyles::note(noteLabel);
    noteLabel->setMaximumWidth(420);
    bar->addWidget(noteLabel);
    // The bar is made without a parent; this hands it to outer, which then owns it.
    outer->addLayout(bar);
    return add;
}

Body body(QWidget* owner, const EmptyPage& empty, const QString& tableName,
          const QStringList& headers, std::span<const int> widths, QMargins labelMargins) {
    Body out;
    out.stack = new QStackedWidget(owner);
    auto* page = new QWidget(out.stack);
    page->setObjectName(empty.name);
    auto* pageLayout = new QVBoxLayout(page);
    // One part of the spare height goes above the texts and two below: of 300 spare pixels, 100
    // lie above.
    pageLayout->addStretch(1);
    auto* title = label(empty.title, page, labelMargins);
    TextStyles::headline(title);
    title->setAlignment(Qt::AlignCenter);
    auto* note = label(empty.note, page, labelMargins);
    TextStyles::note(note);
    note->setAlignment(Qt::AlignCenter);
    pageLayout->addWidget(title);
    pageLayout->addWidget(note);
    pageLayout->addStretch(2);
    out.stack->addWidget(page);

    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), out.stack);
    table->setObjectName(tableName);
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->hide();
    table->setWordWrap(true);
    // A width of 0 leaves the column at its default.
    for (std::size_t c = 0; c < widths.size(); ++c) {
        if (widths[c] > 0) {
            table->setColumnWidth(static_cast<int>(c), widths[c]);
        }
    }
    // Column 1 takes the remaining room unless the caller sets another mode, so a list needs at
    // least two headers.
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->horizontalHeader()->setMinimumSectionSize(60);
    out.stack->addWidget(table);
    out.table = table;
    return out;
}

} // namespace trevanor::RecordListParts
