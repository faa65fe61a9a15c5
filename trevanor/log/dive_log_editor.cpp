// The sheet that edits one logged dive: a new entry (blank or drafted from the plan) or one
// already in the log. Nothing reaches the log until the owner's save action runs.
#include "trevanor/log/dive_log_editor.hpp"

#include "trevanor/cave/vizu_compare_body.hpp"
#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/inline_question.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/log/gas_use_section.hpp"
#include "trevanor/log/log_gas_names.hpp"
#include "trevanor/log/log_undersuit_fields.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/texts/date_forms.hpp"
#include "trevanor/trips/dive_trip_section.hpp"
#include "trevanor/trips/proposal_line.hpp"
#include "trevanor/widgets/field_note.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/divelog/cylinder_log_text.hpp"
#include "ostrakel/divelog/log_fix181.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/places/vizu_sites.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"

#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace trevanor {

using ostrakel::I18n::text;
using Rebuild::q;

namespace {

// Fixes the sheet's width; in the constructor only the height can still be changed by the diver.
constexpr int sheetWidth = 640;
const QString orange = QStringLiteral("color: #d9822b;");

/// Empty for a date the log takes; else the refusal, naming the days it takes: none before
/// 1900 (as a birth date) and none more than a year ahead, which no clock set wrong reaches.
QString dateRefusal(const QDateTime& when) {
    // Both ends count as allowed, and the later one is worked out again at every call, so a sheet
    // left open overnight is measured against the new day. Callers read an empty result as
    // acceptance, so the refusal text itself must never be empty.
    const QDateTime earliest(QDate(1900, 1, 1), QTime(0, 0));
    const QDateTime latest = QDateTime::currentDateTime().addYears(1);
    if (when >= earliest && when <= latest) {
        return {};
    }
    return q(ostrakel::I18n::text(ostrakel::TextId{28500},
                                  DateForms::date(earliest.date()).toStdString(),
                                  DateForms::date(latest.date()).toStdString()));
}

// Builds the number fields of the form with one width and one set of options. Callers give either
// a fixed `unit` text or a `quantity`, not both: depths and the temperature pass a quantity, while
// minutes, suit thickness, undersuit and ballast pass the unit's text. `stem` is read as Latin-1,
// so keep it plain ASCII.
NumField* numberField(double step, double lower, double upper, int digits, std::string unit,
                      std::optional<ostrakel::UnitQuantity> quantity, double value,
                      const char* stem, QWidget* parent) {
    NumField::Options options;
    options.format.step = step;
    options.format.lower = lower;
    options.format.upper = upper;
    options.format.digits = digits;
    options.format.unit = std::move(unit);
    options.format.quantity = quantity;
    options.width = 64;
    auto* field = new NumField(options, value, parent);
    field->setStem(QString::fromLatin1(stem));
    return field;
}

// The breathing mode's name as the plan list's filter writes it; "CCR" reads alike everywhere.
constexpr int openCircuitText = 1026;

QLabel* rowLabel(int id, QWidget* parent) {
    return new QLabel(q(text(id)), parent);
}

// Returns the first line that holds more than spaces, tabs or carriage returns, with its own
// leading blanks kept. For "\n  \nPlan A" it skips the empty line and the blank one and returns
// "Plan A". Empty or blank notes give an empty string, which the constructor takes as nothing to
// show.
std::string firstLine(const std::string& notes) {
    std::size_t start = 0;
    // `start` may equal the size when the notes end in a line break: `substr` accepts that
    // position and yields an empty line, and the missing line break then ends the loop.
    while (start <= notes.size()) {
        const auto end = notes.find('\n', start);
        const std::string line =
            notes.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.find_first_not_of(" \t\r") != std::string::npos) {
            return line;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return {};
}

/// The stored gas names as the diver reads them: "Air" in the interface language.
QString gasesText(const std::vector<std::string>& gases) {
    QStringList names;
    for (const auto& g : gases) {
        names << shownGasName(g);
    }
    return names.join(QStringLiteral(", "));
}

} // namespace

// Reads the gases field: splits at commas, trims each part and drops the empty ones, keeping order
// and duplicates. "Air, EAN50," splits into "Air", " EAN50" and "", so two names go through
// `keptGasName` and the trailing comma adds nothing. An empty field gives an empty list.
std::vector<std::string> DiveLogEditor::gasesFrom(const QString& typed) {
    std::vector<std::string> gases;
    for (const QString& part : typed.split(QLatin1Char(','))) {
        qsizetype from = 0;
        qsizetype to = part.size();
        const auto blank = [](QChar c) {
            // Line breaks are left out of the blanks on purpose of this test, so trimming stops at
            // one and it stays part of the name; `QString::trimmed` would remove it too.
            return c.isSpace() && c != QLatin1Char('\n') && c != QLatin1Char('\r') &&
                   c != QChar(0x2028) && c != QChar(0x2029) && c != QChar(0x0085);
        };
        while (from < to && blank(part[from])) {
            ++from;
        }
        while (to > from && blank(part[to - 1])) {
            --to;
        }
        if (to > from) {
            gases.push_back(keptGasName(part.mid(from, to - from)));
        }
    }
    return gases;
}

// Takes the entry over as a working draft. `opened_` and `hasProfile_` are set from `entry_`,
// since the parameter is already moved from by then; members are initialised in the order the
// class declares them, so `entry_` must stay declared ahead of both.
DiveLogEditor::DiveLogEditor(Store& store, ostrakel::DiveLogEntry entry, bool isNew, bool fromPlan,
                             OnSave onSave, QWidget* parent)
    : QDialog(parent), store_(store), entry_(std::move(entry)), opened_(entry_), isNew_(isNew),
      fromPlan_(fromPlan), logOn_(ostrakel::Fix181Gate::logOn(store.defaults())),
      hasProfile_(store.diveLog().diveProfileFor(entry_).has_value()), onSave_(std::move(onSave)) {
    setObjectName("log.editor");
    setWindowTitle(q(text(isNew_ ? 586 : 574)));
    setFixedWidth(sheetWidth);
    resize(sheetWidth, 760);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* title = new QLabel(q(text(isNew_ ? 586 : 574)), this);
    title->setObjectName("log.title");
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.35);
    titleFont.setBold(true);
    title->setFont(titleFont);
    column->addWidget(title);

