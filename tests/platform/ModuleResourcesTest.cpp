// The module's resources as the rest of the module relies on them: the quoted texts,
// every dialog template with the controls the code addresses, the menus and the bitmaps.
#include "CommandIds.h"
#include "Dialog.h"
#include "ListCtrl.h"
#include "Menu.h"
#include "ModuleResources.h"
#include "ResourceChain.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace {

using plat::ControlKind;

// ---------------------------------------------------------------- string table

struct QuotedText {
    int id;
    const char* text;
};

// Each text is compared whole after UTF-8 decoding, so any change to a quoted string fails; %s and
// %d must stay literal placeholders.
const QuotedText kQuoted[] = {
    {9001, "前(&P)"},
    {9006, "アフィリエイト設定名を入力してください。"},
    {9008, "どれか１つのサーバーを選択してください。"},
    {9018, "楽天アフィリエイト"},
    {9024, "製品情報をダウンロード中です。"},
    {9030, "1 円以上 2,147,483,647円以下の価格を入力してください。"},
    {9034, "アフィリエィトID または\u3000デベロッパーIDが間違っています。"},
    {9035, "\"%s\"は既に使用されています。異なる設定名を指定してください。"},
    {9040, "アフィリエイト部品（%s %d個 \"%s\" %s）"},
    {9054, "ランダム"},
    {9061, "画像ありの商品のみを検索対象"},
    {9076, "インターネット接続を通して、楽天アフィリエイトのページを表示します。\nよろしいですか？"},
    {9078, "設定(&C)..."},
    {9086, "挿入形式とリンク方法の指定"},
    {9088, "使用するアフィリエイト設定を切り替え、商品検索結果と挿入履歴をクリアします。\nよろしいですか？"},
};

TEST(ModuleStrings, QuotedTextsAreVerbatim)
{
    for (const QuotedText& q : kQuoted) {
        EXPECT_EQ(plat::loadString(q.id), QString::fromUtf8(q.text)) << q.id;
    }
}

TEST(ModuleStrings, EscapesAreRealCharacters)
{
    // 9088 must load with one real newline character, not a backslash followed by n.
    EXPECT_EQ(plat::loadString(9088).count(QLatin1Char('\n')), 1);
    EXPECT_FALSE(plat::loadString(9088).contains(QLatin1String("\\n")));
    // 9035 must begin with a literal double quote, and 9034 must hold the ideographic space
    // U+3000.
    EXPECT_TRUE(plat::loadString(9035).startsWith(QLatin1Char('"')));
    EXPECT_TRUE(plat::loadString(9034).contains(QChar(0x3000)));
}

TEST(ModuleStrings, EveryIdFrom9001To9088HasAText)
{
    // The range 9001 to 9088 has no gaps: each of its 88 ids loads a non-empty text.
    for (int id = 9001; id <= 9088; ++id) {
        EXPECT_FALSE(plat::loadString(id).isEmpty()) << id;
    }
    // The module's own texts lie outside the table's numbers.
    const QList<int> ids = tovaff::moduleResources().stringIds();
    // A count of 88 equals the size of the range, so no id inside it is listed twice; ids outside
    // the range are not counted.
    EXPECT_EQ(std::count_if(ids.begin(), ids.end(), [](int id) { return id >= 9001 && id <= 9088; }), 88);
}

TEST(ModuleStrings, HelpTextsBeginAsQuoted)
{
    // Only the opening sentences are compared, because the rest of these help texts is long.
    EXPECT_TRUE(plat::loadString(9084).startsWith(QStringLiteral("商品情報のうち、どの項目を含めるかを指定します。")));
    EXPECT_TRUE(plat::loadString(9087).startsWith(QStringLiteral("アフィリエイトの挿入形式とリンク方法を指定します。")));
}

// ---------------------------------------------------------------- dialog templates

struct DialogHeader {
    int id;
    const char* title;
    // A cx of zero means the size is left unchecked, as for 2010, 9033 and 9038; a null title or
    // font is skipped in the same way.
    int cx, cy;
    const char* font;
    plat::DialogStyle style;
};

