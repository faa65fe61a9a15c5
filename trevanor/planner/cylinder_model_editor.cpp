// Which physical cylinder a plan cylinder is: a catalogue model (with its mass corrections), one
// the diver describes, or none; with the catalogue's buoyancy preview.
#include "trevanor/planner/cylinder_model_editor.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/planner/cylinder_choices.hpp"
#include "trevanor/planner/weights/cyl_decimal_field.hpp"
#include "trevanor/planner/weights/cyl_ui.hpp"

#include "ostrakel/gas/cylinder_buoyancy.hpp"
#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/gas/cylinder_text.hpp"
#include "ostrakel/util/settings.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::CylinderBody;
using ostrakel::CylinderMaterial;
using Rebuild::q;

namespace {

// Stands in the picker beside the model ids and is compared with them as plain text, so no
// catalogue model may use it as its id.
constexpr std::string_view ownChoice = "own";

QString cylText(std::string_view key) {
    return q(ostrakel::Cylinders::text(key));
}

} // namespace

// The reverse of chosen(): the text returned is what the picker holds as item data for this
// cylinder, which lets showCylinder() find the entry.
std::string CylinderModelEditor::choiceOf(const ostrakel::Cylinder& cylinder) {
    if (!cylinder.body) {
        return {};
    }
    if (!cylinder.body->modelId) {
        return std::string(ownChoice);
    }
    return *cylinder.body->modelId;
}

// Works on its own copy and returns it. "None" and "own" leave water volume and working pressure
// alone; only a model with a known size replaces them.
ostrakel::Cylinder CylinderModelEditor::chosen(ostrakel::Cylinder cylinder,
                                               const std::string& choice) {
    if (choice.empty()) {
        cylinder.body.reset();
    } else if (choice == ownChoice) {
        // Choosing "own" again keeps what was typed for it.
        if (!cylinder.body || cylinder.body->modelId) {
            // Coming from a model or from no body, the description starts as steel with nothing
            // else filled in; no figures are carried over from the model.
            CylinderBody own;
            own.material = CylinderMaterial::steel;
            cylinder.body = own;
        }
    } else {
        // A fresh body is made even when the same model is picked again, so a stamped mass or
        // hardware mass entered before is dropped and the catalogue's defaults show again.
        CylinderBody model;
        model.modelId = choice;
        cylinder.body = model;
        // An id without a catalogue size still becomes the model, with the cylinder's present
        // volume and working pressure.
        if (const auto size = ostrakel::Cylinders::size(choice)) {
            cylinder.volumeL = size->volumeL;
            cylinder.workingPressureBar = size->workingPressureBar;
        }
    }
    return cylinder;
}

