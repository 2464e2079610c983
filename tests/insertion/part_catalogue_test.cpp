// The installed part templates, their icons, and the parts tab that shows them.
#include "CTovAffiliatePartListCtrl.h"
#include "CTovAffiliatePartPage.h"
#include "CTqmCommon.h"
#include "CommandIds.h"
#include "MessageBox.h"
#include "PartTemplate.h"
#include "QtPrinters.h"
#include "ScopedSeam.h"
#include "TempRoot.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// The temporary root holds data/aff. folder() is the installed data folder that icon paths in the
// templates are resolved against.
struct Catalogue : ::testing::Test {
    tovtest::TempRoot root;

    QString folder() const { return CTqmCommon::getProductFolder(CTqmCommon::InstalledData, 0); }
    void writeTemplates(const QByteArray& xml) const
    {
        ASSERT_TRUE(tovtest::writeAll(root.file("data/aff/InitAffiliatePart.xml"), xml));
    }
    // Writes a solid square of the given colour and side, making the icons folder first.
    void writeIcon(const QString& name, const QColor& colour, int size = 35) const
    {
        QImage image(size, size, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(QDir().mkpath(root.file("data/aff/icons")));
        ASSERT_TRUE(image.save(root.file("data/aff/icons/" + name)));
    }
    // Reads the templates, answering every message box; returns the boxes shown.
    QList<plat::MessageBoxRecord> load(PartCatalogue& catalogue) const
    {
        // Every message box is answered OK so loading never waits. The list is cleared first, so
        // it holds only this load's boxes.
        plat::ScopedSeam seam;
        seam.answerMessageBoxesWith([](const QString&, const QString&, unsigned) { return plat::IDOK; });
        plat::TestSeam::clearMessageBoxes();
        loadPartTemplates(catalogue.templates);
        // Icons are built from the templates just read, so this call must come second.
        buildPartIcons(catalogue);
        return plat::TestSeam::messageBoxes();
    }
};

// Builds one Item element. Numbers and period are passed as text, so values that do not parse
// cleanly can be fed in.
QByteArray item(const char* name, const char* icon, const char* numbers = "3", const char* period = "0")
{
    return QByteArray("<Item><Name>") + name + "</Name><IconFile>" + icon + "</IconFile><Direction>vertical</Direction>"
           + "<Numbers>" + numbers + "</Numbers><RefreshPeriod>" + period
           + "</RefreshPeriod><ImageFormat>large</ImageFormat></Item>";
}

TEST_F(Catalogue, ReadsTemplatesAndDrawsTheIconsThatDecode)
{
    writeIcon("red.png", Qt::red);
    writeIcon("blue.png", Qt::blue, 140);
    ASSERT_TRUE(tovtest::writeAll(root.file("data/aff/icons/broken.png"), "not a picture"));
    // "12abc" reads as 12 and " 600" as 600, while "abc" and "-" both read as 0. The Other element
    // between the items is not a template, which leaves three.
    writeTemplates("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Items>"
                   + item("赤", "\\aff\\\\icons\\red.png", "12abc", " 600") + "<Other/>"
                   + item("壊れ", "aff\\icons\\broken.png", "abc", "-") + item("青", "aff\\icons\\blue.png") + "</Items>");
    PartCatalogue catalogue;
    EXPECT_TRUE(load(catalogue).isEmpty());
    ASSERT_EQ(catalogue.templates.size(), 3u);
    const PartTemplate& red = *catalogue.templates[0];
    EXPECT_EQ(red.name, "赤");
    // Doubled backslashes, also the one between folder and name, become one.
    EXPECT_EQ(red.iconFile, folder() + "aff\\icons\\red.png");
    EXPECT_EQ(red.numbers, 12);
    EXPECT_EQ(red.refreshPeriod, 600);
    EXPECT_EQ(red.direction, "vertical");
    EXPECT_EQ(red.imageFormat, "large");
    EXPECT_EQ(catalogue.templates[1]->numbers, 0);
    EXPECT_EQ(catalogue.templates[1]->refreshPeriod, 0);

    // The broken icon takes no cell: red 0, blue 1, and the third cell stays undrawn.
    EXPECT_EQ(red.imageIndex, 0);
    // Only icons that decode take cells, in template order: red gets 0, the broken icon -1, and
    // blue 1.
    EXPECT_EQ(catalogue.templates[1]->imageIndex, -1);
    EXPECT_EQ(catalogue.templates[2]->imageIndex, 1);
    // The list still has one cell per template, each 70 by 70 whatever the icon's size; the unused
    // third cell stays white.
    ASSERT_EQ(catalogue.images.GetImageCount(), 3);
    EXPECT_EQ(catalogue.images.imageSize(), QSize(70, 70));
    EXPECT_EQ(catalogue.images.image(0).pixelColor(35, 35), QColor(Qt::red));
    EXPECT_EQ(catalogue.images.image(1).pixelColor(69, 69), QColor(Qt::blue)); // stretched to the cell
    EXPECT_EQ(catalogue.images.image(2).pixelColor(35, 35), QColor(Qt::white));
}

// Every failure leaves no templates and no images, and shows exactly one error box naming the
// file.
TEST_F(Catalogue, UnreadableOrEmptyFileIsReported)
{
    struct Case {
        const char* name;
        QByteArray contents; // empty: no file
        QString message;     // %s: the file's path
    };
    const Case cases[] = {
        {"no file", {}, "%sファイルの読み込みが出来ませんでした。"},
        {"not XML", "\x01\x02 plain text", "%sファイルの読み込みが出来ませんでした。"},
        {"wrong root", "<Parts>" + item("a", "x.png") + "</Parts>", "%sファイルの読み込みが出来ませんでした。"},
        {"no Item", "<Items><item2/></Items>", "%sファイルにアフィリエイトパート条件がありません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is removed but the folder is made, so "no file" means a missing file in a
        // folder that exists.
        QFile::remove(root.file("data/aff/InitAffiliatePart.xml"));
        ASSERT_TRUE(QDir().mkpath(root.file("data/aff")));
        if (!c.contents.isEmpty())
            writeTemplates(c.contents);
        PartCatalogue catalogue;
        const auto boxes = load(catalogue);
        EXPECT_TRUE(catalogue.templates.empty());
        EXPECT_EQ(catalogue.images.GetImageCount(), 0);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0].text, QString(c.message).replace("%s", root.file("data/aff/InitAffiliatePart.xml")));
        EXPECT_EQ(boxes[0].type & plat::MB_ICONMASK, plat::MB_ICONERROR);
    }
}

