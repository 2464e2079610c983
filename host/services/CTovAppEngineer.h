#pragma once
// The host application object as the module sees it. The host program derives from it
// and keeps one alive while it runs; the module reaches it through getInstance and
// copes with its absence (a module loaded without a host, as in tests).
class CHisView;
class CTovAdapterIF;

class CTovAppEngineer {
public:
    // Pane identifiers for focusGoesOutOf.
    enum PaneId { AffiliatePane = 16 };

    // Becomes the process's application object (there is one at a time).
    CTovAppEngineer();
    CTovAppEngineer(const CTovAppEngineer&) = delete;
    CTovAppEngineer& operator=(const CTovAppEngineer&) = delete;
    // Stops being the application object; getInstance is null afterwards.
    virtual ~CTovAppEngineer();

    // The application object, or null when no host application is running.
    static CTovAppEngineer* getInstance();

    // The active view (the watcher's), or null; ask it for its kind.
    virtual CHisView* getHisActiveView() const;
    // The pane who (PaneId) gives the keyboard focus back to the host: to the next
    // window after it, or the one before it when backwards (Shift+F6).
    virtual void focusGoesOutOf(int who, bool backwards) = 0;
    // The adapter of the active page, or null when no page is active. Owned by the host;
    // valid until the active page changes.
    virtual CTovAdapterIF* getCurrentAdapterIF() = 0;
};