const DialogHeader kDialogs[] = {
    {102, "商品検索", 147, 103, "MS Shell Dlg", plat::DialogStyle::Child},
    {2000, "アフィリエイト設定", 187, 161, "MS UI Gothic", plat::DialogStyle::Popup},
    {2002, "部品", 195, 127, nullptr, plat::DialogStyle::Child},
    {2004, "挿入履歴", 195, 127, "MS UI Gothic", plat::DialogStyle::Child},
    {2005, "サービス プロバイダ選択", 239, 53, "MS UI Gothic", plat::DialogStyle::Popup},
    {2006, "アフィリエイト設定の追加 (楽天アフィリエイト) ", 231, 190, "ＭＳ Ｐゴシック", plat::DialogStyle::Popup},
    {2010, "アフィリエイト部品の条件設定", 0, 0, "ＭＳ Ｐゴシック", plat::DialogStyle::Popup},
    {9027, "商品検索条件 (楽天アフィリエイト) ", 203, 166, "ＭＳ Ｐゴシック", plat::DialogStyle::Popup},
    {9033, nullptr, 0, 0, nullptr, plat::DialogStyle::Child},
    {9034, "商品検索条件 (楽天アフィリエイト) ", 191, 174, "ＭＳ Ｐゴシック", plat::DialogStyle::Popup},
    {9035, "アフィリエイト", 187, 60, "ＭＳ Ｐゴシック", plat::DialogStyle::Popup},
    {9037, "アフィリエイト設定の編集 (楽天アフィリエイト) ", 231, 105, "ＭＳ Ｐゴシック", plat::DialogStyle::Popup},
    {9038, nullptr, 0, 0, nullptr, plat::DialogStyle::Child},
};

TEST(ModuleDialogs, TemplatesHaveTheirTitlesSizesAndFonts)
{
    // The ids are gathered in table order, so the last check demands that the module lists exactly
    // these dialogs and in this order.
    QList<int> expectedIds;
    for (const DialogHeader& h : kDialogs) {
        expectedIds.append(h.id);
        const plat::DialogTemplate* t = plat::findDialogTemplate(h.id);
        ASSERT_NE(t, nullptr) << h.id;
        if (h.title) {
            EXPECT_EQ(QString::fromUtf8(t->title), QString::fromUtf8(h.title)) << h.id;
        }
        if (h.cx) {
            EXPECT_EQ(QSize(t->cx, t->cy), QSize(h.cx, h.cy)) << h.id;
        }
        if (h.font) {
            EXPECT_STREQ(t->fontFace, h.font) << h.id;
        }
        // Style is checked for every row, including the rows whose other fields are skipped.
        EXPECT_EQ(t->style, h.style) << h.id;
    }
    EXPECT_EQ(tovaff::moduleResources().dialogIds(), expectedIds);
}

// How the code sees a control.
enum class Seen { Label, Edit, MultiEdit, Button, DefButton, Check, Radio, DropList, ListBox, Report, Icons, Frame };

// One Qt class can stand for two kinds, so the template kind or a widget property settles which:
// QLabel is a Label for Static and a Frame for Picture, and QPushButton is split by isDefault.
bool looksLike(QWidget* w, const plat::ControlTemplate& t, Seen seen)
{
    switch (seen) {
    case Seen::Label:
        return qobject_cast<QLabel*>(w) && t.kind == ControlKind::Static;
    case Seen::Edit:
        return qobject_cast<QLineEdit*>(w);
    case Seen::MultiEdit:
        return qobject_cast<QPlainTextEdit*>(w);
    case Seen::Button: {
        auto* b = qobject_cast<QPushButton*>(w);
        return b && !b->isDefault();
    }
    case Seen::DefButton: {
        auto* b = qobject_cast<QPushButton*>(w);
        return b && b->isDefault();
    }
    case Seen::Check:
        return qobject_cast<QCheckBox*>(w);
    case Seen::Radio:
        return qobject_cast<QRadioButton*>(w);
    case Seen::DropList: {
        auto* c = qobject_cast<QComboBox*>(w);
        // Only combo boxes that are not editable count as drop lists.
        return c && !c->isEditable();
    }
    case Seen::ListBox:
        return qobject_cast<QListWidget*>(w) && t.kind == ControlKind::ListBox;
    case Seen::Report:
        // ListCtrl is split by its view: Report for lists and Icon for thumbnails.
        return qobject_cast<plat::ListCtrl*>(w) && qobject_cast<plat::ListCtrl*>(w)->GetView() == plat::ListCtrl::View::Report;
    case Seen::Icons:
        return qobject_cast<plat::ListCtrl*>(w) && qobject_cast<plat::ListCtrl*>(w)->GetView() == plat::ListCtrl::View::Icon;
    case Seen::Frame:
        return qobject_cast<QLabel*>(w) && t.kind == ControlKind::Picture;
    }
    // Reached only if seen holds a value outside the enumerators.
    return false;
}

