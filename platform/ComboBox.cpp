#include "ComboBox.h"

namespace plat {

ComboBox::ComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

int ComboBox::addString(const QString& text, const QVariant& data)
{
    const int index = m_sorted ? sortedPosition(count(), [this](int i) { return itemText(i); }, text)
                               : count();
    insertItem(index, text, data);
    return index;
}

} // namespace plat
