#pragma once
// The page host's main window: one page shown as its source (caret and selection) and
// as a rendered preview, the affiliate pane docked at the right, File and Tools menus.
// Every failure with a file ends in a message and loses nothing: the page in memory is
// kept until it is saved or the user agrees to drop it.
#include "PageFile.h"
#include "SourceMap.h"

#include <QMainWindow>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <memory>

class CHisView;
class CTovSizableControlBar;
class CTovPageAdapter;
class HostModule;
class PreviewView;
class QDockWidget;
class QMimeData;
class SourceView;

class HostMainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The command the pane's Settings button posts to the main window.
    static constexpr int CommandAffiliateSettings = 52025;

    // module may be null or not loaded: the window then runs without the pane. It is
    // not owned and outlives the window.
    explicit HostMainWindow(HostModule* module, QWidget* parent = nullptr);
    ~HostMainWindow() override;

    // File > New: asks about unsaved changes first; false when the user keeps them.
    bool newPage();
    // File > Open: asks about unsaved changes, then reads the page; a page that cannot be
    // read is reported and the current page stays. True when the page was opened.
    bool openPage(const QString& path);
    // Reads a page once the question about unsaved changes has been answered.
    bool readPage(const QString& path);
    // File > Save (Save As for a page without a file). True when the file was written.
    bool save();
    // File > Save As to a given path; the page takes that path only when it was written.
    bool saveAs(const QString& path);
    // Opens the page in the browser: the saved file, or a copy of an unsaved page.
    bool previewInBrowser();
    // Tools > Affiliate settings and command 52025: the module's setup.
    void affiliateSettings();
    // Handles a command posted to the main window; false for one it does not know.
    bool onCommand(int id);

    // Inserts markup at the page's caret and refreshes the views, as a dropped object
    // does through the host's insertion; the first inserted node, or null.
    Node* insertAtCaret(const QString& markup);

    // Asks whether unsaved changes may go: Yes saves first, No drops them, Cancel
    // keeps them. True when the caller may go on.
    bool maybeKeepChanges();

    Document* page() const { return m_page.get(); }
    QString pagePath() const { return m_path; }
    bool isModified() const { return m_modified; }
    SourceView* sourceView() const { return m_source; }
    PreviewView* previewView() const { return m_preview; }
    // The docked pane, or null without the module.
    QWidget* pane() const;
    // The page's markup as shown in the source view.
    QString pageSource() const { return m_sourceText; }

signals:
    // The view with the focus changed (the source or the preview).
    void activeViewChanged(QWidget* view);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Commands posted to the main window (the pane's Settings button posts 52025).
    bool event(QEvent* event) override;

private:
    class Application;
    friend class Application;

    void buildMenus();
    void attachPane();
    void setPage(std::unique_ptr<Document> page, const QString& path);
    void pageChanged();
    void refreshViews();
    void updateTitle();
    void caretMoved(int anchor, int position);
    void dropped(const QMimeData* data);
    void focusChanged(QWidget* now);
    QString askSavePath();
    void showFileError(const HtmlPageFile::Result& result, const QString& path);

    HostModule* m_module; // not owned
    std::unique_ptr<Application> m_application; // the host's application object while the window lives
    std::unique_ptr<Document> m_page;
    std::unique_ptr<CTovPageAdapter> m_adapter; // over m_page: reset before it
    std::unique_ptr<SourceMap> m_map;
    int m_viewListener = 0;
    QString m_path;
    QString m_sourceText;
    bool m_modified = false;
    SourceView* m_source = nullptr;   // owned by the window
    PreviewView* m_preview = nullptr; // owned by the window
    QDockWidget* m_dock = nullptr;    // owned by the window
    CTovSizableControlBar* m_pane = nullptr; // owned: released through the module before it unloads
    QWidget* m_activeView = nullptr; // m_source or m_preview
    QMetaObject::Connection m_focusConnection;
    std::unique_ptr<QTemporaryDir> m_previewFolder; // copies of unsaved pages for the browser
};