struct NamedControl {
    int dialog;
    int id;
    Seen seen;
    const char* text = nullptr;    // when quoted
    std::optional<QPoint> pos = {}; // dialog units, when given
    // Size is in dialog units like pos, and it is compared with the template's cx and cy only when
    // given.
    std::optional<QSize> size = {};
};

// Ids repeat across dialogs, for example 1, 2 and 57670 in many of them, 2051 in 2010, 9033 and
// 9035, and 2053 in 2006 and 9033, so each row is looked up in its own dialog.
const NamedControl kControls[] = {
    {102, 2039, Seen::Report, nullptr, QPoint(7, 7), QSize(133, 89)},
    {2000, 2004, Seen::ListBox, nullptr, QPoint(6, 18), QSize(118, 115)},
    {2000, 2001, Seen::Button, "追加(&A)...", QPoint(130, 18), QSize(50, 14)},
    {2000, 2002, Seen::Button, "編集(&E)...", QPoint(130, 36), QSize(50, 14)},
    {2000, 2003, Seen::Button, "削除(&D)", QPoint(130, 54), QSize(50, 14)},
    {2000, 1, Seen::DefButton, "閉じる"},
    {2000, 57670, Seen::Button, "ヘルプ"},
    {2002, 2038, Seen::Icons, nullptr, QPoint(7, 7), QSize(181, 113)},
    {2004, 2040, Seen::Report, nullptr, QPoint(7, 7), QSize(181, 113)},
    {2005, 2006, Seen::DropList, nullptr, QPoint(99, 10), QSize(132, 75)},
    {2005, 1, Seen::DefButton, "OK"},
    {2005, 2, Seen::Button, "キャンセル"},
    {2005, 57670, Seen::Button, "ヘルプ"},
    {2006, 2019, Seen::Edit},
    {2006, 2008, Seen::Edit},
    {2006, 2007, Seen::Edit},
    {2006, 2053, Seen::Button, "アフィリエイトIDの取得・確認(&G)"},
    {2006, 2054, Seen::Button, "デベロッパーIDの取得・確認(&W)"},
    {2006, 1, Seen::DefButton, "OK"},
    {2006, 2, Seen::Button, "キャンセル"},
    {2006, 57670, Seen::Button, "ヘルプ"},
    {2010, 2009, Seen::Edit},
    {2010, 2011, Seen::Edit},
    {2010, 2012, Seen::DropList},
    {2010, 2013, Seen::DropList},
    {2010, 2051, Seen::Check, "商品説明を表示する"},
    {2010, 2010, Seen::Edit},
    {2010, 2021, Seen::Edit},
    {2010, 2016, Seen::Check, "キーワードの入力(&W)"},
    {2010, 2017, Seen::Check, "検索タイプの指定(&T)"},
    {2010, 2018, Seen::Check, "ソートの指定(&S)"},
    {2010, 2052, Seen::Check, "クレジット表示をする"},
    {2010, 2014, Seen::Edit},
    {2010, 2015, Seen::DropList},
    {2010, 1, Seen::DefButton, "OK"},
    {2010, 2, Seen::Button, "キャンセル"},
    {2010, 57670, Seen::Button, "ヘルプ"},
    {9027, 2022, Seen::DropList, nullptr, QPoint(64, 7), QSize(132, 70)},
    {9027, 2023, Seen::Edit, nullptr, QPoint(64, 37), QSize(125, 14)},
    {9027, 2024, Seen::DropList, nullptr, QPoint(64, 55), QSize(125, 50)},
    {9027, 2027, Seen::DropList, nullptr, QPoint(14, 94), QSize(84, 48)},
    {9027, 2030, Seen::DropList, nullptr, QPoint(103, 94), QSize(86, 68)},
    {9027, 4, Seen::Button, "詳細設定(&D)...", QPoint(146, 122), QSize(50, 14)},
    {9027, 1, Seen::DefButton, "OK", QPoint(38, 145), QSize(50, 14)},
    {9027, 2, Seen::Button, "キャンセル", QPoint(92, 145), QSize(50, 14)},
    {9027, 57670, Seen::Button, "ヘルプ", QPoint(146, 145), QSize(50, 14)},
    {9033, 2046, Seen::Check, "商品画像を含める(&I)"},
    {9033, 2047, Seen::Radio, "小さい画像(&S)"},
    {9033, 2048, Seen::Radio, "大きい画像(&L)"},
    {9033, 2049, Seen::Check, "商品名を含める(&N):"},
    {9033, 2050, Seen::Check, "商品説明を含める(&D):"},
    {9033, 2053, Seen::Frame},
    {9033, 2051, Seen::Edit},
    {9033, 2052, Seen::MultiEdit},
    {9034, 2028, Seen::Edit, nullptr, QPoint(125, 21), QSize(51, 13)},
    {9034, 2031, Seen::DropList, nullptr, QPoint(73, 37), QSize(103, 45)},
    {9034, 2025, Seen::Edit, nullptr, QPoint(121, 53), QSize(55, 13)},
    {9034, 2032, Seen::Edit, nullptr, QPoint(121, 69), QSize(55, 13)},
    {9034, 2033, Seen::DropList, nullptr, QPoint(110, 85), QSize(66, 55)},
    {9034, 2035, Seen::Edit, nullptr, QPoint(73, 102), QSize(103, 13)},
    {9034, 2036, Seen::Radio, "PCブラウザ(&P)", QPoint(21, 128), QSize(64, 10)},
    {9034, 2037, Seen::Radio, "携帯端末ブラウザ(&M)", QPoint(97, 128), QSize(79, 10)},
    {9034, 1, Seen::DefButton, "OK", QPoint(29, 153), QSize(50, 14)},
    {9034, 2, Seen::Button, "キャンセル", QPoint(81, 153), QSize(50, 14)},
    {9034, 57670, Seen::Button, "ヘルプ", QPoint(134, 153), QSize(50, 14)},
    {9035, 2051, Seen::Label, "", QPoint(7, 7), QSize(173, 8)},
    {9035, 2, Seen::DefButton, "キャンセル", QPoint(68, 39), QSize(50, 14)},
    {9037, 2019, Seen::Edit, nullptr, QPoint(89, 8)},
    {9037, 2008, Seen::Edit, nullptr, QPoint(77, 38)},
    {9037, 2007, Seen::Edit, nullptr, QPoint(77, 57)},
    {9037, 1, Seen::DefButton, "OK"},
    {9037, 2, Seen::Button, "キャンセル"},
    {9037, 57670, Seen::Button, "ヘルプ"},
    {9038, 2042, Seen::Radio, "ページに商品情報を挿入(&C)"},
    {9038, 2043, Seen::Radio, "ポップアップ表示を挿入(&P)"},
    {9038, 2044, Seen::Radio, "<A>タグでアフィリエイト リンクをつける(&S)"},
    {9038, 2045, Seen::Radio, "イベント処理でアフィリエイト リンクをつける(&J)"},
};