    auto* source = new QLabel(q(entry_.sourceLabel()), this);
    source->setObjectName("log.source");
    TextStyles::caption(source);
    column->addWidget(source);

    // The planned line is taken from the notes once, as the sheet opens. Later typing in the notes
    // field does not change it, so the diver keeps the plan's wording in view while rewriting the
    // notes.
    if (fromPlan_ && logOn_) {
        const std::string line = firstLine(entry_.notes);
        if (!line.empty()) {
            auto* planned = new QLabel(q(line), this);
            planned->setObjectName("log.plannedNote");
            planned->setWordWrap(true);
            TextStyles::caption(planned);
            planned->setStyleSheet(orange);
            column->addWidget(planned);
        }
    }

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("log.scroll");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The form is built before the buttons, so `saveButton_` has no button yet while `buildForm`
    // runs. Its state is set by the `edited()` call at the end of the constructor.
    scroll->setWidget(buildForm());
    column->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(q(text(579)), this);
    cancel->setObjectName("log.cancel");
    // `reject` is virtual, so this reaches the override below and Cancel asks about unsaved
    // changes just as Escape does.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    saveButton_ = new QPushButton(q(text(578)), this);
    saveButton_->setObjectName("log.save");
    // No default button: Return in a field must not save the whole entry.
    cancel->setAutoDefault(false);
    saveButton_->setAutoDefault(false);
    connect(saveButton_, &QPushButton::clicked, this, &DiveLogEditor::save);
    buttons->addWidget(cancel);
    buttons->addWidget(saveButton_);
    column->addLayout(buttons);
    // Runs once all the parts exist: it sets whether Save is enabled, fills the model notes and
    // decides on the comparison note. It has to come before `opened_` is taken again, so that
    // nothing it touches counts as an edit.
    edited();
    // What the form made of the entry while it was built is no change of the diver's.
    opened_ = entry_;
}

// Closes at once when the draft equals `opened_`, so a value changed and then put back raises no
// question. If `confirmDiscard` is set, its answer decides on the spot; otherwise the question
// inside the sheet is put up and the closing waits for its answer.
void DiveLogEditor::reject() {
    if (entry_ == opened_) {
        QDialog::reject();
        return;
    }
    if (confirmDiscard) {
        if (confirmDiscard()) {
            QDialog::reject();
        }
        return;
    }
    askDiscard();
}

