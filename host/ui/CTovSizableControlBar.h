#pragma once
// The base of a dockable, sizable bar of the host. The host makes the bar, calls Create,
// puts it into a QDockWidget and, before deleting it, calls DestroyWindow. A derived bar
// builds its children in OnCreate and places them in OnSize.
#include <QWidget>

#include <memory>

class QKeyEvent;
namespace plat {
class ImageList;
}

// Whether child is parent or lies anywhere inside it; false when either is null.
bool isParentWnd(const QWidget* parent, const QWidget* child);

class CTovSizableControlBar : public QWidget {
    Q_OBJECT
public:
    // The bar's edges, outside its client area: its frame is drawn there, and they keep
    // the children off the dock's borders and the window's edge.
    static constexpr int kEdgeX = 6;
    static constexpr int kEdgeY = 4;

    explicit CTovSizableControlBar(QWidget* parent = nullptr);
    ~CTovSizableControlBar() override;

    // Makes the bar's window as a child of parent (null keeps the current one) and runs
    // OnCreate once. False, with the bar left uncreated, when OnCreate returns -1.
    bool Create(QWidget* parent = nullptr);
    // Runs OnDestroy once for a created bar; the host calls it before deleting the bar.
    void DestroyWindow();
    bool isCreated() const { return m_created; }

    // The picture of this bar in the shared image list (shown beside its title).
    int getImageNumber() const { return m_nImageNo; }
    void setImageNumber(int number) { m_nImageNo = number; }
    // The bar picture list every live bar shares; null until a bar made one.
    static std::shared_ptr<plat::ImageList> sharedImageList();

    static bool isParentWnd(const QWidget* parent, const QWidget* child) { return ::isParentWnd(parent, child); }

    QSize sizeHint() const override;

protected:
    // Window creation, from Create: 0 to go on, -1 to fail.
    virtual int OnCreate();
    // The bar's size changed (while it is created), to width cx and height cy.
    virtual void OnSize(int cx, int cy);
    // Window destruction, from DestroyWindow; children still exist.
    virtual void OnDestroy();
    // The bar was shown (true) or hidden (false) while created.
    virtual void OnShowChanged(bool shown);
    // A key press meant for the bar or a window inside it, before that window sees it;
    // true consumes it.
    virtual bool PreTranslateKey(QKeyEvent* event);

    // Makes list the shared bar picture list and this bar's m_imgList. A bar whose
    // m_imgList is null when it is constructed makes and fills one, then shares it.
    void shareImageList(std::shared_ptr<plat::ImageList> list);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // Shared by every live bar; null until one is made (see shareImageList).
    std::shared_ptr<plat::ImageList> m_imgList;

private:
    int m_nImageNo = 0;
    bool m_created = false;
};