// Builds a template's window offscreen without running it; pages go into a parent.
struct BuiltDialog {
    // host is declared before dialog, so it exists when Create is called and is destroyed after
    // the dialog.
    explicit BuiltDialog(int id)
        : dialog(id)
    {
        // Child pages are created inside host, and popups are created at top level with no parent;
        // created keeps Create's result.
        created = dialog.Create(dialog.isChildPage() ? &host : nullptr);
    }
    QWidget host;
    plat::Dialog dialog;
    bool created = false;
};

TEST(ModuleDialogs, NamedControlsExistWithTheirKindTextAndRectangle)
{
    // One built dialog per template id: it is made on first use and reused by later rows of the
    // same dialog, and the map owns it until the test ends.
    std::map<int, std::unique_ptr<BuiltDialog>> built;
    for (const NamedControl& n : kControls) {
        auto& entry = built[n.dialog];
        if (!entry)
            entry = std::make_unique<BuiltDialog>(n.dialog);
        ASSERT_TRUE(entry->created) << n.dialog;
        const plat::Dialog& d = entry->dialog;
        QWidget* w = d.GetDlgItem(n.id);
        ASSERT_NE(w, nullptr) << n.dialog << "/" << n.id;
        // Position and size are compared with the template in dialog units, not with the built
        // widget's pixels.
        const plat::ControlTemplate* t = d.controlTemplate(n.id);
        EXPECT_TRUE(looksLike(w, *t, n.seen)) << n.dialog << "/" << n.id << " is a " << w->metaObject()->className();
        if (n.text) {
            // controlText gives the text the code sees, including the & accelerator marks in the
            // quoted strings.
            EXPECT_EQ(plat::Dialog::controlText(w), QString::fromUtf8(n.text)) << n.dialog << "/" << n.id;
        }
        if (n.pos) {
            EXPECT_EQ(QPoint(t->x, t->y), *n.pos) << n.dialog << "/" << n.id;
        }
        if (n.size) {
            EXPECT_EQ(QSize(t->cx, t->cy), *n.size) << n.dialog << "/" << n.id;
        }
    }
}

