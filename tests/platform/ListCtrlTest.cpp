// The list control: one set of rows shown as a report or as icons, its images drawn from
// the image list of the view on show, selection with the item-changed notification, drag
// start, and icon layout.
#include "CommandIds.h"
#include "Dialog.h"
#include "ImageList.h"
#include "ListBox.h"
#include "ListCtrl.h"
#include "ModuleResources.h"
#include "ResourceIds.h"
#include "WindowDriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolTip>
#include <gtest/gtest.h>
#include <memory>

namespace plat {
// gtest finds PrintTo through argument-dependent lookup in plat, so failed comparisons of
// ListItemChange vectors print the item and both states instead of raw bytes.
void PrintTo(const ListItemChange& c, std::ostream* os)
{
    *os << "{item " << c.item << ", " << c.oldState << " -> " << c.newState << "}";
}
} // namespace plat

namespace {

using plat::ListCtrl;
using plat::ListItemChange;
using View = plat::ListCtrl::View;

// Selected and focused together: the state a row gets from a user selection in these tests.
constexpr unsigned kSelFoc = plat::LVIS_SELECTED | plat::LVIS_FOCUSED;

// Rows hold pointers to these as item data, so the tests compare addresses to check that data
// survives.
struct Product {
    QString name;
};

// Cells of one solid colour each, so a grab tells which list and index a view drew.
void fill(plat::ImageList& list, int size, std::initializer_list<QColor> colours)
{
    // An ASSERT in a void helper returns only from fill. The cells are added in order, so index i
    // shows colours[i].
    ASSERT_TRUE(list.Create(size, size, plat::ILC_COLOR24, 0, 0));
    for (const QColor& colour : colours) {
        QImage cell(size, size, QImage::Format_RGB32);
        cell.fill(colour);
        list.Add(cell);
    }
}

// A report list of three products with two columns, and its two image lists.
class ListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A report-view list with single selection that shows its selection even without focus.
        list = std::make_unique<ListCtrl>(nullptr, plat::ctl::Report | plat::ctl::SingleSel | plat::ctl::ShowSelAlways
                                                       | plat::ctl::AlignLeft | plat::ctl::Border);
        list->resize(360, 280);
        fill(large, 48, {Qt::red, Qt::green, Qt::blue});
        fill(small, 16, {Qt::darkRed, Qt::darkGreen, Qt::darkBlue});
        // The large list serves the icon view and the small one the report view. Their colours
        // differ, so a grab tells which list drew a row.
        list->SetImageList(&large, plat::LVSIL_NORMAL);
        list->SetImageList(&small, plat::LVSIL_SMALL);
        list->InsertColumn(0, QStringLiteral("商品名"), plat::LVCFMT_LEFT, 200);
        list->InsertColumn(1, QStringLiteral("価格"), plat::LVCFMT_RIGHT, 100);
        for (int i = 0; i < 3; ++i) {
            // Row i gets image index i in both lists.
            EXPECT_EQ(list->InsertItem(i, products[i].name, i), i);
            list->SetItemText(i, 1, QStringLiteral("%1円").arg((i + 1) * 1980));
            // The item data points into products, which live as long as the fixture.
            list->SetItemData(i, &products[i]);
        }
        list->show();
        // Lets the show finish before the states are cleared, since showing may change them.
        QApplication::processEvents();
        // Showing may focus the first row; the tests start from no states at all.
        list->SetItemState(-1, 0, kSelFoc);
        // Connected only after the reset, so the clearing above is not recorded in changes.
        QObject::connect(list.get(), &ListCtrl::itemChanged, [this](const ListItemChange& c) { changes.push_back(c); });
    }

    // The colour a grab of the list shows at the middle of the item's image.
    QColor imageColourAt(int item)
    {
        QAbstractItemView* view = list->currentView();
        const QRect rect = list->GetItemRect(item);
        const QSize icon = view->iconSize();
        QPoint centre;
        // The icon view draws the image above the label, centred across; the report view draws it
        // at the row's left. The small offsets keep the sample point inside the image.
        if (list->GetView() == View::Icon)
            centre = QPoint(rect.center().x(), rect.top() + icon.height() / 2 + 3);
        else
            centre = QPoint(rect.left() + icon.width() / 2 + 4, rect.center().y());
        // A grab of the viewport, whose coordinates GetItemRect gives, so the centre can be used
        // without mapping.
        const QImage shot = view->viewport()->grab().toImage();
        return QColor(shot.pixel(centre));
    }

    void saveShot(const char* name)
    {
        // Set TOV_SHOT_DIR to look at the views.
        const QString dir = qEnvironmentVariable("TOV_SHOT_DIR");
        // Saves only when the variable is set, so normal runs write nothing.
        if (!dir.isEmpty())
            list->grab().save(QDir(dir).filePath(QString::fromLatin1(name)));
    }

    Product products[3] = {{QStringLiteral("有機栽培コーヒー豆 500g")},
                           {QStringLiteral("南部鉄器 急須 0.6L")},
                           {QStringLiteral("手ぬぐい 注染 藍色")}};
    plat::ImageList large;
    plat::ImageList small;
    // Declared after the image lists, so it is destroyed before the lists it shows.
    std::unique_ptr<ListCtrl> list;
    std::vector<ListItemChange> changes;
};

