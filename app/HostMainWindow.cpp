#include "HostMainWindow.h"

#include "AfxMainWnd.h"
#include "AfxMessageBox.h"
#include "CAVWatcher.h"
#include "CTovAdapterIF.h"
#include "CTovAppEngineer.h"
#include "CTovSizableControlBar.h"
#include "CHisHTMLDocUtil.h"
#include "CParamEngineer.h"
#include "CTovAffiliateInsertionIF.h"
#include "CommandIds.h"
#include "Desktop.h"
#include "DomUtil.h"
#include "HostModule.h"
#include "PageViews.h"
#include "WindowMessages.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>

// The host's application object, as the module reaches it while this window runs.
class HostMainWindow::Application : public CTovAppEngineer {
public:
    explicit Application(HostMainWindow* window) : m_window(window) {}

    // F6 from the pane: the source view comes next, the preview before it.
    void focusGoesOutOf(int, bool backwards) override
    {
        QWidget* view = backwards ? static_cast<QWidget*>(m_window->m_preview) : m_window->m_source;
        view->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    }
    CTovAdapterIF* getCurrentAdapterIF() override { return m_window->m_adapter.get(); }

private:
    HostMainWindow* m_window;
};

namespace {

CHisView* hisView(QWidget* view)
{
    if (auto* source = qobject_cast<SourceView*>(view))
        return source;
    return qobject_cast<PreviewView*>(view);
}

} // namespace

HostMainWindow::HostMainWindow(HostModule* module, QWidget* parent)
    : QMainWindow(parent)
    , m_module(module)
    , m_application(std::make_unique<Application>(this))
{
    tov::afxSetMainWnd(this);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    m_source = new SourceView(splitter);
    m_preview = new PreviewView(splitter);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    setCentralWidget(splitter);
    connect(m_source, &SourceView::caretMoved, this, &HostMainWindow::caretMoved);
    m_source->setAcceptedFormat(CParamEngineer::getInstance()->getClipboardFormat());
    connect(m_source, &SourceView::objectDropped, this, &HostMainWindow::dropped);
    m_focusConnection =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });

    // The source view is where the caret is: it is the active view until another takes
    // the focus, and the pane is made knowing it.
    m_activeView = m_source;
    CAVWatcher::getInstance()->activeViewChanged(m_source);
    buildMenus();
    setPage(PageFile::newPage(), QString());
    attachPane();
    resize(1100, 760);
}

HostMainWindow::~HostMainWindow()
{
    // Children lose the focus while the window is taken apart, after this object is
    // no longer a HostMainWindow.
    disconnect(m_focusConnection);
    // The pane belongs to the module: it goes before the module can be unloaded.
    HostModule::releasePane(m_pane);
    m_pane = nullptr;
    if (m_page && m_viewListener)
        m_page->removeViewListener(m_viewListener);
    m_adapter.reset();
    CAVWatcher::getInstance()->activeViewChanged(nullptr);
}

void HostMainWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    QAction* action = file->addAction(QStringLiteral("新規作成(&N)"), this, [this] { newPage(); });
    action->setShortcut(QKeySequence::New);
    action->setObjectName(QStringLiteral("new"));
    action = file->addAction(QStringLiteral("開く(&O)..."), this, [this] {
        if (!maybeKeepChanges())
            return;
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("ページを開く"), QFileInfo(m_path).absolutePath(),
                                                          QStringLiteral("HTML ページ (*.html *.htm);;すべてのファイル (*)"));
        if (!path.isEmpty())
            readPage(path);
    });
    action->setShortcut(QKeySequence::Open);
    action = file->addAction(QStringLiteral("上書き保存(&S)"), this, [this] { save(); });
    action->setShortcut(QKeySequence::Save);
    action->setObjectName(QStringLiteral("save"));
    action = file->addAction(QStringLiteral("名前を付けて保存(&A)..."), this, [this] {
        const QString path = askSavePath();
        if (!path.isEmpty())
            saveAs(path);
    });
    action->setObjectName(QStringLiteral("saveas"));
    file->addSeparator();
    action = file->addAction(QStringLiteral("ブラウザでプレビュー(&B)"), this, [this] { previewInBrowser(); });
    action->setShortcut(Qt::Key_F12);
    action->setObjectName(QStringLiteral("preview"));
    file->addSeparator();
    action = file->addAction(QStringLiteral("終了(&X)"), this, &QWidget::close);
    action->setObjectName(QStringLiteral("quit"));

    QMenu* tools = menuBar()->addMenu(QStringLiteral("ツール(&T)"));
    action = tools->addAction(QStringLiteral("アフィリエイト設定(&A)..."), this, [this] { affiliateSettings(); });
    action->setObjectName(QStringLiteral("settings"));
    action->setEnabled(m_module && m_module->isLoaded());
}

