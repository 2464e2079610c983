#pragma once
// The font of a dialog template and the dialog units it defines. A dialog unit is a
// quarter of the font's average character width horizontally and an eighth of its
// character height vertically, so a template keeps its proportions whatever font it is
// shown with. The point size is taken at 96 pixels per inch, as the templates were laid
// out for that resolution.
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

namespace plat {

struct DialogTemplate;

class DialogFont {
public:
    DialogFont();
    DialogFont(const QString& face, int pointSize);
    explicit DialogFont(const DialogTemplate& dialog);

    const QFont& font() const { return m_font; }
    // Average character width and character height in pixels.
    QSize baseUnits() const { return m_baseUnits; }

    // A rectangle in dialog units converted to pixels.
    QRect toPixels(const QRect& dialogUnits) const;
    int xToPixels(int x) const;
    int yToPixels(int y) const;

    // Pixel height of a font of that many points at 96 pixels per inch.
    static int pixelSizeForPoints(int pointSize);

private:
    QFont m_font;
    QSize m_baseUnits;
};

} // namespace plat