TEST_F(ListFixture, SwitchingViewsKeepsRowsItemDataImagesAndSelection)
{
    // The selection made before any switch. changes is then cleared, so only what the switches
    // cause is counted.
    ASSERT_TRUE(list->selectRowAsUser(1));
    changes.clear();
    struct Seen {
        View view;
        QColor row0, row2; // unselected rows, so the image is not tinted
    };
    // Report, then icons, then report again. Dark colours come from the small list and bright ones
    // from the large.
    for (const Seen& s : {Seen{View::Report, Qt::darkRed, Qt::darkBlue}, Seen{View::Icon, Qt::red, Qt::blue},
                          Seen{View::Report, Qt::darkRed, Qt::darkBlue}}) {
        list->SetView(s.view);
        QApplication::processEvents();
        EXPECT_EQ(list->GetView(), s.view);
        EXPECT_TRUE(list->currentView()->isVisible());
        // The other view is hidden, or it would cover the one shown.
        for (const QAbstractItemView* view : list->findChildren<QAbstractItemView*>(Qt::FindDirectChildrenOnly))
            EXPECT_EQ(view->isVisible(), view == list->currentView()) << int(s.view);
        EXPECT_EQ(list->showsIcons(), s.view == View::Icon);
        ASSERT_EQ(list->GetItemCount(), 3);
        // Row 0's second column is (0 + 1) * 1980 = "1980円", set in SetUp.
        EXPECT_EQ(list->rowTexts(0), (QStringList{QStringLiteral("有機栽培コーヒー豆 500g"), QStringLiteral("1980円")}));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(list->GetItemDataAs<Product>(i), &products[i]);
            EXPECT_EQ(list->GetItemImage(i), i);
        }
        EXPECT_EQ(list->GetNextItem(-1, plat::LVNI_SELECTED), 1);
        EXPECT_EQ(list->GetSelectedCount(), 1);
        EXPECT_EQ(imageColourAt(0), s.row0) << int(s.view);
        EXPECT_EQ(imageColourAt(2), s.row2) << int(s.view);
        saveShot(s.view == View::Icon ? "list-icons.png" : "list-report.png");
    }
    EXPECT_TRUE(changes.empty()) << "switching views changes no state";
}

