// Popup menus from menu resources: states set by the program, the command chosen.
#include "Menu.h"
#include "ScopedSeam.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// With a seam installed, the test expects trackPopup to return the command queued by
// chooseMenuCommand, and the seam to keep a record of each menu it was asked to show, with its
// check states.
TEST(Menu, SeamChoosesACommandAndSeesTheStatesTheProgramSet)
{
    plat::ScopedSeam seam;
    plat::Menu view = plat::Menu::load(9030).subMenu(0);
    ASSERT_FALSE(view.isNull());
    // checkItem reports whether the id was found: 32778 is in this popup, 12345 is not, so the
    // second call changes nothing.
    EXPECT_TRUE(view.checkItem(32778, true));
    EXPECT_FALSE(view.checkItem(12345, true));
    seam.chooseMenuCommand(32777);
    EXPECT_EQ(view.trackPopup(QPoint(10, 10)), 32777);
    ASSERT_EQ(seam.shownMenus().size(), 1);
    // The recorded menu shows the state set before tracking: 32778 checked, 32777 left unchecked.
    EXPECT_TRUE(seam.shownMenus()[0].findItem(32778)->checked);
    EXPECT_FALSE(seam.shownMenus()[0].findItem(32777)->checked);
}

TEST(Menu, DisabledOrMissingChoicesAndDismissalGiveNoCommand)
{
    plat::ScopedSeam seam;
    plat::Menu history = plat::Menu::load(9027).subMenu(0);
    // 32773 is disabled here, so its queued choice gives 0; 32777 belongs to menu 9030's popup,
    // not this one, so it also gives 0.
    history.enableItem(32773, false);
    seam.chooseMenuCommand(32773);
    seam.chooseMenuCommand(32777);
    EXPECT_EQ(history.trackPopup(QPoint()), 0);
    EXPECT_EQ(history.trackPopup(QPoint()), 0);
    EXPECT_EQ(history.trackPopup(QPoint()), 0); // nothing queued: dismissed
    // Every trackPopup call is recorded, including the ones that gave no command.
    EXPECT_EQ(seam.shownMenus().size(), 3);
    // Loading an id with no menu, and asking for a sub-menu past the last one, both give a null
    // menu.
    EXPECT_TRUE(plat::Menu::load(8999).isNull());
    EXPECT_TRUE(plat::Menu::load(9027).subMenu(1).isNull());
}

TEST(Menu, RealPopupReturnsTheTriggeredCommand)
{
    ASSERT_EQ(plat::TestSeam::current(), nullptr);
    plat::Menu view = plat::Menu::load(9030).subMenu(0);
    view.checkItem(32777, true);
    bool checkShown = false;
    // No seam, so a real popup runs; this zero-delay timer can only fire once an event loop runs,
    // here the popup's own, and it then reads the check state and presses Return on 32778.
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        // Each action carries its command id in data(), which is how both loops find 32777 and
        // 32778.
        for (QAction* action : popup->actions()) {
            if (action->data().toInt() == 32777)
                checkShown = action->isChecked();
        }
        for (QAction* action : popup->actions()) {
            if (action->data().toInt() == 32778) {
                popup->setActiveAction(action);
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(popup, &enter);
            }
        }
    });
    EXPECT_EQ(view.trackPopup(QPoint(20, 20)), 32778);
    EXPECT_TRUE(checkShown);
}

} // namespace
