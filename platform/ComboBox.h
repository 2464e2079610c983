#pragma once
// The combo box of dialog templates: a QComboBox that can keep its texts sorted the way
// the platform's sorted combo box does (new texts go to their place, ignoring case).
// Item data is Qt's (Qt::UserRole). Its dropped-down list is as wide as its widest entry
// (never narrower than the box), so the template's narrow box cuts off no entry there.
#include <QComboBox>
#include <QVariant>

namespace plat {

class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    void setSorted(bool sorted) { m_sorted = sorted; }
    bool isSorted() const { return m_sorted; }

    // Adds a text with its item data: at the end, or in order when sorted. Returns the
    // index the text got.
    int addString(const QString& text, const QVariant& data = {});

    // Where a text goes in a list kept sorted by the platform's rule: after every text
    // that does not compare greater, ignoring case.
    template <class TextAt> static int sortedPosition(int count, TextAt textAt, const QString& text)
    {
        int pos = count;
        while (pos > 0 && QString::compare(textAt(pos - 1), text, Qt::CaseInsensitive) > 0)
            --pos;
        return pos;
    }

    // The width the dropped-down list needs to show every entry whole, at least the box's.
    int droppedWidth() const;

    void showPopup() override;

protected:
    // The width an entry needs in the list beyond its text and the item's own room
    // (images, indents drawn by a subclass).
    virtual int entryExtraWidth(int index) const;

private:
    bool m_sorted = false;
};

} // namespace plat
