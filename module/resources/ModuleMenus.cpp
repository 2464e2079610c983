// The module's menus. Each is a bar with one popup, shown on its own as a context menu.
#include "ModuleResources.h"

#include <iterator>

namespace tovaff {

namespace {

// History list context menu.
const plat::MenuItemTemplate kHistoryItems[] = {
    {"削除(&D)", 32773},
    {"全削除(&C)", 32774},
};
const plat::MenuItemTemplate kHistoryBar[] = {
    {"History", 0, kHistoryItems, std::size(kHistoryItems)},
};

// The pane's view menu, under the arrow beside the View button.
const plat::MenuItemTemplate kViewItems[] = {
    {"リスト表示(&L)", 32777},
    {"サムネイル表示(&T)", 32778},
};
const plat::MenuItemTemplate kViewBar[] = {
    {"View", 0, kViewItems, std::size(kViewItems)},
};

const plat::MenuTemplate kMenus[] = {
    {9027, kHistoryBar, std::size(kHistoryBar)},
    {9030, kViewBar, std::size(kViewBar)},
};

} // namespace

std::span<const plat::MenuTemplate> moduleMenus()
{
    return kMenus;
}

} // namespace tovaff
