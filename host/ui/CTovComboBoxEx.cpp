/*
 * A combo box that stores an image number and an indent level in each entry's item data under two
 * user roles, draws indented entries through a delegate, and reports their extra width to the base
 * box. The image list can be set before or after entries are added, because SetImageList refreshes
 * every entry's icon from its stored number.
 */
#include "CTovComboBoxEx.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>

namespace {

// Both roles lie above Qt::UserRole, the default role that SetItemDataPtr stores the object
// address under.
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kIndentRole = Qt::UserRole + 2;

// Draws each entry of the dropped-down list moved right by its indent.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem moved(option);
        // Example: indent 2 moves the entry 20 pixels right, and sizeHint widens it by the same
        // 20.
        moved.rect.setLeft(moved.rect.left() + indentOf(index));
        QStyledItemDelegate::paint(painter, moved, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indentOf(index), 0);
    }

private:
    static int indentOf(const QModelIndex& index)
    {
        return index.data(kIndentRole).toInt() * CTovComboBoxEx::kIndentWidth;
    }
};

} // namespace

CTovComboBoxEx::CTovComboBoxEx(bool sorted, bool editable, QWidget* parent)
    : CTqmExpandComboBox(parent)
{
    setSorted(sorted);
    setEditable(editable);
    setInsertPolicy(QComboBox::NoInsert);
    setItemDelegate(new IndentDelegate(this));
}

void CTovComboBoxEx::SetImageList(QList<QIcon> images)
{
    m_images = std::move(images);
    for (int i = 0; i < count(); ++i) {
        const int image = GetImage(i);
        // Numbers out of range, including -1 for none, clear the icon.
        setItemIcon(i, image >= 0 && image < m_images.size() ? m_images[image] : QIcon());
    }
}

int CTovComboBoxEx::AddString(const QString& text, int image, int indent)
{
    const int index = addString(text);
    setItemData(index, image, kImageRole);
    // Negative indents are stored as 0.
    setItemData(index, qMax(0, indent), kIndentRole);
    if (image >= 0 && image < m_images.size())
        setItemIcon(index, m_images[image]);
    return index;
}

int CTovComboBoxEx::GetImage(int index) const
{
    const QVariant v = itemData(index, kImageRole);
    // An entry without a stored number, such as one added other than through AddString, reports
    // -1.
    return v.isValid() ? v.toInt() : -1;
}

int CTovComboBoxEx::GetIndent(int index) const
{
    return itemData(index, kIndentRole).toInt();
}

void CTovComboBoxEx::SetItemDataPtr(int index, void* data)
{
    setItemData(index, QVariant::fromValue(data));
}

void* CTovComboBoxEx::GetItemDataPtr(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return itemData(index).value<void*>();
}

int CTovComboBoxEx::entryExtraWidth(int index) const
{
    const int image = GetImage(index);
    // Example: image 0 with 16-pixel icons and indent 1 adds 16 + 4 + 10 = 30 pixels.
    const int imageWidth = image >= 0 && image < m_images.size() ? iconSize().width() + 4 : 0;
    return imageWidth + GetIndent(index) * kIndentWidth;
}