TEST_F(ListFixture, RowsShowImagesAddedLaterAndForgetAListThatDies)
{
    // Index 3 is past the three cells, so nothing magenta can be drawn yet.
    list->SetItemImage(2, 3); // not in the lists yet
    QApplication::processEvents();
    EXPECT_NE(imageColourAt(2), QColor(Qt::magenta));

    QImage cell(16, 16, QImage::Format_RGB32);
    cell.fill(Qt::magenta);
    // The added cell takes index 3, and row 2 picks it up on the next paint without its image
    // being set again.
    EXPECT_EQ(small.Add(cell), 3);
    QApplication::processEvents();
    EXPECT_EQ(imageColourAt(2), QColor(Qt::magenta));

    {
        plat::ImageList shortLived;
        fill(shortLived, 16, {Qt::yellow});
        // shortLived replaces small for the report view until it goes out of scope.
        list->SetImageList(&shortLived, plat::LVSIL_SMALL);
        QApplication::processEvents();
        EXPECT_EQ(imageColourAt(0), QColor(Qt::yellow));
    }
    // When shortLived is destroyed, the list forgets it rather than keeping a dangling pointer.
    EXPECT_EQ(list->GetImageList(plat::LVSIL_SMALL), nullptr);
    QApplication::processEvents();
    EXPECT_NE(imageColourAt(0), QColor(Qt::yellow));
    // SetImageList returns the previous list, which is null because the destroyed one was
    // forgotten.
    EXPECT_EQ(list->SetImageList(&small, plat::LVSIL_SMALL), nullptr);
}

TEST_F(ListFixture, SelectionChangesAreNotifiedWithOldAndNewStates)
{
    ASSERT_TRUE(list->selectRowAsUser(0));
    // The first user selection takes row 0 from no state to selected and focused.
    EXPECT_EQ(changes, (std::vector<ListItemChange>{{0, 0, kSelFoc}}));

    changes.clear();
    ASSERT_TRUE(list->selectRowAsUser(2));
    // Moving the selection reports the old row's loss before the new row's gain.
    EXPECT_EQ(changes, (std::vector<ListItemChange>{{0, kSelFoc, 0}, {2, 0, kSelFoc}}));

    // The program's changes are notified as well; one selection at most.
    changes.clear();
    ASSERT_TRUE(list->SetItemState(1, plat::LVIS_SELECTED, plat::LVIS_SELECTED));
    // The mask holds only SELECTED. Single selection takes it from row 2, which keeps its focus,
    // and row 1 gains only SELECTED.
    EXPECT_EQ(changes, (std::vector<ListItemChange>{{2, kSelFoc, plat::LVIS_FOCUSED}, {1, 0, plat::LVIS_SELECTED}}));
    EXPECT_EQ(list->GetSelectedCount(), 1);
    EXPECT_EQ(list->GetNextItem(-1, plat::LVNI_FOCUSED), 2);
    EXPECT_EQ(list->GetItemState(1, kSelFoc), plat::LVIS_SELECTED);

    changes.clear();
    // Row -1 clears the selection on every row, yet only row 1, which had it, is reported.
    ASSERT_TRUE(list->SetItemState(-1, 0, plat::LVIS_SELECTED));
    EXPECT_EQ(changes, (std::vector<ListItemChange>{{1, plat::LVIS_SELECTED, 0}}));
    EXPECT_EQ(list->GetNextItem(-1, plat::LVNI_SELECTED), -1);
    // Row 3 does not exist, so both calls fail.
    EXPECT_FALSE(list->SetItemState(3, plat::LVIS_SELECTED, plat::LVIS_SELECTED));
    EXPECT_FALSE(list->selectRowAsUser(3));
}

TEST_F(ListFixture, AClickIsOneChangeAndRowChangesSendNone)
{
    list->SetView(View::Icon);
    for (View view : {View::Report, View::Icon}) {
        list->SetView(view);
        QApplication::processEvents();
        // States are cleared after each view switch, so the first click in each view starts from
        // none.
        list->SetItemState(-1, 0, kSelFoc);
        for (int item : {0, 2}) {
            changes.clear();
            QWidget* viewport = list->currentView()->viewport();
            const QPoint at = list->GetItemRect(item).center();
            // A press and release at the row's centre in viewport coordinates, with global
            // positions mapped for the event.
            QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &press);
            QApplication::sendEvent(viewport, &release);
            // The first click is one change. The second moves the selection, which is reported as
            // a loss and a gain, as with selectRowAsUser.
            if (item == 0)
                EXPECT_EQ(changes, (std::vector<ListItemChange>{{0, 0, kSelFoc}})) << int(view);
            else
                EXPECT_EQ(changes, (std::vector<ListItemChange>{{0, kSelFoc, 0}, {2, 0, kSelFoc}})) << int(view);
        }
    }

    // Rows put before the selection move it along; removing rows tells nothing.
    changes.clear();
    // Inserting at 0 pushes the selected row 2 down to 3.
    EXPECT_EQ(list->InsertItem(0, QStringLiteral("新着")), 0);
    EXPECT_EQ(list->GetNextItem(-1, plat::LVNI_SELECTED), 3);
    EXPECT_TRUE(list->DeleteItem(3));
    // After the selected row is deleted, no row is left focused.
    EXPECT_EQ(list->GetNextItem(-1, plat::LVNI_ALL | plat::LVNI_FOCUSED), -1);
    EXPECT_TRUE(list->DeleteAllItems());
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_TRUE(changes.empty());
    // A later selection is reported from a clean state.
    list->InsertItem(0, QStringLiteral("再検索"));
    list->selectRowAsUser(0);
    EXPECT_EQ(changes, (std::vector<ListItemChange>{{0, 0, kSelFoc}}));
}

