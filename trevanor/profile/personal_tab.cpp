// The personal data tab.
#include "trevanor/profile/personal_tab.hpp"

#include "trevanor/certs/cert_dates.hpp"
#include "trevanor/controls/foot_bar.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_cert_cards.hpp"
#include "trevanor/texts/date_forms.hpp"

#include <QCheckBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace trevanor {

namespace {

using Catalog::text;

// Shows the stored profile in a scrolling form and writes edits back to the store. load() copies
// the store's profile into shown_ and the widgets, and candidate() reads the widgets back into a
// copy of shown_. changedByHand() compares the two after each edit to drive the Save button, the
// unsaved label and dirtyChanged. save() merges the edited fields into the profile the store holds
// at that moment, then loads again. The widgets themselves are the draft, so shown_ has to stay
// untouched between loads: it is the baseline for both the comparison and the merge.
QPlainTextEdit* notesField(QWidget* parent, const char* name, int lines) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setTabChangesFocus(true);
    // The height follows the font, with 14 pixels on top for what surrounds the text: at a line
    // spacing of 16, five lines give 5 * 16 + 14 = 94 pixels. Longer text scrolls inside the
    // field.
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * lines + 14);
    return edit;
}

QLineEdit* lineField(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

// Filters the text one character at a time and counts what is left, "+" included. "+44 20-79"
// keeps seven characters and gives "tel:+442079", while "12 34" keeps four and gives nothing.
// changedByHand() uses the empty result to hide the call button.
std::optional<QString> telURL(const QString& typed) {
    QString kept;
    for (const QChar c : typed) {
        // Digits of any script are numbers a telephone understands; letters and punctuation
        // are the way the number was written.
        if (c == QLatin1Char('+') || c.isDigit()) {
            // A digit of another script is rewritten by its value, so an Arabic-Indic three
            // becomes "3" and the link holds ASCII digits. The "+" has no digit value and passes
            // through as it is.
            kept += c.isDigit() && c.digitValue() >= 0 ? QChar(u'0' + c.digitValue()) : c;
        }
    }
    if (kept.size() < 5) {
        return std::nullopt;
    }
    return QStringLiteral("tel:") + kept;
}

PersonalTab::PersonalTab(Store& store, QWidget* parent) : QWidget(parent), store_(store) {
    setObjectName(QStringLiteral("profile.personal"));
    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    auto* column = new QVBoxLayout(page);
    scroll->setWidget(page);
    outer->addWidget(scroll, 1);

    auto* person = new QGroupBox(text(727), page);
    auto* personForm = new QFormLayout(person);
    personForm->setRowWrapPolicy(QFormLayout::DontWrapRows);
    name_ = lineField(person, "profile.personal.name");
    personForm->addRow(text(730), name_);
    auto* birthRow = new QHBoxLayout;
    hasBirth_ = new QCheckBox(text(731), person);
    hasBirth_->setObjectName(QStringLiteral("profile.personal.hasBirth"));
    hasBirth_->setMinimumWidth(180);
    birth_ = new QDateEdit(person);
    birth_->setObjectName(QStringLiteral("profile.personal.birth"));
    birth_->setCalendarPopup(true);
    DateForms::setUp(*birth_, false);
    birth_->setMinimumDate(QDate(1900, 1, 1));
    birthRow->addWidget(hasBirth_);
    birthRow->addWidget(birth_, 1);
    personForm->addRow(birthRow);
    phone_ = lineField(person, "profile.personal.phone");
    personForm->addRow(text(732), phone_);
    blood_ = lineField(person, "profile.personal.bloodType");
    personForm->addRow(text(735), blood_);
    column->addWidget(person);

    auto* emergency = new QGroupBox(text(733), page);
    auto* emergencyForm = new QFormLayout(emergency);
    contact_ = lineField(emergency, "profile.personal.contact");
    emergencyForm->addRow(text(733), contact_);
    auto* contactRow = new QHBoxLayout;
    contactPhone_ = lineField(emergency, "profile.personal.contactPhone");
    call_ = new QPushButton(text(763), emergency);
    call_->setObjectName(QStringLiteral("profile.personal.call"));
    // In a dialog an auto-default button can be triggered by Enter; with this off, Enter in a text
    // field does not start a call.
    call_->setAutoDefault(false);
    contactRow->addWidget(contactPhone_, 1);
    contactRow->addWidget(call_);
    emergencyForm->addRow(text(734), contactRow);
    auto* sharedNote = new QLabel(text(762), emergency);
    TextStyles::note(sharedNote);
    emergencyForm->addRow(sharedNote);
    column->addWidget(emergency);
    connect(call_, &QPushButton::clicked, this, [this] {
        // The number is converted again at the click, so the link comes from the text as it stands
        // now.
        if (const auto url = telURL(contactPhone_->text())) {
            QDesktopServices::openUrl(QUrl(*url));
        }
    });

    auto* more = new QGroupBox(page);
    auto* moreForm = new QFormLayout(more);
    medical_ = notesField(more, "profile.personal.medical", 5);
    moreForm->addRow(text(736), medical_);
    notes_ = notesField(more, "profile.personal.notes", 3);
    moreForm->addRow(text(555), notes_);
    column->addWidget(more);
    column->addStretch(1);

    // The foot stays clear of the window's notices, or Apply lies under them.
    auto* foot = new QWidget(this);
    foot->setObjectName(QStringLiteral("profile.personal.foot"));
    keepNoticesAbove(foot);
    auto* bottom = new QHBoxLayout(foot);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addStretch(1);
    unsaved_ = new QLabel(text(804), this);
    unsaved_->setObjectName(QStringLiteral("profile.personal.unsaved"));
    TextStyles::caption(unsaved_);
    unsaved_->setStyleSheet(QStringLiteral("color: #e67e00;"));
    bottom->addWidget(unsaved_);
    save_ = new QPushButton(text(578), this);
    save_->setObjectName(QStringLiteral("profile.personal.save"));
    save_->setDefault(true);
    bottom->addWidget(save_);
    // The foot goes into the outer layout and not into the scrolled page, so Save and the unsaved
    // label stay in view while the fields scroll.
    outer->addWidget(foot);
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    for (auto* edit : {name_, phone_, blood_, contact_, contactPhone_}) {
        connect(edit, &QLineEdit::textChanged, this, [this] { changedByHand(); });
        connect(edit, &QLineEdit::returnPressed, this, [this] {
            // save() does not ask whether anything changed, so Enter has to respect the button's
            // state; otherwise it would write an unchanged profile to the store.
            if (save_->isEnabled()) {
                save();
            }
        });
    }
    for (auto* edit : {medical_, notes_}) {
        connect(edit, &QPlainTextEdit::textChanged, this, [this] { changedByHand(); });
    }
    connect(hasBirth_, &QCheckBox::toggled, this, [this] { changedByHand(); });
    connect(birth_, &QDateEdit::dateChanged, this, [this] { changedByHand(); });
    // Comes last because load() fills the widgets and, through changedByHand(), sets the label and
    // the buttons, which must all exist by then.
    load();
}

void PersonalTab::load() {
    // Each setter below can emit a change signal that leads to changedByHand(). Without the flag,
    // a half-filled form would be compared with the new shown_ and the tab would report itself
    // dirty for a moment. The single call at the end does the comparison once all fields are in.
    loading_ = true;
    shown_ = store_.profile();
    name_->setText(q(shown_.name));
    hasBirth_->setChecked(shown_.birthDate.has_value());
    // Without a birth date the editor still needs some day to show. 1 January 1970 is only a
    // starting point for it: candidate() ignores the editor while the box is unchecked.
    birth_->setDate(shown_.birthDate ? CertDates::day(*shown_.birthDate) : QDate(1970, 1, 1));
    phone_->setText(q(shown_.phone));
    blood_->setText(q(shown_.bloodType));
    contact_->setText(q(shown_.emergencyContactName));
    contactPhone_->setText(q(shown_.emergencyContactPhone));
    medical_->setPlainText(q(shown_.medicalNotes));
    notes_->setPlainText(q(shown_.notes));
    loading_ = false;
    changedByHand();
}

ostrakel::DiverProfile PersonalTab::candidate() const {
    // Starting from shown_ carries along whatever the form has no field for, so such data cannot
    // make the draft look changed.
    auto p = shown_;
    p.name = name_->text().toStdString();
    p.birthDate = hasBirth_->isChecked()
                      ? std::optional(CertDates::chosen(birth_->date(), shown_.birthDate))
                      : std::nullopt;
    p.phone = phone_->text().toStdString();
    p.bloodType = blood_->text().toStdString();
    p.emergencyContactName = contact_->text().toStdString();
    p.emergencyContactPhone = contactPhone_->text().toStdString();
    p.medicalNotes = medical_->toPlainText().toStdString();
    p.notes = notes_->toPlainText().toStdString();
    return p;
}

bool PersonalTab::valid() const {
    return candidate().isValid();
}

// Works out the state from the widgets each time and keeps no record of edits, so typing a value
// back to what it was makes the tab clean again. An invalid draft still counts as dirty and shows
// the label, but Save stays disabled.
void PersonalTab::changedByHand() {
    if (loading_) {
        return;
    }
    birth_->setEnabled(hasBirth_->isChecked());
    call_->setVisible(telURL(contactPhone_->text()).has_value());
    const bool now = !(candidate() == shown_);
    unsaved_->setVisible(now);
    save_->setEnabled(now && valid());
    // Listeners hear only about a switch between clean and dirty, not about each keystroke.
    if (now != dirty_) {
        dirty_ = now;
        emit dirtyChanged(dirty_);
    }
}

// A three-way merge with shown_ as the common base. If the phone was "111" when loaded, the diver
// typed "222" and the stored name has changed since, the result has the new name and the phone
// "222". Where both sides changed the same field, the diver's value wins.
void PersonalTab::save() {
    const auto draft = candidate();
    if (!draft.isValid()) {
        return;
    }
    // Only what the diver changed goes over the stored profile.
    auto stored = store_.profile();
    const auto take = [](auto& into, const auto& mine, const auto& before) {
        if (!(mine == before)) {
            into = mine;
        }
    };
    take(stored.name, draft.name, shown_.name);
    take(stored.birthDate, draft.birthDate, shown_.birthDate);
    take(stored.phone, draft.phone, shown_.phone);
    take(stored.bloodType, draft.bloodType, shown_.bloodType);
    take(stored.emergencyContactName, draft.emergencyContactName, shown_.emergencyContactName);
    take(stored.emergencyContactPhone, draft.emergencyContactPhone, shown_.emergencyContactPhone);
    take(stored.medicalNotes, draft.medicalNotes, shown_.medicalNotes);
    take(stored.notes, draft.notes, shown_.notes);
    // Two valid profiles can still mix into an invalid one, so the merged result is checked too.
    // Returning here leaves the draft in the widgets and the tab dirty.
    if (!stored.isValid()) {
        return;
    }
    store_.certCards().saveProfile(stored);
    // Makes the stored profile the new baseline, which also brings merged values from elsewhere
    // into the form.
    load();
}

void PersonalTab::discard() {
    load();
}

// An invalid draft is neither stored nor dropped here; it stays in the widgets and the tab stays
// dirty.
void PersonalTab::leaving() {
    if (dirty_ && valid()) {
        save();
    }
}

} // namespace trevanor