// The settings are kept by reference and must outlive the editor. The controls are built empty,
// and the closing showCylinder() fills them all in one place, the same way as after later changes.
CylinderModelEditor::CylinderModelEditor(ostrakel::Cylinder cylinder, ostrakel::DiveEnvironment env,
                                         ostrakel::Settings& defaults, Write onWrite,
                                         QWidget* parent)
    : QWidget(parent), cylinder_(std::move(cylinder)), env_(env), defaults_(defaults),
      write_(std::move(onWrite)) {
    setObjectName("cyl.modelEditor");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* pickerRow = new QHBoxLayout;
    auto* title = new QLabel(cylText("MODEL"), this);
    pickerRow->addWidget(title);
    picker_ = new QComboBox(this);
    picker_->setObjectName("cyl.model");
    // Long model names must not widen the plan form.
    picker_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker_->setMinimumContentsLength(12);
    picker_->setAccessibleName(title->text());
    title->setBuddy(picker_);
    CylinderChoices::addModels(picker_);
    picker_->addItem(cylText("MODEL_OWN"), QString::fromLatin1(ownChoice.data(), ownChoice.size()));
    // QComboBox sends activated only for a choice made by the user, so selecting an entry from
    // showCylinder() does not come back here as an edit.
    connect(picker_, &QComboBox::activated, this, [this](int at) {
        const QVariant choice = picker_->itemData(at);
        // A heading has no data and is passed over. The "none" entry holds an empty string, which
        // is a valid value, and goes on to clear the body.
        if (!choice.isValid()) {
            return;
        }
        this->write(chosen(cylinder_, choice.toString().toStdString()));
    });
    pickerRow->addWidget(picker_, 1);
    column->addLayout(pickerRow);

    own_ = new QWidget(this);
    own_->setObjectName("cyl.own");
    auto* ownColumn = new QVBoxLayout(own_);
    ownColumn->setContentsMargins(0, 0, 0, 0);
    ownColumn->setSpacing(4);
    auto* materialRow = new QHBoxLayout;
    auto* materialTitle = new QLabel(cylText("MATERIAL"), own_);
    materialRow->addWidget(materialTitle, 1);
    material_ = new QComboBox(own_);
    material_->setObjectName("cyl.material");
    material_->setAccessibleName(materialTitle->text());
    material_->addItem(cylText("STEEL"), static_cast<int>(CylinderMaterial::steel));
    material_->addItem(cylText("ALU"), static_cast<int>(CylinderMaterial::aluminium));
    connect(material_, &QComboBox::activated, this, [this](int at) {
        const auto material = static_cast<CylinderMaterial>(material_->itemData(at).toInt());
        editOwn([material](CylinderBody& body) { body.material = material; });
    });
    materialRow->addWidget(material_);
    ownColumn->addLayout(materialRow);
    // The member pointer lets one helper serve mass, buoyancy and external volume. The callback
    // copies it, because it runs long after this helper is gone; an emptied field arrives as an
    // absent value and is stored as such.
    const auto ownField = [this, ownColumn](std::string_view key, const char* name,
                                            std::optional<double> CylinderBody::*member) {
        auto* field = new CylDecimalField(
            cylText(key), std::nullopt,
            [this, member](std::optional<double> value) {
                editOwn([&](CylinderBody& body) { body.*member = value; });
            },
            own_);
        field->setObjectName(QString::fromLatin1(name));
        field->edit()->setObjectName(QString::fromLatin1(name) + ".field");
        ownColumn->addWidget(field);
        return field;
    };
    mass_ = ownField("OWN_MASS", "cyl.ownMass", &CylinderBody::emptyMassKg);
    buoyancy_ = ownField("OWN_BUOY", "cyl.ownBuoyancy", &CylinderBody::emptyBuoyancyKg);
    external_ = ownField("OWN_EXT", "cyl.ownExternal", &CylinderBody::externalVolumeL);
    column->addWidget(own_);

    stamped_ = new CylDecimalField(
        cylText("STAMPED"), std::nullopt,
        [this](std::optional<double> value) {
            // The correction belongs to a catalogue model; for an own body or none there is no id
            // to build from, so the entry is dropped.
            if (!cylinder_.body || !cylinder_.body->modelId) {
                return;
            }
            auto next = cylinder_;
            // The body is built anew from its id, with the present hardware mass passed along;
            // otherwise editing the stamped mass would lose it.
            next.body = ostrakel::Cylinders::body(*cylinder_.body->modelId, value,
                                                  cylinder_.body->hardwareKg);
            this->write(std::move(next));
        },
        this);
    stamped_->setObjectName("cyl.stamped");
    stamped_->edit()->setObjectName("cyl.stamped.field");
    column->addWidget(stamped_);
    hardware_ = new CylDecimalField(
        cylText("HARDWARE"), std::nullopt,
        [this](std::optional<double> value) {
            if (!cylinder_.body || !cylinder_.body->modelId) {
                return;
            }
            auto next = cylinder_;
            // The mirror case: the stamped mass is carried over while the hardware mass changes.
            next.body = ostrakel::Cylinders::body(*cylinder_.body->modelId,
                                                  cylinder_.body->stampedMassKg, value);
            this->write(std::move(next));
        },
        this);
    hardware_->setObjectName("cyl.hardware");
    hardware_->edit()->setObjectName("cyl.hardware.field");
    column->addWidget(hardware_);

    preview_ = new QLabel(this);
    preview_->setObjectName("cyl.preview");
    preview_->setWordWrap(true);
    TextStyles::caption(preview_);
    column->addWidget(preview_);
    // Must come last, since it writes to every control made above.
    showCylinder();
}

