/*
 * Implements a list control that shows one table of rows and columns either as a report (a tree
 * view with a header) or as icons (a list view in icon mode), both over one model and one
 * selection model, so switching views keeps items, selection and focus. Row states are read from
 * the shared selection model; syncStates compares them with the last recorded snapshot and emits
 * one itemChanged per row that differs. User input and SetItemState run inside changeStates, which
 * reports once at the outermost batch, while inserting and deleting rows only re-record the
 * snapshot. Icon positions set by the program are kept in the rows and put back after every
 * layout.
 */
#include "ListCtrl.h"

#include "ImageList.h"
#include "ItemTips.h"

#include <QAbstractTableModel>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <algorithm>
#include <optional>
#include <type_traits>

namespace plat {

namespace {

// Private roles past Qt::UserRole: a row's image index, and a column's format, which the delegate
// reads through headerData.
constexpr int ImageRole = Qt::UserRole + 1;
constexpr int FormatRole = Qt::UserRole + 2;

// Only the low two bits of a format choose the alignment; any other value gives left alignment,
// and every case is vertically centred.
Qt::Alignment alignmentOf(int format)
{
    switch (format & 0x3) {
    case LVCFMT_RIGHT:
        return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

// The rows and columns behind both views. Column 0 exists even before any column is
// inserted, since the icon view shows the labels without a header.
class ListCtrl::Model : public QAbstractTableModel {
public:
    // A report column: its header text and its format bits, which align both the header and the
    // column's cells.
    struct Column {
        QString heading;
        int format;
    };
    // image is an index into the view's image list, -1 for none; data is the caller's value,
    // stored and returned unchanged.
    struct Row {
        QStringList texts; // by column; missing ones are empty
        int image = -1;
        quintptr data = 0;
        std::optional<QPoint> placed; // icon view: put there by SetItemPosition (contents)
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        // At least one column, so the labels (texts of column 0) exist and show in the icon view
        // before any column is inserted.
        return parent.isValid() ? 0 : qMax(1, int(columns.size()));
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const Row& row = rows[index.row()];
        if (role == Qt::DisplayRole)
            return row.texts.value(index.column());
        if (role == ImageRole)
            return row.image;
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // With no inserted column, column 0 has no header data: no heading, and the delegate reads
        // format 0 for it.
        if (orientation != Qt::Horizontal || section < 0 || section >= columns.size())
            return {};
        const Column& column = columns[section];
        if (role == Qt::DisplayRole)
            return column.heading;
        if (role == Qt::TextAlignmentRole)
            return int(alignmentOf(column.format));
        if (role == FormatRole)
            return column.format;
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // Items can be selected and dragged but not edited; the views also turn editing off.
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
    }

    void insertRowAt(int at, const QString& text, int image)
    {
        beginInsertRows({}, at, at);
        // The new row holds only its label; other columns' texts are added by setText as they are
        // set.
        rows.insert(at, Row{{text}, image, 0, std::nullopt});
        endInsertRows();
    }

    void removeRowAt(int at)
    {
        beginRemoveRows({}, at, at);
        rows.removeAt(at);
        endRemoveRows();
    }

    void removeAllRows()
    {
        beginResetModel();
        rows.clear();
        endResetModel();
    }

    void setText(int row, int column, const QString& text)
    {
        QStringList& texts = rows[row].texts;
        // Pads with empty strings up to the column: texts {"a"} set at column 2 become {"a", "",
        // text}.
        while (texts.size() <= column)
            texts.append(QString());
        texts[column] = text;
        const QModelIndex at = index(row, column);
        emit dataChanged(at, at, {Qt::DisplayRole});
    }

    void setImage(int row, int image)
    {
        rows[row].image = image;
        const QModelIndex at = index(row, 0);
        emit dataChanged(at, at, {ImageRole});
    }

    void insertColumnAt(int at, const Column& column)
    {
        // Column 0 is already counted, so the first inserted column only changes header data: the
        // column count stays 1, at is not used and the labels become this column's texts.
        if (columns.isEmpty()) {
            // The labels' column becomes the first real one.
            columns.append(column);
            emit headerDataChanged(Qt::Horizontal, 0, 0);
            return;
        }
        beginInsertColumns({}, at, at);
        columns.insert(at, column);
        // Texts shift only in rows long enough to reach the new column: {"a","b"} inserted at 1
        // gives {"a","","b"}, while inserting at 2 leaves it and the new column reads empty.
        for (Row& row : rows) {
            if (at < row.texts.size())
                row.texts.insert(at, QString());
        }
        endInsertColumns();
    }

    void removeColumnAt(int at)
    {
        // Removing the last column keeps the count at one and drops no row text.
        if (columns.size() == 1) {
            // The labels stay for the icon view.
            columns.clear();
            emit headerDataChanged(Qt::Horizontal, 0, 0);
            return;
        }
        beginRemoveColumns({}, at, at);
        columns.removeAt(at);
        for (Row& row : rows) {
            if (at < row.texts.size())
                row.texts.removeAt(at);
        }
        endRemoveColumns();
    }

    QList<Column> columns;
    QList<Row> rows;
};

// Draws a row's image from the image list of its view, and aligns report cells as their
// column's format says.
class ListCtrl::Delegate : public ItemTipDelegate {
public:
    // which is LVSIL_NORMAL for the icon view or LVSIL_SMALL for the report; it picks the image
    // list and whether column alignment applies.
    Delegate(const ListCtrl* owner, int which, QObject* parent)
        : ItemTipDelegate(parent)
        , m_owner(owner)
        , m_which(which)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        ItemTipDelegate::initStyleOption(option, index);
        // Any decoration from the model is cleared first, so only an image from the view's image
        // list is drawn, and only in column 0.
        option->features &= ~QStyleOptionViewItem::HasDecoration;
        option->icon = QIcon();
        if (index.column() == 0) {
            const ImageList* list = m_owner->GetImageList(m_which);
            const int image = index.data(ImageRole).toInt();
            // An index out of the list's range, or a list that is missing or uncreated (count 0),
            // leaves the label without an image.
            if (list && image >= 0 && image < list->GetImageCount()) {
                option->icon = list->icon(image);
                option->features |= QStyleOptionViewItem::HasDecoration;
                option->decorationSize = list->imageSize();
            }
        }
        // Only report cells follow their column's format; a column without header data reads 0 and
        // is left-aligned.
        if (m_which == LVSIL_SMALL)
            option->displayAlignment = alignmentOf(index.model()->headerData(index.column(), Qt::Horizontal, FormatRole).toInt());
    }

private:
    const ListCtrl* m_owner; // the control whose view holds this delegate
    int m_which;
};

// A view that tells its control about user actions: a click or key changes the states
// of several items as one change, and a drag goes to the control's owner.
template <class Base> class ListCtrl::HookedView : public Base {
public:
    // Base is QTreeView for the report or QListView for icons; the owner is both the parent widget
    // and the control told of user actions.
    explicit HookedView(ListCtrl* owner)
        : Base(owner)
        , m_owner(owner)
    {
    }

    // Runs any layout the view has postponed, so rectangles and positions read or set right after
    // a change match the current rows.
    void layoutNow() { this->executeDelayedItemsLayout(); }
    // The view lays every item out anew whenever rows come or go; icons put in place
    // by the program go back there.
    void doItemsLayout() override
    {
        Base::doItemsLayout();
        // Only the icon view has program-placed positions.
        if constexpr (std::is_same_v<Base, QListView>)
            m_owner->restorePlacedIcons();
    }
    // contentsPoint is in contents coordinates: a viewport point plus the scroll offset.
    void moveItem(const QModelIndex& index, const QPoint& contentsPoint) { this->setPositionForIndex(contentsPoint, index); }
    QPoint scrollOffset() const { return {this->horizontalOffset(), this->verticalOffset()}; }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Qt may deselect, select and move the current item in several steps for one click; the
        // batch reports them as one set of changes after the base handler returns.
        m_owner->changeStates(true, [&] { Base::mousePressEvent(event); });
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        m_owner->changeStates(true, [&] { Base::mouseReleaseEvent(event); });
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        m_owner->changeStates(true, [&] { Base::keyPressEvent(event); });
    }
    // Qt's own drag is never started; the control reports the first selected item through
    // beginDrag instead.
    void startDrag(Qt::DropActions) override { m_owner->dragFromView(); }
    // Menus are left to the control's owner, through the contextMenu signal with the global point.
    void contextMenuEvent(QContextMenuEvent* event) override { m_owner->OnContextMenu(event->globalPos()); }

private:
    ListCtrl* m_owner; // the parent
};

// Both views are created at once and kept for the control's life; style chooses the first view,
// single selection, left alignment of icons, the border and whether the selection shows without
// focus.
ListCtrl::ListCtrl(QWidget* parent, unsigned style)
    : QWidget(parent)
    , m_model(new Model(this))
    , m_selection(new QItemSelectionModel(m_model, this))
    , m_report(new HookedView<QTreeView>(this))
    , m_icons(new HookedView<QListView>(this))
    , m_view((style & ctl::Icon) ? View::Icon : View::Report)
    , m_singleSelection(style & ctl::SingleSel)
    , m_alignLeft(style & ctl::AlignLeft)
{
    // Flat rows with no expand decoration, uniform heights and the whole row highlighted.
    m_report->setRootIsDecorated(false);
    m_report->setItemsExpandable(false);
    m_report->setUniformRowHeights(true);
    m_report->setAllColumnsShowFocus(true);
    // Columns cannot be moved, so a header section index is always the model column, as
    // GetColumnWidth and SetColumnWidth assume.
    m_report->header()->setStretchLastSection(false);
    m_report->header()->setSectionsMovable(false);
    m_report->setItemDelegate(new Delegate(this, LVSIL_SMALL, m_report));

    m_icons->setViewMode(QListView::IconMode);
    // Icons stay where they were put until Arrange, as they do on the platform.
    m_icons->setMovement(QListView::Free);
    // A resize does not rearrange icons.
    m_icons->setResizeMode(QListView::Fixed);
    m_icons->setWrapping(true);
    // Left alignment fills columns top to bottom; otherwise icons fill rows left to right.
    m_icons->setFlow(m_alignLeft ? QListView::TopToBottom : QListView::LeftToRight);
    m_icons->setWordWrap(true);
    m_icons->setItemDelegate(new Delegate(this, LVSIL_NORMAL, m_icons));

    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(m_report), static_cast<QAbstractItemView*>(m_icons)})
        setUpView(v, style);
    // The model still reports a column for the labels, which the report must not show.
    m_report->setColumnHidden(0, true); // no column yet
    // No image list is set yet, so the default icon and grid sizes apply.
    applyImageSizes();
    applySelectionVisibility(style & ctl::ShowSelAlways);

