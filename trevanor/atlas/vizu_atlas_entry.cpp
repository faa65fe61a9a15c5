// The menu row that opens the atlas as a sheet.
#include "trevanor/atlas/vizu_atlas_entry.hpp"

#include "trevanor/atlas/vizu_atlas_destinations.hpp"
#include "trevanor/atlas/vizu_atlas_sheet.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace trevanor {

// Shows a two-line menu row and opens the atlas from it in a dialog, either on a click or once by
// itself when the launch value asks for the atlas. The constructor keeps the launch value; the
// first show event tests it with opensAtStart(), and open() takes the start place out of it with
// startOf(). Both ways end in open(), which keeps at most one dialog alive through a QPointer.
bool VizuAtlasEntry::opensAtStart(std::string_view screen) {
    return screen == "atlas" || screen.starts_with("atlas:");
}

std::string VizuAtlasEntry::startOf(std::string_view screen) {
    // The prefix is six characters long, so "atlas:demo" gives "demo". Plain "atlas" and a bare
    // "atlas:" both give an empty start, which is the list.
    return screen.starts_with("atlas:") ? std::string(screen.substr(6)) : std::string();
}

VizuAtlasEntry::VizuAtlasEntry(Setup setup, QWidget* parent)
    : QPushButton(parent), bundle_(setup.bundle), defaults_(setup.defaults),
      screen_(setup.screen.value_or("")), values_(std::move(setup.values)) {
    setObjectName(QStringLiteral("vizuAtlasEntry"));
    setFlat(true);
    setStyleSheet(QStringLiteral("QPushButton#vizuAtlasEntry { text-align: left; border: none; }"));
    const auto tx = bundle_.text(ostrakel::I18n::language());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_DirIcon).pixmap(22, 22));
    row->addWidget(icon);
    auto* column = new QVBoxLayout();
    column->setSpacing(2);
    auto* title = new QLabel(QString::fromStdString(tx("MENU")), this);
    QFont bold = title->font();
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    column->addWidget(title);
    auto* sub = new QLabel(QString::fromStdString(tx("MENU_SUB")), this);
    sub->setWordWrap(true);
    QFont small = sub->font();
    small.setPointSizeF(small.pointSizeF() * 0.88);
    sub->setFont(small);
    sub->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(sub);
    row->addLayout(column, 1);
    auto* chevron = new QLabel(QStringLiteral("\u203A"), this);
    chevron->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(chevron);
    // The labels lie on top of the button and would take the clicks meant for it. This has to run
    // after the last label is made.
    for (auto* label : findChildren<QLabel*>()) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // A push button sizes itself by its own text and icon, which are unset here, so the height
    // must come from the layout.
    setMinimumHeight(row->sizeHint().height());
    connect(this, &QPushButton::clicked, this, &VizuAtlasEntry::open);
}

void VizuAtlasEntry::showEvent(QShowEvent* event) {
    QPushButton::showEvent(event);
    if (!startChecked_) {
        // Show events come again after each hide. The flag is set before open() so the launch
        // value opens the atlas once.
        startChecked_ = true;
        if (opensAtStart(screen_)) {
            open();
        }
    }
}

void VizuAtlasEntry::open() {
    if (dialog_) {
        dialog_->raise();
        return;
    }
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("atlas-sheet-dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A copy, since the row can open the atlas again later; only the close function is replaced,
    // as it belongs to this one dialog.
    auto values = values_;
    values.close = [dialog] { dialog->reject(); };
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 0);
    auto* sheet = new VizuAtlasSheet({.bundle = bundle_,
                                      .defaults = defaults_,
                                      .start = startOf(screen_),
                                      .embedded = false,
                                      .values = std::move(values),
                                      .destinations = vizuAtlasDestinations()},
                                     dialog);
    connect(sheet, &VizuAtlasSheet::closeRequested, dialog, &QDialog::reject);
    column->addWidget(sheet);
    dialog->resize(sheet->size());
    // The QPointer clears itself when the closed dialog is deleted, and the next open() then
    // builds a new one.
    dialog_ = dialog;
    dialog->open();
}

} // namespace trevanor
