// The site map card.
#include "trevanor/sites/site_map_card.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/symbol_icon.hpp"
#include "trevanor/state/sites/site_map_state.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/texts/date_forms.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QButtonGroup>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <fmt/format.h>

namespace trevanor {

namespace {

using ostrakel::SiteMapStyle;

// Shows the saved map picture of one dive site and lets the user take, renew or delete it. Signals
// of the store's map state, a new site and the end of a capture all lead to refresh(), which sets
// the widgets anew from the model and the card's own flags. runTask() requests the automatic
// picture once per key, while save() takes one on demand. The pictures themselves stay in the
// model; the card holds only the chosen style, the busy flag and the last error.
constexpr int cardTitleText = 1126;
constexpr int cardSaveText = 1127;
constexpr int refreshText = 1128;
constexpr int deleteText = 1129;
constexpr int takenText = 1130;
constexpr int standardText = 1131;
constexpr int satelliteText = 1132;
constexpr int workingText = 1133;
constexpr int failedText = 1134;
constexpr int noPictureText = 1135;
constexpr int deleteTitleText = 1146;
constexpr int pictureLabelText = 1147;
/// "Switch on OpenStreetMap maps to save map pictures".
constexpr int switchOnText = 17301;
constexpr int closeText = 17302;
constexpr int maxThumbPixel = 1000;

QString cardText(int id) {
    return q(ostrakel::I18n::text(id));
}

// There are two styles, so the other one is found by a plain swap. The return after the switch is
// for a value outside the enum, which would otherwise run off the end of the function.
SiteMapStyle otherStyle(SiteMapStyle style) {
    switch (style) {
    case SiteMapStyle::standard:
        return SiteMapStyle::satellite;
    case SiteMapStyle::satellite:
        return SiteMapStyle::standard;
    }
    return SiteMapStyle::standard;
}

// The scale applies to the label's own font, so 0.8 turns 10 points into 8. Plain text keeps a
// failure message with angle brackets in it from being read as markup.
QLabel* smallLabel(QWidget* parent, double scale) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    auto font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
    return label;
}

/// The date without the time.
QString takenDate(ostrakel::Date taken) {
    // The value is in milliseconds, as fromMSecsSinceEpoch takes it. A date that has no such value
    // gives an empty text.
    const auto seconds = taken.roundedMillisecondsSince1970();
    if (!seconds) {
        return {};
    }
    // The day is that of the local time zone: a picture taken at 23:30 UTC on the 3rd is dated the
    // 4th where the clock is two hours ahead.
    const QDate day = QDateTime::fromMSecsSinceEpoch(*seconds).toLocalTime().date();
    return DateForms::date(day);
}

/// The number as its shortest round-trip decimal text.
std::string keyNumber(double value) {
    return fmt::format("{}", value);
}

} // namespace