    // Changes made outside a batch, such as Qt's own, are reported at once; inside one,
    // changeStates reports when the batch ends.
    connect(m_selection, &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_stateBatch == 0)
            syncStates(true);
    });
    connect(m_selection, &QItemSelectionModel::currentChanged, this, [this] {
        if (m_stateBatch == 0)
            syncStates(true);
    });

    // Only one view shows; the focus proxy sends focus given to the control to the shown view.
    m_report->setVisible(m_view == View::Report);
    m_icons->setVisible(m_view == View::Icon);
    setFocusProxy(currentView());
}

ListCtrl::~ListCtrl()
{
    // The children go after this object's members: nothing may call back into it then.
    disconnect(m_selection, nullptr, this, nullptr);
    // Image lists are not owned and may outlive the control, so their signals to it are cut as
    // well.
    for (ImageList* list : {m_normalImages.data(), m_smallImages.data()}) {
        if (list)
            disconnect(list, nullptr, this, nullptr);
    }
    // Deleting the views here removes them before the model and selection model they show, which
    // are children too.
    delete m_report;
    delete m_icons;
}

void ListCtrl::setUpView(QAbstractItemView* v, unsigned style)
{
    // Both views get the one model and the one selection model, so a selection made in either
    // shows in both.
    v->setModel(m_model);
    QItemSelectionModel* own = v->selectionModel();
    v->setSelectionModel(m_selection);
    // setSelectionModel does not delete the view's own selection model, so it is deleted here.
    delete own;
    // Whole rows are selected, so each selected row has one selected index per column; counts and
    // snapshots read column 0 only.
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(m_singleSelection ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Dragging is enabled only so the view reaches startDrag; nothing is dropped on the control.
    v->setDragEnabled(true);
    v->setDragDropMode(QAbstractItemView::DragOnly);
    v->setAcceptDrops(false);
    if (!(style & ctl::Border))
        v->setFrameShape(QFrame::NoFrame);
}

QAbstractItemView* ListCtrl::currentView() const
{
    return m_view == View::Icon ? static_cast<QAbstractItemView*>(m_icons) : m_report;
}

void ListCtrl::SetView(View view)
{
    // The same view again changes nothing, not even the scroll position.
    if (view == m_view)
        return;
    QAbstractItemView* from = currentView();
    // Taken before hiding, since hiding the focused view moves the focus elsewhere.
    const bool hadFocus = from->hasFocus();
    m_view = view;
    QAbstractItemView* to = currentView();
    to->setVisible(true);
    from->setVisible(false);
    setFocusProxy(to);
    if (hadFocus)
        to->setFocus();
    // Brings the focused item into sight in the view just shown.
    if (m_selection->currentIndex().isValid())
        to->scrollTo(m_selection->currentIndex());
}

void ListCtrl::resizeEvent(QResizeEvent* event)
{
    // Both views keep the control's size, so the hidden one is laid out for it too.
    m_report->setGeometry(rect());
    m_icons->setGeometry(rect());
    QWidget::resizeEvent(event);
}

// ---------------------------------------------------------------- columns

int ListCtrl::InsertColumn(int column, const QString& heading, int format, int width)
{
    // A negative column is refused; a column past the end appends.
    if (column < 0)
        return -1;
    // With 3 columns, InsertColumn(10, …) inserts at 3 and returns 3.
    const int at = qMin(column, int(m_model->columns.size()));
    m_model->insertColumnAt(at, {heading, format});
    m_report->setColumnHidden(0, false);
    // A negative width keeps the header's default width.
    if (width >= 0)
        m_report->header()->resizeSection(at, width);
    return at;
}

bool ListCtrl::DeleteColumn(int column)
{
    if (column < 0 || column >= GetColumnCount())
        return false;
    m_model->removeColumnAt(column);
    // Hides column 0 again once the last column is gone, since the model still reports it.
    m_report->setColumnHidden(0, m_model->columns.isEmpty());
    return true;
}

int ListCtrl::GetColumnCount() const
{
    return int(m_model->columns.size());
}

QString ListCtrl::GetColumnHeading(int column) const
{
    // headerData gives no heading for a column out of range, so the result is an empty string.
    return m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

int ListCtrl::GetColumnWidth(int column) const
{
    // Widths come from the report's header, even while the icon view shows.
    return column >= 0 && column < GetColumnCount() ? m_report->header()->sectionSize(column) : 0;
}

bool ListCtrl::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= GetColumnCount() || width < 0)
        return false;
    m_report->header()->resizeSection(column, width);
    return true;
}

