#pragma once
// The pane sheet's tab control, painted in the host's attribute-pane style: the band
// behind the tabs in the host's background colour, the unselected tabs in order and the
// selected one last, a pixel larger, so that it overlaps its neighbours.
#include <QTabBar>

class CTovSheetTabCtrl : public QTabBar {
    Q_OBJECT
public:
    explicit CTovSheetTabCtrl(QWidget* parent = nullptr);
    ~CTovSheetTabCtrl() override;

    // Longest tab text painted; longer texts are cut.
    static constexpr int kMaxTabText = 50;
    // The text a tab is painted with.
    QString paintedText(int index) const { return tabText(index).left(kMaxTabText); }

    // Where the focus mark of the selected tab goes: a dotted rectangle 3 pixels inside
    // the tab as it is painted. Empty when no tab is selected.
    QRect focusMarkRect() const;

protected:
    // The tabs, and the focus mark on the selected one while the tab control has the
    // keyboard focus, as the platform's tab controls show it.
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QRect selectedTabRect() const;
};