TEST(ModuleDialogs, TheOneLineEditsOfThePreviewAreReadOnly)
{
    // Page 9033 is built inside a host widget, since it is a child page.
    BuiltDialog page(9033);
    ASSERT_TRUE(page.created);
    EXPECT_TRUE(page.dialog.dlgItem<QLineEdit>(2051)->isReadOnly());
    EXPECT_TRUE(page.dialog.dlgItem<QPlainTextEdit>(2052)->isReadOnly());
    // The preview frame only marks an area.
    EXPECT_TRUE(page.dialog.GetDlgItem(2053)->isHidden());
}

// Every template builds, keeps its controls inside the dialog and does not stack two
// controls on one another (group boxes enclose others and are left out; a combo box
// counts with the height of its closed field).
TEST(ModuleDialogs, EveryTemplateBuildsWithControlsInsideAndApart)
{
    // Every dialog the module lists is built here, not only those in the table above.
    for (int id : tovaff::moduleResources().dialogIds()) {
        BuiltDialog b(id);
        ASSERT_TRUE(b.created) << id;
        const plat::DialogTemplate& t = *b.dialog.dialogTemplate();
        const QRect client(0, 0, t.cx, t.cy);
        QList<QPair<QRect, int>> placed;
        for (const plat::ControlTemplate& c : t.controls) {
            // The template height of a combo box includes its dropped list: 9027's 2022 is 132×70,
            // but is measured as 132×12.
            const QRect r(c.x, c.y, c.cx, c.kind == ControlKind::ComboBox ? 12 : c.cy);
            // A button at x 130 with width 50 in the 187-wide dialog 2000 ends at 180 and passes.
            EXPECT_TRUE(client.contains(r)) << id << "/" << c.id << " " << c.text;
            // Group boxes must still lie inside the dialog, but they are never added to placed, so
            // no control is tested against them.
            if (c.kind == ControlKind::GroupBox)
                continue;
            // Each control is compared with all earlier ones, so each pair is checked once;
            // QRect's right edge is x + cx − 1, so rectangles that only share an edge do not
            // intersect.
            for (const auto& [other, otherId] : placed) {
                EXPECT_FALSE(r.intersects(other)) << id << ": " << c.id << " overlaps " << otherId << " " << c.text;
            }
            placed.append({r, c.id});
        }
        // Each id the built dialog reports must resolve to a widget.
        for (int controlId : b.dialog.controlIds()) {
            EXPECT_NE(b.dialog.GetDlgItem(controlId), nullptr) << id << "/" << controlId;
        }
    }
}

// ---------------------------------------------------------------- menus

