#pragma once
// The affiliate module as the host sees it: a library loaded at run time, the plug-in
// object it exports, the panes that object makes and the settings it runs. When the
// library cannot be loaded the host keeps running without a pane and shows why.
#include <QLibrary>
#include <QString>
#include <memory>

class CTovAffiliateIF;
class CTovSizableControlBar;
class QWidget;

class HostModule {
public:
    // The library the host loads: where the build put it for the build's own program,
    // else the install folder, found relative to the program's folder. Never the
    // working folder or a folder a page names: only this or an explicit --module.
    static QString defaultPath();
    static QString defaultPath(const QString& programFolder);

    explicit HostModule(const QString& path);
    // Deletes the plug-in object, has the library release its stores (the account list
    // is written then) and unloads it; the caller has destroyed every pane before
    // (releasePane).
    ~HostModule();
    HostModule(const HostModule&) = delete;
    HostModule& operator=(const HostModule&) = delete;

    // Loads the library and makes the plug-in object; false with errorString() when the
    // library is missing or damaged, exports no plug-in object or was built as another
    // version.
    bool load();
    bool isLoaded() const;
    QString errorString() const { return m_error; }

    // A new pane (getBar) with its window created as a child of parent; null without
    // the module or when the pane fails to create its window. The caller owns it and
    // gives it back to releasePane.
    CTovSizableControlBar* makePane(QWidget* parent);
    // Destroys the pane's window and then the pane, as the module expects.
    static void releasePane(CTovSizableControlBar* pane);
    // Runs the affiliate settings (setup); returns when they close.
    void setup();

private:
    QLibrary m_library;
    QString m_error;
    std::unique_ptr<CTovAffiliateIF> m_plugin; // lives inside m_library: deleted before unload
    void (*m_release)() = nullptr; // the library's stores, released after m_plugin (tovaffModuleRelease)
};
