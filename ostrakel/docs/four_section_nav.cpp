// The model of the main window's section navigation: sections and their anchors, the section of
// a page, the new-plan chooser, the log's comparison note, site-name tests and its texts.
#include "ostrakel/docs/four_section_nav.hpp"

#include "ostrakel/docs/menu_three_actions.hpp"
#include "ostrakel/physics/gas_text_internal.hpp"
#include "ostrakel/text/plural.hpp"
#include "ostrakel/util/patterns.hpp"
#include "ostrakel/util/settings.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>

namespace ostrakel::FourSectionNav {

namespace {

constexpr std::string_view openWaterExpression =
    "(?i)(^|[^\\p{L}\\p{N}])(ow|open[\\s-]*water|открыт\\p{L}*\\s+вод\\p{L}*)(?=$|[^\\p{L}\\p{N}])";
constexpr std::string_view caveWordExpression =
    "(?i)cenote|sinkhole|blue hole|cave|cueva|grotta|höhle|grotte|пещер|сенот|карст";

/// Site names come from the diver and from imports: a name too long for the step limit simply
/// does not match.
bool matches(std::string_view pattern, std::string_view text) {
    try {
        return Patterns::find(pattern, text);
    } catch (const PatternTimeoutError&) {
        return false;
    }
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

std::string siteKey(std::string_view name) {
    return lowerCased(detail::trimBlanks(name));
}

} // namespace

bool isEnabled(const Settings& defaults) {
    return switchOn(defaults, defaultsKey);
}

bool isEnabled(std::optional<bool> flag) {
    return flag.value_or(true);
}

std::string_view anchor(Section section) {
    switch (section) {
    case Section::plan:
        return "nav.plan";
    case Section::log:
        return "nav.log";
    case Section::atlas:
        return "nav.atlas";
    case Section::trips:
        return "nav.trips";
    case Section::more:
        return "nav.more";
    }
    return "nav.more";
}

std::optional<Section> section(std::string_view page) {
    static constexpr std::array<std::pair<std::string_view, Section>, 14> pages = {{
        {"noDeco", Section::plan},
        {"ocTech", Section::plan},
        {"ccr", Section::plan},
        {"plans", Section::plan},
        {"gasSet", Section::plan},
        {"team", Section::plan},
        {"caves", Section::plan},
        {"tools", Section::plan},
        {"log", Section::log},
        {"importDives", Section::log},
        {"logTools", Section::log},
        {"marks", Section::log},
        {"trips", Section::trips},
        {"trip", Section::trips},
    }};
    for (const auto& [name, sectionOfPage] : pages) {
        if (name == page) {
            return sectionOfPage;
        }
    }
    return std::nullopt;
}

void Chooser::choose(Conditions chosen) {
    conditions = chosen;
    if (chosen == Conditions::vizu) {
        rig.reset();
    }
}

void Chooser::choose(Rig chosen) {
    if (conditions == Conditions::openWater) {
        rig = chosen;
    }
}

bool Chooser::asksRig() const {
    return conditions == Conditions::openWater;
}

bool Chooser::showsVizuNote() const {
    return conditions == Conditions::vizu;
}

bool Chooser::showsShortNdl() const {
    return conditions == Conditions::openWater && rig == Rig::openCircuit;
}

std::optional<Chooser::Destination> Chooser::destination() const {
    if (!conditions) {
        return std::nullopt;
    }
    if (*conditions == Conditions::vizu) {
        return Destination::vizu;
    }
    if (!rig) {
        return std::nullopt;
    }
    return *rig == Rig::openCircuit ? Destination::openCircuit : Destination::rebreather;
}

std::string_view textId(CompareNote note) {
    switch (note) {
    case CompareNote::openWater:
        return "fsCompareOw";
    case CompareNote::vizuNeedsProfile:
        return "fsCompareVizu";
    }
    return "fsCompareOw";
}

std::optional<CompareNote> compareNote(bool isVizu, bool hasProfile) {
    if (!isVizu) {
        return CompareNote::openWater;
    }
    if (hasProfile) {
        return std::nullopt;
    }
    return CompareNote::vizuNeedsProfile;
}

bool isVizuDive(std::string_view site, bool linkedPlanIsVizu,
                std::span<const std::string> ownVizuSiteNames) {
    if (linkedPlanIsVizu) {
        return true;
    }
    if (!saysOpenWater(site) && matches(caveWordExpression, site)) {
        return true;
    }
    const std::string key = siteKey(site);
    return !key.empty() &&
           std::any_of(ownVizuSiteNames.begin(), ownVizuSiteNames.end(),
                       [&](const std::string& name) { return siteKey(name) == key; });
}

bool saysOpenWater(std::string_view text) {
    return matches(openWaterExpression, text);
}

const BuiltInTable& table() {
    static const BuiltInTable t{
        {"fsNav", {"Разделы", "Sections", "Bereiche", "Secciones", "分区", "分區"}},
        {"fsPlan", {"План", "Plan", "Plan", "Plan", "计划", "計畫"}},
        {"fsLog", {"Журнал", "Dive log", "Logbuch", "Bitácora", "潜水日志", "潛水日誌"}},
        {"fsAtlas", {"Атлас", "Atlas", "Atlas", "Atlas", "图集", "圖集"}},
        {"fsTrips", {"Поездки", "Trips", "Reisen", "Viajes", "行程", "行程"}},
        {"fsCreatePlan",
         {"Создать план погружения", "Create a dive plan", "Tauchplan erstellen",
          "Crear un plan de inmersión", "创建潜水计划", "建立潛水計畫"}},
        {"fsCreateSub",
         {"Выберите вид погружения", "Choose the kind of dive", "Art des Tauchgangs wählen",
          "Elija el tipo de inmersión", "选择潜水类型", "選擇潛水類型"}},
        {"fsPlanTitle",
         {"План погружения", "Dive plan", "Tauchplan", "Plan de inmersión", "潜水计划",
          "潛水計畫"}},
        {"fsContinue", {"Продолжить", "Continue", "Weiter", "Continuar", "继续", "繼續"}},
        {"fsAllPlans",
         {"Все планы", "All plans", "Alle Pläne", "Todos los planes", "所有计划", "所有計畫"}},
        {"fsCondQ", {"Условия", "Conditions", "Bedingungen", "Condiciones", "条件", "條件"}},
        {"fsCondOw",
         {"Открытая вода", "Open water", "Freiwasser", "Aguas abiertas", "开放水域", "開放水域"}},
        {"fsCondVizu", {"Vizu", "Vizu", "Vizu", "Vizu", "Vizu", "Vizu"}},
        {"fsPickBoth",
         {"Выберите условия, затем открытый контур или ребризер",
          "Choose the conditions, then open circuit or rebreather",
          "Wählen Sie die Bedingungen, dann offenes System oder Rebreather",
          "Elija las condiciones y luego circuito abierto o rebreather",
          "先选择条件，再选择开放式或循环呼吸器", "先選擇條件，再選擇開放式或循環呼吸器"}},
        {"fsOpenPlanner",
         {"Открыть планировщик", "Open the planner", "Planer öffnen", "Abrir el planificador",
          "打开规划器", "開啟規劃器"}},
        {"fsShortNdl",
         {"Короткий план без декомпрессии", "Short plan without decompression",
          "Kurzer Plan ohne Dekompression", "Plan corto sin descompresión", "无减压的简短计划",
          "無減壓的簡短計畫"}},
        {"fsVizuNote",
         {"Открытый контур или ребризер выбираются в плане пещеры",
          "Choose open circuit or rebreather in the cave plan",
          "Offenes System oder Rebreather wählen Sie im Höhlenplan",
          "Elija circuito abierto o rebreather en el plan de cueva",
          "在洞穴计划中选择开放式或循环呼吸器", "在洞穴計畫中選擇開放式或循環呼吸器"}},
        {"fsCompare",
         {"Сравнить с планом", "Compare with plan", "Mit Plan vergleichen", "Comparar con el plan",
          "与计划比较", "與計畫比較"}},
        {"fsCompareOw",
         {"Сравнение с планом для открытой воды пока недоступно",
          "Comparison with the plan is not yet available for open water",
          "Der Vergleich mit dem Plan ist für Freiwasser noch nicht verfügbar",
          "La comparación con el plan aún no está disponible para aguas abiertas",
          "开放水域暂不支持与计划比较", "開放水域暫不支援與計畫比較"}},
        {"fsCompareVizu",
         {"Для сравнения с планом пещеры нужен записанный профиль погружения",
          "Comparison with a cave plan needs a recorded dive profile",
          "Der Vergleich mit einem Höhlenplan braucht ein aufgezeichnetes Tauchprofil",
          "La comparación con un plan de cueva necesita un perfil de inmersión registrado",
          "与洞穴计划比较需要已记录的潜水剖面", "與洞穴計畫比較需要已記錄的潛水剖面"}},
        {"fsCommon",
         {"Общие данные", "Common data", "Gemeinsame Daten", "Datos comunes", "通用数据",
          "通用資料"}},
        {"fsUnitsSettings",
         {"Единицы и настройки", "Units and settings", "Einheiten und Einstellungen",
          "Unidades y ajustes", "单位与设置", "單位與設定"}},
        {"fsOpenCircuit",
         {"Открытый контур", "Open circuit", "Offenes System", "Circuito abierto", "开放式呼吸",
          "開放式呼吸"}},
        {"fsRebreather",
         {"Ребризер", "Rebreather", "Rebreather", "Rebreather", "循环呼吸器", "循環呼吸器"}},
        {"fsRigAria",
         {"Открытый контур или ребризер", "Open circuit or rebreather",
          "Offenes System oder Rebreather", "Circuito abierto o rebreather", "开放式或循环呼吸器",
          "開放式或循環呼吸器"}},
        {"fsGuide",
         {"Пошаговый план", "Step-by-step plan", "Schritt-für-Schritt-Plan", "Plan paso a paso",
          "分步计划", "分步計畫"}},
        {"fsGuideSub",
         {"Шаг за шагом к правильному плану", "Step by step to the right plan",
          "Schritt für Schritt zum richtigen Plan", "Paso a paso hasta el plan correcto",
          "一步步得到合适的计划", "一步步得到合適的計畫"}},
        {"fsOther",
         {"Другие планировщики", "Other planners", "Andere Planer", "Otros planificadores",
          "其他规划器", "其他規劃器"}},
        {"fsCircuitQ",
         {"Открытый контур или ребризер?", "Open circuit or rebreather?",
          "Offenes System oder Rebreather?", "¿Circuito abierto o rebreather?",
          "开放式还是循环呼吸器？", "開放式還是循環呼吸器？"}},
        {"fsCircuitQSub",
         {"Выберите, чем вы дышите под водой", "Choose what you breathe underwater",
          "Wählen Sie, womit Sie unter Wasser atmen", "Elija con qué respira bajo el agua",
          "选择您在水下的呼吸方式", "選擇您在水下的呼吸方式"}},
        {"fsDevices", {"Устройства", "Devices", "Geräte", "Dispositivos", "设备", "裝置"}},
        {"fsLevelQ",
         {"Один уровень или несколько?", "Single level or multilevel?", "Eine Stufe oder mehrere?",
          "¿Un nivel o varios niveles?", "单一深度还是多深度？", "單一深度還是多深度？"}},
        {"fsNeedLevel",
         {"Выберите: один уровень или несколько", "Choose: single level or multilevel",
          "Wählen Sie: eine Stufe oder mehrere", "Elija: un nivel o varios niveles",
          "请选择：单一深度或多深度", "請選擇：單一深度或多深度"}},
        {"fsNeedRig",
         {"Выберите: открытый контур или ребризер", "Choose: open circuit or rebreather",
          "Wählen Sie: offenes System oder Rebreather", "Elija: circuito abierto o rebreather",
          "请选择：开放式或循环呼吸器", "請選擇：開放式或循環呼吸器"}},
        {"fsSignInNeed",
         {"Для расчёта нужен вход: это бесплатно", "Calculating needs a sign-in: it’s free",
          "Zum Berechnen ist eine Anmeldung nötig: sie ist kostenlos",
          "Para calcular hay que iniciar sesión: es gratis", "计算需要登录：免费",
          "計算需要登入：免費"}},
        {"fsTermsAccept", {"Принять", "Accept", "Akzeptieren", "Aceptar", "接受", "接受"}},
        {"fsTermsRead",
         {"Полные условия использования", "Full terms of use", "Vollständige Nutzungsbedingungen",
          "Condiciones de uso completas", "完整使用条款", "完整使用條款"}},
        {"fsHeroSub",
         {"Мастер спросит: открытый контур или ребризер, глубину, время и газы",
          "The wizard asks: open circuit or rebreather, depth, time and gases",
          "Der Assistent fragt: offenes System oder Rebreather, Tiefe, Zeit und Gase",
          "El asistente pregunta: circuito abierto o rebreather, profundidad, tiempo y gases",
          "向导会询问：开放式或循环呼吸器、深度、时间和气体",
          "精靈會詢問：開放式或循環呼吸器、深度、時間和氣體"}},
        {"fsEditPlan",
         {"Изменить план", "Edit a plan", "Plan bearbeiten", "Editar un plan", "编辑计划",
          "編輯計畫"}},
        {"fsAllMyPlans",
         {"Все мои планы", "All my plans", "Alle meine Pläne", "Todos mis planes", "我的所有计划",
          "我的所有計畫"}},
        {"fsNoPlans",
         {"Сохранённых планов пока нет", "No saved plans yet", "Noch keine gespeicherten Pläne",
          "Aún no hay planes guardados", "还没有已保存的计划", "還沒有已儲存的計畫"}},
        {"fsGuestPlans",
         {"Планы хранятся в аккаунте — войдите, чтобы увидеть свои",
          "Plans live in your account — sign in to see yours",
          "Pläne liegen in Ihrem Konto – melden Sie sich an, um Ihre zu sehen",
          "Los planes están en su cuenta: inicie sesión para ver los suyos",
          "计划保存在您的账户中——登录即可查看", "計畫儲存在您的帳戶中——登入即可查看"}},
        {"fsGearAria",
         {"Настройки, язык, обновление", "Settings, language, update",
          "Einstellungen, Sprache, Update", "Ajustes, idioma, actualización", "设置、语言、更新",
          "設定、語言、更新"}},
        {"fsUpdateCheck",
         {"Проверить обновление", "Check for update", "Nach Update suchen", "Buscar actualización",
          "检查更新", "檢查更新"}},
        {"fsUpdateLatest",
         {"У вас последняя версия ({0})", "You have the latest version ({0})",
          "Sie haben die neueste Version ({0})", "Tiene la última versión ({0})",
          "您使用的是最新版本（{0}）", "您使用的是最新版本（{0}）"}},
        {"fsUpdateAvailable",
         {"Доступна версия {0}", "Version {0} is available", "Version {0} ist verfügbar",
          "La versión {0} está disponible", "版本 {0} 可用", "版本 {0} 可用"}},
        {"fsUpdateNow", {"Обновить", "Update", "Aktualisieren", "Actualizar", "更新", "更新"}},
        {"fsUpdateLater", {"Позже", "Later", "Später", "Más tarde", "稍后", "稍後"}},
        {"fsUpdateFail",
         {"Проверка не удалась. Проверьте соединение и перезагрузите страницу.",
          "The check failed. Check the connection and reload the page.",
          "Die Prüfung ist fehlgeschlagen. Prüfen Sie die Verbindung und laden Sie die Seite neu.",
          "La comprobación ha fallado. Compruebe la conexión y vuelva a cargar la página.",
          "检查失败。请检查网络连接并重新加载页面。", "檢查失敗。請檢查網路連線並重新載入頁面。"}},
        {"fsOcShort",
         {"Открытый контур", "Open circuit", "Offenes System", "Circuito abierto", "开放式",
          "開放式"}},
        {"fsCcrShort",
         {"Ребризер", "Rebreather", "Rebreather", "Rebreather", "循环呼吸器", "循環呼吸器"}},
        {"fsOpenLink", {"Открыть", "Open", "Öffnen", "Abrir", "打开", "開啟"}},
        {"fsSignInWhy",
         {"Войдите, чтобы сохранять и синхронизировать", "Sign in to save and sync",
          "Melden Sie sich an, um zu speichern und zu synchronisieren",
          "Inicie sesión para guardar y sincronizar", "登录以保存和同步", "登入以儲存和同步"}},
        {"pSignInCalcNeed",
         {"Для расчёта нужен вход: это бесплатно", "Calculating needs a sign-in: it's free",
          "Zum Berechnen ist eine Anmeldung nötig: sie ist kostenlos",
          "Para calcular hay que iniciar sesión: es gratis", "计算需要登录：免费",
          "計算需要登入：免費"}},
        {"pNoDeco",
         {"Без остановок (NDL)", "No stops (NDL)", "Ohne Stopps (NDL)", "Sin paradas (NDL)",
          "免停留（NDL）", "免停留（NDL）"}},
        {"pOc",
         {"Открытый контур с декомпрессией", "Open circuit with deco", "Offenes System mit Deko",
          "Circuito abierto con descompresión", "开放式减压潜水", "開放式減壓潛水"}},
        {"pCcr",
         {"Ребризер (CCR)", "Rebreather (CCR)", "Rebreather (CCR)", "Rebreather (CCR)",
          "循环呼吸器（CCR）", "循環呼吸器（CCR）"}},
        {"termsAccept", {"Принять", "Accept", "Akzeptieren", "Aceptar", "接受", "接受"}},
        {"termsReadFull",
         {"Полные условия использования", "Full terms of use", "Vollständige Nutzungsbedingungen",
          "Condiciones de uso completas", "完整使用条款", "完整使用條款"}},
        {"gCircuit",
         {"Открытый контур или ребризер?", "Open circuit or rebreather?",
          "Offenes System oder Rebreather?", "¿Circuito abierto o rebreather?",
          "开放式还是循环呼吸器？", "開放式還是循環呼吸器？"}},
        {"gCircuitSub",
         {"Выберите, чем вы дышите под водой", "Choose what you breathe underwater",
          "Wählen Sie, womit Sie unter Wasser atmen", "Elija con qué respira bajo el agua",
          "选择您在水下的呼吸方式", "選擇您在水下的呼吸方式"}},
        {"gKind",
         {"Что планируем?", "What are we planning?", "Was planen wir?", "¿Qué planificamos?",
          "我们要规划什么？", "我們要規劃什麼？"}},
        {"gKindNdl",
         {"Без остановок (NDL)", "No stops (NDL)", "Ohne Stopps (NDL)", "Sin paradas (NDL)",
          "免停留（NDL）", "免停留（NDL）"}},
        {"gKindDeco",
         {"С декомпрессией", "With decompression", "Mit Dekompression", "Con descompresión",
          "含减压", "含減壓"}},
        {"gKindVizu", {"Пещера", "Vizu", "Vizu", "Vizu", "Vizu", "Vizu"}},
        {"gLevels",
         {"Сколько уровней глубины?", "How many depth levels?", "Wie viele Tiefenstufen?",
          "¿Cuántos niveles de profundidad?", "有几个深度段？", "有幾個深度段？"}},
        {"gBack", {"Назад", "Back", "Zurück", "Atrás", "返回", "返回"}},
        {"pCalcPlan",
         {"Рассчитать план", "Calculate plan", "Plan berechnen", "Calcular el plan", "计算计划",
          "計算計畫"}},
        {"gNdlOver",
         {"На {0} нельзя оставаться без остановок столько, сколько вы ввели ({1}): нужна "
          "декомпрессия.",
          "At {0} you cannot stay without stops as long as you entered ({1}): decompression is "
          "required.",
          "Auf {0} können Sie nicht so lange ohne Stopps bleiben wie eingegeben ({1}): "
          "Dekompression ist nötig.",
          "A {0} no puede permanecer sin paradas tanto como indicó ({1}): se necesita "
          "descompresión.",
          "在 {0} 无法按您输入的时间（{1}）免停留停留：需要减压。",
          "在 {0} 無法按您輸入的時間（{1}）免停留停留：需要減壓。"}},
        {"gEnvDefault",
         {"Вода и высота — по умолчанию (изменить)", "Water and altitude — defaults (change)",
          "Wasser und Höhe – Standard (ändern)",
          "Agua y altitud: valores predeterminados (cambiar)", "水域与海拔——默认值（更改）",
          "水域與海拔——預設值（變更）"}},
        {"gCalcNeedDt",
         {"Нужны глубина и время", "Depth and time are needed", "Tiefe und Zeit werden benötigt",
          "Se necesitan profundidad y tiempo", "需要深度和时间", "需要深度和時間"}},
        {"gCalcNeedGf",
         {"Нужна модель декомпрессии (GF)", "A decompression model (GF) is needed",
          "Ein Dekompressionsmodell (GF) wird benötigt",
          "Se necesita un modelo de descompresión (GF)", "需要减压模型（GF）",
          "需要減壓模型（GF）"}},
        {"reserveShort",
         {"{0}: не хватает газа — нужно ещё {1} {2}", "{0}: not enough gas — {1} more {2} needed",
          "{0}: nicht genug Gas – {1} weitere {2} nötig",
          "{0}: no hay gas suficiente; se necesitan {1} {2} más", "{0}：气体不足——还需要 {1} 个{2}",
          "{0}：氣體不足——還需要 {1} 個{2}"}},
        {"cylOne", {"баллон", "cylinder", "Flasche", "botella", "气瓶", "氣瓶"}},
        {"cylFew", {"баллона", "cylinders", "Flaschen", "botellas", "气瓶", "氣瓶"}},
        {"cylMany", {"баллонов", "cylinders", "Flaschen", "botellas", "气瓶", "氣瓶"}},
        {"pNdlExceeded",
         {"Погружение {0}: на {1} бездекомпрессионный предел {2} мин, а введено {3} мин. Уменьшите "
          "время или глубину.",
          "Dive {0}: at {1} the no-stop limit is {2} min, you entered {3} min. Reduce the time or "
          "the depth.",
          "Tauchgang {0}: Auf {1} beträgt die Nullzeit {2} min, eingegeben sind {3} min. Verkürzen "
          "Sie die Zeit oder verringern Sie die Tiefe.",
          "Inmersión {0}: a {1} el límite sin paradas es {2} min y ha indicado {3} min. Reduzca el "
          "tiempo o la profundidad.",
          "第 {0} 潜：在 {1} 免停留极限为 {2} 分钟，您输入了 {3} 分钟。请缩短时间或减小深度。",
          "第 {0} 潛：在 {1} 免停留極限為 {2} 分鐘，您輸入了 {3} 分鐘。請縮短時間或減小深度。"}},
        {"boWay",
         {"Как рассчитать отказ", "How to calculate the failure", "Wie der Ausfall berechnet wird",
          "Cómo calcular el fallo", "如何计算故障", "如何計算故障"}},
        {"boAuto",
         {"По вашему плану", "By your plan", "Nach Ihrem Plan", "Según su plan", "按您的计划",
          "按您的計畫"}},
        {"boAutoSub",
         {"один уровень — всплытие с места отказа; несколько секторов — назад через секторы",
          "one level — ascent from the place of the failure; several sectors — back through the "
          "sectors",
          "eine Stufe – Aufstieg vom Ort des Ausfalls; mehrere Sektoren – zurück durch die "
          "Sektoren",
          "un nivel: ascenso desde el lugar del fallo; varios sectores: regreso por los sectores",
          "单一深度——从故障处上升；多个区段——沿区段返回",
          "單一深度——從故障處上升；多個區段——沿區段返回"}},
        {"boRetrace",
         {"По секторам", "By sectors", "Nach Sektoren", "Por sectores", "按区段", "按區段"}},
        {"boRetraceSub",
         {"всегда назад через секторы", "always back through the sectors",
          "immer zurück durch die Sektoren", "siempre de regreso por los sectores",
          "始终沿区段返回", "始終沿區段返回"}},
        {"boTurn",
         {"Самая дальняя точка (как раньше)", "Farthest point (as before)",
          "Entferntester Punkt (wie bisher)", "Punto más lejano (como antes)", "最远点（同以前）",
          "最遠點（同以前）"}},
        {"boTurnSub",
         {"отказ в самой дальней точке, возврат и всплытие",
          "failure at the farthest point, return and ascent",
          "Ausfall am entferntesten Punkt, Rückweg und Aufstieg",
          "fallo en el punto más lejano, regreso y ascenso", "在最远点发生故障，返回并上升",
          "在最遠點發生故障，返回並上升"}},
        {"boDelay",
         {"Время на решение, мин", "Decision time, min", "Entscheidungszeit, min",
          "Tiempo de decisión, min", "决策时间，分钟", "決策時間，分鐘"}},
        {"boDelayHint",
         {"От 0 до 30, шаг 0,5", "From 0 to 30, step 0.5", "Von 0 bis 30, Schritt 0,5",
          "De 0 a 30, paso 0,5", "0 到 30，步长 0.5", "0 到 30，步長 0.5"}},
        {"profToggle",
         {"Основной план или бейлаут", "Main plan or Bailout", "Hauptplan oder Bailout",
          "Plan principal o bailout", "主计划或 Bailout", "主計畫或 Bailout"}},
        {"profMain",
         {"Основной план", "Main plan", "Hauptplan", "Plan principal", "主计划", "主計畫"}},
        {"profBailout", {"Бейлаут", "Bailout", "Bailout", "Bailout", "Bailout", "Bailout"}},
        {"profShort",
         {"не хватает {0} (≈ {1})", "short by {0} (≈ {1})", "es fehlen {0} (≈ {1})",
          "faltan {0} (≈ {1})", "不足 {0}（≈ {1}）", "不足 {0}（≈ {1}）"}},
        {"profAria",
         {"График профиля погружения: время по горизонтали, глубина по вертикали",
          "Dive profile graph: time on the horizontal axis, depth on the vertical axis",
          "Tauchprofil: Zeit auf der waagrechten Achse, Tiefe auf der senkrechten Achse",
          "Gráfico del perfil de inmersión: tiempo en el eje horizontal, profundidad en el eje "
          "vertical",
          "潜水剖面图：横轴为时间，纵轴为深度", "潛水剖面圖：橫軸為時間，縱軸為深度"}},
        {"reportTitle",
         {"Сообщить о проблеме", "Report a problem", "Problem melden", "Informar de un problema",
          "报告问题", "回報問題"}},
        {"reportSub",
         {"Ошибка или неожиданное поведение", "A bug or unexpected behaviour",
          "Ein Fehler oder unerwartetes Verhalten", "Un error o un comportamiento inesperado",
          "错误或异常行为", "錯誤或異常行為"}},
        {"reportDesc",
         {"Коротко: что случилось?", "In short: what happened?", "Kurz: Was ist passiert?",
          "En pocas palabras: ¿qué ha pasado?", "简要说明：发生了什么？",
          "簡要說明：發生了什麼？"}},
        {"reportExpected",
         {"Что вы ожидали?", "What did you expect?", "Was haben Sie erwartet?", "¿Qué esperaba?",
          "您期望的结果是什么？", "您期望的結果是什麼？"}},
        {"reportGot",
         {"Что произошло вместо этого?", "What happened instead?", "Was ist stattdessen passiert?",
          "¿Qué ocurrió en su lugar?", "实际发生了什么？", "實際發生了什麼？"}},
        {"reportConsent",
         {"Приложить мой план и настройки без личных данных",
          "Attach my plan and settings without personal data",
          "Meinen Plan und meine Einstellungen ohne persönliche Daten anhängen",
          "Adjuntar mi plan y mis ajustes sin datos personales",
          "附上我的计划和设置（不含个人数据）", "附上我的計畫和設定（不含個人資料）"}},
        {"reportConsentNote",
         {"Без имени, почты, журнала погружений, сертификатов, заметок, фото и ключей.",
          "No name, e-mail, dive log, certifications, notes, photos or keys.",
          "Kein Name, keine E-Mail, kein Logbuch, keine Brevets, Notizen, Fotos oder Schlüssel.",
          "Sin nombre, correo, bitácora, certificaciones, notas, fotos ni claves.",
          "不含姓名、电子邮件、潜水日志、证书、笔记、照片或密钥。",
          "不含姓名、電子郵件、潛水日誌、證書、筆記、照片或金鑰。"}},
        {"reportPreview",
         {"Будет отправлено", "Will be sent", "Wird gesendet", "Se enviará", "将发送", "將傳送"}},
        {"reportSend", {"Отправить", "Send", "Senden", "Enviar", "发送", "傳送"}},
        {"reportSent",
         {"Спасибо. Ваше сообщение отправлено разработчику.",
          "Thank you. Your report has been sent to the developer.",
          "Danke. Ihre Meldung wurde an den Entwickler gesendet.",
          "Gracias. Su informe se ha enviado al desarrollador.", "谢谢。您的报告已发送给开发者。",
          "謝謝。您的回報已傳送給開發者。"}},
        {"reportNeedText",
         {"Опишите проблему, хотя бы коротко.", "Describe the problem, even briefly.",
          "Beschreiben Sie das Problem, auch nur kurz.",
          "Describa el problema, aunque sea brevemente.", "请描述问题，简短即可。",
          "請描述問題，簡短即可。"}},
        {"reportNoPlan",
         {"Открытого плана нет, поэтому ничего не приложено.",
          "There is no open plan, so nothing is attached.",
          "Es ist kein Plan geöffnet, daher wird nichts angehängt.",
          "No hay ningún plan abierto, así que no se adjunta nada.",
          "当前没有打开的计划，因此不会附加任何内容。",
          "目前沒有開啟的計畫，因此不會附加任何內容。"}},
        {"gcVerify",
         {"Требуется внешняя проверка", "Requires external verification",
          "Erfordert eine externe Überprüfung", "Requiere verificación externa", "需要外部验证",
          "需要外部驗證"}},
        {"conflictTitle",
         {"Эта запись изменена на другом устройстве", "This record was changed on another device",
          "Dieser Eintrag wurde auf einem anderen Gerät geändert",
          "Este registro se cambió en otro dispositivo", "此记录已在另一台设备上更改",
          "此記錄已在另一台裝置上變更"}},
        {"conflictMine", {"Моя", "Mine", "Meine", "La mía", "我的", "我的"}},
        {"conflictServer",
         {"На сервере", "On the server", "Auf dem Server", "En el servidor", "服务器上",
          "伺服器上"}},
        {"conflictKeepMine",
         {"Оставить мою", "Keep mine", "Meine behalten", "Conservar la mía", "保留我的",
          "保留我的"}},
        {"conflictTakeServer",
         {"Взять с сервера", "Take server", "Vom Server übernehmen", "Usar la del servidor",
          "采用服务器的", "採用伺服器的"}},
        {"conflictMerge", {"Объединить", "Merge", "Zusammenführen", "Combinar", "合并", "合併"}},
        {"conflictDeletedMine",
         {"Вы удалили эту запись на этом устройстве.", "You deleted this record on this device.",
          "Sie haben diesen Eintrag auf diesem Gerät gelöscht.",
          "Eliminó este registro en este dispositivo.", "您已在此设备上删除此记录。",
          "您已在此裝置上刪除此記錄。"}},
        {"conflictDeletedServer",
         {"Эта запись удалена на другом устройстве.", "This record is deleted on the other device.",
          "Dieser Eintrag ist auf dem anderen Gerät gelöscht.",
          "Este registro está eliminado en el otro dispositivo.", "此记录已在另一台设备上删除。",
          "此記錄已在另一台裝置上刪除。"}},
        {"conflictListNote",
         {"Списки объединяются по id.", "Lists merge by id.",
          "Listen werden nach ID zusammengeführt.", "Las listas se combinan por id.",
          "列表按 id 合并。", "清單按 id 合併。"}},
        {"conflictPushFailed",
         {"Не удалось отправить изменение — конфликт остаётся. Проверьте соединение и попробуйте "
          "снова.",
          "Could not send the change — the conflict stays. Check the connection and try again.",
          "Die Änderung konnte nicht gesendet werden – der Konflikt bleibt. Prüfen Sie die "
          "Verbindung und versuchen Sie es erneut.",
          "No se pudo enviar el cambio; el conflicto continúa. Compruebe la conexión y vuelva a "
          "intentarlo.",
          "无法发送更改——冲突仍然存在。请检查网络连接后重试。",
          "無法傳送變更——衝突仍然存在。請檢查網路連線後重試。"}},
        {"conflictPushNewer",
         {"Сервер снова изменил эту запись — конфликт остаётся.",
          "The server changed this record again — the conflict stays.",
          "Der Server hat diesen Eintrag erneut geändert – der Konflikt bleibt.",
          "El servidor volvió a cambiar este registro; el conflicto continúa.",
          "服务器再次更改了此记录——冲突仍然存在。", "伺服器再次變更了此記錄——衝突仍然存在。"}},
        {"conflictMergeTitle",
         {"Выберите мою версию или серверную для каждого поля",
          "Choose my or the server version for each field",
          "Wählen Sie für jedes Feld meine oder die Server-Version",
          "Elija mi versión o la del servidor para cada campo",
          "为每个字段选择我的版本或服务器版本", "為每個欄位選擇我的版本或伺服器版本"}},
        {"conflictMergeNote",
         {"Сохранённой общей версии нет — выберите каждое различающееся поле, чтобы ничего не "
          "потерять.",
          "There is no saved common version — choose each differing field so nothing is lost.",
          "Es gibt keine gespeicherte gemeinsame Version – wählen Sie jedes abweichende Feld, "
          "damit nichts verloren geht.",
          "No hay ninguna versión común guardada: elija cada campo diferente para no perder nada.",
          "没有已保存的共同版本——请逐一选择不同的字段，以免丢失内容。",
          "沒有已儲存的共同版本——請逐一選擇不同的欄位，以免遺失內容。"}},
        {"conflictMergeApply", {"Применить", "Apply", "Übernehmen", "Aplicar", "应用", "套用"}},
        {"conflictMergeBack", {"Назад", "Back", "Zurück", "Atrás", "返回", "返回"}},
        {"conflictPickMine", {"Моя", "Mine", "Meine", "La mía", "我的", "我的"}},
        {"conflictPickServer", {"Сервер", "Server", "Server", "Servidor", "服务器", "伺服器"}},
    };
    return t;
}

std::string text(std::string_view id, std::string_view language) {
    return table().text(id, language);
}

std::string text(std::string_view id, std::string_view argument, std::string_view language) {
    return replaced(text(id, language), "{0}", argument);
}

std::string shortage(std::string_view name, std::int64_t count, std::string_view language) {
    std::string_view word = "cylMany";
    switch (pluralForm(language, count)) {
    case PluralForm::one:
        word = "cylOne";
        break;
    case PluralForm::few:
        word = "cylFew";
        break;
    case PluralForm::many:
        break;
    }
    std::string out = replaced(text("reserveShort", language), "{0}", name);
    out = replaced(std::move(out), "{1}", std::to_string(count));
    return replaced(std::move(out), "{2}", text(word, language));
}

std::string ndlOver(std::string_view depth, std::string_view time, std::string_view language) {
    return replaced(replaced(text("gNdlOver", language), "{0}", depth), "{1}", time);
}

std::string ndlExceeded(std::int64_t dive, std::string_view depth, std::int64_t limit,
                        std::int64_t entered, std::string_view language) {
    std::string out = replaced(text("pNdlExceeded", language), "{0}", std::to_string(dive));
    out = replaced(std::move(out), "{1}", depth);
    out = replaced(std::move(out), "{2}", std::to_string(limit));
    return replaced(std::move(out), "{3}", std::to_string(entered));
}

std::string title(Section section, std::string_view language) {
    switch (section) {
    case Section::plan:
        return text("fsPlan", language);
    case Section::log:
        return text("fsLog", language);
    case Section::atlas:
        return text("fsAtlas", language);
    case Section::trips:
        return text("fsTrips", language);
    case Section::more:
        return MenuThreeActions::text("m3More", language);
    }
    return text("fsPlan", language);
}

} // namespace ostrakel::FourSectionNav
