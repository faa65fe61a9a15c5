// The community atlas texts, built in: Russian and English.
#include "ostrakel/community/atlas_text.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <fmt/format.h>

namespace ostrakel::AtlasText {

namespace {

// Holds the community texts in Russian and English and looks them up by key for the current
// interface language. One list of rows feeds two tables, each built on first use and kept from
// then on. render() picks the table, falls back from it to Russian and then to the key itself, and
// fills in the arguments. check(), severity() and fieldName() turn codes and field names from the
// data into keys. Language and unit system are read at each call, so both may change while the
// program runs.
struct Row {
    // Matched exactly, including case. Some keys are composed at run time, such as "CHECK_" plus a
    // check code in lower case or "SEV_" plus a severity in capitals, so a search for the whole
    // key may not find where a row is used; a renamed key that no longer matches shows up as raw
    // key text.
    std::string_view key;
    std::string_view en;
    // Must use the same placeholder numbers as the English text, because render() passes the same
    // arguments whichever column it reads. Their position in the sentence may differ between the
    // languages.
    std::string_view ru;
};

// clang-format off
constexpr Row rows[] = {
    {"COMMUNITY_MEMBER", "Community member", "Участник сообщества"},
    {"ATLAS_COMMUNITY", "atlas · community", "атлас · сообщество"},
    {"PAGES", "p. {0}", "с. {0}"},
    {"SOURCE", "Source: {0}", "Источник: {0}"},
    {"SURVEY_AUTHORS", "Survey/plan authors: {0}", "Авторы съёмки/плана: {0}"},
    {"LICENCE", "Licence: {0}", "Лицензия: {0}"},
    {"REVIEWED_QUALIFIED", "checked by a qualified reviewer", "проверено квалифицированным рецензентом"},
    {"REVIEWED_MODERATOR", "checked by a moderator (sources and rules), not a field check", "проверено модератором (источники и правила), не полевая проверка"},
    {"ATLAS_SEQ", "atlas revision {0}", "ревизия атласа {0}"},
    {"R_NOT_IN_PLAN", "this section is not in the plan — information only", "этого участка нет в плане — только для сведения"},
    {"R_CONNECTION", "a section connection changed — check the route yourself (“Edit route”)", "изменилась связь участков — проверьте маршрут вручную («Изменить маршрут»)"},
    {"R_REMOVED", "removed from the atlas — you can only keep yours", "значение удалено из атласа — можно только оставить своё"},
    {"R_NOT_NUMBER", "not a number — you can only keep yours", "не число — можно только оставить своё"},
    {"R_RANGE", "outside the route limits — you can only keep yours", "вне пределов маршрута — можно только оставить своё"},
    {"ATLAS_ROUTE_PLAN", "Atlas route “{0}”", "Маршрут атласа «{0}»"},
    {"REVISION_SUFFIX", "atlas {0}", "атлас {0}"},
    {"SECTION", "Section {0}", "Участок {0}"},
    {"ROUTE", "Route {0}", "Маршрут {0}"},
    {"VIZU", "Cave", "Пещера"},
    {"CHANGE_REMOVED", "removed", "удалено"},
    {"CHANGE_CHANGED", "changed", "изменено"},
    {"CHANGE_REVERTED", "reverted", "отозвано"},
    {"CHANGE_ADDED", "added", "добавлено"},
    {"REVERTED_ALERT", "⛔ An accepted edit was reverted", "⛔ Принятая правка отозвана"},
    {"F_DEPTH", "depth", "глубина"},
    {"F_LENGTH", "length", "длина"},
    {"F_CONNECTS", "connection", "связь"},
    {"F_LABEL", "label", "название"},
    {"F_SECTIONS", "route sections", "участки маршрута"},
    {"F_TEXT", "text", "текст"},
    {"F_MEDIA", "file", "файл"},
    {"F_LINK", "link", "ссылка"},
    {"F_OTHER", "data", "данные"},
    {"STATE_DRAFT", "draft", "черновик"},
    {"STATE_QUEUED", "queued to send", "в очереди на отправку"},
    {"STATE_SUBMITTED", "submitted", "отправлено"},
    {"STATE_PENDING_REVIEW", "in review", "на проверке"},
    {"STATE_NEEDS_EVIDENCE", "evidence needed", "нужны доказательства"},
    {"STATE_ACCEPTED", "accepted", "принято"},
    {"STATE_REJECTED", "rejected", "отклонено"},
    {"STATE_WITHDRAWN", "withdrawn", "отозвано"},
    {"STATE_REVERTED", "reverted by an admin", "отменено администратором"},
    {"CHECK_vizu_unknown", "The cave is not in the atlas", "Пещера неизвестна атласу"},
    {"CHECK_target_unknown", "Not a known section of this cave", "Участок не из известных участков этой пещеры"},
    {"CHECK_content_empty", "No text, files or numbers", "Нет ни текста, ни файлов, ни чисел"},
    {"CHECK_text_too_long", "Too long: title up to 200, text up to 20,000 characters", "Слишком длинно: заголовок до 200 знаков, текст до 20 000"},
    {"CHECK_basis_invalid", "Choose a basis: observation or third-party source", "Укажите основание: наблюдение или сторонний источник"},
    {"CHECK_observed_date_missing", "An observation needs the dive date (YYYY-MM-DD)", "Для наблюдения нужна дата погружения (ГГГГ-ММ-ДД)"},
    {"CHECK_observed_date_future", "The observation date is in the future", "Дата наблюдения в будущем"},
    {"CHECK_source_missing", "A third-party source needs its title", "Для стороннего источника нужно его название"},
    {"CHECK_licence_invalid", "Choose a licence from the list", "Выберите лицензию из списка"},
    {"CHECK_permission_missing", "A permission needs the rights holder and the permission text", "Для разрешения правообладателя укажите правообладателя и текст разрешения"},
    {"CHECK_attribution_invalid", "Public attribution needs a public name (up to 80 characters)", "С согласием на подпись нужно публичное имя (до 80 знаков)"},
    {"CHECK_personal_email", "Remove the e-mail address", "Уберите адрес e-mail из текста и имени"},
    {"CHECK_coordinates_in_text", "Looks like coordinates — coordinates are not accepted", "В тексте похоже на координаты — координаты не принимаются; рецензент попросит их убрать"},
    {"CHECK_attachment_type", "File refused: JPEG, PNG, WebP or PDF only", "Файл не принят: только JPEG, PNG, WebP или PDF"},
    {"CHECK_attachment_too_large", "File too large: image 15 MB, PDF 25 MB", "Файл слишком большой: изображение до 15 МБ, PDF до 25 МБ"},
    {"CHECK_attachment_too_many", "At most 10 files", "Не больше 10 файлов"},
    {"CHECK_duplicate_attachment", "This file is already published for this cave", "Такой файл уже опубликован для этой пещеры"},
    {"CHECK_duplicate_text", "This text is already published for this cave", "Такой текст уже опубликован для этой пещеры"},
    {"CHECK_unit_invalid", "Units: depth and length in m or ft; a connection has none", "Единицы: глубина и длина — м или футы; у связи единиц нет"},
    {"CHECK_value_out_of_range", "Out of range (depth 0–400 m, length 0–50,000 m)", "Значение вне пределов (глубина 0–400 м, длина 0–50 000 м)"},
    {"CHECK_numeric_needs_source", "A number without a traceable source — the reviewer decides", "Число без прослеживаемого источника (нужна съёмка или сторонний источник) — решит рецензент"},
    {"CHECK_estimate_not_navigation", "An estimate never becomes navigation data", "Оценка никогда не станет навигационными данными"},
    {"CHECK_contradicts_accepted", "Differs from the accepted value — needs a qualified reviewer and evidence", "Расходится с принятым значением — нужен квалифицированный рецензент и доказательства"},
    {"CHECK_depth_exceeds_known", "Deeper than the cave's known depth — needs a qualified reviewer", "Глубже известной глубины пещеры — нужен квалифицированный рецензент"},
    {"CHECK_unknown_connection", "A connection not in the accepted topology", "Связь с участком, которой нет в принятой топологии"},
    {"CHECK_stale_base", "The data changed after you opened it — the reviewer compares with the new version", "Данные изменились после того, как вы их открыли — рецензент сверит с новой версией"},
    {"CHECK_rights_blocked", "This cave's plans need an open licence — it will not be published", "Планы этой пещеры нельзя распространять без открытой лицензии — не будет опубликовано"},
    {"CHECK_link_only_attachment", "“Link only” does not allow files — send the link without the file", "Лицензия «только ссылка» не позволяет распространять файлы — отправьте ссылку без файла"},
    {"SEV_BLOCK", "Cannot be sent", "Нельзя отправить"},
    {"SEV_HOLD", "Can be sent, will not be published", "Можно отправить, но не будет опубликовано"},
    {"SEV_CONFLICT", "The reviewer decides", "Решит рецензент"},
    {"SEV_INFO", "Note", "Справка"},
    {"COMMUNITY_TITLE", "Community", "Сообщество"},
    {"COMMUNITY_HINT", "Contributions accepted by a moderator. Reference only: nothing here reaches a calculation by itself.", "Дополнения участников, принятые модератором. Это справка: ничего из неё не попадает в расчёт автоматически."},
    {"COMMUNITY_EMPTY", "No published contributions yet.", "Опубликованных дополнений пока нет."},
    {"COMMUNITY_SYNC", "Update community data", "Обновить данные сообщества"},
    {"SYNC_DONE", "Atlas data updated: revision {0}", "Данные атласа обновлены: ревизия {0}"},
    {"SYNC_OFFLINE", "Offline — showing saved data (revision {0})", "Нет связи — показаны сохранённые данные (ревизия {0})"},
    {"SYNC_ERROR", "Could not update atlas data: {0}", "Не удалось обновить данные атласа: {0}"},
    {"SYNC_UNSUPPORTED", "The server sent a newer data version — update the app. Saved data unchanged.", "Сервер прислал данные новой версии — обновите приложение. Сохранённые данные не изменены."},
    {"CONTRIBUTOR", "Contributed by: {0}", "Автор дополнения: {0}"},
    {"STATUS_MODERATED", "Status: checked by a moderator (sources and rules), not a field check", "Статус: проверено модератором (источники и правила), не полевая проверка"},
    {"STATUS_QUALIFIED", "Route numbers: checked by a qualified reviewer", "Числа маршрута: проверено квалифицированным рецензентом"},
    {"BASIS_OBSERVATION", "Observation {0}", "Наблюдение {0}"},
    {"BASIS_THIRD_PARTY", "Third-party source", "Сторонний источник"},
    {"BASIS_CATALOG", "Atlas catalogue", "Каталог атласа"},
    {"KIND_TEXT", "Text", "Текст"},
    {"KIND_PHOTO", "Photo", "Фото"},
    {"KIND_MAP", "Map", "Карта"},
    {"KIND_THIRD_PARTY_PLAN", "Third-party plan", "Сторонний план"},
    {"KIND_CORRECTION", "Correction", "Исправление"},
    {"KIND_LINK", "Link", "Ссылка"},
    {"KIND_NUMBERS", "Route numbers", "Числа маршрута"},
    {"KIND_PLAN", "Plan", "План"},
    {"MEDIA_OPEN", "Open file", "Открыть файл"},
    {"MEDIA_LINK_ONLY", "The file is not redistributed — link to the source only", "Файл не распространяется — только ссылка на источник"},
    {"COMPLAIN", "Report a problem", "Сообщить о проблеме"},
    {"COMPLAIN_REASON", "What is wrong with this addition?", "Что не так с этим дополнением?"},
    {"COMPLAIN_SENT", "Report sent. Thank you.", "Сообщение отправлено. Спасибо."},
    {"COMPLAIN_SEND", "Send report", "Отправить сообщение"},
    {"MINE_TITLE", "My additions", "Мои дополнения"},
    {"MINE_STATE", "State: {0}", "Состояние: {0}"},
    {"MINE_ERROR", "Error: {0}", "Ошибка: {0}"},
    {"MINE_UNTITLED", "Untitled addition", "Дополнение без названия"},
    {"PROPOSE", "Propose an addition", "Предложить дополнение"},
    {"PROPOSE_CLOSED", "Additions are closed for this cave", "Для этой пещеры дополнения не принимаются"},
    {"PROPOSE_INTERNAL", "This cave is kept by the atlas team; additions are not accepted", "Эту пещеру ведёт команда атласа; дополнения не принимаются"},
    {"FORM_TITLE", "Addition: {0}", "Дополнение: {0}"},
    {"FORM_KIND", "Kind of addition", "Вид дополнения"},
    {"FORM_TARGET", "Applies to", "Относится к"},
    {"TARGET_VIZU", "The whole cave", "Вся пещера"},
    {"FORM_TOPIC", "Topic", "Тема"},
    {"FORM_HEADLINE", "Title", "Заголовок"},
    {"FORM_BODY", "Text", "Текст"},
    {"FORM_WHERE_HINT", "Describe places in words, without coordinates.", "Описывайте места словами, без координат."},
    {"FORM_CORRECTS", "What it corrects", "Что исправляет"},
    {"FORM_FILES", "Files", "Файлы"},
    {"FILE_ADD", "Add file", "Добавить файл"},
    {"FILE_REMOVE", "Remove", "Убрать"},
    {"FILE_KIND", "File kind", "Вид файла"},
    {"FILE_REFUSED", "File not accepted", "Файл не принят"},
    {"FILES_STRIPPED", "Location data was removed from the files.", "Данные о местоположении удалены из файлов."},
    {"FORM_BASIS", "Basis", "Основание"},
    {"BASIS_MINE", "My observation", "Моё наблюдение"},
    {"BASIS_SOURCE", "Third-party source", "Сторонний источник"},
    {"OBSERVED_ON", "Dive date", "Дата погружения"},
    {"SRC_TITLE", "Source title", "Название источника"},
    {"SRC_AUTHORS", "Authors", "Авторы"},
    {"SRC_YEAR", "Year", "Год"},
    {"SRC_PUBLISHER", "Publisher", "Издатель"},
    {"SRC_URL", "Address (URL)", "Адрес (URL)"},
    {"SRC_PAGES", "Pages", "Страницы"},
    {"SURVEY_AUTHORS_FIELD", "Survey/plan authors", "Авторы съёмки/плана"},
    {"FORM_NUMBERS", "Route numbers", "Числа маршрута"},
    {"NUMBERS_HINT", "Depths and lengths of sections, with how they were measured.", "Глубины и длины участков и способ измерения."},
    {"NUM_ADD", "Add number", "Добавить число"},
    {"NUM_REMOVE", "Remove", "Убрать"},
    {"NUM_SECTION", "Section", "Участок"},
    {"NUM_FIELD", "Value", "Величина"},
    {"NUM_VALUE", "Number", "Число"},
    {"NUM_UNIT", "Unit", "Единица"},
    {"NUM_METHOD", "Measured by", "Способ измерения"},
    {"NUM_FT", "= {0} m", "= {0} м"},
    {"METHOD_SURVEY", "Survey", "Съёмка"},
    {"METHOD_GAUGE", "Depth gauge or computer", "Глубиномер или компьютер"},
    {"METHOD_ESTIMATE", "Estimate", "Оценка"},
    {"NO_SECTIONS", "This cave has no sections in the atlas.", "У этой пещеры нет участков в атласе."},
    {"FORM_RIGHTS", "Rights", "Права"},
    {"LIC_CC0", "CC0 (no rights reserved)", "CC0 (без ограничений)"},
    {"LIC_CC_BY", "CC BY (with attribution)", "CC BY (с указанием автора)"},
    {"LIC_CC_BY_SA", "CC BY-SA (attribution, share alike)", "CC BY-SA (с указанием автора, на тех же условиях)"},
    {"LIC_PERMISSION", "Permission of the rights holder", "Разрешение правообладателя"},
    {"LIC_LINK_ONLY", "Link only", "Только ссылка"},
    {"PERM_HOLDER", "Rights holder", "Правообладатель"},
    {"PERM_STATEMENT", "Permission text", "Текст разрешения"},
    {"FORM_SIGN", "Signature", "Подпись"},
    {"PUBLIC_NAME", "Public name", "Публичное имя"},
    {"CONSENT", "Show my public name with the addition", "Показывать моё публичное имя с дополнением"},
    {"CONSENT_HINT", "Without consent the addition is signed “Community member”.", "Без согласия дополнение подписывается «Участник сообщества»."},
    {"CHECKS_HEAD", "Checks", "Проверки"},
    {"CHECKS_OK", "No problems found", "Замечаний нет"},
    {"SAVE_DRAFT", "Save draft", "Сохранить черновик"},
    {"SUBMIT", "Send", "Отправить"},
    {"WITHDRAW", "Withdraw", "Отозвать"},
    {"CANCEL", "Cancel", "Отмена"},
    {"CLOSE", "Close", "Закрыть"},
    {"EDIT", "Edit", "Изменить"},
    {"DRAFT_SAVED", "Draft saved", "Черновик сохранён"},
    {"QUEUED", "Queued: it will be sent when online", "В очереди: будет отправлено при появлении связи"},
    {"SENT", "Sent for review", "Отправлено на проверку"},
    {"SIGN_IN_NEEDED", "Sign in to your account to send additions", "Войдите в учётную запись, чтобы отправлять дополнения"},
    {"WITHDRAWN", "Withdrawn", "Отозвано"},
    {"PIN_CHANGED", "Atlas data changed (revision {0} → {1})", "Данные атласа изменились (ревизия {0} → {1})"},
    {"PIN_UNCHANGED_NOTE", "The plan and its result are unchanged.", "План и его результат не изменены."},
    {"PIN_REVIEW", "Review and recalculate", "Пересмотреть и пересчитать"},
    {"PIN_HIDE", "Hide", "Скрыть"},
    {"PIN_LINK", "Link to atlas route “{0}”", "Привязать к маршруту атласа «{0}»"},
    {"PIN_LINKED", "The plan is linked to atlas revision {0}", "План привязан к ревизии атласа {0}"},
    {"PIN_LINK_HINT", "Linking only records which atlas data the plan is built on; your numbers do not change.", "Привязка только запоминает, на каких данных атласа построен план; ваши числа не меняются."},
    {"REVIEW_TITLE", "Review atlas data", "Пересмотр данных атласа"},
    {"REVIEW_HINT", "For each navigation value choose: adopt the atlas value or keep yours. Nothing changes without your choice.", "По каждому навигационному значению выберите: принять значение атласа или оставить своё. Без вашего выбора ничего не меняется."},
    {"ADOPT", "Adopt atlas value", "Принять значение атласа"},
    {"KEEP", "Keep mine", "Оставить моё"},
    {"REVIEW_PLAN", "In the plan: {0}", "В плане: {0}"},
    {"REVIEW_ATLAS", "In the atlas: {0}", "В атласе: {0}"},
    {"REVIEW_REFERENCE", "Reference changes (read only)", "Справочные изменения (только для чтения)"},
    {"REVIEW_APPLY", "Recalculate a new plan version", "Пересчитать новую версию плана"},
    {"REVIEW_DONE", "New plan version “{0}” created; the previous one is kept unchanged.", "Создана новая версия плана «{0}»; прежняя сохранена без изменений."},
    {"REVIEW_NEED", "Choose adopt or keep for each value ({0} left)", "Выберите для каждого значения: принять или оставить (осталось {0})"},
    {"REVIEW_NOTHING", "Nothing to adopt — the new version only updates the atlas link.", "Принимать нечего — новая версия только обновит привязку к атласу."},
    {"UNKNOWN", "unknown", "неизвестно"},
    {"DEBUG_TOGGLE", "Atlas community (test): {0}", "Сообщество атласа (тест): {0}"},
    {"ON", "on", "вкл"},
    {"OFF", "off", "выкл"},
};
// clang-format on

Table build(std::string_view Row::*column) {
    // The pointer to member selects the column, so build(&Row::ru) and build(&Row::en) run the
    // same loop over the same rows. The two tables therefore have the same keys, and a row added
    // to the list reaches both.
    Table table;
    for (const Row& row : rows) {
        table.emplace(row.key, row.*column);
    }
    return table;
}

// Changes the letters a to z and copies other bytes as they are, independent of the locale.
// Underscores stay, so "pending_review" becomes "PENDING_REVIEW", and the bytes of a multi-byte
// UTF-8 character, all above 0x7F, are not touched.
std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

// Works in place and from left to right. The text searched for must not be empty: find() would
// match again after each insertion and the loop would not end. render() meets this, as it passes
// at least "{0}".
void replaceAll(std::string& text, std::string_view what, std::string_view with) {
    // The search resumes behind the inserted text, so a replacement that contains the placeholder
    // is not expanded again. With "{0}" replaced by "a{0}", the text "x {0}" becomes "x a{0}" and
    // the loop ends; resuming at the start of the insertion would go on for ever.
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

} // namespace

// Built on the first call and kept until the program ends; the language guarantees that concurrent
// first calls build it once. Callers get a reference to the shared table, so render() may compare
// iterators from separate calls: they belong to the same object.
const Table& ru() {
    static const Table table = build(&Row::ru);
    return table;
}

// Separate from ru() and built at its own first use. In a Russian interface render() does not
// touch it, because the fallback goes to the Russian table as well.
const Table& en() {
    static const Table table = build(&Row::en);
    return table;
}

std::string render(std::string_view key, TextArgs args) {
    const Table& chosen = I18n::language() == "ru" ? ru() : en();
    std::string text;
    if (const auto it = chosen.find(key); it != chosen.end()) {
        text = it->second;
    } else if (const auto fallback = ru().find(key); fallback != ru().end()) {
        text = fallback->second;
    } else {
        // An unknown key becomes the text, which keeps a missing row visible in the interface
        // instead of leaving a gap. Arguments are still applied to it, so placeholders in the key
        // itself would be filled as well.
        text = std::string(key);
    }
    // Arguments go in by index, lowest first, each at all places where its placeholder stands:
    // "(revision {0} → {1})" with 7 and 9 becomes first "(revision 7 → {1})" and then "(revision 7
    // → 9)". A "{0}" brought in by the second argument stays, since that pass is over.
    // Placeholders without an argument stay in the text too, and surplus arguments have no effect.
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Doubled braces stand for literal ones in the format string and the inner pair takes the
        // index, so i = 1 gives "{1}".
        replaceAll(text, fmt::format("{{{}}}", i), args[i].plain());
    }
    return text;
}

std::string check(std::string_view code) {
    // The code keeps its case, unlike in severity(): "stale_base" gives "CHECK_stale_base", the
    // spelling the rows use. It is copied into a std::string first because a literal and a
    // string_view cannot be joined with +.
    std::string text = t("CHECK_" + std::string(code));
    // The bounds a check names are written in metres; the diver's fields may show feet.
    if (Units::system() == UnitSystem::imperial) {
        // The finished text is passed on, so this step has to come after the lookup. The language
        // is narrowed to "ru" or "en" by the same test as in render(), which keeps an interface
        // language such as "de" on English in both places. In the metric system the text is
        // returned as it was.
        text = Units::renderImperial(I18n::language() == "ru" ? "ru" : "en", 0, text, {});
    }
    return text;
}

// Severities arrive as lower-case words, the form canAccept() compares with, while the rows have
// them in capitals: "hold" leads to "SEV_HOLD". A name outside block, hold, conflict and info
// composes a key without a row.
std::string severity(std::string_view name) {
    return t("SEV_" + upperAscii(name));
}

// Goes by the field part of an atlas key, without the entity in front. Whole names are compared
// first and open-ended prefixes after them; these sets do not overlap, so the order of the tests
// does not change the result.
std::string fieldName(std::string_view field) {
    // Depth, length and connection are accepted with and without "section.", so "section.depthM"
    // and "depthM" lead to the same label. The comparison is exact and case-sensitive: "depthm"
    // ends up at the general label at the end.
    if (field == "section.depthM" || field == "depthM") {
        return t("F_DEPTH");
    }
    if (field == "section.lengthM" || field == "lengthM") {
        return t("F_LENGTH");
    }
    if (field == "section.connectsTo" || field == "connectsTo") {
        return t("F_CONNECTS");
    }
    // Unlike the three fields above, this one needs its prefix; a bare "label" is given the
    // general label at the end.
    if (field == "section.label") {
        return t("F_LABEL");
    }
    if (field == "route.sections") {
        return t("F_SECTIONS");
    }
    // The five characters of "text." are cut off and the rest is the topic: "text.access" asks for
    // "TOPIC_ACCESS". The prefix test guarantees at least five characters, so substr(5) cannot
    // throw; for a bare "text." it returns an empty string and the key is "TOPIC_".
    if (field.starts_with("text.")) {
        // Topic names come from the bundled atlas texts, not from the rows above, which have no
        // TOPIC_ keys; a new topic has to be added there. The interface language is handed over as
        // it is, without the narrowing to Russian or English used elsewhere here.
        const std::string topic = VizuAtlas::bundled()
                                      .text(I18n::language())
                                      .render("TOPIC_" + upperAscii(field.substr(5)), TextArgs{});
        return t("F_TEXT") + " · " + topic;
    }
    // The part after the prefix names the single file and is not used, so the files of a
    // contribution share one label. contribution() passes that part on as the file's "id" instead.
    if (field.starts_with("media.")) {
        return t("F_MEDIA");
    }
    if (field.starts_with("link.")) {
        return t("F_LINK");
    }
    // A field that matches none of the tests gets a general word, so a line built from it stays
    // readable and shows no internal name.
    return t("F_OTHER");
}

} // namespace ostrakel::AtlasText
