// The pane's drop-down arrow: recolouring of its 16-colour image, pressed and disabled
// looks.
#include "CTovAffButton.h"
#include "CXPTheme.h"
#include "ResourceChain.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleFactory>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The back colour given to the button; the test expects the image's grey palette entry to be
// replaced by it.
const QColor kFace(222, 227, 239);

TEST(ImageButton, ArrowBitmapIsA16ColourImageWhoseGreyBecomesTheFace)
{
    const QImage arrow = plat::loadBitmap(9034);
    // The image must be indexed with a 16-entry table: the grey lookup below and the per-entry
    // comparison only mean something on such an image.
    ASSERT_EQ(arrow.format(), QImage::Format_Indexed8);
    ASSERT_EQ(arrow.colorCount(), 16);
    ASSERT_EQ(arrow.size(), QSize(5, 15));
    // indexOf gives -1 when the grey is absent, so the ASSERT below ends the test before -1 could
    // be used as an index.
    const int grey = static_cast<int>(arrow.colorTable().indexOf(qRgb(192, 192, 192)));
    ASSERT_GE(grey, 0);

    const QImage recoloured = CTqmFlatImageButton::recolour(arrow, kFace);
    EXPECT_EQ(recoloured.color(grey), kFace.rgb());
    // Only that one entry changes: the white field and the black triangle stay.
    for (int i = 0; i < 16; ++i) {
        if (i != grey) {
            EXPECT_EQ(recoloured.color(i), arrow.color(i)) << i;
        }
    }
    // On an indexed image pixel() goes through the colour table, so these check which entries the
    // white field and the black tip point to after recolouring.
    EXPECT_EQ(recoloured.pixel(2, 0), qRgb(255, 255, 255));
    EXPECT_EQ(recoloured.pixel(2, 11), qRgb(0, 0, 0));
}

TEST(ImageButton, GreyPixelsTakeTheFaceColourAndOtherFormatsAreLeftAlone)
{
    QImage image(2, 1, QImage::Format_Indexed8);
    QList<QRgb> table(16, qRgb(0, 0, 0));
    table[3] = qRgb(192, 192, 192);
    table[5] = qRgb(192, 192, 192); // only the first grey entry is the face
    image.setColorTable(table);
    // Pixel 0 uses index 3 and pixel 1 uses index 5; both hold the same grey, but only the first
    // is expected to change.
    image.setPixel(0, 0, 3);
    image.setPixel(1, 0, 5);
    const QImage recoloured = CTqmFlatImageButton::recolour(image, kFace);
    EXPECT_EQ(recoloured.pixel(0, 0), kFace.rgb());
    EXPECT_EQ(recoloured.pixel(1, 0), qRgb(192, 192, 192));

    // An RGB32 image has no colour table, so its grey pixel is expected back unchanged.
    QImage truecolour(1, 1, QImage::Format_RGB32);
    truecolour.fill(QColor(192, 192, 192));
    EXPECT_EQ(CTqmFlatImageButton::recolour(truecolour, kFace).pixel(0, 0), qRgb(192, 192, 192));
}

struct ArrowButton : ::testing::Test {
    // Styles a widget uses must outlive it; it does not own them.
    std::unique_ptr<QStyle> classic{QStyleFactory::create(QStringLiteral("windows"))};
    // Members are destroyed in reverse order, so declaring the styles before the button destroys
    // the styles after it.
    std::unique_ptr<QStyle> themed{QStyleFactory::create(QStringLiteral("fusion"))};
    CTovAffButton button;
    void SetUp() override
    {
        button.setBackColor(kFace);
        button.setBitmap(9034);
        // tipPixel's arithmetic assumes this 14 x 24 size.
        button.resize(14, 24);
    }
    // The colour of the image's triangle tip (black) where the button draws it.
    QRgb tipPixel(const QImage& shot, bool pressed) const
    {
        // Worked example: the 5-wide image centred in 14 starts at (14 - 5) / 2 = 4, and the tip's
        // column 2 gives x = 6; its row 11 below the image's top at 3 gives y = 14. Pressed, both
        // shift by one, to 7,15.
        const int x = (14 - 5) / 2 + 2 + (pressed ? 1 : 0);
        const int y = 3 + 11 + (pressed ? 1 : 0);
        return shot.pixel(x, y);
    }
};

TEST_F(ArrowButton, ClassicLookIsRaisedAndSunkenWhileHeld)
{
    button.setStyle(classic.get());
    QImage up = button.renderItem();
    EXPECT_FALSE(button.isThemed());
    EXPECT_EQ(tipPixel(up, false), qRgb(0, 0, 0));
    const QPalette& p = button.palette();
    EXPECT_EQ(up.pixel(0, 0), p.color(QPalette::Light).rgb());
    EXPECT_EQ(up.pixel(13, 23), p.color(QPalette::Dark).rgb());
    // Face colour inside the frame.
    EXPECT_EQ(up.pixel(2, 20), kFace.rgb());

    // The press at 5,5 lies inside the button and must leave it reporting isPressed.
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &down);
    EXPECT_TRUE(button.isPressed());
    const QImage held = button.renderItem();
    EXPECT_EQ(held.pixel(0, 0), p.color(QPalette::Dark).rgb());
    EXPECT_EQ(held.pixel(13, 23), p.color(QPalette::Light).rgb());
    EXPECT_EQ(tipPixel(held, true), qRgb(0, 0, 0));
    // After a release no button is still held, so the buttons argument is NoButton.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &release);
    EXPECT_FALSE(button.isPressed());
}

int blackPixels(const QImage& shot)
{
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            n += shot.pixel(x, y) == qRgb(0, 0, 0);
    return n;
}

TEST_F(ArrowButton, DisabledArrowIsGreyedInEitherLook)
{
    for (QStyle* style : {classic.get(), themed.get()}) {
        const QString styleName = style->name();
        SCOPED_TRACE(styleName.toStdString());
        button.setStyle(style);
        // Re-enabling first undoes the previous style's setEnabled(false), so each style starts
        // from the enabled state.
        button.setEnabled(true);
        // The triangle's nine black pixels, whole.
        EXPECT_EQ(blackPixels(button.renderItem()), 9);
        EXPECT_EQ(button.isThemed(), style == themed.get());
        // The button and the host's theme decide alike.
        CXPTheme theme;
        theme.OpenThemeData(&button, CXPTheme::ButtonTheme);
        EXPECT_EQ(theme.IsActive(), button.isThemed());
        EXPECT_EQ(CXPTheme::IsThemedStyle(style), button.isThemed());
        button.setEnabled(false);
        // Disabled, none of the nine black pixels remain in either style.
        EXPECT_EQ(blackPixels(button.renderItem()), 0);
    }
}

TEST_F(ArrowButton, MovingTheMouseStartsTheHoverTimer)
{
    // Before any mouse move the hover timer is not running.
    EXPECT_FALSE(button.isTimerRunning(CTqmFlatImageButton::kHoverTimer));
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &move);
    EXPECT_TRUE(button.isTimerRunning(CTqmFlatImageButton::kHoverTimer));
}

} // namespace
