// The module's menus. Each is a bar with one popup, shown on its own as a context menu.
#include "ModuleResources.h"
#include "ResourceIds.h"

#include <iterator>

namespace tovaff {

namespace {

// History list context menu.
const plat::MenuItemTemplate kHistoryItems[] = {
    {"削除(&D)", ID_HISTORY_DELETE},
    {"全削除(&C)", ID_HISTORY_DELETE_ALL},
};
const plat::MenuItemTemplate kHistoryBar[] = {
    {"History", 0, kHistoryItems, std::size(kHistoryItems)},
};

// The pane's view menu, under the arrow beside the View button.
const plat::MenuItemTemplate kViewItems[] = {
    {"リスト表示(&L)", ID_VIEW_LIST},
    {"サムネイル表示(&T)", ID_VIEW_THUMBNAIL},
};
const plat::MenuItemTemplate kViewBar[] = {
    {"View", 0, kViewItems, std::size(kViewItems)},
};

const plat::MenuTemplate kMenus[] = {
    {IDR_HISTORY_MENU, kHistoryBar, std::size(kHistoryBar)},
    {IDR_VIEW_MENU, kViewBar, std::size(kViewBar)},
};

} // namespace

std::span<const plat::MenuTemplate> moduleMenus()
{
    return kMenus;
}

} // namespace tovaff
