#pragma once
// The resources of one library: its string table, dialog templates, menus and bitmaps.
// A set is built once from constant tables and never changes, so lookups need no lock;
// it becomes visible to the rest of the program by joining the ResourceChain.
#include "DialogTemplate.h"
#include "MenuTemplate.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <span>

namespace plat {

struct StringResource {
    int id;
    const char* text; // UTF-8
};

struct BitmapResource {
    int id;
    const char* path; // a PNG in the Qt resource system (":/...")
};

class ResourceSet {
public:
    ResourceSet(QString name, std::span<const StringResource> strings,
                std::span<const DialogTemplate> dialogs, std::span<const MenuTemplate> menus,
                std::span<const BitmapResource> bitmaps);

    const QString& name() const { return m_name; }

    bool hasString(int id) const { return m_strings.contains(id); }
    // The text, or a null string when the table has no such entry.
    QString string(int id) const { return m_strings.value(id); }
    const DialogTemplate* dialog(int id) const { return m_dialogs.value(id); }
    const MenuTemplate* menu(int id) const { return m_menus.value(id); }
    bool hasBitmap(int id) const { return m_bitmaps.contains(id); }
    // The decoded bitmap, or a null image when there is none or it cannot be decoded.
    QImage bitmap(int id) const;

    // Every ID of a table, in ascending order.
    QList<int> stringIds() const;
    QList<int> dialogIds() const;
    QList<int> menuIds() const;
    QList<int> bitmapIds() const;

private:
    QString m_name;
    QHash<int, QString> m_strings;
    QHash<int, const DialogTemplate*> m_dialogs;
    QHash<int, const MenuTemplate*> m_menus;
    QHash<int, QString> m_bitmaps;
};

} // namespace plat