void DiveLogEditor::askDiscard() {
    // The sheet is modal itself: its question stands inside it, never as a box over it.
    if (discardAsk_ && discardAsk_->isVisible()) {
        return;
    }
    auto* question = new InlineQuestion(this, q(text(isNew_ ? 586 : 574)), q(text(12620)));
    question->setObjectName(QStringLiteral("log.discard"));
    auto* keep = question->addButton(q(text(12622)));
    keep->setObjectName(QStringLiteral("log.discard.no"));
    auto* discard = question->addButton(q(text(12621)));
    discard->setObjectName(QStringLiteral("log.discard.yes"));
    // Over the buttons' row, clear of the title and the fields typed in; Escape keeps editing.
    question->setEscapeAnswer(keep);
    question->keepToFoot();
    connect(question, &InlineQuestion::answered, this, [this, discard](QPushButton* button) {
        // Forgotten first, so that a later attempt to close can ask again.
        discardAsk_ = nullptr;
        if (button == discard) {
            // Calls the base class by name: the override would find the same unsaved changes and
            // ask once more instead of closing.
            QDialog::reject();
        }
    });
    discardAsk_ = question;
    question->ask();
    // Enter keeps the edits: only a deliberate "Discard" throws them away.
    keep->setFocus();
}

// With no default button, Return and Enter would do nothing on a focused button, so they click it
// here. The key is accepted in either case and does not reach `QDialog`. Other keys go on to it,
// which is how Escape arrives at `reject`. A disabled Save stays inert, as `click` does nothing on
// a disabled button.
void DiveLogEditor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget())) {
            button->click();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Builds the rows and wires them to the draft. Handlers write the new value into `entry_` straight
// away and then call `edited()`, so Save has nothing to collect from the fields. A new field
// should follow the same pattern, or its change would neither refresh the notes nor re-check the
// entry. The fields are filled before their signals are connected, so showing a value does not
// write it back.
QWidget* DiveLogEditor::buildForm() {
    auto* body = new QWidget;
    body->setObjectName("log.form");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(14);
    auto* form = new QFormLayout;
    form_ = form;
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // A note a model choice brings sits below the rows it is about: above them, it pushed every
    // field down under the pointer as it came.
    const auto noteLine = [body](const char* name) {
        auto* note = new QLabel(body);
        note->setObjectName(name);
        note->setWordWrap(true);
        note->setVisible(false);
        TextStyles::caption(note);
        return note;
    };
    // Both notes are made here but placed further down, the first after the suit rows and the
    // second after the gas use section. They stay hidden until `edited()` has a line for them.
    undersuitNote_ = noteLine("log.undersuitNote");
    modelsNote_ = noteLine("log.modelsNote");
    column->addLayout(form);

    auto* date = new QDateTimeEdit(body);
    dateField_ = date;
    date->setObjectName("log.date");
    DateForms::setUp(*date, true);
    date->setCalendarPopup(true);
    // The finite and range checks come before the cast, because converting a NaN or a huge double
    // to an integer is undefined. Rounding down keeps dates before 1970 in the right second: -0.5
    // becomes -1, where a plain cast would give 0.
    const double seconds = entry_.date.secondsSince1970();
    // A date that is no usable number shows today until the diver picks one.
    date->setDateTime(std::isfinite(seconds) && std::abs(seconds) < 1e12
                          ? QDateTime::fromSecsSinceEpoch(static_cast<qint64>(std::floor(seconds)))
                          : QDateTime::currentDateTime());
    dateProblem_ = new FieldNote(date);
    dateProblem_->setObjectName("log.dateProblem");
    // Connected after the date is shown, so merely opening the sheet leaves the stored date as it
    // was, seconds and fractions included. The refusal appears while the diver edits, but the date
    // is still written to the draft; `save()` is what stops it.
    connect(date, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& when) {
        entry_.date =
            ostrakel::Date::fromSecondsSince1970(static_cast<double>(when.toSecsSinceEpoch()));
        dateProblem_->say(dateRefusal(when));
        edited();
    });
    form->addRow(rowLabel(548, body), date);

    auto* site = new QLineEdit(q(entry_.site), body);
    site->setObjectName("log.site");
    site->setMinimumWidth(320);
    // `textEdited` fires for typing only, not for `setText`.
    connect(site, &QLineEdit::textEdited, this, [this](const QString& typed) {
        entry_.site = typed.toStdString();
        edited();
    });
    form->addRow(rowLabel(549, body), site);

    auto* depth = numberField(1, 0, 400, 1, {}, ostrakel::UnitQuantity::depth, entry_.maxDepthM,
                              "log.maxDepth", body);
    connect(depth, &NumField::valueEdited, this, [this](double m) {
        entry_.maxDepthM = m;
        edited();
    });
    form->addRow(rowLabel(550, body), depth);

    // What Save refused lies over the form beside the depth: no row moves as it comes or goes.
    problemLine_ = new FieldNote(depth);
    problemLine_->setObjectName("field-problem");

    auto* average = numberField(1, 0, 400, 1, {}, ostrakel::UnitQuantity::depth,
                                entry_.avgDepthM.value_or(0), "log.avgDepth", body);
    // An average or temperature never logged stays empty: a 0 shown there reads as 0 m or
    // 32 °F logged.
    if (!entry_.avgDepthM) {
        average->setUnknown(QStringLiteral("—"));
    }
    connect(average, &NumField::valueEdited, this, [this](double m) {
        // Zero stands for "not logged" here: typing 18 stores 18, typing 0 takes the average out
        // of the entry. The temperature below has no such rule, because 0 °C is a real reading.
        entry_.avgDepthM = m > 0 ? std::optional<double>(m) : std::nullopt;
        edited();
    });
    form->addRow(rowLabel(881, body), average);

    // Stored in degrees Celsius, shown in the unit system's degrees.
    auto* temperature = numberField(1, -5, 40, 0, {}, ostrakel::UnitQuantity::temperature,
                                    entry_.minTempC.value_or(0), "log.minTemp", body);
    if (!entry_.minTempC) {
        temperature->setUnknown(QStringLiteral("—"));
    }
    connect(temperature, &NumField::valueEdited, this, [this](double c) {
        entry_.minTempC = c;
        edited();
    });
    form->addRow(rowLabel(587, body), temperature);

    // The upper end, 1440 minutes, is 24 hours.
    auto* duration = numberField(1, 0, 1440, 0, text(577), std::nullopt, entry_.durationMin,
                                 "log.duration", body);
    connect(duration, &NumField::valueEdited, this, [this](double minutes) {
        entry_.durationMin = minutes;
        edited();
    });
    form->addRow(rowLabel(588, body), duration);

    auto* mode =
        new ChoiceChips({{q(text(openCircuitText)), static_cast<int>(ostrakel::BreathingMode::oc)},
                         {QStringLiteral("CCR"), static_cast<int>(ostrakel::BreathingMode::ccr)}},
                        static_cast<int>(entry_.mode), body);
    mode->setObjectName("log.mode");
    mode->setStem("log.mode");
    connect(mode, &ChoiceChips::selectionWritten, this, [this, mode](const QVariant& value) {
        mode->setSelection(value);
        const auto chosen = static_cast<ostrakel::BreathingMode>(value.toInt());
        // Choosing the current mode again changes nothing, so the gas use section is not rebuilt
        // for it.
        if (chosen == entry_.mode) {
            return;
        }
        entry_.mode = chosen;
        // A change of mode needs `rebuild()`, the heavier call also used when cylinders are
        // accepted; ordinary edits reach the section through `refresh()` in `edited()`. `gasUse_`
        // is created further down in this method, before the diver can touch the chips.
        gasUse_->rebuild();
        edited();
    });
    form->addRow(rowLabel(589, body), mode);

    auto* gases = new QLineEdit(body);
    gases->setText(gasesText(entry_.gases));
    gases->setObjectName("log.gases");
    gases->setMinimumWidth(320);
    // The typed text stays as typed (a trailing comma included) while the list follows it.
    connect(gases, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // The list is replaced whole on every keystroke, so a half-typed name is in the draft
        // until the next key.
        entry_.gases = gasesFrom(typed);
        edited();
    });
    form->addRow(rowLabel(553, body), gases);

    suit_ = new ChoiceChips({{q(text(532)), static_cast<int>(ostrakel::SuitType::wet)},
                             {q(text(533)), static_cast<int>(ostrakel::SuitType::dry)}},
                            static_cast<int>(entry_.suit), body);
    suit_->setObjectName("log.suit");
    suit_->setStem("log.suit");
    connect(suit_, &ChoiceChips::selectionWritten, this, [this](const QVariant& value) {
        entry_.suit = static_cast<ostrakel::SuitType>(value.toInt());
        showSuit();
        edited();
    });
    form->addRow(rowLabel(531, body), suit_);

    // Both suit fields always exist and keep their values; `showSuit()` only picks the row to
    // show. Switching from wet to dry and back therefore loses neither number.
    wetsuit_ =
        numberField(1, 1, 12, 0, text(538), std::nullopt, entry_.wetsuitMm, "log.wetsuit", body);
    connect(wetsuit_, &NumField::valueEdited, this, [this](double mm) {
        entry_.wetsuitMm = mm;
        edited();
    });
    wetsuitLabel_ = rowLabel(22103, body);
    form->addRow(wetsuitLabel_, wetsuit_);
    undersuit_ = numberField(50, 50, 600, 0, text(539), std::nullopt, entry_.undersuitG,
                             "log.undersuitG", body);
    connect(undersuit_, &NumField::valueEdited, this, [this](double g) {
        entry_.undersuitG = g;
        edited();
    });
    undersuitLabel_ = rowLabel(535, body);
    form->addRow(undersuitLabel_, undersuit_);

    // The draft holds kilograms, and only the field works in pounds. The limits match: 40 kg is
    // about 88.2 lb, hence 88. `weightShown` converts for display, and the handler turns the typed
    // number back with `weightRead` before storing it.
    const bool lb = imperialWeights();
    weights_ =
        numberField(0.5, 0, lb ? 88 : 40, 1, ostrakel::LogFix181::weightUnit(), std::nullopt,
                    lb ? ostrakel::LogFix181::weightShown(entry_.weightsKg) : entry_.weightsKg,
                    "log.weights", body);
    connect(weights_, &NumField::valueEdited, this, [this](double value) {
        entry_.weightsKg = imperialWeights() ? ostrakel::LogFix181::weightRead(value) : value;
        edited();
    });
    form->addRow(rowLabel(536, body), weights_);
    // Must follow the `addRow` calls for both suit fields, since a row can be hidden only once it
    // is in the form layout.
    showSuit();

    // These extra rows exist only with the cylinder catalogue switched on; `edited()` therefore
    // tests the pointer before refreshing them.
    if (ostrakel::Cylinders::isOn(store_.defaults())) {
        undersuitFields_ = new LogUndersuitFields(entry_, form, body);
        connect(undersuitFields_, &LogUndersuitFields::changed, this, &DiveLogEditor::edited);
    }

    column->addWidget(undersuitNote_);

    // Offers are made for a blank new entry only: one drafted from the plan or already in the log
    // has its own data, which the kit should not replace.
    if (isNew_ && !fromPlan_ && logOn_) {
        if (auto* offers = buildKitOffers()) {
            column->addWidget(offers);
        }
    }

    auto* notesLabel = rowLabel(555, body);
    column->addWidget(notesLabel);
    auto* notes = new QPlainTextEdit(q(entry_.notes), body);
    notes->setObjectName("log.notes");
    // Tab goes on to the next field, as in every other text box of the application.
    notes->setTabChangesFocus(true);
    // Sized in text lines so that it follows the font: from three to six, plus 12 pixels. With a
    // line spacing of 16 that is 60 to 108 pixels; longer notes scroll.
    const int line = notes->fontMetrics().lineSpacing();
    notes->setMinimumHeight(line * 3 + 12);
    notes->setMaximumHeight(line * 6 + 12);
    connect(notes, &QPlainTextEdit::textChanged, this, [this, notes] {
        entry_.notes = notes->toPlainText().toStdString();
        edited();
    });
    column->addWidget(notes);

    // Needs the finished gases and mode in `entry_`. Its `changed` signal leads to `edited()`,
    // which calls its `refresh()` in turn, so a refresh must not itself report a change.
    gasUse_ = new GasUseSection(store_, entry_, body);
    connect(gasUse_, &GasUseSection::changed, this, &DiveLogEditor::edited);
    column->addWidget(gasUse_);
    column->addWidget(modelsNote_);

    // Gets the dive's identifier and not the draft, and is not connected to `edited()`. What is
    // done in it plays no part in the comparison with `opened_`.
    auto* trip = new DiveTripSection(store_.trips().tripUI(), entry_.id.lowercaseText(), body);
    column->addWidget(trip);

    // Always created and placed; `showCompareNote()` decides after each edit whether it is seen
    // and what it says.
    compareNote_ = new QWidget(body);
    compareNote_->setObjectName("log.compareNote");
    auto* noteColumn = new QVBoxLayout(compareNote_);
    noteColumn->setContentsMargins(0, 0, 0, 0);
    auto* noteHeader = new QLabel(
        q(ostrakel::FourSectionNav::text("fsCompare", ostrakel::I18n::language())), compareNote_);
    TextStyles::headline(noteHeader);
    noteColumn->addWidget(noteHeader);
    compareNoteText_ = new QLabel(compareNote_);
    compareNoteText_->setObjectName(q(std::string(ostrakel::FourSectionNav::anchorCompare)));
    compareNoteText_->setWordWrap(true);
    compareNoteText_->setForegroundRole(QPalette::PlaceholderText);
    noteColumn->addWidget(compareNoteText_);
    column->addWidget(compareNote_);

    if (hasProfile_) {
        column->addWidget(buildCompare());
    }
    column->addStretch(1);
    return body;
}

