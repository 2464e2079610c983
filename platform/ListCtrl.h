#pragma once
// The list control: one list of items shown either as a report (columns under a header,
// small images) or as icons (normal images, labels below), switchable while it runs. Both
// views show one model through one selection model, so rows, texts, item data, images
// and the selection stay the same across a switch.
//
// Items are rows: a text per column (column 0 is also the icon label), an image index
// into the view's image list, and one item-data word (the address of the object a row
// shows; the control never owns it). Image lists are not owned either: the owner keeps
// them, one list may serve several controls, and a list that dies first is dropped.
//
// Notifications:
// - itemChanged(change) whenever an item's selected or focused state changes, whether the
//   user or the program changed it; rows removed or inserted send none.
// - OnBeginDrag(item) when the user starts dragging a selected row; by default it emits
//   beginDrag(item). The owner runs the drag (QDrag) from there.
// - OnContextMenu(globalPos) when the user asks for the context menu (right button or
//   the menu key) after the click's selection; by default it emits contextMenu(globalPos).
//
// Positions and rectangles are in viewport coordinates (inside the frame, below the
// header). User-interface thread only.
#include "ControlTemplate.h"
#include "ListRows.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QTreeView;

namespace plat {

class ImageList;

// Item states.
enum : unsigned {
    LVIS_FOCUSED = 0x0001,
    LVIS_SELECTED = 0x0002,
};
// GetNextItem flags: any item, or one with all of the given states.
enum : int {
    LVNI_ALL = 0x0000,
    LVNI_FOCUSED = 0x0001,
    LVNI_SELECTED = 0x0002,
};
// Which image list.
enum : int {
    LVSIL_NORMAL = 0,
    LVSIL_SMALL = 1,
};
// Arrange codes.
enum : int {
    LVA_DEFAULT = 0x0000,
    LVA_ALIGNLEFT = 0x0001,
    LVA_ALIGNTOP = 0x0002,
};
// Column formats.
enum : int {
    LVCFMT_LEFT = 0x0000,
    LVCFMT_RIGHT = 0x0001,
    LVCFMT_CENTER = 0x0002,
};

// One state change of one item, as itemChanged reports it.
struct ListItemChange {
    int item;
    unsigned oldState;
    unsigned newState;
    bool operator==(const ListItemChange&) const = default;
};

class ListCtrl : public QWidget, public ListRows {
    Q_OBJECT
public:
    enum class View { Icon, Report };

    // style takes the template's list-control flags: ctl::Report or ctl::Icon (the
    // starting view), ctl::SingleSel, ctl::ShowSelAlways, ctl::AlignLeft, ctl::Border.
    explicit ListCtrl(QWidget* parent = nullptr, unsigned style = ctl::Report);
    ~ListCtrl() override;

    View GetView() const { return m_view; }
    // Shows the same items in the other view; selection, focus and keyboard focus stay.
    void SetView(View view);

    // Columns (report view). Inserting puts the column before the one at that index (or
    // last) with empty texts; returns its index. A width below 0 keeps the default.
    int InsertColumn(int column, const QString& heading, int format = LVCFMT_LEFT, int width = -1);
    bool DeleteColumn(int column);
    int GetColumnCount() const;
    QString GetColumnHeading(int column) const;
    int GetColumnWidth(int column) const;
    bool SetColumnWidth(int column, int width);

    // Items. InsertItem puts a row before the one at that index (or last); returns its
    // index, or -1 for a negative index.
    int GetItemCount() const;
    int InsertItem(int item, const QString& text, int image = -1);
    bool DeleteItem(int item);
    bool DeleteAllItems();
    QString GetItemText(int item, int subItem) const;
    // Sets the text of column subItem (0 is the label); false past the last column.
    bool SetItemText(int item, int subItem, const QString& text);
    int GetItemImage(int item) const;
    bool SetItemImage(int item, int image);
    quintptr GetItemData(int item) const;
    bool SetItemData(int item, quintptr data);
    template <class T> T* GetItemDataAs(int item) const { return reinterpret_cast<T*>(GetItemData(item)); }
    template <class T> bool SetItemData(int item, T* object) { return SetItemData(item, reinterpret_cast<quintptr>(object)); }

