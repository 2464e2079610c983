#pragma once
// The host's combo box with an image and an indent per entry, and item data that holds
// the address of the object an entry stands for.
#include "CTqmExpandComboBox.h"

#include <QIcon>
#include <QList>

class CTovComboBoxEx : public CTqmExpandComboBox {
    Q_OBJECT
public:
    // sorted: entries are kept in text order; editable: the box has an edit field.
    CTovComboBoxEx(bool sorted, bool editable, QWidget* parent = nullptr);

    // Pixels per indent level.
    static constexpr int kIndentWidth = 10;

    // Images by number for AddString; an entry whose number has no image shows none.
    void SetImageList(QList<QIcon> images);
    // Adds an entry and returns its index.
    int AddString(const QString& text, int image, int indent);
    int GetImage(int index) const;
    int GetIndent(int index) const;

    void SetItemDataPtr(int index, void* data);
    // The address stored with an entry, null when none (or the index is out of range).
    void* GetItemDataPtr(int index) const;
    // Index of the selected entry, -1 when none.
    int GetCurSel() const { return currentIndex(); }
    void SetCurSel(int index) { setCurrentIndex(index); }
    void ResetContent() { clear(); }

protected:
    int entryExtraWidth(int index) const override;

private:
    QList<QIcon> m_images;
};
