// The problem report form and its sheet.
#include "trevanor/shell/report_problem_view.hpp"
#include "trevanor/controls/inline_question.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_sync.hpp"

#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/guided/prov_l10n.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/profile/plan_defaults.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/sync/app_update.hpp"
#include "ostrakel/sync/report_payload.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/sync/sync_failure_text.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <cmath>
#include <fmt/format.h>

namespace trevanor {

namespace nav = ostrakel::FourSectionNav;

namespace {

// The words are looked up at the moment of the call, so a label built with them keeps the language
// that was set when the form was made.
QString T(const char* id) {
    return QString::fromStdString(nav::text(id, ostrakel::I18n::language()));
}

/// A notice of the navigation's own texts, read again in the language chosen later.
Said said(const char* id) {
    // The cast picks the overload of nav::text that takes two string views, the id and the
    // language. The function goes along with the id instead of finished words, which is what lets
    // the notice be read again later.
    return Said::named(static_cast<std::string (*)(std::string_view, std::string_view)>(&nav::text),
                       id);
}

// Walks arrays and objects to any depth and stops at the first NaN or infinity, so {"a": [1, NaN]}
// fails. Integers, strings, null and empty containers pass.
bool allFinite(const nlohmann::json& value) {
    if (value.is_number_float()) {
        return std::isfinite(value.get<double>());
    }
    if (value.is_structured()) {
        for (const auto& member : value) {
            if (!allFinite(member)) {
                return false;
            }
        }
    }
    return true;
}

// The check runs before the conversion, so one bad number anywhere drops the whole record instead
// of sending part of it.
std::optional<ostrakel::AnyJSON> fromEncoded(const nlohmann::json& encoded) {
    if (!allFinite(encoded)) {
        return std::nullopt;
    }
    return ostrakel::AnyJSON::fromJson(encoded);
}

std::string trimmed(const QPlainTextEdit* edit) {
    return edit->toPlainText().trimmed().toStdString();
}

// Gives an empty string when the body is no object, the key is absent or its value is not a
// string. A caller cannot tell these cases from a text left empty.
std::string text(const ostrakel::AnyJSON& body, const char* key) {
    if (const auto* object = body.asObject()) {
        if (const auto it = object->find(key); it != object->end()) {
            if (const auto* value = it->second.asString()) {
                return *value;
            }
        }
    }
    return {};
}

QLabel* note(const QString& words, QWidget* parent) {
    auto* label = new QLabel(words, parent);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
    return label;
}

} // namespace

// An exception from the encoder becomes "nothing" here, so refresh can call this on every
// keystroke without a try of its own. PlanInput has its own branch because its encoder is told how
// to write dates.
template <class Record>
std::optional<ostrakel::AnyJSON> ReportProblemView::any(const Record& record) {
    try {
        if constexpr (std::is_same_v<Record, ostrakel::PlanInput>) {
            return fromEncoded(ostrakel::toJson(record, ostrakel::DateCoding::store));
        } else {
            return fromEncoded(ostrakel::toJson(record));
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The template's body is in this source file, so other sources can link only to the instantiations
// named here. A further record type needs its own line.
template std::optional<ostrakel::AnyJSON> ReportProblemView::any(const ostrakel::PlanInput&);
template std::optional<ostrakel::AnyJSON> ReportProblemView::any(const ostrakel::PlanResult&);

// A GF pair of 30 and 70 gives "30/70" under "gf" and "ZHL-16C GF 30/70" under "model". The
// imperial flag changes only the "units" word: the breathing rate goes out as the defaults hold
// it, unconverted.
ostrakel::AnyJSON ReportProblemView::settingsJSON(const ostrakel::PlanDefaults& defaults,
                                                  bool imperial) {
    const auto gf = fmt::format("{}/{}", defaults.gfLow, defaults.gfHigh);
    const auto environment = defaults.environment();
    std::string water;
    const auto density = environment.waterDensity();
    const double rounded = density ? std::round(*density * 1000.0) / 1000.0 : 0.0;
    // Rounding to three places decides only whether the density is plausible: 0.9996 rounds to 1.0
    // and is accepted, 1.2 is not. Salt or fresh is then decided on the unrounded value, so 1.0104
    // is salt although it rounds to 1.01. A density that is absent, not finite or out of range
    // leaves the choice to the water type below.
    if (density && std::isfinite(*density) && rounded >= 1.0 && rounded <= 1.05) {
        water = *density > 1.01 ? "salt" : "fresh";
    } else {
        switch (environment.water()) {
        case ostrakel::WaterType::fresh:
            water = "fresh";
            break;
        case ostrakel::WaterType::salt:
        case ostrakel::WaterType::en13319:
            water = "salt";
            break;
        }
    }
    ostrakel::AnyJSON::Object settings;
    settings.emplace("model", "ZHL-16C GF " + gf);
    settings.emplace("gf", gf);
    settings.emplace("water", water);
    settings.emplace("units", imperial ? "imperial" : "metric");
    settings.emplace("rmv", defaults.sacBottom);
    return settings;
}

// Both the preview and send() take their content from here, so what is shown and what is sent
// follow the same rules. The plan is attached only with the consent box ticked and a plan that can
// be encoded. A result that cannot be encoded does not hold the plan back; it is passed on as
// nothing.
ostrakel::AnyJSON ReportProblemView::reportBody() const {
    const std::string version = ostrakel::AppUpdate::installedVersion();
    std::optional<ostrakel::AnyJSON> payload;
    if (consent_->isChecked()) {
        if (const auto plan = any(store_.tech())) {
            payload = ostrakel::ReportPayload::build(
                version, version, std::string(platform), plan, any(store_.plans().result()),
                settingsJSON(store_.kits().planDefaults(),
                             store_.kits().units() == ostrakel::UnitSystem::imperial));
        }
    }
    return ostrakel::ReportPayload::reportBody(trimmed(text_), trimmed(expected_), trimmed(got_),
                                               platform, version, version, payload);
}

ReportProblemView::ReportProblemView(Store& store, QWidget* parent)
    : QWidget(parent), store_(store) {
    setObjectName(QStringLiteral("report.form"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);

    auto* title = new QLabel(T("reportTitle"), this);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    title->setFont(big);
    column->addWidget(title);
    column->addWidget(note(T("reportSub"), this));

    // Builds one captioned text box and adds it to the column, so the order of the calls below is
    // the order on the page. The caption doubles as the accessible name, since the label is not
    // tied to the box.
    auto field = [&](const char* label, const char* id) {
        auto* box = new QVBoxLayout;
        box->setSpacing(4);
        box->addWidget(note(T(label), this));
        auto* edit = new QPlainTextEdit(this);
        edit->setObjectName(QString::fromLatin1(id));
        edit->setAccessibleName(T(label));
        // Without this, Tab would type a tab character and the keyboard could not leave the box.
        edit->setTabChangesFocus(true);
        edit->setMinimumHeight(44);
        edit->setMaximumHeight(72);
        connect(edit, &QPlainTextEdit::textChanged, this, &ReportProblemView::refresh);
        box->addWidget(edit);
        column->addLayout(box);
        return edit;
    };
    text_ = field("reportDesc", "report.text");
    expected_ = field("reportExpected", "report.expected");
    got_ = field("reportGot", "report.got");

    consent_ = new QCheckBox(T("reportConsent"), this);
    consent_->setObjectName(QStringLiteral("report.consent"));
    connect(consent_, &QCheckBox::toggled, this, &ReportProblemView::refresh);
    column->addWidget(consent_);
    column->addWidget(note(T("reportConsentNote"), this));
    noPlan_ = note(T("reportNoPlan"), this);
    noPlan_->setObjectName(QStringLiteral("report.noPlan"));
    column->addWidget(noPlan_);

    auto* previewHead = new QLabel(T("reportPreview"), this);
    QFont bold = previewHead->font();
    bold.setBold(true);
    previewHead->setFont(bold);
    column->addWidget(previewHead);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("report.preview"));
    scroll->setMinimumHeight(80);
    scroll->setMaximumHeight(220);
    scroll->setWidgetResizable(true);
    // A bar that is always there keeps the text's width constant, so the lines do not wrap anew
    // when the preview outgrows its frame.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    preview_ = new QLabel(scroll);
    preview_->setObjectName(QStringLiteral("report.preview.text"));
    preview_->setWordWrap(true);
    preview_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    preview_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A 10 point font gives 8.5; an 8 point one would give 6.8 and is held at 7. A font sized in
    // pixels reports -1 and also ends at 7.
    mono.setPointSizeF(std::max(7.0, font().pointSizeF() * 0.85));
    preview_->setFont(mono);
    preview_->setContentsMargins(6, 6, 6, 6);
    scroll->setWidget(preview_);
    column->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QString::fromStdString(ostrakel::ProvL10n::s(
                                       "Отмена", "Cancel", ostrakel::I18n::language())),
                                   this);
    connect(cancel, &QPushButton::clicked, this, &ReportProblemView::cancelled);
    send_ = new QPushButton(T("reportSend"), this);
    // The sheet finds this button by its object name to make it the default again after the
    // discard question, so the two names must stay the same.
    send_->setObjectName(QStringLiteral("report.send"));
    send_->setDefault(true);
    connect(send_, &QPushButton::clicked, this, &ReportProblemView::send);
    buttons->addWidget(cancel);
    buttons->addWidget(send_);
    column->addLayout(buttons);
    // Comes last because refresh() uses the boxes, the notice, the preview and the Send button
    // without checking them for null.
    refresh();
}

// Spaces and line breaks alone do not count, nor does a ticked consent box.
bool ReportProblemView::typed() const {
    for (const QPlainTextEdit* field : {text_, expected_, got_}) {
        if (field != nullptr && !field->toPlainText().trimmed().isEmpty()) {
            return true;
        }
    }
    return false;
}

void ReportProblemView::refresh() {
    // The same test as in reportBody(), so the notice appears just when ticking the box would
    // attach nothing. It does not depend on the box itself.
    noPlan_->setVisible(!any(store_.tech()).has_value());
    const auto shown = ostrakel::ReportPayload::serialize(reportBody());
    preview_->setText(shown.empty() ? QStringLiteral("—") : QString::fromStdString(shown));
    send_->setEnabled(!sending_ && !text_->toPlainText().trimmed().isEmpty());
}

// The body is built once and everything sent is taken from it, so the texts and the attachment
// belong to the same moment.
void ReportProblemView::send() {
    const auto body = reportBody();
    const std::string words = text(body, "text");
    // The button is disabled while the description is blank; this check holds for any other way
    // into send().
    if (words.empty()) {
        store_.say(said("reportNeedText"));
        return;
    }
    std::optional<ostrakel::AnyJSON> payload;
    if (const auto* object = body.asObject()) {
        if (const auto it = object->find("payload"); it != object->end()) {
            payload = it->second;
        }
    }
    const std::string version = ostrakel::AppUpdate::installedVersion();
    // The flag is set before refresh(), which would otherwise mark Send as enabled again. It also
    // makes the sheet refuse to close until the answer is in.
    sending_ = true;
    setEnabled(false);
    refresh();
    auto* client = &store_.sync().client();
    // The form may be deleted before the answer comes. The pointer then turns null, and only the
    // store's message is still given.
    QPointer<ReportProblemView> self(this);
    // The job works on copies and on the client alone, and reads no widget. The second function
    // does touch widgets, so it has to run on the GUI thread.
    store_.inBackground(
        [client, words, expected = text(body, "expected"), got = text(body, "got"), version,
         payload] {
            client->reportProblem(words, expected, got, platform, version, version, payload);
        },
        [self, store = &store_](const std::exception_ptr& error) {
            if (self) {
                self->sending_ = false;
                self->setEnabled(true);
                self->refresh();
            }
            // On success the sheet closes through finished(). On failure the form stays open and
            // enabled with its texts, ready for another try.
            if (!error) {
                store->say(said("reportSent"));
                if (self) {
                    emit self->finished();
                }
            } else {
                // The exception itself is kept and turned into words by this function. Rethrowing
                // it recovers its type; one not derived from std::exception yields an empty text.
                store->say(Said::failure(error, [](const std::exception_ptr& kept) {
                    try {
                        std::rethrow_exception(kept);
                    } catch (const std::exception& e) {
                        return ostrakel::syncFailureText(e);
                    } catch (...) {
                    }
                    return std::string();
                }));
            }
        });
}

ReportProblemSheet::ReportProblemSheet(Store& store, QWidget* parent)
    : QDialog(parent), form_(new ReportProblemView(store, this)) {
    setObjectName(QStringLiteral("report.sheet"));
    setWindowTitle(T("reportTitle"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(560, 640);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form_);
    // Success goes straight to accept() and so past the discard question, though the texts are
    // still in the form. Cancel goes through this class's own reject(), like Escape.
    connect(form_, &ReportProblemView::finished, this, &QDialog::accept);
    connect(form_, &ReportProblemView::cancelled, this, &ReportProblemSheet::reject);
}

void ReportProblemSheet::reject() {
    // While the report is on its way the sheet stays: a refusal must find the text still there.
    if (form_->sending()) {
        return;
    }
    if (!form_->typed()) {
        QDialog::reject();
        return;
    }
    // The sheet is modal itself: its question stands inside it, never as a box over it.
    if (discardAsk_ != nullptr && discardAsk_->isVisible()) {
        return;
    }
    auto* question = new InlineQuestion(this, T("reportTitle"),
                                        QString::fromStdString(ostrakel::I18n::text(24153)));
    question->setObjectName(QStringLiteral("report.discard"));
    auto* keep = question->addButton(QString::fromStdString(ostrakel::I18n::text(12622)));
    keep->setObjectName(QStringLiteral("report.discard.no"));
    auto* discard = question->addButton(QString::fromStdString(ostrakel::I18n::text(12621)));
    discard->setObjectName(QStringLiteral("report.discard.yes"));
    connect(question, &InlineQuestion::answered, this, [this, discard](QPushButton* button) {
        discardAsk_ = nullptr;
        if (button == discard) {
            // Calls the base class directly: this class's reject() would find the text still typed
            // and ask again.
            QDialog::reject();
            return;
        }
        if (auto* send = form_->findChild<QPushButton*>(QStringLiteral("report.send"))) {
            send->setDefault(true);
        }
    });
    connect(question, &InlineQuestion::withdrawn, this, [this] { discardAsk_ = nullptr; });
    // Stored before ask(), so the handlers above, which clear the pointer, can only run after it
    // is set.
    discardAsk_ = question;
    question->ask();
    // Enter keeps the text: only a deliberate "Discard" throws it away. The sheet's own default
    // ("Send") would otherwise take the key.
    keep->setDefault(true);
    keep->setFocus();
}

} // namespace trevanor