SiteMapCard::SiteMapCard(Store& store, ostrakel::DiveSite site, QWidget* parent)
    : QWidget(parent), store_(store), site_(std::move(site)) {
    setObjectName(QStringLiteral("siteMapCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(cardText(cardTitleText), this);
    title->setObjectName(QStringLiteral("siteMapTitle"));
    auto bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    header->addWidget(title);
    header->addStretch(1);
    spinner_ = new QProgressBar(this);
    spinner_->setObjectName(QStringLiteral("siteMapBusy"));
    // A range of 0 to 0 makes the bar run without a percentage, since the length of a capture is
    // not known.
    spinner_->setRange(0, 0);
    spinner_->setTextVisible(false);
    spinner_->setFixedSize(48, 8);
    header->addWidget(spinner_);
    column->addLayout(header);

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("siteMapPicture"));
    picture_->setAlignment(Qt::AlignCenter);
    // A label with a pixmap asks for at least the pixmap's width. The explicit minimum overrides
    // that, so the card can be made narrower than its picture.
    picture_->setMinimumWidth(1);
    column->addWidget(picture_);

    styles_ = new QWidget(this);
    styles_->setObjectName(QStringLiteral("siteMapStyles"));
    auto* styleRow = new QHBoxLayout(styles_);
    styleRow->setContentsMargins(0, 0, 0, 0);
    styleGroup_ = new QButtonGroup(styles_);
    for (const auto style : {SiteMapStyle::standard, SiteMapStyle::satellite}) {
        auto* choice = new QRadioButton(
            cardText(style == SiteMapStyle::standard ? standardText : satelliteText), styles_);
        choice->setObjectName(QStringLiteral("siteMapStyle.") + q(ostrakel::text(style)));
        // The button's id is the style's enum value. The click handler casts it back, and
        // refresh() finds the button of a style by the same number.
        styleGroup_->addButton(choice, static_cast<int>(style));
        styleRow->addWidget(choice);
    }
    styleRow->addStretch(1);
    connect(styleGroup_, &QButtonGroup::idClicked, this, [this](int id) {
        style_ = static_cast<SiteMapStyle>(id);
        refresh();
    });
    column->addWidget(styles_);

    date_ = smallLabel(this, 0.8);
    date_->setObjectName(QStringLiteral("siteMapDate"));
    date_->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(date_);
    noPicture_ = smallLabel(this, 0.9);
    noPicture_->setObjectName(QStringLiteral("siteMapNone"));
    noPicture_->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(noPicture_);

    working_ = smallLabel(this, 0.9);
    working_->setObjectName(QStringLiteral("siteMapWorking"));
    working_->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(working_);

    actions_ = new QWidget(this);
    auto* row = new QHBoxLayout(actions_);
    row->setContentsMargins(0, 0, 0, 0);
    save_ = new QPushButton(symbolIcon("document-save"), QString(), actions_);
    save_->setObjectName(QStringLiteral("siteMapSave"));
    connect(save_, &QPushButton::clicked, this, &SiteMapCard::save);
    row->addWidget(save_);
    osm_ = new QPushButton(actions_);
    osm_->setObjectName(QStringLiteral("siteMapSwitchOn"));
    connect(osm_, &QPushButton::clicked, this,
            [this] { store_.siteMaps().askOsmConsent(window()); });
    row->addWidget(osm_);
    row->addStretch(1);
    delete_ = new QPushButton(symbolIcon("edit-delete"), QString(), actions_);
    delete_->setObjectName(QStringLiteral("siteMapDelete"));
    connect(delete_, &QPushButton::clicked, this, &SiteMapCard::askDelete);
    row->addWidget(delete_);
    column->addWidget(actions_);

    errorLine_ = smallLabel(this, 0.9);
    errorLine_->setObjectName(QStringLiteral("siteMapError"));
    auto palette = errorLine_->palette();
    palette.setColor(QPalette::WindowText, QColor(0xc0, 0x1c, 0x28));
    errorLine_->setPalette(palette);
    column->addWidget(errorLine_);
    column->addStretch(1);

    auto& maps = store_.siteMaps();
    // A changed picture only needs a redraw. The network and OpenStreetMap switches below are also
    // part of the key, so they run the task as well.
    connect(&maps, &SiteMapState::changed, this, &SiteMapCard::refresh);
    connect(&maps, &SiteMapState::onlineChanged, this, [this] {
        refresh();
        runTask();
    });
    connect(&maps, &SiteMapState::osmChanged, this, [this] {
        refresh();
        runTask();
    });
    // Must come after the last widget is made, because refresh() touches nearly all of them
    // without a null test.
    refresh();
}

// A hidden card only takes over the site and redraws. The task then waits for showEvent(), so
// stepping through sites behind another page does not request a capture for each.
void SiteMapCard::setSite(const ostrakel::DiveSite& site) {
    site_ = site;
    refresh();
    if (isVisible()) {
        runTask();
    }
}

// Falls back so that a lone satellite picture is still shown while style_ is standard. The
// result's own style tells which one it is, and it can differ from style_.
std::optional<ostrakel::SiteMapSnapshot> SiteMapCard::shown() const {
    const auto& model = store_.siteMaps().model();
    if (auto own = model.snapshot(site_.id, style_)) {
        return own;
    }
    return model.snapshot(site_.id, otherStyle(style_));
}

// The parts are joined with bars, as in id|true|27.5|34.25. The numbers keep their full precision,
// so even a small move of the site gives a new key.
QString SiteMapCard::taskKey() const {
    return q(site_.id.text() + "|" + (store_.siteMaps().online() ? "true" : "false") + "|" +
             keyNumber(site_.latitude) + "|" + keyNumber(site_.longitude));
}

// Counts the card's own save as well as a capture of this site that the model lists, so the
// buttons also hide while a picture is taken from elsewhere.
bool SiteMapCard::busy() const {
    return saving_ || store_.siteMaps().model().busy().contains(site_.id);
}

QMessageBox* SiteMapCard::deleteQuestion() const {
    return deleteBox_;
}

// Showing the card again is harmless: runTask() returns at once unless the key has changed since
// its last run.
void SiteMapCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    runTask();
}

