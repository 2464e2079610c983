#pragma once
// The host's parameter singleton: the clipboard format under which the module's
// insertion objects are dragged onto a page, and the registry that lets a drop reach
// such an object safely. Drag data never carries an address: it names a registered
// live object by serial number, which a drop resolves only while that object lives,
// only in this process, and only as the type it was registered as.
// User-interface thread only.
#include <QHash>
#include <QString>

#include <typeindex>
#include <typeinfo>

class QMimeData;

class CParamEngineer {
public:
    // The parameter singleton; never null.
    static CParamEngineer* getInstance();

    // The MIME type of dragged insertion objects.
    QString getClipboardFormat() const;

    // Registers object as live under type T (from T's constructor). Registering it
    // again keeps its first serial number.
    template <class T> void addLive(T* object) { addLive(object, typeid(T)); }
    // Forgets object (from its destructor): drag data naming it resolves to null.
    void removeLive(const void* object);
    bool isLive(const void* object) const { return m_serials.contains(object); }

    // New drag data naming object, owned by the caller (the drag); null when object is
    // not registered as live under T.
    template <class T> QMimeData* makeDragData(T* object) const { return makeDragData(object, typeid(T)); }
    // The object that drag data names, or null when the data is not a drag of this
    // process or names an object that has died or was registered as another type.
    template <class T> T* objectFromDragData(const QMimeData* data) const
    {
        return static_cast<T*>(objectFromDragData(data, typeid(T)));
    }

private:
    struct Entry {
        void* object;
        std::type_index type;
    };

    CParamEngineer();
    void addLive(void* object, const std::type_info& type);
    QMimeData* makeDragData(const void* object, const std::type_info& type) const;
    void* objectFromDragData(const QMimeData* data, const std::type_info& type) const;

    quint64 m_session; // tells this process's drags from another's
    quint64 m_nextSerial = 1;
    QHash<quint64, Entry> m_live;
    QHash<const void*, quint64> m_serials;
};