// Returns null when there is no kit offer or when it has neither a suit nor cylinders, so the form
// gets no empty box. The box is made without a parent and gets one when `buildForm` adds it to the
// column.
QWidget* DiveLogEditor::buildKitOffers() {
    const auto offer = ostrakel::LogFix181::kitOffer(store_.equipment());
    if (!offer || (!offer->hasSuit && offer->cylinders.empty())) {
        return nullptr;
    }
    auto* box = new QWidget;
    box->setObjectName("log.kitOffers");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const auto line = [box, column](const std::string& why, const char* name,
                                    std::function<void()> take) {
        // Set aside, the offer leaves the entry as it is.
        auto* proposal = new ProposalLine(q(why), std::move(take), {}, box);
        proposal->setStem(QString::fromLatin1(name));
        column->addWidget(proposal);
    };
    if (offer->hasSuit) {
        // The lambda keeps its own copy of the offer, as the local one is gone long before the
        // diver answers.
        line(ostrakel::LogFix181::suitWhy(*offer), "log.offer.suit", [this, offer = *offer] {
            ostrakel::LogFix181::acceptSuit(offer, entry_);
            // `acceptSuit` changes the draft behind the controls' backs, so the suit, both suit
            // numbers and the ballast are read again from `entry_`; without this they would go on
            // showing the old values.
            suit_->setSelection(static_cast<int>(entry_.suit));
            wetsuit_->setValue(entry_.wetsuitMm);
            undersuit_->setValue(entry_.undersuitG);
            showSuit();
            showWeights();
            edited();
        });
    }
    if (!offer->cylinders.empty()) {
        line(ostrakel::LogFix181::cylindersWhy(*offer), "log.offer.cylinders",
             [this, offer = *offer] {
                 ostrakel::LogFix181::acceptCylinders(offer, entry_);
                 gasUse_->rebuild();
                 // The gases field is a local of `buildForm`, so it is looked up by its object
                 // name; renaming it there would silently stop this update. `setText` does not
                 // emit `textEdited`, so the shown names are not parsed back into the draft.
                 if (auto* gases = findChild<QLineEdit*>("log.gases")) {
                     gases->setText(gasesText(entry_.gases));
                 }
                 edited();
             });
    }
    return box;
}

