// Where the pane puts its controls for a few client sizes.
#include "CTovAffiliateDlgBar.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    const char* name;
    int width, height, comboHeight;
    QRect prev, next, search, view, viewMenu, insert;
    bool comboVisible;
};

// Buttons groups are (width / 2 - 2) wide up to 120, then grow by a quarter of the excess.
const LayoutCase kCases[] = {
    {"narrow", 200, 400, 22, {0, 342, 48, 24}, {50, 342, 48, 24}, {102, 342, 98, 24},
     {0, 376, 83, 24}, {84, 376, 14, 24}, {102, 376, 98, 24}, true},
    {"at 245 the group is exactly 120", 245, 500, 22, {0, 442, 59, 24}, {61, 442, 59, 24}, {125, 442, 120, 24},
     {0, 476, 105, 24}, {106, 476, 14, 24}, {125, 476, 120, 24}, true},
    {"wide grows by a quarter", 401, 600, 22, {0, 542, 68, 24}, {70, 542, 68, 24}, {262, 542, 139, 24},
     {0, 576, 124, 24}, {125, 576, 14, 24}, {262, 576, 139, 24}, true},
    {"upper row level with the combo's bottom", 245, 80, 22, {0, 22, 59, 24}, {61, 22, 59, 24}, {125, 22, 120, 24},
     {0, 56, 105, 24}, {106, 56, 14, 24}, {125, 56, 120, 24}, true},
    {"too short for the combo box", 245, 79, 22, {0, 21, 59, 24}, {61, 21, 59, 24}, {125, 21, 120, 24},
     {0, 55, 105, 24}, {106, 55, 14, 24}, {125, 55, 120, 24}, false},
};

TEST(PaneLayout, ButtonRowsFollowThePaneSize)
{
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto lo = CTovAffiliateDlgBar::computeLayout(0, 0, c.width, c.height, c.comboHeight);
        EXPECT_EQ(lo.prev, c.prev);
        EXPECT_EQ(lo.next, c.next);
        EXPECT_EQ(lo.search, c.search);
        EXPECT_EQ(lo.view, c.view);
        EXPECT_EQ(lo.viewMenu, c.viewMenu);
        EXPECT_EQ(lo.insert, c.insert);
        EXPECT_EQ(lo.comboVisible, c.comboVisible);
    }
}

TEST(PaneLayout, ComboSettingsAndSheetHangFromTheTopAndSides)
{
    // A client area that does not start at 0,0, as inside a framed container.
    const auto lo = CTovAffiliateDlgBar::computeLayout(3, 5, 248, 505, 22);
    EXPECT_EQ(lo.combo, QRect(3, 5, 245, 200));
    EXPECT_EQ(lo.settings, QRect(188, 29, 60, 24));
    // The sheet starts 6 pixels left of the client area, hiding its own left margin.
    EXPECT_EQ(lo.sheet, QRect(-3, 53, 251, 384));
    EXPECT_EQ(lo.prev, QRect(3, 447, 59, 24));
    EXPECT_EQ(lo.search, QRect(128, 447, 120, 24));
}

} // namespace