// ---------------------------------------------------------------- items

int ListCtrl::GetItemCount() const
{
    return int(m_model->rows.size());
}

int ListCtrl::InsertItem(int item, const QString& text, int image)
{
    if (item < 0)
        return -1;
    // With 5 items, InsertItem(9, …) inserts at 5 and returns 5.
    const int at = qMin(item, GetItemCount());
    // Rows after the insertion shift, so the snapshot is re-recorded without telling of state
    // moves the insertion causes.
    changeStates(false, [&] { m_model->insertRowAt(at, text, image); });
    return at;
}

bool ListCtrl::DeleteItem(int item)
{
    if (!validItem(item))
        return false;
    changeStates(false, [&] {
        // Read before removal, since the later rows shift down one.
        const bool wasFocused = m_selection->currentIndex().row() == item;
        m_model->removeRowAt(item);
        // The focus goes with the item rather than to a neighbour.
        if (wasFocused)
            m_selection->clearCurrentIndex();
    });
    return true;
}

bool ListCtrl::DeleteAllItems()
{
    changeStates(false, [&] {
        m_model->removeAllRows();
        m_selection->clear();
    });
    return true;
}

QString ListCtrl::GetItemText(int item, int subItem) const
{
    // A sub-item past the row's texts, or negative, reads as an empty string.
    return validItem(item) ? m_model->rows[item].texts.value(subItem) : QString();
}