// The list shows the installed catalogue, not a temporary one. At every width, items sit at x 10
// and each stands one item height plus 10 below the last.
TEST(PartList, IconsStandInOneColumnWhateverTheWidth)
{
    QWidget parent;
    parent.resize(600, 500);
    CTovAffiliatePartPage page;
    ASSERT_TRUE(page.Create(&parent));
    page.resize(600, 500);
    CTovAffiliatePartListCtrl* list = page.partList();
    ASSERT_NE(list, nullptr);
    const PartCatalogue* catalogue = getPartCatalogue();
    ASSERT_GE(catalogue->templates.size(), 3u); // the installed templates
    ASSERT_EQ(list->GetItemCount(), int(catalogue->templates.size()));
    EXPECT_EQ(list->GetImageList(plat::LVSIL_NORMAL), &catalogue->images);
    for (int width : {600, 150, 900}) {
        SCOPED_TRACE(width);
        page.resize(width, 500);
        const int height = list->GetItemRect(0).height();
        for (int i = 0; i < list->GetItemCount(); ++i) {
            EXPECT_EQ(list->GetItemText(i, 0), catalogue->templates[size_t(i)]->name);
            EXPECT_EQ(list->GetItemDataAs<PartTemplate>(i), catalogue->templates[size_t(i)].get());
            EXPECT_EQ(list->GetItemPosition(i).x(), 10);
            if (i > 0) {
                EXPECT_EQ(list->GetItemPosition(i).y() - list->GetItemPosition(i - 1).y(), height + 10);
            }
        }
    }
    EXPECT_EQ(getSelectedTemplate(&page), nullptr);
    EXPECT_EQ(page.canInsert(), 0);
    // Selecting item 1 makes getSelectedTemplate return that template, yet canInsert stays 0.
    list->SetItemState(1, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    EXPECT_EQ(getSelectedTemplate(&page), catalogue->templates[1].get());
    EXPECT_EQ(page.canInsert(), 0); // no pane, no account
}

} // namespace
