#include "DialogFont.h"

#include "DialogTemplate.h"

#include <QFontMetrics>
#include <QStringList>

namespace plat {

namespace {

// The templates name the Japanese faces of the platform they were drawn on; these
// faces are looked for in their place, in this order.
void registerFaceSubstitutions()
{
    static const bool done = [] {
        const QStringList gothic = {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                                    QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
                                    QStringLiteral("TakaoPGothic")};
        for (const char* face : {"ＭＳ Ｐゴシック", "ＭＳ ゴシック", "MS PGothic", "MS Gothic",
                                 "MS UI Gothic", "MS Shell Dlg", "MS Shell Dlg 2"}) {
            QFont::insertSubstitutions(QString::fromUtf8(face), gothic);
        }
        return true;
    }();
    (void)done;
}

// a * b / c rounded to the nearest integer, halves away from zero.
int mulDiv(int a, int b, int c)
{
    const long long p = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(p >= 0 ? (p + half) / c : (p - half) / c);
}

} // namespace

DialogFont::DialogFont()
    : DialogFont(QStringLiteral("MS Shell Dlg"), 8)
{
}

DialogFont::DialogFont(const DialogTemplate& dialog)
    : DialogFont(QString::fromUtf8(dialog.fontFace ? dialog.fontFace : "MS Shell Dlg"),
                 dialog.pointSize > 0 ? dialog.pointSize : 8)
{
}

DialogFont::DialogFont(const QString& face, int pointSize)
{
    registerFaceSubstitutions();
    m_font = QFont(face);
    m_font.setPixelSize(pixelSizeForPoints(pointSize));
    const QFontMetrics metrics(m_font);
    // The platform's rule: the width of the 52 Latin letters, averaged and rounded.
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_baseUnits = QSize((letters / 26 + 1) / 2, metrics.height());
}

int DialogFont::pixelSizeForPoints(int pointSize)
{
    return mulDiv(pointSize, 96, 72);
}

int DialogFont::xToPixels(int x) const { return mulDiv(x, m_baseUnits.width(), 4); }
int DialogFont::yToPixels(int y) const { return mulDiv(y, m_baseUnits.height(), 8); }

QRect DialogFont::toPixels(const QRect& dialogUnits) const
{
    const int left = xToPixels(dialogUnits.left());
    const int top = yToPixels(dialogUnits.top());
    const int right = xToPixels(dialogUnits.left() + dialogUnits.width());
    const int bottom = yToPixels(dialogUnits.top() + dialogUnits.height());
    return QRect(left, top, right - left, bottom - top);
}

} // namespace plat
