// The settings box that copies the data folder of an older installation into this one.
#include "trevanor/settings/legacy_import_section.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_legacy_import.hpp"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace trevanor {

namespace {

// Runs an import in fixed steps: choose a folder, survey it, ask for consent if it holds items,
// then start the copy that the store owns. The folder dialog and the question sit behind
// replaceable functions, so importLegacy depends only on their answers. The copy reports back
// through its progressed and finished signals, which move the bar and restore the buttons. This
// section keeps no running flag of its own: refresh asks the store each time, so a section built
// during a copy shows the bar and Cancel at once.
constexpr int buttonText = 838;
constexpr int noteText = 839;
constexpr int copyText = 15467;
constexpr int cancelText = 579;

std::optional<std::filesystem::path> chooseFolder(QWidget* parent) {
    // Where other programs keep their data: the likeliest place of an older installation.
    const QString start = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString chosen =
        QFileDialog::getExistingDirectory(parent, Catalog::text(noteText), start);
    // A cancelled dialog returns an empty string; it becomes nullopt so that importLegacy stops
    // instead of surveying an empty path.
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(chosen.toStdString());
}

bool askToCopy(QWidget* parent, const QString& question) {
    QMessageBox box(QMessageBox::Warning, Catalog::text(buttonText), question,
                    QMessageBox::NoButton, parent);
    box.setObjectName("settings.legacy.question");
    // Plain text keeps anything in the question that resembles markup from being rendered as such.
    box.setTextFormat(Qt::PlainText);
    auto* copy = box.addButton(Catalog::text(copyText), QMessageBox::AcceptRole);
    auto* cancel = box.addButton(Catalog::text(cancelText), QMessageBox::RejectRole);
    // Enter lands on Cancel, so replacing data takes a deliberate click.
    box.setDefaultButton(cancel);
    box.exec();
    // Escape counts as the reject button, so leaving the box that way also yields false.
    return box.clickedButton() == copy;
}

} // namespace

LegacyImportSection::LegacyImportSection(Store& store, QWidget* parent)
    : QGroupBox(parent), store_(store), chooser_(&chooseFolder), confirm_(&askToCopy) {
    setObjectName("settings.legacy");
    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    button_ = new QPushButton(Catalog::text(buttonText), this);
    button_->setObjectName("settings.legacy.import");
    connect(button_, &QPushButton::clicked, this, &LegacyImportSection::importLegacy);
    row->addWidget(button_);
    progress_ = new QProgressBar(this);
    progress_->setObjectName("settings.legacy.progress");
    // The bar counts thousandths because it takes int values while the copy reports 64-bit counts.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    row->addWidget(progress_, 1);
    cancel_ = new QPushButton(Catalog::text(cancelText), this);
    cancel_->setObjectName("settings.legacy.cancel");
    connect(cancel_, &QPushButton::clicked, this, [this] { store_.legacyImport().cancel(); });
    row->addWidget(cancel_);
    row->addStretch(0);
    column->addLayout(row);
    auto* note = new QLabel(Catalog::text(noteText), this);
    note->setObjectName("settings.legacy.note");
    TextStyles::note(note);
    column->addWidget(note);
    auto& run = store_.legacyImport();
    connect(&run, &StoreLegacyImport::progressed, this,
            [this](std::uint64_t done, std::uint64_t total) {
                // A total of zero shows a full bar and avoids dividing by zero; 512 of 2048 gives
                // 250, a quarter of the bar.
                progress_->setValue(total == 0 ? 1000 : static_cast<int>(done * 1000 / total));
            });
    connect(&run, &StoreLegacyImport::finished, this, &LegacyImportSection::refresh);
    refresh();
}

void LegacyImportSection::importLegacy() {
    auto& run = store_.legacyImport();
    if (run.running()) {
        return;
    }
    const auto folder = chooser_(this);
    if (!folder) {
        return;
    }
    // The survey the user is asked about is the same one handed to start, so the folder is not
    // surveyed again in between.
    auto survey = run.survey(*folder);
    // Nothing to copy reports its zero at once; anything else is asked first.
    if (!survey.items.empty() && !confirm_(this, q(StoreLegacyImport::question(survey)))) {
        return;
    }
    // The bar still holds the last run's value, so it is cleared before refresh makes it visible.
    progress_->setValue(0);
    run.start(*folder, std::move(survey));
    refresh();
}

void LegacyImportSection::refresh() {
    const bool running = store_.legacyImport().running();
    // A read-only store disables the import even when no copy is running.
    button_->setEnabled(!running && !store_.readOnly());
    progress_->setVisible(running);
    cancel_->setVisible(running);
}

} // namespace trevanor