void HostMainWindow::attachPane()
{
    if (!m_module || !m_module->isLoaded()) {
        statusBar()->showMessage(m_module ? m_module->errorString() : QString());
        return;
    }
    m_dock = new QDockWidget(QStringLiteral("アフィリエイト"), this);
    m_dock->setObjectName(QStringLiteral("affiliatePane"));
    m_dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_pane = m_module->makePane(m_dock);
    if (!m_pane) {
        delete m_dock;
        m_dock = nullptr;
        statusBar()->showMessage(QStringLiteral("アフィリエイト ペインを作成できませんでした。"));
        return;
    }
    m_dock->setWidget(m_pane);
    addDockWidget(Qt::RightDockWidgetArea, m_dock);
    resizeDocks({m_dock}, {245}, Qt::Horizontal);
}

void HostMainWindow::setPage(std::unique_ptr<Document> page, const QString& path)
{
    if (m_page && m_viewListener)
        m_page->removeViewListener(m_viewListener);
    m_map.reset();
    m_adapter.reset();
    m_page = std::move(page);
    m_adapter = std::make_unique<CTovPageAdapter>(m_page.get());
    m_path = path;
    m_modified = false;
    m_viewListener = m_page->addViewListener([this](void*, long, void*) { pageChanged(); });
    // Until the user clicks, insertions go to the end of the body: show the caret there.
    if (m_page->caret().isNull()) {
        if (Element* body = m_page->getBODYElement())
            m_page->setCaret({body, body->childCount()});
    }
    refreshViews();
    updateTitle();
    CAVWatcher::getInstance()->documentActivated(hisView(m_activeView));
}

void HostMainWindow::pageChanged()
{
    m_modified = true;
    refreshViews();
    updateTitle();
    CAVWatcher::getInstance()->viewUpdated(hisView(m_activeView), 0, nullptr);
}

void HostMainWindow::refreshViews()
{
    m_sourceText = m_page->getChildSource();
    m_map = std::make_unique<SourceMap>(*m_page, m_sourceText);
    m_source->showSource(m_sourceText, qMax(0, m_map->offsetOf(m_page->caret())));
    const QString folder = m_path.isEmpty() ? QDir::currentPath() : QFileInfo(m_path).absolutePath();
    m_preview->document()->setBaseUrl(QUrl::fromLocalFile(folder + QLatin1Char('/')));
    m_preview->setHtml(m_sourceText);
}

void HostMainWindow::updateTitle()
{
    const QString name = m_path.isEmpty() ? QStringLiteral("無題") : QFileInfo(m_path).fileName();
    setWindowTitle(QStringLiteral("%1%2 - tovhost").arg(name, m_modified ? QStringLiteral(" *") : QString()));
}

void HostMainWindow::caretMoved(int anchor, int position)
{
    if (!m_map)
        return;
    if (anchor == position) {
        m_page->clearSelection();
        m_page->setCaret(m_map->positionAt(position));
        return;
    }
    const DomPosition start = m_map->positionAt(qMin(anchor, position));
    const DomPosition end = m_map->positionAt(qMax(anchor, position));
    m_page->setSelection(start, end);
    m_page->setCaret(m_map->positionAt(position));
}

void HostMainWindow::dropped(const QMimeData* data)
{
    // The drag names a live insertion of this process, or nothing is inserted.
    CTovAffiliateInsertionIF* insertion = CParamEngineer::getInstance()->objectFromDragData<CTovAffiliateInsertionIF>(data);
    if (!insertion)
        return;
    // Held while it inserts: its dialog runs an event loop in which the list that
    // started the drag may let go of it.
    insertion->addReference();
    insertion->insert();
    releaseInsertion(insertion);
}