void SiteMapCard::runTask() {
    // Runs once per key: another site, a network change or a moved site.
    const QString key = taskKey() + (store_.siteMaps().osmOn() ? "|osm" : "");
    if (key == lastKey_) {
        return;
    }
    // Stored before the work starts, so that a signal sent during it that leads back here with the
    // same key stops at the test above. The style goes back to standard for each new key.
    lastKey_ = key;
    style_ = SiteMapStyle::standard;
    refresh();
    store_.siteMaps().autoCapture(site_);
}

void SiteMapCard::save() {
    auto& maps = store_.siteMaps();
    // Pictures are fetched tiles: nothing is taken without the user's OpenStreetMap consent.
    if (!maps.osmOn() || !maps.online() || busy()) {
        return;
    }
    error_.reset();
    saving_ = true;
    refresh();
    // No failure text means success. saving_ must be cleared before refresh(), or the spinner
    // would stay and the buttons would remain hidden.
    maps.capture(site_, this, [this](std::optional<std::string> failure) {
        saving_ = false;
        if (failure) {
            error_ = q(ostrakel::I18n::text(failedText, *failure));
        }
        refresh();
    });
}

void SiteMapCard::askDelete() {
    // One question at a time. The box deletes itself on close, which clears the guarded pointer,
    // and the question can then be asked again.
    if (deleteBox_) {
        return;
    }
    deleteBox_ = new QMessageBox(QMessageBox::Warning, cardText(deleteTitleText),
                                 cardText(deleteTitleText), QMessageBox::NoButton, this);
    deleteBox_->setObjectName(QStringLiteral("siteMapDeleteQuestion"));
    deleteBox_->setTextFormat(Qt::PlainText);
    auto* remove = deleteBox_->addButton(cardText(deleteText), QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("siteMapDeleteYes"));
    auto* cancel = deleteBox_->addButton(QMessageBox::Cancel);
    cancel->setObjectName(QStringLiteral("siteMapDeleteNo"));
    // Cancel is the default, so pressing Return by habit does not delete anything.
    deleteBox_->setDefaultButton(cancel);
    deleteBox_->setAttribute(Qt::WA_DeleteOnClose);
    // Only the delete button acts. The removal names the site and no style, so it is not limited
    // to the picture on show.
    connect(deleteBox_, &QMessageBox::buttonClicked, this, [this, remove](QAbstractButton* b) {
        if (b == remove) {
            store_.siteMaps().model().remove(site_.id);
        }
    });
    // open() returns at once and leaves the event loop running; the answer arrives through
    // buttonClicked.
    deleteBox_->open();
}

