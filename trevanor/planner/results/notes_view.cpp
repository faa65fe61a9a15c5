// The plan as plain text.
#include "trevanor/planner/results/notes_view.hpp"

#include "trevanor/output/pdf_export.hpp"
#include "trevanor/output/plan_file_name.hpp"
#include "trevanor/output/plan_print.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/platform/save_place.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/atomic_file.hpp"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace trevanor {

using namespace ResultWidgets;
using ostrakel::TextId;

// Shows the plan as fixed-width text and hands that same stored string to the clipboard, a text
// file, a PDF or the printer. setText supplies the text and name, setBuilt opens or closes the
// ways out, and the buttons act on whatever was set last, since their handlers read the members
// when clicked. The save buttons only ask for a path; saveText and savePdf do the writing, report
// through the store and return whether it worked, so they can also be called without a dialog.
Said writeFailure(const std::filesystem::path& path, const std::string& why) {
    return Said::text(TextId{10630}, path.filename().string(), why);
}

NotesView::NotesView(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), editor_(new QPlainTextEdit(this)) {
    setObjectName("notesView");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(headline(ResultWidgets::text(TextId{503}), this));
    editor_->setObjectName("notesView.text");
    editor_->setReadOnly(true);
    editor_->setTabChangesFocus(true);
    editor_->setFont(monospaced(font()));
    // Without wrapping, characters stay in line from row to row in the fixed-width font; a long
    // line scrolls sideways.
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    column->addWidget(editor_, 1);

    auto* row = footRow(column, this);
    buttons_ = row;
    // The reference capture serves only calls within this constructor. connect keeps its own copy
    // of the action, so an action may capture `this` but no local variable.
    const auto button = [&](const QString& title, const char* name, auto action) {
        auto* b = new QPushButton(title, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, action);
        row->addWidget(b);
    };
    button(ResultWidgets::text(TextId{237}), "notesView.copy", [this] { copy(); });
    button(ResultWidgets::text(TextId{504}), "notesView.saveText", [this] {
        const QString proposed = qs(PlanFileName::proposed(name_, "txt"));
        const QString path =
            QFileDialog::getSaveFileName(this, QString(), SavePlace::proposed(proposed), QString());
        // The path is empty when the dialog is cancelled; then nothing is written and nothing is
        // said.
        if (!path.isEmpty()) {
            saveText(path.toStdString());
        }
    });
    button(ResultWidgets::text(TextId{845}) + "…", "notesView.savePdf", [this] {
        const QString proposed = qs(PlanFileName::proposed(name_, "pdf"));
        const QString path = QFileDialog::getSaveFileName(
            this, QString(), SavePlace::proposed(proposed), "PDF (*.pdf)");
        if (!path.isEmpty()) {
            savePdf(path.toStdString());
        }
    });
    button(ResultWidgets::text(TextId{10600}), "tech.print",
           [this] { PlanPrint::printTextOrAlert(name_, text_, false, this); });
    row->addStretch(1);
}

void NotesView::setText(const std::string& text, const std::string& name) {
    // Stored before the early return, so a renamed plan with unchanged text still gets its new
    // title and proposed file names. The return spares the editor a reload, which would lose the
    // reader's selection.
    name_ = name;
    if (text == text_) {
        return;
    }
    text_ = text;
    editor_->setPlainText(qs(text_));
}

void NotesView::setBuilt(bool built) {
    // The flag stops copy, saveText and savePdf when they are called directly; the button row is
    // handled separately.
    built_ = built;
    offerOnlyBuilt(buttons_, built);
}

std::string NotesView::documentTitle() const {
    return PlanPrint::documentTitle(name_);
}

void NotesView::copy() const {
    if (!built_) {
        return;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(qs(text_));
    }
}

bool NotesView::saveText(const std::filesystem::path& path) {
    if (!built_) {
        store_.say(notBuiltText);
        return false;
    }
    try {
        ostrakel::AtomicFile::write(path, text_);
    } catch (const std::exception& e) {
        store_.say(writeFailure(path, e.what()));
        return false;
    }
    store_.sayOfPlan(TextId{865}, path.filename().string());
    return true;
}

bool NotesView::savePdf(const std::filesystem::path& path) {
    if (!built_) {
        store_.say(notBuiltText);
        return false;
    }
    try {
        PDFExport::write(documentTitle(), text_, path, false);
    } catch (const std::exception& e) {
        // Unlike saveText, this message carries only the exception's own words, not the file name.
        store_.say(TextId{846}, std::string(e.what()));
        return false;
    }
    store_.sayOfPlan(TextId{865}, path.filename().string());
    return true;
}

} // namespace trevanor