bool ListCtrl::SetItemText(int item, int subItem, const QString& text)
{
    // Column 0 can be set even before any column exists, as columnCount is at least 1.
    if (!validItem(item) || subItem < 0 || subItem >= m_model->columnCount())
        return false;
    m_model->setText(item, subItem, text);
    return true;
}

int ListCtrl::GetItemImage(int item) const
{
    return validItem(item) ? m_model->rows[item].image : -1;
}

bool ListCtrl::SetItemImage(int item, int image)
{
    if (!validItem(item))
        return false;
    // The index is not checked against the image list; the delegate draws no image for one out of
    // range.
    m_model->setImage(item, image);
    return true;
}

quintptr ListCtrl::GetItemData(int item) const
{
    return validItem(item) ? m_model->rows[item].data : 0;
}

bool ListCtrl::SetItemData(int item, quintptr data)
{
    if (!validItem(item))
        return false;
    // No signal: item data is not shown by either view.
    m_model->rows[item].data = data;
    return true;
}

QStringList ListCtrl::rowTexts(int item) const
{
    QStringList texts;
    if (!validItem(item))
        return texts;
    // At least the label is returned, since columnCount is at least 1.
    for (int column = 0; column < m_model->columnCount(); ++column)
        texts.append(GetItemText(item, column));
    return texts;
}

