// Whether the plan menu offers its three-action form, and its built-in text table.
#include "ostrakel/docs/menu_three_actions.hpp"

#include "ostrakel/util/launch_environment.hpp"

namespace ostrakel::MenuThreeActions {

// Decides whether the three-action menu is on, holds its labels and describes its pages as fixed
// lists of items. items turns a Page into the entries to show; an entry's target is either another
// Page, which can be passed to items again, or a Screen, where the menu ends. back gives the page
// to return to. Items carry keys instead of finished labels, and text looks such a key up in the
// shared table.
bool isEnabled(bool isolated, const LaunchEnvironment& env) {
    // isolated is tested first, so the environment is not read when it is false. The whole value
    // is compared, so "true" or "01" leaves the menu off.
    return isolated && env.value(environmentVariable) == std::optional<std::string_view>("1");
}

const BuiltInTable& table() {
    // Built on the first call and kept, so the returned reference stays valid. The texts carry no
    // language tag: their position decides, in the order Russian, English, German, Spanish,
    // simplified Chinese, traditional Chinese. Keep that order in new rows. A key that no item
    // below names may still be in use, as "m3More" is.
    static const BuiltInTable t{
        {"m3Plan",
         {"Спланировать погружение", "Plan a dive", "Tauchgang planen", "Planificar una inmersión",
          "规划潜水", "規劃潛水"}},
        {"m3PlanSub",
         {"Любительское, техническое, ребризер, пещера",
          "Recreational, technical, rebreather, cave", "Freizeit, technisch, Rebreather, Höhle",
          "Recreativa, técnica, rebreather, cueva", "休闲、技术、循环呼吸器、洞穴",
          "休閒、技術、循環呼吸器、洞穴"}},
        {"m3Gases",
         {"Газы и баллоны", "Gases and cylinders", "Gase und Flaschen", "Gases y botellas",
          "气体与气瓶", "氣體與氣瓶"}},
        {"m3Tools", {"Инструменты", "Tools", "Werkzeuge", "Herramientas", "工具", "工具"}},
        {"m3ToolsSub",
         {"Пошаговый план, план команды, расчёты", "Step-by-step plan, team planning, calculations",
          "Schritt-für-Schritt-Plan, Teamplanung, Berechnungen",
          "Plan paso a paso, planificación del equipo, cálculos", "分步计划、团队规划、计算",
          "分步計畫、團隊規劃、計算"}},
        {"m3Account",
         {"Данные и аккаунт", "Data and account", "Daten und Konto", "Datos y cuenta", "数据与账户",
          "資料與帳戶"}},
        {"m3OneLevel",
         {"Один уровень", "Single level", "Eine Tiefenstufe", "Un solo nivel", "单一深度",
          "單一深度"}},
        {"m3OneLevelSub",
         {"Обычный план с одним уровнем глубины", "An ordinary plan with one depth level",
          "Ein gewöhnlicher Plan mit einer Tiefenstufe",
          "Un plan normal con un solo nivel de profundidad", "只有一个深度的普通计划",
          "只有一個深度的普通計畫"}},
        {"m3More", {"Ещё", "More", "Mehr", "Más", "更多", "更多"}},
        {"m3Atlas",
         {"Атлас Vizu", "Vizu atlas", "Vizu-Atlas", "Atlas Vizu", "Vizu 图集", "Vizu 圖集"}},
        {"m3Manual",
         {"Инструкция", "Instructions", "Anleitung", "Instrucciones", "使用说明", "使用說明"}},
        {"m3Profile", {"Профиль", "Profile", "Profil", "Perfil", "个人资料", "個人資料"}},
        {"m3Settings", {"Настройки", "Settings", "Einstellungen", "Ajustes", "设置", "設定"}},
        {"pMulti",
         {"Многоуровневое погружение", "Multilevel dive", "Mehrstufiger Tauchgang",
          "Inmersión multinivel", "多深度潜水", "多深度潛水"}},
        {"pMultiOc",
         {"Многоуровневое, открытый контур", "Multilevel open circuit",
          "Mehrstufig, offenes System", "Multinivel en circuito abierto", "开放式多深度潜水",
          "開放式多深度潛水"}},
        {"pMultiCcr",
         {"Многоуровневое на ребризере", "Multilevel rebreather", "Mehrstufig mit Rebreather",
          "Multinivel con rebreather", "循环呼吸器多深度潜水", "循環呼吸器多深度潛水"}},
        {"pMultiCcrSub",
         {"Ребризер: уровни по глубине и времени, расчёт декомпрессии",
          "Rebreather: levels by depth and time, decompression calculation",
          "Rebreather: Stufen nach Tiefe und Zeit, Dekompressionsberechnung",
          "Rebreather: niveles por profundidad y tiempo, cálculo de descompresión",
          "循环呼吸器：按深度和时间设定各段，计算减压",
          "循環呼吸器：按深度和時間設定各段，計算減壓"}},
        {"pMultiSub",
         {"Уровни по глубине и времени, расчёт декомпрессии",
          "Levels by depth and time, decompression calculation",
          "Stufen nach Tiefe und Zeit, Dekompressionsberechnung",
          "Niveles por profundidad y tiempo, cálculo de descompresión",
          "按深度和时间设定各段，计算减压", "按深度和時間設定各段，計算減壓"}},
        {"m3NewMulti",
         {"Новый многоуровневый план. Предыдущий план можно восстановить.",
          "New multilevel plan. The previous plan can be restored.",
          "Neuer mehrstufiger Plan. Der vorherige Plan lässt sich wiederherstellen.",
          "Nuevo plan multinivel. El plan anterior se puede restaurar.",
          "新的多深度计划。之前的计划可以恢复。", "新的多深度計畫。之前的計畫可以恢復。"}},
    };
    return t;
}

std::string text(std::string_view id, std::string_view language) {
    return table().text(id, language);
}

namespace {

// The order of entries is the order items returns. The third and fourth values are textKey and
// subKey; where they are left out, as for "menu3.plans", the item holds no key and its label has
// to come from somewhere other than the item.
constexpr Item primaryList[] = {
    {"menu3.plan", Page::plan, "m3Plan", "m3PlanSub"},
    {"menu3.gases", Screen::gases, "m3Gases"},
    {"menu3.plans", Screen::plans},
};
// "menu3.tools" is the one entry here that stays in the menu; the others lead to screens.
constexpr Item moreList[] = {
    {"menu3.atlas", Screen::atlas, "m3Atlas"},
    {"menu3.log", Screen::log},
    {"menu3.tools", Page::tools, "m3Tools", "m3ToolsSub"},
    {"menu3.manual", Screen::manual, "m3Manual"},
};
// Both screens appear again in accountList with the same label keys, so changing either text in
// the table changes it in both places.
constexpr Item smallList[] = {
    {"menu3.profile", Screen::profile, "m3Profile"},
    {"menu3.settings", Screen::settings, "m3Settings"},
};
// "menu3.tech" opens a further page, whose way back is this one; keep it in step with back if the
// entry moves.
constexpr Item planList[] = {
    {"menu3.rec", Screen::rec},
    {"menu3.tech", Page::tech},
    {"menu3.ccr", Screen::ccr},
    {"menu3.vizu", Screen::vizu},
};
constexpr Item techList[] = {
    {"menu3.single", Screen::techSingle, "m3OneLevel", "m3OneLevelSub"},
    {"menu3.multi", Screen::techMulti, "pMulti", "pMultiSub"},
};
// The account page is entered from this list, but back takes it to home, not to the tools page.
constexpr Item toolsList[] = {
    {"menu3.guide", Screen::guide},
    {"menu3.team", Screen::team},
    {"menu3.calc", Screen::calc},
    {"menu3.account", Page::account, "m3Account"},
};
// The ids have their own "menu3.a." prefix because an id is also an object name: "menu3.a.profile"
// and "menu3.profile" lead to the same screen yet stay distinct.
constexpr Item accountList[] = {
    {"menu3.a.profile", Screen::profile, "m3Profile"},
    {"menu3.a.certs", Screen::certifications},
    {"menu3.a.trips", Screen::trips},
    {"menu3.a.sites", Screen::sites},
    {"menu3.a.import", Screen::importDives},
    {"menu3.a.settings", Screen::settings, "m3Settings"},
    {"menu3.a.about", Screen::about},
};

} // namespace

// This span and those of the next six functions view constant arrays with static lifetime, so
// callers may keep them without copying.
std::span<const Item> primary() {
    return primaryList;
}
std::span<const Item> more() {
    return moreList;
}
std::span<const Item> small() {
    return smallList;
}
std::span<const Item> planItems() {
    return planList;
}
std::span<const Item> techItems() {
    return techList;
}
std::span<const Item> toolsItems() {
    return toolsList;
}
std::span<const Item> accountItems() {
    return accountList;
}

// Returns a fresh vector that the caller may change without touching the lists. Home yields 3 + 4
// + 2 = 9 entries.
std::vector<Item> items(Page page) {
    std::vector<Item> list;
    const auto add = [&list](std::span<const Item> part) {
        list.insert(list.end(), part.begin(), part.end());
    };
    // There is no default case: a Page value added without a case here would give an empty list.
    switch (page) {
    case Page::home:
        add(primary());
        add(more());
        add(small());
        break;
    case Page::plan:
        add(planItems());
        break;
    case Page::tech:
        add(techItems());
        break;
    case Page::tools:
        add(toolsItems());
        break;
    case Page::account:
        add(accountItems());
        break;
    }
    return list;
}

// Goes one step at a time: tech leads to plan and a second call leads to home. Home maps to
// itself, so repeated calls settle there.
Page back(Page from) {
    return from == Page::tech ? Page::plan : Page::home;
}

} // namespace ostrakel::MenuThreeActions