void HostMainWindow::focusChanged(QWidget* now)
{
    for (QWidget* w = now; w; w = w->parentWidget()) {
        if (w == m_source || w == m_preview) {
            if (m_activeView != w) {
                m_activeView = w;
                CAVWatcher::getInstance()->activeViewChanged(hisView(w));
                emit activeViewChanged(w);
            }
            return;
        }
    }
}

bool HostMainWindow::maybeKeepChanges()
{
    if (!m_modified)
        return true;
    const int answer = tov::afxMessageBox(QStringLiteral("ページは変更されています。変更を保存しますか？"),
                                          plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
    if (answer == plat::IDYES)
        return save();
    return answer == plat::IDNO;
}

QWidget* HostMainWindow::pane() const
{
    return m_pane;
}

bool HostMainWindow::newPage()
{
    if (!maybeKeepChanges())
        return false;
    setPage(PageFile::newPage(), QString());
    return true;
}

bool HostMainWindow::openPage(const QString& path)
{
    return maybeKeepChanges() && readPage(path);
}

bool HostMainWindow::readPage(const QString& path)
{
    PageFile::Loaded loaded = PageFile::load(path);
    if (!loaded.result.ok()) {
        showFileError(loaded.result, path);
        return false;
    }
    setPage(std::move(loaded.document), QFileInfo(path).absoluteFilePath());
    const QString warning = PageFile::warning(loaded.result, path);
    if (!warning.isEmpty())
        tov::afxMessageBox(warning, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return true;
}

bool HostMainWindow::save()
{
    if (m_path.isEmpty()) {
        const QString path = askSavePath();
        return !path.isEmpty() && saveAs(path);
    }
    return saveAs(m_path);
}

bool HostMainWindow::saveAs(const QString& path)
{
    const HtmlPageFile::Result saved = HtmlPageFile::save(m_page.get(), path);
    if (!saved.ok()) {
        showFileError(saved, path);
        return false;
    }
    m_path = QFileInfo(path).absoluteFilePath();
    m_modified = false;
    updateTitle();
    statusBar()->showMessage(QStringLiteral("%1 を保存しました。").arg(QDir::toNativeSeparators(m_path)), 5000);
    return true;
}

QString HostMainWindow::askSavePath()
{
    return QFileDialog::getSaveFileName(this, QStringLiteral("名前を付けて保存"),
                                        m_path.isEmpty() ? QDir::homePath() : m_path,
                                        QStringLiteral("HTML ページ (*.html *.htm)"));
}

bool HostMainWindow::previewInBrowser()
{
    QString file = m_path;
    if (m_path.isEmpty() || m_modified) {
        if (!m_previewFolder)
            m_previewFolder = std::make_unique<QTemporaryDir>();
        file = m_previewFolder->filePath(m_path.isEmpty() ? QStringLiteral("preview.html") : QFileInfo(m_path).fileName());
        const HtmlPageFile::Result saved = HtmlPageFile::save(m_page.get(), file);
        if (!saved.ok()) {
            showFileError(saved, file);
            return false;
        }
    }
    return plat::openUrl(QUrl::fromLocalFile(file));
}

void HostMainWindow::affiliateSettings()
{
    if (m_module && m_module->isLoaded())
        m_module->setup();
}

bool HostMainWindow::onCommand(int id)
{
    if (id == CommandAffiliateSettings) {
        affiliateSettings();
        return true;
    }
    return false;
}

Node* HostMainWindow::insertAtCaret(const QString& markup)
{
    DomUtil util(m_page.get());
    Node* first = util.insertSubTree(markup, int(markup.size()));
    if (first)
        CHisHTMLDocUtil(m_page.get()).updateAllViews(nullptr, 0, nullptr);
    return first;
}

void HostMainWindow::showFileError(const HtmlPageFile::Result& result, const QString& path)
{
    tov::afxMessageBox(PageFile::message(result, path), plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

bool HostMainWindow::event(QEvent* event)
{
    if (const plat::CommandEvent* command = plat::CommandEvent::from(event)) {
        onCommand(command->id());
        return true;
    }
    return QMainWindow::event(event);
}

void HostMainWindow::closeEvent(QCloseEvent* event)
{
    if (maybeKeepChanges())
        event->accept();
    else
        event->ignore();
}
