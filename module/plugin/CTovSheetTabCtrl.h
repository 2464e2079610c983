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

protected:
    void paintEvent(QPaintEvent* event) override;
};
