// The site and centre editors and the apply sheet.
#include "trevanor/sites/site_sheets.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/discard_guard.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/sites/dive_sites_logic.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/water_density_units.hpp"
#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/text/units.hpp"

#include <fmt/format.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {
namespace {

using Catalog::text;
namespace Rules = ostrakel::NumberFieldRules;

// Builds the dialogs that edit a site or a centre and the sheet that picks which parts of a site
// to apply. Each editor works on its own copy of the record: fields write into the copy, changed()
// brings title and Save button in line with it, and the copy leaves through a callback only on
// saving. Coordinates can be edited as two numbers or typed in one line, which applyCoordinates()
// splits. Each constructor makes its save or apply button before the first changed(), which needs
// it, and the editors start their discard guard last.
NumField* numberField(QWidget* parent, const QString& stem, double value, Rules::Format format,
                      int width) {
    auto* field = new NumField(NumField::Options{{}, std::move(format), width, {}}, value, parent);
    field->setStem(stem);
    return field;
}

// "Sea" names 1.025 on every density chip; a site's salt water is 1.03, so its chip says salt.
constexpr int siteSaltChip = 25500;

/// A water chip's density, in the unit the field's label names.
std::string waterChip(double densityKgL) {
    return ostrakel::WaterDensityUnits::text(densityKgL, ostrakel::Units::system());
}

QLineEdit* lineField(QWidget* parent, const QString& name, const std::string& value) {
    auto* field = new QLineEdit(q(value), parent);
    field->setObjectName(name);
    return field;
}

QPlainTextEdit* notesField(QWidget* parent, const QString& name, const std::string& value) {
    auto* field = new QPlainTextEdit(q(value), parent);
    field->setObjectName(name);
    // Tab goes on to the next field, as in every other text box of the application.
    field->setTabChangesFocus(true);
    // The box holds between three and six lines plus 12 pixels: with a line spacing of 16 that is
    // 60 to 108 pixels.
    const int line = field->fontMetrics().lineSpacing();
    field->setMinimumHeight(3 * line + 12);
    field->setMaximumHeight(6 * line + 12);
    return field;
}

template <class E> QComboBox* enumPicker(QWidget* parent, const QString& name, E value) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    // A combo box by default also takes the focus from the mouse wheel; this leaves it to Tab and
    // clicks.
    box->setFocusPolicy(Qt::StrongFocus);
    // Each entry carries its enum value as data, which the handlers cast back, so the order of the
    // list is free to change. The selection is made before the callers connect, so filling the box
    // does not write to the record. A value missing from the cases leaves the first entry shown
    // and the record as it was.
    for (const auto& [item, raw] : ostrakel::RawEnum<E>::cases) {
        box->addItem(q(ostrakel::SiteLabels::text(item)), static_cast<int>(item));
        if (item == value) {
            box->setCurrentIndex(box->count() - 1);
        }
    }
    return box;
}

/// Save and Cancel at the right end; Escape cancels, Return saves.
QPushButton* buttonRow(QDialog* dialog, QVBoxLayout* column, const QString& stem, int saveText,
                       std::function<void()> onSave) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* cancel = new QPushButton(text(579), dialog);
    cancel->setObjectName(stem + ".cancel");
    // Push buttons in a dialog are auto-default, so a focused Cancel would take Return for itself.
    // With this off, Return keeps going to Save.
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* save = new QPushButton(text(saveText), dialog);
    save->setObjectName(stem + ".save");
    save->setDefault(true);
    QObject::connect(save, &QPushButton::clicked, dialog, std::move(onSave));
    row->addWidget(cancel);
    row->addWidget(save);
    column->addLayout(row);
    // Returned so that the caller can enable and disable it as the input becomes valid or not.
    return save;
}

