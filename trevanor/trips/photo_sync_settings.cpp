// The account section's block of the trips' photo sync switches, the photo quota and the
// account's photo storage use.
#include "trevanor/trips/photo_sync_settings.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/state/trip_ui.hpp"

#include "ostrakel/model/environment.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_text.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace trevanor {

namespace {

// Shows the trip book's photo sync preferences as two check boxes, with notes, the storage use and
// a quota refusal below them. The constructor builds the widgets once, and refresh() then copies
// the book's state into them. A click runs turned(), which writes both switches to the book and
// refreshes, so the boxes end up showing what the book holds, not what was clicked. The TripUI's
// changed signal leads to the same refresh(), and being signed in decides which of the lower lines
// are visible.
constexpr double bytesPerMb = 1'048'576.0;

// The text is 85 % of the label's own font size, so 10 pt becomes 8.5 pt. The secondary tone is a
// palette role, not a fixed colour, so it follows the palette.
QLabel* caption(const char* id, QWidget* parent, bool secondary = true) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(id));
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    if (secondary) {
        label->setForegroundRole(QPalette::PlaceholderText);
    }
    return label;
}

} // namespace

PhotoSyncSettings::PhotoSyncSettings(TripUI& ui, std::function<void()> resetCursor, QWidget* parent)
    : QWidget(parent), ui_(ui), resetCursor_(std::move(resetCursor)) {
    setObjectName(QStringLiteral("photoSync"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    photos_ = new QCheckBox(Catalog::text(ostrakel::TripText::syncPhotos), this);
    photos_->setObjectName(QStringLiteral("sync-photos"));
    photosNote_ = caption("photoSync.photosNote", this);
    sitePhotos_ = new QCheckBox(Catalog::text(ostrakel::TripText::syncSitePhotos), this);
    sitePhotos_->setObjectName(QStringLiteral("photoSync.sitePhotos"));
    auto* siteNote = caption("photoSync.siteNote", this);
    siteNote->setText(Catalog::text(ostrakel::TripText::syncSitePhotosNote));
    usage_ = caption("photo-usage", this, false);
    quotaError_ = caption("photoSync.quotaError", this, false);
    quotaError_->setStyleSheet(QStringLiteral("color: %1;").arg(TripUI::amber().name()));
    signIn_ = caption("photoSync.signIn", this);
    signIn_->setText(Catalog::text(ostrakel::TripText::photoSignIn));

    for (QWidget* item : std::initializer_list<QWidget*>{photos_, photosNote_, sitePhotos_,
                                                         siteNote, usage_, quotaError_, signIn_}) {
        column->addWidget(item);
    }

    // The clicked signal comes from the user's action and not from setChecked(), so refresh() can
    // set the boxes without running turned() again.
    connect(photos_, &QCheckBox::clicked, this, &PhotoSyncSettings::turned);
    connect(sitePhotos_, &QCheckBox::clicked, this, &PhotoSyncSettings::turned);
    connect(&ui_, &TripUI::changed, this, &PhotoSyncSettings::refresh);
    // The photos note, the usage line and the refusal have no text until this first call.
    refresh();
}

void PhotoSyncSettings::turned() {
    const ostrakel::PhotoSync::Prefs prefs{photos_->isChecked(), sitePhotos_->isChecked()};
    // The cursor is reset only when setPrefs() returns true. An empty resetCursor_ is allowed and
    // skipped.
    if (ui_.book().setPrefs(prefs) && resetCursor_) {
        resetCursor_();
    }
    refresh();
}

void PhotoSyncSettings::refresh() {
    const auto& book = ui_.book();
    const auto& prefs = book.prefs();
    photos_->setChecked(prefs.syncPhotos);
    sitePhotos_->setChecked(prefs.syncSitePhotos);
    // The site switch is greyed out while photo sync is off but keeps its tick, so the preferences
    // can hold photos off and site photos on together.
    sitePhotos_->setEnabled(prefs.syncPhotos);
    const auto& hooks = ui_.hooks();
    // A hook that is not set counts as signed out.
    const bool signedIn = hooks.signedIn && hooks.signedIn();
    const auto& usage = book.usage();
    // Once the account has said what it holds, the note and the usage line name its figure, not
    // the one the app was configured with.
    const auto quotaMb =
        signedIn && usage
            ? ostrakel::roundedInt64(static_cast<double>(usage->quotaBytes) / bytesPerMb)
                  .value_or(0)
            : book.quotaMb();
    // A megabyte is 1,048,576 bytes here: a reported quota of 524,288,000 bytes is named as 500.
    // If the rounding gives no value, 0 is shown.
    photosNote_->setText(
        QString::fromStdString(ostrakel::I18n::text(ostrakel::TripText::syncPhotosNote, quotaMb)));
    if (signedIn && usage) {
        const auto usedMb = ostrakel::WaterDensity::decimalText(
            static_cast<double>(usage->usedBytes) / bytesPerMb, 1);
        usage_->setText(QString::fromStdString(
            ostrakel::I18n::text(ostrakel::TripText::photoUsage, usedMb, quotaMb)));
    }
    usage_->setVisible(signedIn && usage.has_value());
    const auto& refusal = book.quotaError();
    // Without a refusal the old text stays in the label, which the next step hides.
    if (signedIn && refusal) {
        quotaError_->setText(QString::fromStdString(refusal->errorDescription()));
    }
    quotaError_->setVisible(signedIn && refusal.has_value());
    signIn_->setVisible(!signedIn);
}

} // namespace trevanor