// The owner's side of a drag: a list control subclass as the pages make them.
class DragList : public ListCtrl {
public:
    using ListCtrl::ListCtrl;
    // The item data of each row whose drag reached the owner, in order.
    std::vector<Product*> dragged;

protected:
    // Runs on each drag start and records the dragged row's item data.
    void OnBeginDrag(int item) override { dragged.push_back(GetItemDataAs<Product>(item)); }
};

TEST(ListCtrlDrag, DraggingASelectedRowReachesTheOwner)
{
    Product a{QStringLiteral("A")}, b{QStringLiteral("B")};
    DragList list(nullptr, plat::ctl::Report | plat::ctl::SingleSel);
    list.resize(300, 200);
    list.InsertColumn(0, QStringLiteral("名前"), plat::LVCFMT_LEFT, 200);
    list.InsertItem(0, a.name);
    list.SetItemData(0, &a);
    list.InsertItem(1, b.name);
    list.SetItemData(1, &b);
    list.show();
    QApplication::processEvents();

    // A drag started as the user also selects the row, as the check below shows.
    ASSERT_TRUE(list.startDragAsUser(1));
    EXPECT_EQ(list.dragged, std::vector<Product*>{&b});
    EXPECT_EQ(list.GetNextItem(-1, plat::LVNI_SELECTED), 1);
    // Row 2 does not exist, so no drag starts and nothing is recorded.
    EXPECT_FALSE(list.startDragAsUser(2));

    // The mouse: press on row 0 and move past the drag distance.
    QWidget* viewport = list.currentView()->viewport();
    const QPoint from = list.GetItemRect(0).center();
    const QPoint to = from + QPoint(QApplication::startDragDistance() + 5, 0);
    QMouseEvent press(QEvent::MouseButtonPress, from, viewport->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A one-pixel move comes before the long one, which lands startDragDistance plus 5 pixels from
    // the press.
    const QPoint start = from + QPoint(1, 0);
    QMouseEvent nudge(QEvent::MouseMove, start, viewport->mapToGlobal(start), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, to, viewport->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QApplication::sendEvent(viewport, &nudge);
    QApplication::sendEvent(viewport, &move);
    QApplication::sendEvent(viewport, &release);
    // The mouse drag of row 0 is recorded after the earlier drag of row 1.
    EXPECT_EQ(list.dragged, (std::vector<Product*>{&b, &a}));

    // Without a subclass the drag is a signal.
    ListCtrl plain(nullptr, plat::ctl::Icon | plat::ctl::SingleSel);
    plain.InsertItem(0, QStringLiteral("部品"));
    int signalled = -1;
    // Without an OnBeginDrag override, the base class emits beginDrag with the row.
    QObject::connect(&plain, &ListCtrl::beginDrag, [&](int item) { signalled = item; });
    ASSERT_TRUE(plain.startDragAsUser(0));
    EXPECT_EQ(signalled, 0);
}

TEST(ListCtrlContextMenu, TheRightButtonAndTheSeamAskForTheMenuWhereTheUserPoints)
{
    ListCtrl list(nullptr, plat::ctl::Report | plat::ctl::SingleSel);
    list.resize(300, 200);
    list.InsertColumn(0, QStringLiteral("名前"), plat::LVCFMT_LEFT, 200);
    list.InsertItem(0, QStringLiteral("A"));
    list.InsertItem(1, QStringLiteral("B"));
    list.show();
    QApplication::processEvents();
    QList<QPoint> asked;
    QObject::connect(&list, &ListCtrl::contextMenu, [&](const QPoint& at) { asked << at; });
    QWidget* viewport = list.currentView()->viewport();

    // Nothing selected: the middle of the list; a selected row: its middle.
    ASSERT_TRUE(list.openContextMenuAsUser());
    ASSERT_TRUE(list.selectRowAsUser(1));
    ASSERT_TRUE(list.openContextMenuAsUser());
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], viewport->mapToGlobal(viewport->rect().center()));
    // With row 1 selected, the point asked for maps back onto row 1.
    EXPECT_EQ(list.HitTest(viewport->mapFromGlobal(asked[1])), 1);

    // The right button: the row under it is selected first, then the menu is asked for.
    const QPoint at = list.GetItemRect(0).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    // The right-button press selects row 0 before the context menu event arrives.
    QApplication::sendEvent(viewport, &press);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &menu);
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[2], viewport->mapToGlobal(at));
    EXPECT_EQ(list.GetNextItem(-1, plat::LVNI_SELECTED), 0);
}