// ---------------------------------------------------------------- states

unsigned ListCtrl::liveState(int row) const
{
    // Read from the selection model now, unlike m_states, which holds the states as last reported.
    unsigned state = 0;
    if (m_selection->isSelected(m_model->index(row, 0)))
        state |= LVIS_SELECTED;
    if (m_selection->currentIndex().isValid() && m_selection->currentIndex().row() == row)
        state |= LVIS_FOCUSED;
    return state;
}

unsigned ListCtrl::GetItemState(int item, unsigned mask) const
{
    // Bits outside mask are dropped; an invalid item gives 0.
    return validItem(item) ? liveState(item) & mask : 0;
}

template <class Fn> void ListCtrl::changeStates(bool notify, Fn&& fn)
{
    // The counter lets batches nest; selection-model signals are ignored while it is above 0.
    ++m_stateBatch;
    fn();
    --m_stateBatch;
    // A non-notifying change re-records the snapshot at once, so states it causes are not reported
    // later; a notifying one reports only when the outermost batch ends.
    if (!notify)
        syncStates(false);
    else if (m_stateBatch == 0)
        syncStates(true);
}

void ListCtrl::syncStates(bool notify)
{
    QHash<int, unsigned> now;
    // Only column-0 indexes count, so each selected row is taken once.
    for (const QModelIndex& index : m_selection->selectedIndexes()) {
        if (index.column() == 0)
            now[index.row()] |= LVIS_SELECTED;
    }
    if (m_selection->currentIndex().isValid())
        now[m_selection->currentIndex().row()] |= LVIS_FOCUSED;

    QList<ListItemChange> changes;
    if (notify) {
        // Rows in either snapshot: one that lost every state appears only in the old one.
        QList<int> rows = now.keys();
        for (auto it = m_states.cbegin(); it != m_states.cend(); ++it) {
            if (!now.contains(it.key()))
                rows.append(it.key());
        }
        // Rows are compared in ascending order, giving the order of changes within each group
        // below.
        std::sort(rows.begin(), rows.end());
        for (int row : rows) {
            const unsigned before = m_states.value(row);
            const unsigned after = now.value(row);
            if (before != after)
                changes.append({row, before, after});
        }
        // Items that lose a state are told first, as when a selection moves on.
        std::stable_sort(changes.begin(), changes.end(), [](const ListItemChange& a, const ListItemChange& b) {
            // Moving the selection from row 5 to row 2 yields (2: none to selected and focused)
            // and (5: selected and focused to none); row 5 loses states, so it is reported first.
            return (a.oldState & ~a.newState) && !(b.oldState & ~b.newState);
        });
    }
    // Stored before emitting, so a handler that reads or changes states is compared with the new
    // snapshot.
    m_states = std::move(now);
    for (const ListItemChange& change : std::as_const(changes))
        emit itemChanged(change);
}

