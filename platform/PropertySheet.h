#pragma once
// A property sheet without buttons that can be embedded in a window: a tab control whose
// tabs name the pages, and the active page below them. Pages are added before or after
// the sheet's window is made and are not owned (their maker deletes them after the
// sheet). A page's window is made the first time it becomes active.
//
// Keys: the sheet pre-translates Tab and Shift+Tab for its descendants and moves the
// focus round its own controls, the tab control first and then the active page's, the
// way the platform's sheets do; a derived sheet can change that in PreTranslateMessage.
//
// User-interface thread only.
#include "PreTranslate.h"

#include <QList>
#include <QWidget>

class QTabBar;

namespace plat {

class PropertyPage;

class PropertySheet : public QWidget, public KeyPreTranslator {
    Q_OBJECT
public:
    explicit PropertySheet(QWidget* parent = nullptr);
    ~PropertySheet() override;

    // Adds a page at the end; a page belongs to one sheet at a time.
    void AddPage(PropertyPage* page);
    // Takes a page out (its tab goes); when it was the active page, none is active after.
    void removePage(PropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    PropertyPage* GetPage(int index) const;
    // The page's index, -1 when it is not in this sheet.
    int GetPageIndex(const PropertyPage* page) const;

    // Makes the sheet's window as a child of parent (or as it stands when null): the tab
    // control and the first page's window. False when it exists already or there is no
    // page to show.
    virtual bool Create(QWidget* parent = nullptr);
    bool isWindowCreated() const { return m_tabControl != nullptr; }

    // The active page, or null before the window exists.
    PropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_active; }
    // Makes a page active, creating its window when it has none; false when the index is
    // out of range, the window is not made or a page refused the change.
    bool SetActivePage(int index);
    bool SetActivePage(PropertyPage* page);

    // The tab control's ID: the framework's, as the module's code addresses it.
    static constexpr int kTabControlId = 12320;
    // The tab control, for layout and painting; null before the window exists.
    QTabBar* GetTabControl() const { return m_tabControl; }
    // Where a page's window is placed when it is made, in sheet coordinates.
    QRect pageRect() const;

    // Ctrl+Tab and Ctrl+PageDown go to the next page, Ctrl+Shift+Tab and Ctrl+PageUp to
    // the previous one, wrapping at the ends, from anywhere inside the sheet.
    bool PreTranslateMessage(QKeyEvent* event, QWidget* target) override;

    // 1 for a key that goes to the next page, -1 for one that goes to the previous page,
    // 0 for any other key.
    static int pageStepOf(const QKeyEvent* event);
    // Makes the page step (1 or -1) away from the active one active, the last page's
    // next being the first; the focus, when it was on the page left, goes to the first
    // control of the page shown. False when no other page became active.
    bool stepActivePage(int step);

protected:
    // Makes the tab control; a derived sheet returns a tab control of its own class.
    virtual QTabBar* CreateTabControl();
    // Tab or Shift+Tab among the sheet's controls; true when the focus moved.
    bool moveFocusWithinSheet(bool forward);

private:
    void tabChosen(int index);

    QList<PropertyPage*> m_pages;
    QTabBar* m_tabControl = nullptr; // child widget
    int m_active = -1;
    bool m_switching = false;
};

} // namespace plat