TEST(ListCtrlLayout, ArrangeAlignsIconsAndPositionsStayUntilTheNextArrange)
{
    ListCtrl list(nullptr, plat::ctl::Icon | plat::ctl::SingleSel | plat::ctl::AlignLeft);
    plat::ImageList icons;
    fill(icons, 48, {Qt::red});
    list.SetImageList(&icons, plat::LVSIL_NORMAL);
    list.resize(400, 400);
    for (int i = 0; i < 3; ++i)
        list.InsertItem(i, QStringLiteral("部品%1").arg(i), 0);
    list.show();
    QApplication::processEvents();

    // Left alignment puts the icons in one column: the same x and growing y.
    ASSERT_TRUE(list.Arrange(plat::LVA_ALIGNLEFT));
    const QPoint p0 = list.GetItemPosition(0), p1 = list.GetItemPosition(1), p2 = list.GetItemPosition(2);
    EXPECT_EQ(p0.x(), p1.x());
    EXPECT_EQ(p1.x(), p2.x());
    EXPECT_LT(p0.y(), p1.y());
    EXPECT_LT(p1.y(), p2.y());

    // Top alignment puts them in one row: the same y and growing x.
    ASSERT_TRUE(list.Arrange(plat::LVA_ALIGNTOP));
    EXPECT_EQ(list.GetItemPosition(0).y(), list.GetItemPosition(2).y());
    EXPECT_LT(list.GetItemPosition(0).x(), list.GetItemPosition(1).x());

    // Icons put by hand in one column stay there when the control resizes.
    const QRect first = list.GetItemRect(0);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(list.SetItemPosition(i, QPoint(10, 10 + i * (first.height() + 10))));
    list.resize(150, 500);
    QApplication::processEvents();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.GetItemPosition(i), QPoint(10, 10 + i * (first.height() + 10))) << i;
        EXPECT_EQ(list.HitTest(list.GetItemRect(i).center()), i);
    }
    // A point with no item under it gives -1.
    EXPECT_EQ(list.HitTest(QPoint(140, 490)), -1);
    // Item 3 does not exist, so its position is (-1, -1).
    EXPECT_EQ(list.GetItemPosition(3), QPoint(-1, -1));

    // Items inserted and deleted later do not move them either.
    list.InsertItem(3, QStringLiteral("後から"), 0);
    // Inserting at 0 shifts the indices by one, but the hand-placed items keep their positions.
    list.InsertItem(0, QStringLiteral("先頭"), 0);
    QApplication::processEvents();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.GetItemPosition(i + 1), QPoint(10, 10 + i * (first.height() + 10))) << i;
    list.DeleteItem(0);
    QApplication::processEvents();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.GetItemPosition(i), QPoint(10, 10 + i * (first.height() + 10))) << i;
    list.Arrange(plat::LVA_DEFAULT); // the style's left alignment
    EXPECT_EQ(list.GetItemPosition(0).x(), list.GetItemPosition(1).x());
}