TEST(ModuleMenus, HistoryAndViewMenusHoldTheirCommands)
{
    struct Expected {
        int menu;
        QList<QPair<int, QString>> items;
    };
    const Expected expected[] = {
        {9027, {{32773, QStringLiteral("削除(&D)")}, {32774, QStringLiteral("全削除(&C)")}}},
        {9030, {{32777, QStringLiteral("リスト表示(&L)")}, {32778, QStringLiteral("サムネイル表示(&T)")}}},
    };
    for (const Expected& e : expected) {
        // subMenu(0) is the first popup of the menu; its items are compared in order, by id and
        // text.
        const plat::Menu popup = plat::Menu::load(e.menu).subMenu(0);
        ASSERT_FALSE(popup.isNull()) << e.menu;
        QList<QPair<int, QString>> items;
        for (const plat::Menu::Item& item : popup.items())
            items.append({item.id, item.text});
        EXPECT_EQ(items, e.items) << e.menu;
    }
    // The first item of menu 9030 itself is titled View.
    EXPECT_EQ(plat::Menu::load(9030).items().first().text, QStringLiteral("View"));
}

// ---------------------------------------------------------------- bitmaps

QColor at(const QImage& image, int x, int y)
{
    // QColor made from a QRgb ignores alpha and is opaque, so comparisons use the colour only.
    return QColor(image.pixel(x, y));
}

TEST(ModuleBitmaps, ImageListStripsHoldWaitingFailedAndEmptyCells)
{
    const QColor magenta(255, 0, 255), cyan(0, 255, 255), red(255, 0, 0), black(0, 0, 0);
    struct Strip {
        int id;
        int cell;
    };
    // Each strip is three square cells side by side: 9028 with cell 66 is 198×66, and 9029 with
    // cell 16 is 48×16.
    for (const Strip s : {Strip{9028, 66}, Strip{9029, 16}}) {
        const QImage strip = plat::loadBitmap(s.id);
        ASSERT_EQ(strip.size(), QSize(3 * s.cell, s.cell)) << s.id;
        // mid is the centre offset within a cell: 33 for 66 and 8 for 16.
        const int mid = s.cell / 2;
        EXPECT_EQ(at(strip, 2, 2), cyan) << s.id;                    // waiting mark field
        // The second cell starts at x = cell, so its centre is (cell + mid, mid), which is (24, 8)
        // for the 16-pixel strip.
        EXPECT_EQ(at(strip, s.cell + mid, mid), red) << s.id;        // the cross's centre
        EXPECT_EQ(at(strip, s.cell, 0), magenta) << s.id;            // around the cross
        // The third cell starts at 2 × cell, and this point is one pixel in from its left edge:
        // (33, 8) for the 16-pixel strip.
        EXPECT_EQ(at(strip, 2 * s.cell + 1, mid), black) << s.id;    // frame edge
        EXPECT_EQ(at(strip, 2 * s.cell + mid, mid), magenta) << s.id; // empty inside
    }
}

TEST(ModuleBitmaps, ViewMenuArrowIsASixteenColourDownTriangleNearTheBottom)
{
    // The arrow must stay a 5×15 indexed bitmap with 16 colours, and its table must include the
    // grey 192, 192, 192.
    const QImage arrow = plat::loadBitmap(9034);
    ASSERT_EQ(arrow.size(), QSize(5, 15));
    EXPECT_EQ(arrow.format(), QImage::Format_Indexed8);
    EXPECT_EQ(arrow.colorCount(), 16);
    EXPECT_TRUE(arrow.colorTable().contains(qRgb(192, 192, 192)));
    QList<int> blackPerRow;
    // Black pixels are counted row by row, so the test checks the shape without fixing every
    // colour.
    for (int y = 0; y < arrow.height(); ++y) {
        int black = 0;
        for (int x = 0; x < arrow.width(); ++x)
            black += at(arrow, x, y) == QColor(Qt::black) ? 1 : 0;
        blackPerRow.append(black);
    }
    // Rows 9 to 11 hold 5, 3 and 1 black pixels, a triangle pointing down; every other row has
    // none.
    const QList<int> expected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 3, 1, 0, 0, 0};
    EXPECT_EQ(blackPerRow, expected);
    // The top-left pixel must be white.
    EXPECT_EQ(at(arrow, 0, 0), QColor(Qt::white));
}

} // namespace