bool ListCtrl::SetItemState(int item, unsigned state, unsigned mask)
{
    // -1 applies the state to every row; with no rows it changes nothing and still succeeds.
    if (item < -1 || item >= GetItemCount())
        return false;
    const int first = item == -1 ? 0 : item;
    const int last = item == -1 ? GetItemCount() - 1 : item;
    // One batch for all rows, so the whole change is reported once, after the loop.
    changeStates(true, [&] {
        for (int row = first; row <= last; ++row) {
            const QModelIndex index = m_model->index(row, 0);
            if (mask & LVIS_SELECTED) {
                // Clearing deselects the row; setting it in single-selection mode replaces the
                // selection, otherwise adds to it.
                if (!(state & LVIS_SELECTED))
                    m_selection->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
                else if (m_singleSelection)
                    m_selection->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                else
                    m_selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
            if (mask & LVIS_FOCUSED) {
                if (state & LVIS_FOCUSED)
                    m_selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
                else if (m_selection->currentIndex().row() == row)
                    m_selection->clearCurrentIndex();
            }
        }
    });
    return true;
}

int ListCtrl::GetNextItem(int start, int flags) const
{
    // Scans from the row after start: GetNextItem(3, …) starts at 4, and any start below -1 counts
    // as -1.
    for (int row = qMax(-1, start) + 1; row < GetItemCount(); ++row) {
        // Every bit of flags must be set in the row's live state; flags 0 matches the next row.
        if ((liveState(row) & unsigned(flags)) == unsigned(flags))
            return row;
    }
    return -1;
}

int ListCtrl::GetSelectedCount() const
{
    int count = 0;
    // Column 0 only, since each selected row has one selected index per column.
    for (const QModelIndex& index : m_selection->selectedIndexes())
        count += index.column() == 0 ? 1 : 0;
    return count;
}

void ListCtrl::applySelectionVisibility(bool always)
{
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(m_report), static_cast<QAbstractItemView*>(m_icons)}) {
        QPalette palette = v->palette();
        // Always: the unfocused selection looks as when focused; otherwise it takes the background
        // and text colours and disappears until the view has focus again.
        if (always) {
            palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
            palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                             palette.color(QPalette::Active, QPalette::HighlightedText));
        } else {
            palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Inactive, QPalette::Base));
            palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                             palette.color(QPalette::Inactive, QPalette::Text));
        }
        v->setPalette(palette);
    }
}