TEST(ListCtrlColumns, ColumnsHoldTheirTextsAndTheLabelsOutliveThem)
{
    ListCtrl list(nullptr, plat::ctl::Report);
    list.InsertItem(0, QStringLiteral("ラベル")); // before any column, as the icon pages do
    EXPECT_EQ(list.rowTexts(0), QStringList{QStringLiteral("ラベル")});
    // The row has only its label text, so column 1 cannot be set.
    EXPECT_FALSE(list.SetItemText(0, 1, QStringLiteral("x"))); // no such column

    EXPECT_EQ(list.InsertColumn(0, QStringLiteral("名前"), plat::LVCFMT_LEFT, 120), 0);
    // Index 5 is past the end, so the column is appended at 1.
    EXPECT_EQ(list.InsertColumn(5, QStringLiteral("時間"), plat::LVCFMT_LEFT, 80), 1);
    EXPECT_EQ(list.GetColumnCount(), 2);
    EXPECT_EQ(list.GetColumnHeading(1), QStringLiteral("時間"));
    EXPECT_EQ(list.GetColumnWidth(0), 120);
    EXPECT_TRUE(list.SetItemText(0, 1, QStringLiteral("12:00")));
    // A column put in between starts empty and pushes the later texts along.
    EXPECT_EQ(list.InsertColumn(1, QStringLiteral("価格"), plat::LVCFMT_RIGHT, 60), 1);
    // The new column 1 starts empty and the time text moves to column 2.
    EXPECT_EQ(list.rowTexts(0), (QStringList{QStringLiteral("ラベル"), QString(), QStringLiteral("12:00")}));

    while (list.GetColumnCount() > 0)
        ASSERT_TRUE(list.DeleteColumn(0));
    EXPECT_FALSE(list.DeleteColumn(0));
    // Deleting column 0 three times drops the label and the empty text, leaving "12:00". That text
    // stays as the row's label after the last column goes.
    EXPECT_EQ(list.GetItemText(0, 0), QStringLiteral("12:00"));
    EXPECT_EQ(list.GetItemCount(), 1);
}

// A page built from its template: its list control reports selections as commands, and
// the driver reads, selects and drags its rows.
class PageProbe : public plat::Dialog {
public:
    using Dialog::Dialog;
    QList<QPair<int, int>> commands;

protected:
    // Records the command without calling the base handler.
    void OnCommand(int id, int notifyCode) override { commands.append({id, notifyCode}); }
};

TEST(ListCtrlTemplate, ATemplatePageGetsTheListControlAndTheDriverReachesItsRows)
{
    QWidget parent;
    PageProbe page(tovaff::IDD_HISTORY_PAGE);
    ASSERT_TRUE(page.Create(&parent));
    // The template made this control a ListCtrl with report view and single selection.
    auto* history = page.dlgItem<ListCtrl>(tovaff::IDC_HISTORY_LIST);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->GetView(), View::Report);
    EXPECT_TRUE(history->isSingleSelection());
    history->InsertColumn(0, QStringLiteral("名前"), plat::LVCFMT_LEFT, 200);
    history->InsertColumn(1, QStringLiteral("時間"), plat::LVCFMT_LEFT, 200);
    Product entry{QStringLiteral("アフィリエイト部品")};
    for (int i = 0; i < 2; ++i) {
        history->InsertItem(i, i ? entry.name : QStringLiteral("商品"));
        history->SetItemText(i, 1, QStringLiteral("2009/06/0%1 12:00").arg(i + 1));
    }
    // Only row 1 carries item data; the driver reads it back as the pointer's value.
    history->SetItemData(1, &entry);
    int dragged = -1;
    QObject::connect(history, &ListCtrl::beginDrag, [&](int item) { dragged = item; });

    // The driver works on the page's controls directly, with no modal loop.
    plat::WindowDriver driver(page.controls());
    EXPECT_EQ(driver.itemTexts(tovaff::IDC_HISTORY_LIST), (QStringList{QStringLiteral("商品"), entry.name}));
    EXPECT_EQ(driver.rowTexts(tovaff::IDC_HISTORY_LIST, 1), (QStringList{entry.name, QStringLiteral("2009/06/02 12:00")}));
    ASSERT_TRUE(driver.select(tovaff::IDC_HISTORY_LIST, 1));
    EXPECT_EQ(driver.currentIndex(tovaff::IDC_HISTORY_LIST), 1);
    EXPECT_EQ(driver.itemData(tovaff::IDC_HISTORY_LIST, 1).value<quintptr>(), reinterpret_cast<quintptr>(&entry));
    // The driver's selection reaches the page as one LVN_ITEMCHANGED command from the list's id.
    EXPECT_EQ(page.commands, (QList<QPair<int, int>>{{tovaff::IDC_HISTORY_LIST, plat::LVN_ITEMCHANGED}}));
    ASSERT_TRUE(driver.dragRow(tovaff::IDC_HISTORY_LIST, 0));
    EXPECT_EQ(dragged, 0);
    // Row 2 does not exist, so no drag starts.
    EXPECT_FALSE(driver.dragRow(tovaff::IDC_HISTORY_LIST, 2));
}

} // namespace

