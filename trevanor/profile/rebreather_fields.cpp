// The rebreather fields and the diver's own rebreather section.
#include "trevanor/profile/rebreather_fields.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/model/rebreather_models.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

namespace {

using Catalog::text;

// Counted in QString's UTF-16 units, so a character outside the basic plane, such as many emoji,
// takes two of the 80.
constexpr int rebreatherNameLimit = 80;

// A missing value is shown as 0, and the lower bound of 0 lets the diver go back to it. The
// scrubber field, for example, runs from 0 to 600 in steps of 10 without decimals.
NumField* rebreatherNumber(int label, double step, double upper, int digits, int width,
                           std::optional<double> value, QWidget* parent, const char* stem) {
    NumField::Options options{.label = text(label), .format = {}, .width = width, .help = {}};
    options.format.step = step;
    options.format.lower = 0;
    options.format.upper = upper;
    options.format.digits = digits;
    auto* field = new NumField(options, value.value_or(0), parent);
    field->setStem(QString::fromLatin1(stem));
    return field;
}

} // namespace

// Builds the widgets empty, connects them and lets show() fill them from rebreather_. Each handler
// copies rebreather_, changes one part of the copy and passes it to write(), so the description is
// replaced as a whole.
RebreatherFields::RebreatherFields(std::optional<ostrakel::Rebreather> rebreather, QWidget* parent)
    : QWidget(parent), rebreather_(std::move(rebreather)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* modelRow = new QHBoxLayout;
    auto* modelLabel = new QLabel(text(1544), this);
    model_ = new QComboBox(this);
    model_->setObjectName(QStringLiteral("rebreather.model"));
    model_->setFocusPolicy(Qt::StrongFocus);
    // The first entry carries an empty key and stands for no rebreather; show() finds it by that
    // key when rebreather_ is empty.
    model_->addItem(text(1545), QString());
    for (const auto& m : ostrakel::RebreatherModels::all) {
        // Each entry carries its model key as data, and that key is what gets stored, so labels
        // can be reworded or translated without touching saved descriptions.
        model_->addItem(m.key == ostrakel::RebreatherModels::other ? text(1546) : q(m.label),
                        q(m.key));
    }
    modelRow->addWidget(modelLabel);
    modelRow->addWidget(model_);
    modelRow->addStretch(1);
    column->addLayout(modelRow);
    details_ = new QWidget(this);
    auto* detailColumn = new QVBoxLayout(details_);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    name_ = new QLineEdit(details_);
    name_->setObjectName(QStringLiteral("rebreather.name"));
    name_->setPlaceholderText(text(1547));
    detailColumn->addWidget(name_);
    auto* numbers = new QHBoxLayout;
    // Takes a pointer to a member so that one lambda reads all three numbers; without a rebreather
    // it gives an empty optional, which the field shows as 0.
    const auto value = [this](auto member) {
        return rebreather_ ? (*rebreather_).*member : std::optional<double>();
    };
    scrubber_ =
        rebreatherNumber(1548, 10, 600, 0, 52, value(&ostrakel::Rebreather::scrubberMinutes),
                         details_, "rebreather.scrubber");
    oxygen_ = rebreatherNumber(1549, 0.5, 20, 1, 48, value(&ostrakel::Rebreather::o2CylinderL),
                               details_, "rebreather.oxygen");
    diluent_ =
        rebreatherNumber(1550, 0.5, 20, 1, 48, value(&ostrakel::Rebreather::diluentCylinderL),
                         details_, "rebreather.diluent");
    numbers->addWidget(scrubber_);
    numbers->addWidget(oxygen_);
    numbers->addWidget(diluent_);
    numbers->addStretch(1);
    detailColumn->addLayout(numbers);
    column->addWidget(details_);

    connect(model_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QString key = model_->itemData(index).toString();
        // Going back to the first entry drops the name and the numbers together with the model.
        if (key.isEmpty()) {
            write(std::nullopt);
            return;
        }
        // Changing from one model to another keeps the name and numbers; coming from no
        // rebreather, a default description is the start.
        auto next = rebreather_.value_or(ostrakel::Rebreather{});
        next.model = key.toStdString();
        write(next);
    });
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // The name field is hidden without a rebreather, but the dereference below still depends
        // on this check.
        if (!rebreather_) {
            return;
        }
        auto next = *rebreather_;
        // Pasting 95 units stores the first 80, and the field is cut to the same text below.
        next.name = typed.left(rebreatherNameLimit).toStdString();
        if (typed.size() > rebreatherNameLimit) {
            name_->setText(typed.left(rebreatherNameLimit));
        }
        write(next);
    });
    const auto number = [this](NumField* field,
                               std::optional<double> ostrakel::Rebreather::*member) {
        connect(field, &NumField::valueEdited, this, [this, member](double v) {
            if (!rebreather_) {
                return;
            }
            auto next = *rebreather_;
            // 0 is stored as absent, not as a size of zero: 3 becomes 3, while 0 clears the value.
            next.*member = v > 0 ? std::optional(v) : std::nullopt;
            write(next);
        });
    };
    number(scrubber_, &ostrakel::Rebreather::scrubberMinutes);
    number(oxygen_, &ostrakel::Rebreather::o2CylinderL);
    number(diluent_, &ostrakel::Rebreather::diluentCylinderL);
    show();
}