    // Selection and focus. SetItemState changes the states in mask to those in state, for
    // one item or (item -1) all; selecting in a single-selection list deselects the others.
    unsigned GetItemState(int item, unsigned mask) const;
    bool SetItemState(int item, unsigned state, unsigned mask);
    // The next item after start (-1: from the first) having every state in flags.
    int GetNextItem(int start, int flags) const;
    int GetSelectedCount() const;
    bool isSingleSelection() const { return m_singleSelection; }
    // Scrolls the current view so that the item shows whole (partialOK is not looked at).
    bool EnsureVisible(int item, bool partialOK);

    // Icon layout: Arrange lays every icon out again, in columns down the left edge for
    // LVA_ALIGNLEFT, in rows along the top for LVA_ALIGNTOP, as the control's style says
    // for LVA_DEFAULT, and forgets the places SetItemPosition gave. An icon put in place
    // by SetItemPosition keeps it until then, also when the control resizes and when
    // items are inserted or deleted; the others flow around as the view lays them out.
    bool Arrange(int code);
    // Moves an icon (icon view only); its rectangle's top left goes to the point.
    bool SetItemPosition(int item, const QPoint& point);
    // The top left of the item's rectangle in the current view; (-1, -1) for no item.
    QPoint GetItemPosition(int item) const;
    // The item's whole rectangle in the current view (icon and label, or the row).
    QRect GetItemRect(int item) const;
    // The item at a point of the current view, or -1.
    int HitTest(const QPoint& point) const;
    // The current view's area for items.
    QRect GetClientRect() const;

    // Sets the normal (icon view) or small (report view) image list, returns the one it
    // replaces. The views follow the list's cell size and repaint when it changes.
    ImageList* SetImageList(ImageList* list, int which);
    ImageList* GetImageList(int which) const;

    // Test seam and automation (ListRows): what a user's click on a row, a look at a row
    // and a drag from a row do, without the mouse.
    int rowCount() const override { return GetItemCount(); }
    // The row's texts, one per column (at least the label).
    QStringList rowTexts(int item) const override;
    // The first selected row, or -1.
    int selectedRow() const override { return GetNextItem(-1, LVNI_SELECTED); }
    // Selects and focuses the row as a click does (itemChanged follows); false without it.
    bool selectRowAsUser(int item) override;
    // Selects the row as a click does, then starts a drag from it as the mouse would.
    bool startDragAsUser(int item) override;
    int rowImage(int item) const override { return GetItemImage(item); }
    bool showsIcons() const override { return m_view == View::Icon; }
    // Asks for the context menu at the selected row's middle (the view's middle when
    // nothing is selected), as the menu key does.
    bool openContextMenuAsUser() override;

    // The view on show, for painting and geometry.
    QAbstractItemView* currentView() const;

signals:
    void itemChanged(const plat::ListItemChange& change);
    void beginDrag(int item);
    void contextMenu(const QPoint& globalPos);

protected:
    // The user began dragging the selected row. The default emits beginDrag.
    virtual void OnBeginDrag(int item);
    // The user asked for the context menu at globalPos. The default emits contextMenu.
    virtual void OnContextMenu(const QPoint& globalPos);

    void resizeEvent(QResizeEvent* event) override;

private:
    class Model;
    class Delegate;
    template <class Base> class HookedView;

    void setUpView(QAbstractItemView* view, unsigned style);
    void imagesChanged();
    void applyImageSizes();
    void applySelectionVisibility(bool always);
    void dragFromView();
    void restorePlacedIcons();
    // Runs fn as one change of states: itemChanged is sent (or not) once it is done, for
    // each item whose states differ from before.
    template <class Fn> void changeStates(bool notify, Fn&& fn);
    void syncStates(bool notify);
    unsigned liveState(int row) const;
    bool validItem(int item) const { return item >= 0 && item < GetItemCount(); }

    Model* m_model;                     // child object
    QItemSelectionModel* m_selection;   // child object, shared by both views
    HookedView<QTreeView>* m_report;    // child widget
    HookedView<QListView>* m_icons;     // child widget
    QPointer<ImageList> m_normalImages; // not owned; may die first
    QPointer<ImageList> m_smallImages;  // not owned; may die first
    View m_view = View::Report;
    bool m_singleSelection = false;
    bool m_alignLeft = false;
    int m_stateBatch = 0;
    QHash<int, unsigned> m_states; // items with states, as last notified
};

} // namespace plat