// Lets the diver link the logged dive to a saved plan and shows the comparison under the picker.
// It is built only when the dive had a recorded profile as the sheet opened.
QWidget* DiveLogEditor::buildCompare() {
    auto* box = new QWidget;
    box->setObjectName("log.compare");
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* header = new QLabel(q(text(2284)), box);
    TextStyles::headline(header);
    column->addWidget(header);
    auto* picker = new QComboBox(box);
    picker->setObjectName("log.comparePlan");
    picker->setAccessibleName(q(text(11802)));
    picker->addItem(q(text(11801)), QString());
    for (const auto& plan : store_.saved()) {
        picker->addItem(q(ostrakel::PlanCodes::shownName(plan)), q(plan.id.text()));
    }
    // `findData` gives -1 when the linked plan is no longer among the saved ones, and the picker
    // then rests on its first row. The draft keeps its link all the same, because setting the
    // index by code does not emit `activated`.
    const int current = entry_.planId ? picker->findData(q(entry_.planId->text())) : 0;
    picker->setCurrentIndex(std::max(current, 0));
    column->addWidget(picker);
    auto* holder = new QWidget(box);
    auto* holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(holder);
    // Empties the holder and fills it again for the plan now linked. It stays empty without a
    // link, when the plan is not among the saved ones, or when that plan has no `vizu` part or the
    // dive no profile. The handler below must store the new link before calling it, as it reads
    // `entry_.planId`.
    const auto showBody = [this, holder, holderColumn] {
        Rebuild::clear(holderColumn);
        if (!entry_.planId) {
            return;
        }
        const auto profile = store_.diveLog().diveProfileFor(entry_);
        for (const auto& plan : store_.saved()) {
            if (plan.id == *entry_.planId) {
                if (plan.vizu && profile) {
                    auto* compare = new VizuCompareBody(
                        store_.calcPool(), store_.timing().checkTimeout, plan, *profile, holder);
                    compare->setObjectName("log.compareBody");
                    holderColumn->addWidget(compare);
                }
                return;
            }
        }
    };
    showBody();
    connect(picker, &QComboBox::activated, this, [this, picker, showBody](int at) {
        const auto id = ostrakel::Uuid::parse(picker->itemData(at).toString().toStdString());
        entry_.planId = id;
        showBody();
        edited();
    });
    return box;
}