// Does not call the write callback, so the owner can pass its new state back in without starting
// another write.
void CylinderModelEditor::setCylinder(const ostrakel::Cylinder& cylinder,
                                      const ostrakel::DiveEnvironment& env) {
    cylinder_ = cylinder;
    env_ = env;
    showCylinder();
}

// Takes over the three values this editor may change and nothing else from the argument. The
// controls are updated before the owner is told, so a setCylinder() made from within the callback
// meets a settled view.
void CylinderModelEditor::write(ostrakel::Cylinder next) {
    cylinder_.body = std::move(next.body);
    cylinder_.volumeL = next.volumeL;
    cylinder_.workingPressureBar = next.workingPressureBar;
    showCylinder();
    if (write_) {
        write_(cylinder_);
    }
}

// The one path for edits to an own body: copy, change, write. The edit function runs before this
// returns, which is why callers may capture their arguments by reference.
void CylinderModelEditor::editOwn(const std::function<void(CylinderBody&)>& edit) {
    auto next = cylinder_;
    // A body gone by the time of the write starts from one with every field absent.
    CylinderBody body = next.body.value_or(CylinderBody{});
    edit(body);
    next.body = body;
    write(std::move(next));
}

// Brings every control in line with the held cylinder. Own fields and model corrections exclude
// each other; without a body both are hidden.
void CylinderModelEditor::showCylinder() {
    const std::string choice = choiceOf(cylinder_);
    {
        // Adding or selecting an entry by code would otherwise send the picker's index signals as
        // if the choice had changed.
        const QSignalBlocker quiet(picker_);
        // An absent body gives the empty text, which matches the "none" entry at the top. An
        // unlisted id is appended once; the next call finds it here.
        int at = picker_->findData(q(choice));
        if (at < 0) {
            // A model the catalogue does not list still shows as described by the catalogue id.
            picker_->addItem(q(choice), q(choice));
            at = picker_->count() - 1;
        }
        picker_->setCurrentIndex(at);
    }
    const bool own = cylinder_.body && !cylinder_.body->modelId;
    own_->setVisible(own);
    if (own) {
        const auto& body = *cylinder_.body;
        const QSignalBlocker quiet(material_);
        material_->setCurrentIndex(
            material_->findData(static_cast<int>(body.material.value_or(CylinderMaterial::steel))));
        mass_->setValue(body.emptyMassKg);
        buoyancy_->setValue(body.emptyBuoyancyKg);
        external_->setValue(body.externalVolumeL);
    }
    // The defaults are asked for only when there is a model id, so wherever one exists below, the
    // body can be read without another test.
    const bool model = cylinder_.body && cylinder_.body->modelId;
    const auto stampedDefault =
        model ? ostrakel::Cylinders::stampedDefault(cylinder_.body->modelId) : std::nullopt;
    const auto hardwareDefault =
        model ? ostrakel::Cylinders::hardwareDefault(cylinder_.body->modelId) : std::nullopt;
    stamped_->setVisible(stampedDefault.has_value());
    hardware_->setVisible(hardwareDefault.has_value());
    // A mass stored on the cylinder wins over the catalogue's. With a default of 14.2 and nothing
    // stored the field shows 14.2; with 13.9 stored it shows 13.9.
    if (stampedDefault) {
        stamped_->setValue(cylinder_.body->stampedMassKg ? cylinder_.body->stampedMassKg
                                                         : stampedDefault);
    }
    if (hardwareDefault) {
        hardware_->setValue(cylinder_.body->hardwareKg ? cylinder_.body->hardwareKg
                                                       : hardwareDefault);
    }
    // The end pressure and valve settings are read on each call, so a changed setting takes effect
    // the next time the cylinder is shown. No preview text hides the label.
    const std::string preview =
        ostrakel::Cylinders::preview(cylinder_, env_, ostrakel::Cylinders::endBarSetting(defaults_),
                                     ostrakel::Cylinders::valveSetting(defaults_));
    preview_->setText(q(CylUI::shown(preview)));
    preview_->setVisible(!preview.empty());
}

} // namespace trevanor