/// The typed coordinate row: a field and its apply button.
QWidget* coordinateRow(QWidget* parent, const QString& stem, QLineEdit*& field,
                       QPushButton*& button) {
    auto* holder = new QWidget(parent);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    // Field and button are handed back through the reference parameters, because the editors need
    // both later. The button starts disabled to match the empty field; the callers enable it once
    // there is text.
    field = new QLineEdit(holder);
    field->setObjectName(stem + ".coordinates");
    button = new QPushButton(text(694), holder);
    button->setObjectName(stem + ".applyCoordinates");
    button->setAutoDefault(false);
    button->setEnabled(false);
    line->addWidget(field, 1);
    line->addWidget(button);
    return holder;
}

bool isReturn(QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    // The cast is valid only because the type was tested above. Key_Return is the main key,
    // Key_Enter the one on the number pad.
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// The optional depth is split into a switch and a number, which candidate() joins again. Both are
// initialised from site_, so site_ must be declared before them in the class.
SiteEditor::SiteEditor(ostrakel::DiveSite site,
                       std::function<void(const ostrakel::DiveSite&)> onSave, QWidget* parent)
    : QDialog(parent), site_(std::move(site)), onSave_(std::move(onSave)),
      hasDepth_(site_.maxDepthM.has_value()),
      // A depth not yet given starts on a round figure of the diver's units: 30 m or 100 ft.
      depth_(site_.maxDepthM.value_or(
          ostrakel::Units::roundDefault(30, ostrakel::UnitQuantity::depth))) {
    setObjectName("siteEditor");
    setWindowTitle(text(630));
    setFixedWidth(560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    title_ = new QLabel(this);
    title_->setObjectName("siteEditor.title");
    QFont bold = title_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    title_->setFont(bold);
    title_->setTextFormat(Qt::PlainText);
    column->addWidget(title_);
    auto* form = new QFormLayout;
    auto* name = lineField(this, "siteEditor.name", site_.name);
    connect(name, &QLineEdit::textChanged, this, [this](const QString& v) {
        site_.name = v.toStdString();
        changed();
    });
    form->addRow(text(632), name);
    auto* region = lineField(this, "siteEditor.region", site_.region);
    connect(region, &QLineEdit::textChanged, this, [this](const QString& v) {
        site_.region = v.toStdString();
        changed();
    });
    form->addRow(text(635), region);
    // Latitude runs from -90 to 90 and longitude below from -180 to 180. The last entry is empty
    // because degrees belong to no UnitQuantity, unlike depth and altitude.
    latitude_ = numberField(this, "siteEditor.latitude", site_.latitude,
                            {0.001, -90, 90, {}, 5, std::nullopt}, 110);
    connect(latitude_, &NumField::valueEdited, this, [this](double v) {
        site_.latitude = v;
        changed();
    });
    form->addRow(text(633), latitude_);
    longitude_ = numberField(this, "siteEditor.longitude", site_.longitude,
                             {0.001, -180, 180, {}, 5, std::nullopt}, 110);
    connect(longitude_, &NumField::valueEdited, this, [this](double v) {
        site_.longitude = v;
        changed();
    });
    form->addRow(text(634), longitude_);
    form->addRow(text(694), coordinateRow(this, "siteEditor", coordinates_, applyButton_));
    // Lets eventFilter() see Return in this line before the dialog does.
    coordinates_->installEventFilter(this);
    connect(coordinates_, &QLineEdit::textChanged, this,
            [this](const QString& v) { applyButton_->setEnabled(!v.isEmpty()); });
    connect(applyButton_, &QPushButton::clicked, this, &SiteEditor::applyCoordinates);
    auto* depthRow = new QWidget(this);
    auto* depthLine = new QHBoxLayout(depthRow);
    depthLine->setContentsMargins(0, 0, 0, 0);
    depthSwitch_ = new QCheckBox(depthRow);
    depthSwitch_->setObjectName("siteEditor.hasDepth");
    depthSwitch_->setChecked(hasDepth_);
    depthField_ = numberField(depthRow, "siteEditor.depth", depth_,
                              {1, 1, 400, {}, 0, ostrakel::UnitQuantity::depth}, 64);
    depthField_->setEnabled(hasDepth_);
    depthLine->addWidget(depthSwitch_);
    depthLine->addWidget(depthField_, 1);
    // Switching off only disables the number and keeps depth_, so switching on again brings the
    // same depth back.
    connect(depthSwitch_, &QCheckBox::toggled, this, [this](bool on) {
        hasDepth_ = on;
        depthField_->setEnabled(on);
        changed();
    });
    connect(depthField_, &NumField::valueEdited, this, [this](double v) {
        depth_ = v;
        changed();
    });
    form->addRow(text(636), depthRow);
    // Altitude is a length in metres like depth, so it borrows the depth quantity for its unit.
    auto* altitude = numberField(this, "siteEditor.altitude", site_.altitudeM,
                                 {100, 0, 5000, {}, 0, ostrakel::UnitQuantity::depth}, 64);
    connect(altitude, &NumField::valueEdited, this, [this](double v) {
        site_.altitudeM = v;
        changed();
    });
    form->addRow(text(641), altitude);
    auto* difficulty = enumPicker(this, "siteEditor.difficulty", site_.difficulty);
    connect(difficulty, &QComboBox::currentIndexChanged, this, [this, difficulty] {
        site_.difficulty = static_cast<ostrakel::SiteDifficulty>(difficulty->currentData().toInt());
    });
    form->addRow(text(637), difficulty);
    auto* type = enumPicker(this, "siteEditor.type", site_.type);
    // Sent for any change of the index, so it only stores the type. The activated signal below
    // comes from the user alone, and also when the same entry is picked again.
    connect(type, &QComboBox::currentIndexChanged, this, [this, type] {
        site_.type = static_cast<ostrakel::SiteType>(type->currentData().toInt());
    });
    // Picking a type, the one shown included, states it: a reef named "Blue Hole" stays a reef.
    connect(type, &QComboBox::activated, this, [this, type] {
        site_.type = static_cast<ostrakel::SiteType>(type->currentData().toInt());
        site_.typeChosen = true;
        changed();
    });
    form->addRow(text(638), type);
    auto* entry = enumPicker(this, "siteEditor.entry", site_.entry);
    connect(entry, &QComboBox::currentIndexChanged, this, [this, entry] {
        site_.entry = static_cast<ostrakel::SiteEntry>(entry->currentData().toInt());
    });
    form->addRow(text(639), entry);
    using ostrakel::WaterType;
    // The chips show a density in their text but store the water type; the densities here serve
    // only the labels.
    auto* water = new ChoiceChips(
        {{q(ostrakel::I18n::text(2636, waterChip(1.0))), static_cast<int>(WaterType::fresh)},
         {q(ostrakel::I18n::text(2637, waterChip(1.02))), static_cast<int>(WaterType::en13319)},
         {q(ostrakel::I18n::text(siteSaltChip, waterChip(1.03))),
          static_cast<int>(WaterType::salt)}},
        static_cast<int>(site_.water), this);
    water->setStem("siteEditor.water");
    // The chips report the press, and the handler both stores the value and sets the selection, so
    // that record and display agree.
    connect(water, &ChoiceChips::selectionWritten, this, [this, water](const QVariant& v) {
        site_.water = static_cast<WaterType>(v.toInt());
        water->setSelection(v);
    });
    form->addRow(text(2635), water);
    auto* certification = lineField(this, "siteEditor.certification", site_.certification);
    connect(certification, &QLineEdit::textChanged, this, [this](const QString& v) {
        site_.certification = v.toStdString();
        changed();
    });
    form->addRow(text(642), certification);
    auto* season = lineField(this, "siteEditor.season", site_.season);
    connect(season, &QLineEdit::textChanged, this, [this](const QString& v) {
        site_.season = v.toStdString();
        changed();
    });
    form->addRow(text(643), season);
    auto* notes = notesField(this, "siteEditor.notes", site_.notes);
    connect(notes, &QPlainTextEdit::textChanged, this, [this, notes] {
        site_.notes = notes->toPlainText().toStdString();
        changed();
    });
    form->addRow(text(644), notes);
    auto* favorite = new QCheckBox(this);
    favorite->setObjectName("siteEditor.favorite");
    favorite->setChecked(site_.favorite);
    connect(favorite, &QCheckBox::toggled, this, [this](bool on) { site_.favorite = on; });
    form->addRow(text(645), favorite);
    column->addLayout(form);
    saveButton_ = buttonRow(this, column, "siteEditor", 578, [this] { save(); });
    // Sets the title and the Save button for the record as it was opened. It has to follow
    // buttonRow(), because changed() uses saveButton_.
    changed();
    // The capture keeps the record as it was opened, and the check compares whole candidates. A
    // depth switched on and off again is therefore no change. Text left in the coordinate line
    // counts as one, though it is not yet in the record.
    guard_ = new DiscardGuard(this, [this, opened = candidate()] {
        return candidate() != opened || !coordinates_->text().trimmed().isEmpty();
    });
}

// Cancel, Escape and closing the window all arrive here, so one test covers them. While the guard
// holds, the dialog stays open. Saving goes through accept() and does not pass this way.
void SiteEditor::reject() {
    if (!guard_->holds()) {
        QDialog::reject();
    }
}

// The depth controls do not write to site_, so site_ alone can carry an outdated depth. Validity,
// the discard check and saving all use this joined record: with the switch off and 42 in the
// field, the result has no depth.
ostrakel::DiveSite SiteEditor::candidate() const {
    auto site = site_;
    site.maxDepthM = hasDepth_ ? std::optional<double>(depth_) : std::nullopt;
    return site;
}

// Called after edits that can affect the title or the validity. An empty name falls back to the
// general title, so the heading does not vanish while the user retypes it.
void SiteEditor::changed() {
    title_->setText(site_.name.empty() ? text(630) : q(site_.name));
    saveButton_->setEnabled(ostrakel::DiveSites::isValid(candidate()));
}

void SiteEditor::applyCoordinates() {
    const auto pair = ostrakel::Geo::parseCoordinates(coordinates_->text().toStdString());
    // Text that cannot be read changes nothing and stays in the line to be corrected.
    if (!pair) {
        return;
    }
    // Record and number fields are both set here, so the result does not depend on whether
    // setValue() reports an edit.
    site_.latitude = pair->first;
    site_.longitude = pair->second;
    latitude_->setValue(pair->first);
    longitude_->setValue(pair->second);
    // Clearing the line also disables its button through textChanged, and leaves no text for the
    // discard guard to count.
    coordinates_->clear();
    changed();
}

void SiteEditor::save() {
    // The button's state is the one record of validity, so saving by another route than a click
    // obeys it too.
    if (!saveButton_->isEnabled()) {
        return;
    }
    // The callback runs while the dialog is still open; only then is it accepted.
    onSave_(candidate());
    accept();
}

bool SiteEditor::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows the key. Otherwise Return would go on to the dialog and press Save,
    // closing it when the user only meant to apply the coordinates. This holds also when the text
    // cannot be read.
    if (watched == coordinates_ && isReturn(event)) {
        applyCoordinates();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Follows the same course as the site editor, but a centre has no switchable part, so center_
// itself is always the record to check and save.
CenterEditor::CenterEditor(ostrakel::DiveCenter center,
                           std::function<void(const ostrakel::DiveCenter&)> onSave, QWidget* parent)
    : QDialog(parent), center_(std::move(center)), onSave_(std::move(onSave)) {
    setObjectName("centerEditor");
    setWindowTitle(text(631));
    setFixedWidth(560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    title_ = new QLabel(this);
    title_->setObjectName("centerEditor.title");
    title_->setTextFormat(Qt::PlainText);
    QFont bold = title_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    title_->setFont(bold);
    column->addWidget(title_);
    auto* form = new QFormLayout;
    // The handler keeps a reference to the string, so only members of center_ may be passed: they
    // live as long as the dialog, while a local string would be gone by the first key press.
    const auto textRow = [this, form](int label, const QString& name, std::string& value) {
        auto* field = lineField(this, name, value);
        connect(field, &QLineEdit::textChanged, this, [this, &value](const QString& v) {
            value = v.toStdString();
            changed();
        });
        form->addRow(text(label), field);
    };
    textRow(632, "centerEditor.name", center_.name);
    auto* type = enumPicker(this, "centerEditor.type", center_.type);
    // The combo box is captured by pointer and read at the time of the change; the enum value
    // comes from the entry's data, not from its position.
    connect(type, &QComboBox::currentIndexChanged, this, [this, type] {
        center_.type = static_cast<ostrakel::DiveCenterType>(type->currentData().toInt());
    });
    form->addRow(text(638), type);
    latitude_ = numberField(this, "centerEditor.latitude", center_.latitude,
                            {0.001, -90, 90, {}, 5, std::nullopt}, 110);
    connect(latitude_, &NumField::valueEdited, this, [this](double v) {
        center_.latitude = v;
        changed();
    });
    form->addRow(text(633), latitude_);
    longitude_ = numberField(this, "centerEditor.longitude", center_.longitude,
                             {0.001, -180, 180, {}, 5, std::nullopt}, 110);
    connect(longitude_, &NumField::valueEdited, this, [this](double v) {
        center_.longitude = v;
        changed();
    });
    form->addRow(text(634), longitude_);
    form->addRow(text(694), coordinateRow(this, "centerEditor", coordinates_, applyButton_));
    coordinates_->installEventFilter(this);
    connect(coordinates_, &QLineEdit::textChanged, this,
            [this](const QString& v) { applyButton_->setEnabled(!v.isEmpty()); });
    connect(applyButton_, &QPushButton::clicked, this, &CenterEditor::applyCoordinates);
    textRow(688, "centerEditor.address", center_.address);
    textRow(689, "centerEditor.phone", center_.phone);
    textRow(690, "centerEditor.website", center_.website);
    auto* notes = notesField(this, "centerEditor.notes", center_.notes);
    connect(notes, &QPlainTextEdit::textChanged, this, [this, notes] {
        center_.notes = notes->toPlainText().toStdString();
        changed();
    });
    form->addRow(text(644), notes);
    auto* favorite = new QCheckBox(this);
    favorite->setObjectName("centerEditor.favorite");
    favorite->setChecked(center_.favorite);
    connect(favorite, &QCheckBox::toggled, this, [this](bool on) { center_.favorite = on; });
    form->addRow(text(645), favorite);
    column->addLayout(form);
    saveButton_ = buttonRow(this, column, "centerEditor", 578, [this] { save(); });
    changed();
    // Compares with a copy of the centre as it was opened, so an edit that is undone by hand does
    // not count as a change.
    guard_ = new DiscardGuard(this, [this, opened = center_] {
        return center_ != opened || !coordinates_->text().trimmed().isEmpty();
    });
}

// The common way out for Cancel, Escape and the window's close button; the guard can keep the
// dialog open.
void CenterEditor::reject() {
    if (!guard_->holds()) {
        QDialog::reject();
    }
}

// The centre judges its own validity, and the Save button follows it after each edit reported
// here.
void CenterEditor::changed() {
    title_->setText(center_.name.empty() ? text(631) : q(center_.name));
    saveButton_->setEnabled(center_.isValid());
}

void CenterEditor::applyCoordinates() {
    const auto pair = ostrakel::Geo::parseCoordinates(coordinates_->text().toStdString());
    if (!pair) {
        return;
    }
    // Written to the record as well as to the fields, in one step: both numbers change together
    // or, if the text was not readable, neither does.
    center_.latitude = pair->first;
    center_.longitude = pair->second;
    latitude_->setValue(pair->first);
    longitude_->setValue(pair->second);
    coordinates_->clear();
    changed();
}

void CenterEditor::save() {
    if (!saveButton_->isEnabled()) {
        return;
    }
    onSave_(center_);
    accept();
}

bool CenterEditor::eventFilter(QObject* watched, QEvent* event) {
    // Keeps Return in the coordinate line from reaching the default button, as in the site editor.
    if (watched == coordinates_ && isReturn(event)) {
        applyCoordinates();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Name and environment start ticked, the depth does not, so a plain Return applies the first two.
// The sheet changes no record itself: it only collects the choice and passes it to onApply_.
SiteApplySheet::SiteApplySheet(ostrakel::DiveSite site, OnApply onApply, QWidget* parent)
    : QDialog(parent), site_(std::move(site)), onApply_(std::move(onApply)) {
    setObjectName("siteApply");
    setWindowTitle(text(792));
    setFixedWidth(460);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* title = new QLabel(text(792), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    title->setFont(bold);
    column->addWidget(title);
    // A site without a name is offered under its coordinates, so the line still says what would be
    // applied.
    const std::string name =
        site_.name.empty() ? ostrakel::DiveSites::coordinateLabel(site_) : site_.name;
    name_ = new QCheckBox(q(ostrakel::I18n::text(793, name)), this);
    name_->setObjectName("siteApply.name");
    name_->setChecked(true);
    column->addWidget(name_);
    std::string environment = SitesScreen::waterSummary(site_);
    // The altitude is added only above 0; a site at sea level shows the water alone.
    if (site_.altitudeM > 0) {
        environment += " · " +
                       ostrakel::Units::number(site_.altitudeM, ostrakel::UnitQuantity::depth) +
                       " " + ostrakel::Units::label(ostrakel::UnitQuantity::depth);
    }
    environment_ = new QCheckBox(q(ostrakel::I18n::text(794, environment)), this);
    environment_->setObjectName("siteApply.environment");
    environment_->setChecked(true);
    column->addWidget(environment_);
    // Without a positive depth the box is not made at all, which is why options() tests the
    // pointer first.
    if (site_.maxDepthM && *site_.maxDepthM > 0) {
        // Feet from the site's own metres, as the site list gives them: whole metres converted
        // again would read a foot or two off.
        const ostrakel::TextArg depth =
            ostrakel::Units::isImperial()
                ? ostrakel::TextArg(*site_.maxDepthM)
                : ostrakel::TextArg(fmt::format("{:.0f}", *site_.maxDepthM));
        // In metric units the text gets whole metres, so 18.6 reads 19; the rounding affects only
        // this label and not the site.
        depth_ = new QCheckBox(q(ostrakel::I18n::text(795, depth)), this);
        depth_->setObjectName("siteApply.depth");
        column->addWidget(depth_);
        connect(depth_, &QCheckBox::toggled, this, &SiteApplySheet::changed);
    }
    target_ = new QComboBox(this);
    target_->setObjectName("siteApply.target");
    // The entry's data says whether a new target is wanted, so apply() does not depend on the
    // wording or the order of the entries.
    target_->addItem(text(796), false);
    target_->addItem(text(10), true);
    column->addWidget(target_);
    // The target is not connected, because it has no say in whether there is something to apply.
    connect(name_, &QCheckBox::toggled, this, &SiteApplySheet::changed);
    connect(environment_, &QCheckBox::toggled, this, &SiteApplySheet::changed);
    applyButton_ = buttonRow(this, column, "siteApply", 651, [this] { apply(); });
    changed();
}

ostrakel::DiveSites::ApplyOptions SiteApplySheet::options() const {
    // The values are given by position and must stand in the order name, environment, depth. A
    // missing depth box counts as not ticked.
    return {name_->isChecked(), environment_->isChecked(), depth_ && depth_->isChecked()};
}

void SiteApplySheet::changed() {
    const auto o = options();
    // At least one box must be ticked; with none there would be nothing to apply.
    applyButton_->setEnabled(o.name || o.environment || o.depth);
}

void SiteApplySheet::apply() {
    if (!applyButton_->isEnabled()) {
        return;
    }
    // The choices are read before the sheet closes. Unlike in the editors, accept() comes before
    // the callback, so whatever onApply_ opens does not appear over this sheet.
    const auto o = options();
    const bool asNew = target_->currentData().toBool();
    accept();
    onApply_(o, asNew);
}

} // namespace trevanor
