/*
 * Tests for CTovSizableControlBar and the host's drawing helpers. RecordingBar logs each lifecycle
 * hook, key offer and failed creation into calls, so the order in which the base class reaches a
 * derived bar can be compared as one list. Further tests check that bars share one image list only
 * while any bar lives, and that isParentWnd covers a window and its descendants. The last group
 * checks that CEraseBkgnd paints the background in bands that match one whole paint, and that
 * CXPTheme draws parts through the current QStyle.
 */
#include "CEraseBkgnd.h"
#include "CTovSizableControlBar.h"
#include "CTovTopDownContainer.h"
#include "CXPTheme.h"
#include "QtPrinters.h"

#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QStyle>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

class RecordingBar : public CTovSizableControlBar {
public:
    using CTovSizableControlBar::CTovSizableControlBar;
    QStringList calls;
    // Returned from OnCreate. Any nonzero value fails creation, and the test uses -1.
    int createResult = 0;
    bool consumeF6 = true;
    QLineEdit* edit = nullptr;

protected:
    int OnCreate() override
    {
        calls << "create";
        // The edit is made, as the bar's child, only when creation succeeds.
        if (createResult == 0)
            edit = new QLineEdit(this);
        return createResult;
    }
    void OnSize(int cx, int cy) override { calls << QString("size %1x%2").arg(cx).arg(cy); }
    void OnDestroy() override { calls << "destroy"; }
    void OnShowChanged(bool shown) override { calls << (shown ? "shown" : "hidden"); }
    // Returning true consumes the key. Only F6 is consumed, and only while consumeF6 is set.
    bool PreTranslateKey(QKeyEvent* e) override
    {
        calls << QString("key %1").arg(e->key());
        return consumeF6 && e->key() == Qt::Key_F6;
    }
};

class KeyCountingEdit : public QLineEdit {
public:
    int keys = 0;
protected:
    // Counts every key press that reaches this edit.
    void keyPressEvent(QKeyEvent* e) override { ++keys; QLineEdit::keyPressEvent(e); }
};

TEST(ControlBar, CreationSizingShowingAndDestructionReachTheDerivedBar)
{
    QMainWindow main;
    auto* bar = new RecordingBar;
    bar->resize(200, 300);
    EXPECT_FALSE(bar->isCreated());
    ASSERT_TRUE(bar->Create(&main));
    EXPECT_TRUE(bar->isCreated());
    EXPECT_EQ(bar->parentWidget(), &main);
    EXPECT_TRUE(bar->Create()); // a second Create does not create again

    auto* dock = new QDockWidget("Affiliate", &main);
    dock->setWidget(bar);
    main.addDockWidget(Qt::RightDockWidgetArea, dock);
    // Climbing from the bar's edit finds the dock that holds the bar. The main window is inside no
    // dock, so it gives nullptr.
    EXPECT_EQ(CTovTopDownContainer::getTDContainer(bar->edit), dock);
    EXPECT_EQ(CTovTopDownContainer::getTDContainer(&main), nullptr);

    bar->calls.clear();
    main.show();
    EXPECT_TRUE(bar->calls.contains("shown"));
    bar->resize(bar->width() + 17, bar->height() + 9);
    // OnSize receives the bar's new size after the resize.
    EXPECT_EQ(bar->calls.last(), QString("size %1x%2").arg(bar->width()).arg(bar->height()));
    dock->hide();
    EXPECT_EQ(bar->calls.last(), "hidden");

    bar->calls.clear();
    bar->DestroyWindow();
    bar->DestroyWindow();
    // The second DestroyWindow reaches no hook, so destroy is logged once.
    EXPECT_EQ(bar->calls, QStringList({"destroy"}));
    EXPECT_FALSE(bar->isCreated());
}

TEST(ControlBar, FailedCreationLeavesTheBarUncreatedAndSilent)
{
    RecordingBar bar;
    bar.createResult = -1;
    EXPECT_FALSE(bar.Create());
    EXPECT_FALSE(bar.isCreated());
    bar.resize(50, 50);
    bar.show();
    bar.hide();
    bar.DestroyWindow();
    // After a failed creation, resizing, showing, hiding and destroying reach none of the hooks.
    EXPECT_EQ(bar.calls, QStringList({"create"}));
}

