// The trip screens' editing sheet frame.
#include "trevanor/trips/editor_sheet.hpp"

#include "trevanor/controls/call_later.hpp"
#include "trevanor/controls/discard_guard.hpp"
#include "trevanor/controls/foot_bar.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/safe_question.hpp"
#include "trevanor/controls/tab_chain.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

using Rebuild::q;

namespace {

/// Asks for the whole height of its rows: the sheet takes what the screen gives, and only the
/// rows beyond it scroll, rather than being squeezed over one another.
class WholeRows : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        const QSize rows = widget() ? widget()->sizeHint() : QSize();
        const int frame = 2 * frameWidth();
        return {rows.width() + frame, rows.height() + frame};
    }
};

constexpr int sheetWidth = 600;
constexpr int sheetMaxHeight = 820;

} // namespace

EditorSheet::EditorSheet(const QString& title, QWidget* parent) : QDialog(parent) {
    setObjectName("editorSheet");
    setWindowTitle(title);
    setFixedWidth(sheetWidth);
    setMinimumHeight(460);
    setMaximumHeight(sheetMaxHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);

    auto* heading = new QLabel(title, this);
    heading->setObjectName("editorSheet.title");
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    heading->setFont(font);
    heading->setWordWrap(true);
    column->addWidget(heading);

    // The rows and their buttons are one page: a panel shown aside takes both places, and the
    // heading above stays.
    pages_ = new QStackedWidget(this);
    pages_->setObjectName("editorSheet.pages");
    formPage_ = new QWidget(pages_);
    formPage_->setObjectName("editorSheet.form");
    auto* formColumn = new QVBoxLayout(formPage_);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(10);
    pages_->addWidget(formPage_);
    column->addWidget(pages_, 1);

    auto* scroll = new WholeRows(formPage_);
    scroll->setObjectName("editorSheet.rows");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rows = new QWidget(scroll);
    form_ = new QFormLayout(rows);
    form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form_->setRowWrapPolicy(QFormLayout::WrapLongRows);
    auto* holder = new QWidget(scroll);
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(rows);
    stack->addStretch(1);
    scroll->setWidget(holder);
    formColumn->addWidget(scroll, 1);
    // The rows are filled in by each editor after the buttons below them are made: once they
    // are, the keys reach them first, as they stand.
    TabChain::placeSoon(holder);

    auto* bar = new QHBoxLayout();
    deleteButton_ = new QPushButton(this);
    deleteButton_->setObjectName("editor-delete");
    deleteButton_->setAutoDefault(false);
    deleteButton_->hide();
    bar->addWidget(deleteButton_);
    bar->addStretch(1);
    cancelButton_ = new QPushButton(q(ostrakel::I18n::text(ostrakel::TextId{579})), this);
    cancelButton_->setObjectName("editor-cancel");
    cancelButton_->setAutoDefault(false);
    bar->addWidget(cancelButton_);
    saveButton_ = new QPushButton(q(ostrakel::I18n::text(ostrakel::TextId{578})), this);
    saveButton_->setObjectName("editor-save");
    saveButton_->setDefault(true);
    bar->addWidget(saveButton_);
    formColumn->addLayout(bar);

    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(saveButton_, &QPushButton::clicked, this, &EditorSheet::trySave);
    connect(deleteButton_, &QPushButton::clicked, this, [this] {
        QMessageBox confirm(this);
        confirm.setObjectName("editor-deleteConfirm");
        confirm.setText(deleteTitle_ + "?");
        auto* remove = confirm.addButton(deleteTitle_, QMessageBox::DestructiveRole);
        confirm.addButton(q(ostrakel::I18n::text(ostrakel::TextId{579})), QMessageBox::RejectRole);
        defaultToSafeAnswer(confirm);
        confirm.exec();
        if (confirm.clickedButton() == remove && onDelete_) {
            onDelete_();
            accept();
        }
    });
}

void EditorSheet::showAside(QWidget* panel) {
    closeAside();
    aside_ = panel;
    pages_->addWidget(panel);
    pages_->setCurrentWidget(panel);
}

void EditorSheet::closeAside() {
    if (!aside_) {
        return;
    }
    QWidget* panel = aside_;
    aside_ = nullptr;
    pages_->setCurrentWidget(formPage_);
    pages_->removeWidget(panel);
    panel->hide();
    // Later: the panel may be answering the very key or click that closes it.
    panel->deleteLater();
    // The second click of a double click on the panel's answer would fall on what comes back
    // under the pointer, the sheet's own Cancel where the panel's stood: the rows take clicks
    // again once a double click would be over.
    formPage_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    callLater(*formPage_, std::chrono::milliseconds(QApplication::doubleClickInterval()),
              [page = formPage_] { page->setAttribute(Qt::WA_TransparentForMouseEvents, false); });
}

void EditorSheet::setCanSave(bool canSave) {
    saveButton_->setEnabled(canSave);
}

void EditorSheet::setDeleteAction(const QString& title, std::function<void()> onDelete) {
    deleteTitle_ = title;
    onDelete_ = std::move(onDelete);
    deleteButton_->setText(title);
    deleteButton_->setVisible(!title.isEmpty() && static_cast<bool>(onDelete_));
}

void EditorSheet::setUnsaved(std::function<bool()> unsaved) {
    delete guard_;
    guard_ = new DiscardGuard(this, std::move(unsaved));
}

void EditorSheet::reject() {
    if (guard_ == nullptr || !guard_->holds()) {
        QDialog::reject();
    }
}

void EditorSheet::trySave() {
    if (!saveButton_->isEnabled() || !save_) {
        return;
    }
    if (save_()) {
        accept();
    }
}

void EditorSheet::showEvent(QShowEvent* event) {
    // The sheet lies over the whole page it belongs to: a narrower window left the page's text
    // showing beside it, cut off at its edge as if it were part of the form.
    if (auto* page = parentWidget()) {
        QRect area(page->mapToGlobal(QPoint()), page->size());
        // The window's notice room at its foot stays free: a notice said while the sheet is
        // open shows whole beside it.
        const QWidget* window = page->window();
        const int foot = window->mapToGlobal(QPoint(0, window->height())).y() - noticeRoom(window);
        area.setBottom(std::min(area.bottom(), foot - 1));
        setFixedWidth(std::max(sheetWidth, area.width()));
        setMaximumHeight(std::max(sheetMaxHeight, area.height()));
        resize(width(), std::clamp(area.height(), minimumHeight(), maximumHeight()));
        move(area.topLeft());
    }
    QDialog::showEvent(event);
}

void EditorSheet::keyPressEvent(QKeyEvent* event) {
    // Return must not reach the dialog's default handling while saving is disabled. On a
    // focused button it presses that button, as Space does: the zone's picker or Cancel never
    // saves the sheet behind it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget());
            button != nullptr && button != saveButton_) {
            if (button->isEnabled()) {
                button->click();
            }
            return;
        }
        trySave();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace trevanor