bool DiveLogEditor::imperialWeights() const {
    // Ballast follows the unit system like every other number of the entry.
    return ostrakel::Units::isImperial();
}

// Shows the row of the suit type in the draft and hides the other. `setRowVisible` takes the label
// along with the field, which hiding the field alone would not do.
void DiveLogEditor::showSuit() {
    const bool wet = entry_.suit == ostrakel::SuitType::wet;
    form_->setRowVisible(wetsuit_, wet);
    form_->setRowVisible(undersuit_, !wet);
}

void DiveLogEditor::showWeights() {
    weights_->setValue(imperialWeights() ? ostrakel::LogFix181::weightShown(entry_.weightsKg)
                                         : entry_.weightsKg);
}

// Decides on the note from three things: the typed site name, whether the linked plan has a `vizu`
// part, and the names of the stored sites that count as such. It runs on every edit, since a
// keystroke in the site field can change the answer. With the feature switched off, `note` stays
// empty and the box is hidden.
void DiveLogEditor::showCompareNote() {
    std::optional<ostrakel::FourSectionNav::CompareNote> note;
    if (ostrakel::FourSectionNav::isEnabled(store_.defaults())) {
        bool linkedVizu = false;
        if (entry_.planId) {
            for (const auto& plan : store_.saved()) {
                if (plan.id == *entry_.planId) {
                    linkedVizu = plan.vizu.has_value();
                    break;
                }
            }
        }
        std::vector<std::string> vizuSites;
        for (const auto& record : store_.sites()) {
            ostrakel::DiveSite site;
            const ostrakel::AnyJSON value = record.value();
            if (const auto* name = value.find("name")) {
                if (const auto* text = name->asString()) {
                    site.name = *text;
                }
            }
            // A site record with no type, or one this program does not know, counts as `other`; a
            // missing name leaves the site unnamed. Neither stops the loop.
            site.type = ostrakel::SiteType::other;
            if (const auto* type = value.find("type")) {
                if (const auto* text = type->asString()) {
                    site.type = ostrakel::fromRawValue<ostrakel::SiteType>(*text).value_or(
                        ostrakel::SiteType::other);
                }
            }
            if (const auto* chosen = value.find("typeChosen")) {
                site.typeChosen = chosen->asBool() && *chosen->asBool();
            }
            if (ostrakel::VizuSites::isVizu(site)) {
                vizuSites.push_back(site.name);
            }
        }
        note = ostrakel::FourSectionNav::compareNote(
            ostrakel::FourSectionNav::isVizuDive(entry_.site, linkedVizu, vizuSites), hasProfile_);
    }
    compareNote_->setVisible(note.has_value());
    if (note) {
        compareNoteText_->setText(q(ostrakel::FourSectionNav::text(
            ostrakel::FourSectionNav::textId(*note), ostrakel::I18n::language())));
    }
}

