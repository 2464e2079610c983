#pragma once
// The combo box of dialog templates: a QComboBox that can keep its texts sorted the way
// the platform's sorted combo box does (new texts go to their place, ignoring case).
// Item data is Qt's (Qt::UserRole).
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

private:
    bool m_sorted = false;
};

} // namespace plat
