// The sheet that publishes one own cave profile to the community under a chosen licence.
#include "trevanor/cave/profiles/vizu_share_sheet.hpp"

#include "trevanor/controls/discard_guard.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_caves.hpp"

#include "ostrakel/cave/survey/vizu_profile_edit.hpp"
#include "ostrakel/cave/survey/vizu_profile_ui.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/text_case.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

namespace {

using Rebuild::q;
namespace UI = ostrakel::VizuProfileUI;

// Publishes one stored cave profile once the diver has picked a licence, edited the author and
// ticked a confirmation. The constructor builds the controls, showEvent() fills them from the
// stored profile, and the field handlers keep licence_ and author_ current until send() hands them
// to the store. The sheet holds only the profile's id: shown() looks the profile up at each use,
// so sending does nothing once it has gone. The send button and the progress bar follow the
// confirmation box and busy_ through refreshButtons().
constexpr std::size_t maxAuthorLength = 120;

} // namespace

VizuShareSheet::VizuShareSheet(Store& store, std::string profileId, QWidget* parent)
    : QDialog(parent), store_(store), profileId_(std::move(profileId)) {
    setObjectName("vizuShare");
    setWindowTitle(q(ostrakel::I18n::text(1914)));
    setFixedWidth(480);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    auto* title = new QLabel(q(ostrakel::I18n::text(1914)), this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    column->addWidget(title);
    // Made before the early return below, because reject() dereferences guard_ even without a
    // profile. The condition compares only the author with the stored one, so a changed licence
    // alone does not count as an edit.
    guard_ = new DiscardGuard(this, [this] {
        const auto stored = shown();
        return stored && authorField_ != nullptr && author_ != stored->author;
    });

    const auto profile = shown();
    // Without a profile the sheet keeps just its title. The control pointers stay null, which
    // showEvent() and refreshButtons() test for.
    if (!profile) {
        return;
    }
    auto* name = new QLabel(q(UI::title(*profile)), this);
    name->setObjectName("vizuShare.title");
    QFont semibold = name->font();
    semibold.setWeight(QFont::DemiBold);
    name->setFont(semibold);
    column->addWidget(name);
    auto* stats = new QLabel(q(UI::stats(*profile)), this);
    stats->setObjectName("vizuShare.stats");
    QFont caption = stats->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    stats->setFont(caption);
    stats->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(stats);

    auto* licenceRow = new QHBoxLayout;
    licenceRow->addWidget(new QLabel(q(ostrakel::I18n::text(1910)), this));
    licenceBox_ = new QComboBox(this);
    licenceBox_->setObjectName("vizuShare.licence");
    for (const auto code : ostrakel::VizuProfileEdit::licences) {
        // The licence code travels as item data, so licence_ receives the code and not the
        // translated name, and showEvent() can find the entry by code.
        licenceBox_->addItem(q(UI::licenceName(code)), q(std::string(code)));
    }
    licenceRow->addWidget(licenceBox_, 1);
    column->addLayout(licenceRow);
    // Connected after the entries are added: the first entry moves the index to 0 and would
    // otherwise overwrite licence_. An index of -1 means no selection and leaves licence_ as it
    // was.
    connect(licenceBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) {
            licence_ = licenceBox_->itemData(index).toString().toStdString();
        }
    });

    authorField_ = new QLineEdit(this);
    authorField_->setObjectName("vizuShare.author");
    authorField_->setPlaceholderText(q(ostrakel::I18n::text(1911)));
    column->addWidget(authorField_);
    // textEdited reports only the diver's typing, so the setText() calls here and in showEvent()
    // do not run this handler again.
    connect(authorField_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        author_ = ostrakel::firstGraphemes(typed.toStdString(), maxAuthorLength);
        // Rewritten only when something was cut, since setText() moves the cursor to the end. With
        // 121 graphemes typed, the first 120 stay in the field.
        if (q(author_) != typed) {
            authorField_->setText(q(author_));
        }
    });

    confirm_ = new QCheckBox(q(ostrakel::I18n::text(1915)), this);
    confirm_->setObjectName("vizuShare.confirm");
    column->addWidget(confirm_);
    connect(confirm_, &QCheckBox::toggled, this, [this] { refreshButtons(); });
    auto* note = new QLabel(q(ostrakel::I18n::text(1916)), this);
    note->setWordWrap(true);
    note->setFont(caption);
    note->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(note);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    progress_ = new QProgressBar(this);
    progress_->setObjectName("vizuShare.progress");
    // Equal limits of 0 turn the bar into a busy indicator without a percentage.
    progress_->setRange(0, 0);
    progress_->setMaximumWidth(60);
    progress_->setVisible(false);
    buttons->addWidget(progress_);
    auto* cancel = new QPushButton(q(ostrakel::I18n::text(579)), this);
    cancel->setObjectName("vizuShare.cancel");
    // Keeps Enter from pressing cancel when this button has the focus.
    cancel->setAutoDefault(false);
    buttons->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    send_ = new QPushButton(q(ostrakel::I18n::text(120)), this);
    send_->setObjectName("vizuShare.send");
    send_->setDefault(true);
    buttons->addWidget(send_);
    connect(send_, &QPushButton::clicked, this, &VizuShareSheet::send);
    column->addLayout(buttons);
    refreshButtons();
}

// Compares the ids without regard to case and returns a copy, so the caller's profile does not
// depend on the store's list staying unchanged.
std::optional<ostrakel::VizuProfile> VizuShareSheet::shown() const {
    const auto& all = store_.vizuProfiles();
    const auto found = std::find_if(all.begin(), all.end(), [this](const auto& p) {
        return ostrakel::lowerCased(p.id) == ostrakel::lowerCased(profileId_);
    });
    if (found == all.end()) {
        return std::nullopt;
    }
    return *found;
}

void VizuShareSheet::showEvent(QShowEvent* event) {
    if (const auto profile = shown(); profile && licenceBox_) {
        const auto& codes = ostrakel::VizuProfileEdit::licences;
        const bool offered = std::find(codes.begin(), codes.end(), profile->licence) != codes.end();
        // A stored licence that is not among the offered codes falls back to "own".
        licence_ = offered ? profile->licence : std::string("own");
        author_ = profile->author;
        licenceBox_->setCurrentIndex(licenceBox_->findData(q(licence_)));
        authorField_->setText(q(author_));
    }
    QDialog::showEvent(event);
}

// The cancel button, Escape and closing the window all arrive here, so the guard can stop each of
// them.
void VizuShareSheet::reject() {
    if (!guard_->holds()) {
        QDialog::reject();
    }
}

void VizuShareSheet::refreshButtons() {
    if (!send_) {
        return;
    }
    send_->setEnabled(confirm_->isChecked() && !busy_);
    progress_->setVisible(busy_);
}

void VizuShareSheet::send() {
    const auto profile = shown();
    if (!profile || busy_ || !confirm_->isChecked()) {
        return;
    }
    // Set before the call, so a second click returns early and a callback that runs at once still
    // leaves the flag cleared.
    busy_ = true;
    refreshButtons();
    // The sheet may be deleted before the callback runs; the pointer is then null, where a
    // captured this would dangle.
    QPointer<VizuShareSheet> self(this);
    store_.caves().shareVizuProfile(*profile, licence_, author_, [self] {
        if (self) {
            self->busy_ = false;
            self->refreshButtons();
            // The callback carries no outcome, so the sheet closes whenever it is called. accept()
            // does not pass through the guard in reject().
            self->accept();
        }
    });
}

} // namespace trevanor
