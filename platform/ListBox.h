#pragma once
// The list box of dialog templates: a QListWidget that can keep its texts sorted like
// the platform's sorted list box, and that tells user selections and double clicks
// apart from selections made by the program (only the user's are notified, as on the
// platform). Item data is Qt's (Qt::UserRole).
#include <QListWidget>
#include <QVariant>

namespace plat {

class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    void setSorted(bool sorted) { m_sorted = sorted; }
    bool isSorted() const { return m_sorted; }

    // Adds a text with its item data: at the end, or in order when sorted. Returns the
    // row the text got.
    int addString(const QString& text, const QVariant& data = {});
    QVariant itemData(int row) const;
    void setItemData(int row, const QVariant& data);

signals:
    // The user changed the current row with the mouse or the keyboard.
    void selectionChangedByUser();
    void doubleClickedByUser();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    template <class Fn> void notifyIfRowChanges(Fn&& fn);

    bool m_sorted = false;
};

} // namespace plat