bool ListCtrl::selectRowAsUser(int item)
{
    if (!validItem(item))
        return false;
    // Selects only this row and makes it current, as a click would, and reports it like user
    // input.
    changeStates(true, [&] {
        m_selection->setCurrentIndex(m_model->index(item, 0),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
    EnsureVisible(item, false);
    return true;
}

bool ListCtrl::startDragAsUser(int item)
{
    // An invalid item starts nothing and returns false.
    if (!selectRowAsUser(item))
        return false;
    dragFromView();
    return true;
}

void ListCtrl::dragFromView()
{
    // The drag is of the first selected item; with none selected nothing is reported.
    const int item = GetNextItem(-1, LVNI_SELECTED);
    if (item >= 0)
        OnBeginDrag(item);
}

void ListCtrl::OnBeginDrag(int item)
{
    emit beginDrag(item);
}

bool ListCtrl::openContextMenuAsUser()
{
    QAbstractItemView* view = currentView();
    const int item = GetNextItem(-1, LVNI_SELECTED);
    // The centre of the first selected item, or of the viewport when none is selected; both are
    // viewport coordinates, so the point is mapped from the viewport.
    const QPoint local = item >= 0 ? GetItemRect(item).center() : view->viewport()->rect().center();
    OnContextMenu(view->viewport()->mapToGlobal(local));
    return true;
}

void ListCtrl::OnContextMenu(const QPoint& globalPos)
{
    emit contextMenu(globalPos);
}

// ---------------------------------------------------------------- geometry

bool ListCtrl::EnsureVisible(int item, bool)
{
    if (!validItem(item))
        return false;
    // Scrolls only the view now shown.
    currentView()->scrollTo(m_model->index(item, 0), QAbstractItemView::EnsureVisible);
    return true;
}

void ListCtrl::restorePlacedIcons()
{
    // Stored positions are contents coordinates, as moveItem takes them.
    for (int row = 0; row < GetItemCount(); ++row)
        if (const std::optional<QPoint>& at = m_model->rows[row].placed)
            m_icons->moveItem(m_model->index(row, 0), *at);
}

bool ListCtrl::Arrange(int code)
{
    // Forgets every placement so the new layout puts all icons in flow order.
    for (Model::Row& row : m_model->rows)
        row.placed.reset();
    // LVA_ALIGNLEFT fills columns, LVA_ALIGNTOP fills rows, and any other code follows the style's
    // alignment.
    const bool left = code == LVA_ALIGNLEFT || (code != LVA_ALIGNTOP && m_alignLeft);
    m_icons->setFlow(left ? QListView::TopToBottom : QListView::LeftToRight);
    // Laid out at once, not later, so positions read right after Arrange are already the new ones.
    m_icons->doItemsLayout();
    m_icons->viewport()->update();
    return true;
}

bool ListCtrl::SetItemPosition(int item, const QPoint& point)
{
    if (!validItem(item))
        return false;
    // Any pending layout runs first, so the scroll offset and positions are current.
    m_icons->layoutNow();
    // The point is a viewport point: with the view scrolled down 120 pixels, (10, 10) is stored as
    // (10, 130).
    m_model->rows[item].placed = point + m_icons->scrollOffset();
    m_icons->moveItem(m_model->index(item, 0), *m_model->rows[item].placed);
    m_icons->viewport()->update();
    return true;
}

QPoint ListCtrl::GetItemPosition(int item) const
{
    // A viewport point; (-1, -1) for an invalid item.
    return validItem(item) ? GetItemRect(item).topLeft() : QPoint(-1, -1);
}

QRect ListCtrl::GetItemRect(int item) const
{
    if (!validItem(item))
        return {};
    // Laid out first so the rectangle matches the current rows.
    if (m_view == View::Icon) {
        m_icons->layoutNow();
        return m_icons->visualRect(m_model->index(item, 0));
    }
    m_report->layoutNow();
    QRect row;
    // A report row is the union of its cells' rectangles.
    for (int column = 0; column < m_model->columnCount(); ++column)
        row = row.united(m_report->visualRect(m_model->index(item, column)));
    return row;
}

int ListCtrl::HitTest(const QPoint& point) const
{
    // The point is in viewport coordinates; the view shown is laid out first so indexAt sees the
    // current rows.
    if (m_view == View::Icon)
        m_icons->layoutNow();
    else
        m_report->layoutNow();
    const QModelIndex index = currentView()->indexAt(point);
    return index.isValid() ? index.row() : -1;
}

QRect ListCtrl::GetClientRect() const
{
    // The shown view's viewport, without frame or scroll bars.
    return currentView()->viewport()->rect();
}

// ---------------------------------------------------------------- images

ImageList* ListCtrl::GetImageList(int which) const
{
    if (which == LVSIL_NORMAL)
        return m_normalImages;
    if (which == LVSIL_SMALL)
        return m_smallImages;
    // Any other kind has no image list.
    return nullptr;
}

ImageList* ListCtrl::SetImageList(ImageList* list, int which)
{
    if (which != LVSIL_NORMAL && which != LVSIL_SMALL)
        return nullptr;
    // A QPointer, so a deleted list reads as null here.
    QPointer<ImageList>& slot = which == LVSIL_NORMAL ? m_normalImages : m_smallImages;
    ImageList* old = slot;
    slot = list;
    // A list still held by the other slot keeps its connections.
    if (old && old != m_normalImages && old != m_smallImages)
        disconnect(old, nullptr, this, nullptr);
    if (list) {
        // UniqueConnection keeps one connection when the same list fills both slots.
        connect(list, &ImageList::changed, this, &ListCtrl::imagesChanged, Qt::UniqueConnection);
        // Once a list is destroyed its slot reads null and the default sizes return.
        connect(list, &QObject::destroyed, this, &ListCtrl::imagesChanged, Qt::UniqueConnection);
    }
    // Sizes and repaint follow at once, including when list is null.
    imagesChanged();
    return old;
}

void ListCtrl::imagesChanged()
{
    applyImageSizes();
    m_report->viewport()->update();
    m_icons->viewport()->update();
}

void ListCtrl::applyImageSizes()
{
    // A missing or uncreated list gives the default size.
    const auto sizeOf = [](const ImageList* list, QSize fallback) {
        return list && list->isCreated() ? list->imageSize() : fallback;
    };
    const QSize normal = sizeOf(m_normalImages, QSize(32, 32));
    m_icons->setIconSize(normal);
    // A cell wide enough for a short label under the icon and tall enough for two lines.
    const QSize grid(qMax(normal.width() + 24, 75), normal.height() + 2 * m_icons->fontMetrics().height() + 8);
    // With 32x32 icons and a 13-pixel font the grid is 75 by 66 (32 + 26 + 8); only a new size is
    // set.
    if (m_icons->gridSize() != grid)
        m_icons->setGridSize(grid);
    // Report rows size their images from the small list, 16x16 by default.
    m_report->setIconSize(sizeOf(m_smallImages, QSize(16, 16)));
}

} // namespace plat