TEST(ControlBar, KeysForWindowsInsideTheBarArePreTranslatedOnce)
{
    QWidget window;
    auto* bar = new RecordingBar(&window);
    auto* outside = new KeyCountingEdit;
    outside->setParent(&window);
    ASSERT_TRUE(bar->Create());
    window.show();
    // The window is made active so that setFocus and key events go to the edits.
    QApplication::setActiveWindow(&window);

    auto press = [](QWidget* target, int key) {
        target->setFocus();
        // Only A carries text, so only A inserts a character into the edit.
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_A ? QStringLiteral("a") : QString());
        QApplication::sendEvent(target, &e);
    };
    bar->calls.clear();
    press(bar->edit, Qt::Key_F6); // consumed: the edit never sees it
    press(bar->edit, Qt::Key_A);  // not consumed: the edit takes it
    press(bar->edit, Qt::Key_F7); // ignored by the edit, it climbs to the bar: still offered once
    press(outside, Qt::Key_F6);   // outside the bar: not offered
    EXPECT_EQ(bar->calls, QStringList({QString("key %1").arg(Qt::Key_F6), QString("key %1").arg(Qt::Key_A),
                                      QString("key %1").arg(Qt::Key_F7)}));
    EXPECT_EQ(bar->edit->text(), "a");
    // The outside edit got its F6, and the bar was never offered it.
    EXPECT_EQ(outside->keys, 1);

    bar->DestroyWindow();
    bar->calls.clear();
    press(bar->edit, Qt::Key_F6);
    // Once destroyed, the bar is offered no keys, even from its own edit.
    EXPECT_TRUE(bar->calls.isEmpty());
}

TEST(ControlBar, BarsShareOneImageListWhileAnyLives)
{
    class ListMakingBar : public CTovSizableControlBar {
    public:
        // Exposes the bar's protected list pointer and sharing call to the test.
        std::shared_ptr<plat::ImageList> list() const { return m_imgList; }
        void make(std::shared_ptr<plat::ImageList> l) { shareImageList(std::move(l)); }
    };
    // The list's type stays opaque here; any object stands in for it.
    auto token = std::shared_ptr<plat::ImageList>(reinterpret_cast<plat::ImageList*>(new int(7)),
                                                  [](plat::ImageList* p) { delete reinterpret_cast<int*>(p); });
    std::weak_ptr<plat::ImageList> watch = token;
    {
        ListMakingBar first;
        EXPECT_EQ(first.list(), nullptr);
        first.make(std::move(token));
        ListMakingBar second;
        // A bar made after the list was shared picks up the same list.
        EXPECT_EQ(second.list(), first.list());
        EXPECT_EQ(CTovSizableControlBar::sharedImageList(), first.list());
    }
    // When both bars are gone, the list is freed and the static accessor returns null.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(CTovSizableControlBar::sharedImageList(), nullptr);
}

TEST(ControlBar, IsParentWndCoversTheWindowAndEverythingInsideIt)
{
    QWidget top;
    auto* mid = new QWidget(&top);
    auto* leaf = new QWidget(mid);
    QWidget stranger;
    // A window counts as inside itself. The free function and the static member are used
    // interchangeably.
    EXPECT_TRUE(isParentWnd(&top, &top));
    EXPECT_TRUE(isParentWnd(&top, leaf));
    EXPECT_TRUE(CTovSizableControlBar::isParentWnd(mid, leaf));
    EXPECT_FALSE(isParentWnd(leaf, mid));
    EXPECT_FALSE(isParentWnd(&top, &stranger));
    // A null argument on either side gives false.
    EXPECT_FALSE(isParentWnd(nullptr, leaf));
    EXPECT_FALSE(isParentWnd(&top, nullptr));
}

TEST(HostLook, MiddleBackgroundBandsPaintedApartMatchOneWholePaint)
{
    const QRect rect(0, 0, 20, 40);
    QImage whole(rect.size(), QImage::Format_RGB32), bands(rect.size(), QImage::Format_RGB32);
    whole.fill(Qt::black);
    bands.fill(Qt::black);
    const CEraseBkgnd* look = CEraseBkgnd::getInstance();
    {
        QPainter p(&whole);
        // Paints the whole height once, as the reference.
        look->drawMiddleBkgnd(rect, &p, 0, rect.height());
    }
    {
        QPainter p(&bands);
        // Two bands, rows 0 to 7 and 37 to 39. Each band uses the full rect to place its colors,
        // so its rows match the whole paint.
        look->drawMiddleBkgnd(rect, &p, 0, 8);
        look->drawMiddleBkgnd(rect, &p, rect.height() - 3, 3);
    }
    for (int y : {0, 7, 37, 39})
        EXPECT_EQ(bands.pixel(5, y), whole.pixel(5, y)) << y;
    // Row 8 lies between the bands and stays black.
    EXPECT_EQ(bands.pixel(5, 8), QColor(Qt::black).rgb()); // between the bands: untouched
    EXPECT_EQ(QColor(whole.pixel(5, 39)), look->getBkColor());
    // The top row differs from the bottom row, so the colors change with y and a misplaced band
    // would show.
    EXPECT_NE(whole.pixel(5, 0), whole.pixel(5, 39));
}

} // namespace