// Emits nothing, so an owner that pushes a new description in does not get it back as an edit.
void RebreatherFields::setRebreather(std::optional<ostrakel::Rebreather> rebreather) {
    rebreather_ = std::move(rebreather);
    show();
}

// The one path for the diver's edits: rebreather_ is replaced and shown first, so a listener to
// `edited` that reads rebreather() finds the new value.
void RebreatherFields::write(std::optional<ostrakel::Rebreather> rebreather) {
    rebreather_ = std::move(rebreather);
    show();
    emit edited(rebreather_);
}

void RebreatherFields::show() {
    // Without the blocker, setCurrentIndex would run the model handler, which calls write() and so
    // comes back here and reports an edit nobody made.
    const QSignalBlocker block(model_);
    const QString key = rebreather_ ? q(rebreather_->model) : QString();
    const int index = model_->findData(key);
    // A key that is not in the list gives -1 and is shown as the "other" entry; the stored key
    // itself stays as it was.
    model_->setCurrentIndex(index >= 0 ? index : model_->findData(QStringLiteral("other")));
    details_->setVisible(rebreather_.has_value());
    if (!rebreather_) {
        return;
    }
    // This runs after every keystroke in the name, and setText moves the cursor to the end, so
    // equal text is left alone.
    if (name_->text() != q(rebreather_->name)) {
        name_->setText(q(rebreather_->name));
    }
    scrubber_->setValue(rebreather_->scrubberMinutes.value_or(0));
    oxygen_->setValue(rebreather_->o2CylinderL.value_or(0));
    diluent_->setValue(rebreather_->diluentCylinderL.value_or(0));
}

// Edits travel from the fields into draft_ and reach the store only through the button; changes in
// the store travel back through Store::changed into draft_ and the fields.
MyRebreatherSection::MyRebreatherSection(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), draft_(store.profile().rebreather) {
    setObjectName(QStringLiteral("profile.myRebreather"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* header = new QLabel(text(1542), this);
    header->setTextFormat(Qt::PlainText);
    TextStyles::headline(header);
    column->addWidget(header);
    fields_ = new RebreatherFields(draft_, this);
    column->addWidget(fields_);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    save_ = new QPushButton(text(578), this);
    save_->setObjectName(QStringLiteral("profile.myRebreather.save"));
    row->addWidget(save_);
    column->addLayout(row);
    auto* footer = new QLabel(text(1543), this);
    footer->setTextFormat(Qt::PlainText);
    footer->setWordWrap(true);
    TextStyles::note(footer);
    column->addWidget(footer);
    connect(fields_, &RebreatherFields::edited, this,
            [this](const std::optional<ostrakel::Rebreather>& r) {
                draft_ = r;
                refresh();
            });
    connect(save_, &QPushButton::clicked, this, [this] {
        // The profile is copied afresh at the click and only its rebreather replaced, so the other
        // profile data is saved as it stands at that moment.
        auto profile = store_.profile();
        profile.rebreather = draft_;
        store_.saveProfile(std::move(profile));
    });
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        // A stored change (a sync, another window) replaces the working copy.
        if (field == Store::Field::profile && !(store_.profile().rebreather == draft_)) {
            draft_ = store_.profile().rebreather;
            fields_->setRebreather(draft_);
        }
        // The button still has to be updated in that case, because a stored value equal to the
        // draft turns it off.
        if (field == Store::Field::profile) {
            refresh();
        }
    });
    refresh();
}

// Saving needs a difference from the store and a draft that is either absent or valid. Choosing no
// rebreather when one is stored can therefore be saved, and it removes the stored one. The test
// for an absent draft comes first because isValid() is called through it.
void MyRebreatherSection::refresh() {
    const bool same = draft_ == store_.profile().rebreather;
    save_->setEnabled(!same && (!draft_ || draft_->isValid()));
}

} // namespace trevanor