// Rebuilds the visible state from scratch, so it may be called at any time and in any order with
// the other methods. Texts are set here too, so they are looked up again on each call.
void SiteMapCard::refresh() {
    auto& maps = store_.siteMaps();
    auto& model = maps.model();
    const bool standard = model.snapshot(site_.id, SiteMapStyle::standard).has_value();
    const bool satellite = model.snapshot(site_.id, SiteMapStyle::satellite).has_value();
    const auto picture = shown();
    ostrakel::SiteMapsModel::Thumbnail thumb;
    if (picture) {
        thumb = model.thumbnail(*picture, maxThumbPixel);
    }
    // A picture whose thumbnail is missing or has no area is treated as no picture in this part of
    // the card. The buttons below still go by the stored picture, so it can be renewed or deleted.
    if (thumb && thumb->width > 0 && thumb->height > 0) {
        // Rows are packed at three bytes a pixel, so the stride is given: a row of 333 pixels
        // takes 999 bytes, while QImage would otherwise expect rows padded to 1000. The image
        // borrows the bytes, so thumb must live until the pixmap is made.
        const QImage image(thumb->rgb.data(), static_cast<int>(thumb->width),
                           static_cast<int>(thumb->height), static_cast<int>(thumb->width * 3),
                           QImage::Format_RGB888);
        // Scales down only: a thumbnail 1000 wide is drawn at 640, one 400 wide stays at 400.
        const int width = std::min(640, static_cast<int>(thumb->width));
        picture_->setPixmap(
            QPixmap::fromImage(image.scaledToWidth(width, Qt::SmoothTransformation)));
        picture_->setAccessibleName(cardText(pictureLabelText));
        picture_->show();
        // The choice appears only when both styles are stored. The checked button follows the
        // picture on show, not style_, and setChecked does not send idClicked, so this does not
        // call refresh() again.
        styles_->setVisible(standard && satellite);
        if (auto* button = styleGroup_->button(static_cast<int>(picture->style))) {
            button->setChecked(true);
        }
        date_->setText(
            q(ostrakel::I18n::text(takenText, takenDate(picture->takenAt).toStdString())));
        date_->show();
        noPicture_->hide();
    } else {
        picture_->clear();
        picture_->hide();
        styles_->hide();
        date_->hide();
        noPicture_->setText(cardText(noPictureText));
        noPicture_->show();
    }

    const bool working = busy();
    spinner_->setVisible(working);
    working_->setText(cardText(workingText));
    working_->setVisible(working);
    actions_->setVisible(!working);
    save_->setText(cardText(picture ? refreshText : cardSaveText));
    // Save and the consent button take turns: with OpenStreetMap off only the consent button
    // shows. Without a network the save button stays visible but disabled.
    save_->setVisible(maps.osmOn());
    save_->setEnabled(maps.osmOn() && maps.online());
    osm_->setText(cardText(switchOnText));
    osm_->setVisible(!maps.osmOn());
    delete_->setVisible(picture.has_value());
    delete_->setToolTip(cardText(deleteText));
    errorLine_->setText(error_.value_or(QString()));
    errorLine_->setVisible(error_.has_value());
}

QDialog* openSiteMapCard(Store& store, const ostrakel::DiveSite& site, QWidget* parent) {
    // The sheet deletes itself on close, the card with it, so a caller must not use the returned
    // pointer after that.
    auto* sheet = new QDialog(parent);
    sheet->setObjectName(QStringLiteral("siteMapSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowTitle(q(site.name));
    auto* column = new QVBoxLayout(sheet);
    column->addWidget(new SiteMapCard(store, site, sheet));
    auto* buttons = new QDialogButtonBox(sheet);
    auto* close = buttons->addButton(cardText(closeText), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("siteMapClose"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, sheet, &QDialog::reject);
    column->addWidget(buttons);
    // The height is taken from the size hint, which is why the card and the buttons are added
    // first.
    sheet->resize(680, sheet->sizeHint().height());
    sheet->open();
    return sheet;
}

} // namespace trevanor