namespace {

// Paints one part in one state onto a transparent 60×30 image. The draw result is stored only when
// result is given.
QImage drawn(const CXPTheme& theme, CXPTheme::Part part, CXPTheme::State state, bool* result = nullptr)
{
    QImage image(60, 30, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const bool ok = theme.DrawThemeBackground(&p, part, state, image.rect());
    if (result)
        *result = ok;
    return image;
}

TEST(Theme, DrawsTheOpenedPartsThroughTheStyleInUse)
{
    ASSERT_TRUE(CXPTheme::IsAppThemed()); // the tests' application style is a themed one
    auto window = std::make_unique<QWidget>();
    CXPTheme theme;
    // A theme is inactive until OpenThemeData succeeds.
    EXPECT_FALSE(theme.IsActive());
    ASSERT_TRUE(theme.OpenThemeData(window.get(), CXPTheme::ButtonTheme));
    EXPECT_TRUE(theme.IsActive());

    bool ok = false;
    const QImage normal = drawn(theme, CXPTheme::PushButton, CXPTheme::Normal, &ok);
    EXPECT_TRUE(ok);
    QImage empty(normal.size(), normal.format());
    empty.fill(Qt::transparent);
    EXPECT_NE(normal, empty);
    EXPECT_NE(drawn(theme, CXPTheme::PushButton, CXPTheme::Disabled), normal);
    drawn(theme, CXPTheme::TabItem, CXPTheme::Normal, &ok); // not a part of a button theme
    // A part outside the open theme fails to draw.
    EXPECT_FALSE(ok);

    const QRect outer(0, 0, 60, 30);
    const QRect content = theme.GetThemeBackgroundContentRect(CXPTheme::PushButton, CXPTheme::Normal, outer);
    EXPECT_TRUE(outer.contains(content));
    // The content rectangle lies inside the outer one and is strictly smaller.
    EXPECT_NE(content, outer);

    // A clip keeps the drawing inside it.
    QImage clipped(60, 30, QImage::Format_ARGB32);
    clipped.fill(Qt::transparent);
    {
        QPainter p(&clipped);
        const QRect clip(1, 1, 58, 28);
        theme.DrawThemeBackground(&p, CXPTheme::PushButton, CXPTheme::Normal, clipped.rect(), &clip);
    }
    // Column 0 is outside the clip, so it stays transparent.
    EXPECT_EQ(clipped.pixel(0, 15), QColor(Qt::transparent).rgba());

    ASSERT_TRUE(theme.OpenThemeData(window.get(), CXPTheme::TabTheme));
    EXPECT_NE(drawn(theme, CXPTheme::TabItem, CXPTheme::Selected), empty);
    window.reset(); // the window goes first: the theme closes with it
    // Destroying the window closes the theme, so later draws fail.
    EXPECT_FALSE(theme.IsActive());
    drawn(theme, CXPTheme::TabItem, CXPTheme::Normal, &ok);
    EXPECT_FALSE(ok);
}

TEST(Theme, TheClassicStyleIsNotThemed)
{
    QWidget window;
    CXPTheme theme;
    theme.OpenThemeData(&window, CXPTheme::ButtonTheme);
    const QString previous = QApplication::style()->name();
    QApplication::setStyle("Windows");
    const bool themed = CXPTheme::IsAppThemed();
    const bool active = theme.IsActive();
    // Both values are read before the style is restored, and restoring keeps the classic style
    // from reaching later tests.
    QApplication::setStyle(previous);
    EXPECT_FALSE(themed);
    EXPECT_FALSE(active);
    // The restored style is themed again.
    EXPECT_TRUE(CXPTheme::IsAppThemed());
}

} // namespace