// The one place that brings the sheet in line with the draft; handlers call it after writing to
// `entry_`. It shows state but raises no new refusal: those are left to `save()`, so the diver is
// not interrupted while typing. The pointer tests cover parts that are optional or not yet built.
void DiveLogEditor::edited() {
    if (saveButton_) {
        saveButton_->setEnabled(entry_.isValid());
    }
    // A refusal the diver has since mended goes at once.
    if (problem_ && problemLine_) {
        // Repeats the checks of `save()` with the same arguments. The two must stay alike, or a
        // refusal would vanish while Save still refuses, or remain after the entry is mended. The
        // line is cleared only when neither check finds anything.
        auto found = ostrakel::LogFix181::impossible(entry_);
        if (!found && logOn_) {
            found = ostrakel::LogFix181::problem(entry_, isNew_ && !fromPlan_);
        }
        if (!found) {
            problem_.reset();
            problemLine_->say(QString());
            problemLine_->clear();
        }
    }
    const bool catalogue = ostrakel::Cylinders::isOn(store_.defaults());
    const auto note = [](QLabel* label, const std::optional<std::string>& line) {
        if (label) {
            label->setText(line ? q(*line) : QString());
            label->setVisible(line.has_value());
        }
    };
    note(undersuitNote_, ostrakel::CylinderLogText::undersuit(entry_, catalogue));
    note(modelsNote_, ostrakel::CylinderLogText::models(entry_, catalogue));
    if (undersuitFields_) {
        undersuitFields_->refresh();
    }
    if (compareNote_) {
        showCompareNote();
    }
    if (gasUse_) {
        gasUse_->refresh();
    }
}

