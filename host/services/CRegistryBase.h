#pragma once
// The host's options store: 32-bit numbers and texts below a key path, per user.
// Opened with (path, create, write) like the registry class it stands in for; values
// can be written only through an object opened for writing.
#include <QString>
#include <memory>

class QSettings;

class CRegistryBase {
public:
    // Once at start, before anything reads the store: a store file that does not parse is
    // moved aside beside it (its name + ".damaged", numbered when taken), so that nothing
    // in it is lost and the program goes on with defaults instead of writing over it.
    // Returns the name it now has; empty when the store is sound or absent, or when it
    // could not be moved (damaged then says so). A store that cannot be read at all (no
    // access) is no damaged one: it stays where it is, unreadable gets the system's
    // reason, and this session reads and writes its settings in a file of its own, so
    // that the store is never written over.
    static QString setAsideDamagedStore(bool* damaged = nullptr, QString* unreadable = nullptr);
    // The file behind the store.
    static QString storePath();
    // Whether this session's settings are kept apart from an unreadable store.
    static bool isSessionOnly();

    CRegistryBase(const QString& keyPath, int create = 0, int write = 0);
    ~CRegistryBase();
    CRegistryBase(const CRegistryBase&) = delete;
    CRegistryBase& operator=(const CRegistryBase&) = delete;

    quint32 GetValueDWORD(const QString& name, quint32 defaultValue, int flag = 0) const;
    bool SetValueDWORD(const QString& name, quint32 value);
    QString GetValueString(const QString& name, const QString& defaultValue, int flag = 0) const;
    bool SetValueString(const QString& name, const QString& value);

private:
    QString key(const QString& name) const;

    std::unique_ptr<QSettings> m_settings;
    QString m_group;
    bool m_writable;
};