// The pointer resting on an item whose text its cell cuts shows the whole text; on one
// that fits, nothing. Report rows, icon labels and list boxes alike.
TEST(ItemTips, ACutTextIsShownWholeWhereThePointerRests)
{
    const QString longName = QStringLiteral("とても長い商品名の例：天然素材の手作り木製スツール 北欧デザイン 高さ45cm 完成品");
    const QString shortName = QStringLiteral("椅子");
    const auto tipAt = [](QAbstractItemView* view, const QRect& cell) {
        // Hides any earlier tip and waits up to 5 s for it to go, so an old tip cannot be read as
        // the new one.
        QToolTip::hideText(); // the tip goes after a moment
        for (QElapsedTimer waited; QToolTip::isVisible() && waited.elapsed() < 5000;)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        QWidget* viewport = view->viewport();
        // A tooltip help event at the cell's centre, sent to the viewport as the pointer resting
        // there would send it.
        QHelpEvent help(QEvent::ToolTip, cell.center(), viewport->mapToGlobal(cell.center()));
        QApplication::sendEvent(viewport, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };

    ListCtrl report(nullptr, plat::ctl::Report | plat::ctl::SingleSel);
    report.resize(300, 200);
    // A 120-pixel column, narrow enough that the long name is cut and the short one fits.
    report.InsertColumn(0, QStringLiteral("商品名"), plat::LVCFMT_LEFT, 120);
    report.InsertItem(0, longName);
    report.InsertItem(1, shortName);
    report.show();
    QApplication::processEvents();
    EXPECT_EQ(tipAt(report.currentView(), report.GetItemRect(0)), longName);
    EXPECT_EQ(tipAt(report.currentView(), report.GetItemRect(1)), QString());

    ListCtrl icons(nullptr, plat::ctl::Icon | plat::ctl::SingleSel);
    icons.resize(300, 200);
    // The label is tripled so that it is cut under its icon as well.
    icons.InsertItem(0, longName + longName + longName);
    icons.InsertItem(1, shortName);
    icons.show();
    QApplication::processEvents();
    EXPECT_EQ(tipAt(icons.currentView(), icons.GetItemRect(0)), longName + longName + longName);
    EXPECT_EQ(tipAt(icons.currentView(), icons.GetItemRect(1)), QString());

    // A list box without a horizontal scroll bar, as dialog templates make them, cuts
    // its rows at its width.
    plat::ListBox box;
    box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box.resize(120, 100);
    box.addString(longName);
    box.addString(shortName);
    box.show();
    QApplication::processEvents();
    EXPECT_EQ(tipAt(&box, box.visualItemRect(box.item(0))), longName);
    EXPECT_EQ(tipAt(&box, box.visualItemRect(box.item(1))), QString());
    // Hidden at the end so that no tip stays up into later tests.
    QToolTip::hideText();
}