// Asks before saving a dive dated in the future. True means `save()` must stop, because the
// question is up; false means nothing stands in the way. With the clock at 12:00, 12:10 lies
// within the 15 minutes and passes, while 12:20 is asked about.
bool DiveLogEditor::askFutureDate() {
    // A few minutes ahead is a clock, not a date typed wrong.
    constexpr double slackS = 15 * 60;
    const double when = entry_.date.secondsSince1970();
    const double now = static_cast<double>(QDateTime::currentSecsSinceEpoch());
    // A logged dive's date left as it was stored was taken when it was first saved. The field
    // shows whole minutes: a stored date with seconds, retyped as shown, is the same date.
    const double minute = std::floor(when / 60);
    const bool storedDate = !isNew_ && minute == std::floor(opened_.date.secondsSince1970() / 60);
    // Written as a negated "greater than" so that a date which is NaN raises no question.
    // `futureKept_` lets through just the minute the diver confirmed: changing the date to another
    // future minute brings the question back.
    if (!(when > now + slackS) || futureKept_ == minute || storedDate) {
        return false;
    }
    if (futureAsk_ && futureAsk_->isVisible()) {
        return true;
    }
    const QString shown = DateForms::dateTime(entry_.date);
    auto* question =
        new InlineQuestion(this, q(ostrakel::I18n::text(ostrakel::TextId{19854})),
                           q(ostrakel::I18n::text(ostrakel::TextId{19851}, shown.toStdString())));
    question->setObjectName(QStringLiteral("log.future"));
    auto* keep = question->addButton(q(ostrakel::I18n::text(ostrakel::TextId{19852})));
    keep->setObjectName(QStringLiteral("log.future.save"));
    question->addButton(q(ostrakel::I18n::text(ostrakel::TextId{19853})))
        ->setObjectName(QStringLiteral("log.future.change"));
    connect(question, &InlineQuestion::answered, this, [this, keep, minute](QPushButton* button) {
        futureAsk_ = nullptr;
        if (button == keep) {
            futureKept_ = minute;
            // Save runs again from the event loop, after the question has finished reporting its
            // answer, instead of closing the sheet from inside that signal. It goes through all
            // its checks once more and this time passes the date, as `futureKept_` is already set.
            QTimer::singleShot(0, this, &DiveLogEditor::save);
        } else if (dateField_) {
            // Focus alone leaves a field scrolled away where it was: the diver must see it.
            for (QWidget* up = dateField_->parentWidget(); up != nullptr; up = up->parentWidget()) {
                if (auto* area = qobject_cast<QScrollArea*>(up)) {
                    area->ensureWidgetVisible(dateField_);
                    break;
                }
            }
            dateField_->setFocus(Qt::OtherFocusReason);
        }
    });
    futureAsk_ = question;
    question->ask();
    return true;
}

// Checks from the plainest refusal to the softest: an invalid entry, a date out of range, an entry
// the log checks object to, and last a future date, which the diver may confirm. The question
// comes last so that nobody confirms a date only to have the entry refused for something else.
void DiveLogEditor::save() {
    if (!entry_.isValid()) {
        return;
    }
    if (const QString refused = dateRefusal(dateField_->dateTime()); !refused.isEmpty()) {
        // Said afresh at every refused Save, as the problem line is.
        dateProblem_->say(QString());
        dateProblem_->say(refused);
        dateField_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // What is impossible is refused whatever the switches say; the further checks apply only with
    // `logOn_`, and are told whether this is a blank new entry.
    auto found = ostrakel::LogFix181::impossible(entry_);
    if (!found && logOn_) {
        found = ostrakel::LogFix181::problem(entry_, isNew_ && !fromPlan_);
    }
    if (found) {
        problem_ = found->message;
        // Said afresh at every refused Save, even when the diver had let the same words go.
        problemLine_->say(QString());
        problemLine_->say(q(found->message));
        return;
    }
    if (askFutureDate()) {
        return;
    }
    // The owner's action gets the draft before the dialog closes, so it runs while the sheet still
    // exists. Without an action the sheet simply closes as accepted.
    if (onSave_) {
        onSave_(entry_);
    }
    accept();
}

} // namespace trevanor
