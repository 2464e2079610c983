// The module's dialog templates. Each control row reads: kind, ID, text, x, y, width,
// height (dialog units), style flags. Controls are listed in tab order; labels come just
// before the control their mnemonic moves to.
#include "ModuleResources.h"

#include "CommandIds.h"
#include "ResourceIds.h"

namespace tovaff {

namespace {

using K = plat::ControlKind;
using plat::DialogStyle;
using plat::ID_HELP;
using plat::IDC_STATIC;
using plat::IDCANCEL;
using plat::IDOK;
using namespace plat::ctl;

// Face name used by the account, part-condition, search-condition, wizard, progress and detail
// templates, always at point size 9.
constexpr const char* kPGothic = "ＭＳ Ｐゴシック";
// Face name used by the settings list, the parts and history tab pages and the provider dialog, at
// point size 9.
constexpr const char* kUiGothic = "MS UI Gothic";
// Used only by the product search page, and only there at point size 8.
constexpr const char* kShellDlg = "MS Shell Dlg";

// Product search results page (a tab of the pane).
const plat::ControlTemplate k102[] = {
    {K::ListControl, IDC_PRODUCT_LIST, "", 7, 7, 133, 89, Report | SingleSel | ShowSelAlways | Border},
};

// Affiliate settings list.
const plat::ControlTemplate k2000[] = {
    {K::Static, IDC_STATIC, "設定一覧(&L):", 6, 7, 118, 8},
    {K::ListBox, IDC_SETUP_LIST, "", 6, 18, 118, 115, Sorted | Notify | VScroll | Border},
    {K::PushButton, IDC_SETUP_ADD, "追加(&A)...", 130, 18, 50, 14},
    {K::PushButton, IDC_SETUP_EDIT, "編集(&E)...", 130, 36, 50, 14},
    {K::PushButton, IDC_SETUP_DELETE, "削除(&D)", 130, 54, 50, 14},
    {K::DefPushButton, IDOK, "閉じる", 75, 141, 50, 14},
    {K::PushButton, ID_HELP, "ヘルプ", 130, 141, 50, 14},
};

// Affiliate parts page (a tab of the pane).
const plat::ControlTemplate k2002[] = {
    {K::ListControl, IDC_PART_LIST, "", 7, 7, 181, 113, Icon | SingleSel | ShowSelAlways | AlignLeft | Border},
};

// Insertion history page (a tab of the pane).
const plat::ControlTemplate k2004[] = {
    {K::ListControl, IDC_HISTORY_LIST, "", 7, 7, 181, 113, Report | SingleSel | ShowSelAlways | AlignLeft | Border},
};

// Service provider selection.
const plat::ControlTemplate k2005[] = {
    {K::Static, IDC_STATIC, "アフィリエイト プロバイダ(&P):", 7, 12, 90, 8},
    {K::ComboBox, IDC_PROVIDER_LIST, "", 99, 10, 132, 75, DropDownList | Sorted | VScroll},
    {K::DefPushButton, IDOK, "OK", 73, 31, 50, 14},
    {K::PushButton, IDCANCEL, "キャンセル", 127, 31, 50, 14},
    {K::PushButton, ID_HELP, "ヘルプ", 181, 31, 50, 14},
};

// New account.
const plat::ControlTemplate k2006[] = {
    {K::Static, IDC_STATIC, "アフィリエイト設定名(&N):", 7, 10, 80, 8},
    {K::Edit, IDC_ACCOUNT_NAME, "", 89, 8, 135, 14},
    {K::GroupBox, IDC_STATIC, "設定内容", 7, 27, 217, 135},
    {K::Static, IDC_STATIC, "アフィリエイトID(&D):", 14, 41, 62, 8},
    {K::Edit, IDC_ACCOUNT_AFFILIATE_ID, "", 77, 38, 140, 14},
    {K::PushButton, IDC_ACCOUNT_AFFILIATE_PAGE, "アフィリエイトIDの取得・確認(&G)", 77, 56, 140, 14},
    {K::Static, IDC_STATIC,
     "楽天アフィリエイトを利用するためには、アフィリエイトIDを取得する必要があります。"
     "取得のためには楽天会員登録（無料）が必要になります。",
     14, 74, 203, 24},
    {K::Static, IDC_STATIC, "デベロッパーID(&A):", 14, 104, 62, 8},
    {K::Edit, IDC_ACCOUNT_DEVELOPER_ID, "", 77, 101, 140, 14},
    {K::PushButton, IDC_ACCOUNT_DEVELOPER_PAGE, "デベロッパーIDの取得・確認(&W)", 77, 119, 140, 14},
    {K::Static, IDC_STATIC,
     "楽天ウェブサービスを利用する本機能を使用するためには、デベロッパーIDを取得する必要があります。",
     14, 137, 203, 16},
    {K::DefPushButton, IDOK, "OK", 67, 168, 50, 14},
    {K::PushButton, IDCANCEL, "キャンセル", 121, 168, 50, 14},
    {K::PushButton, ID_HELP, "ヘルプ", 175, 168, 50, 14},
};

// Affiliate part conditions.
const plat::ControlTemplate k2010[] = {
    {K::GroupBox, IDC_STATIC, "表示パラメータ", 7, 7, 216, 211},
    {K::Static, IDC_STATIC, "商品個数(&N):", 14, 22, 84, 8},
    {K::Edit, IDC_PART_NUMBER, "", 100, 20, 40, 14, Number},
    {K::Static, IDC_STATIC, "表示更新間隔(&I):", 14, 39, 84, 8},
    {K::Edit, IDC_PART_INTERVAL, "", 100, 37, 40, 14, Number},
    {K::Static, IDC_STATIC, "秒", 144, 39, 20, 8},
    {K::Static, IDC_STATIC, "並び方向(&D):", 14, 56, 84, 8},
    {K::ComboBox, IDC_PART_DIRECTION, "", 100, 54, 80, 60, DropDownList | VScroll},
    {K::Static, IDC_STATIC, "商品画像の表示(&F):", 14, 73, 84, 8},
    {K::ComboBox, IDC_PART_IMAGE_FORMAT, "", 100, 71, 80, 60, DropDownList | VScroll},
    {K::GroupBox, IDC_STATIC, "", 14, 88, 202, 56},
    {K::CheckBox, IDC_PART_SHOW_DESCRIPTION, "商品説明を表示する", 21, 96, 120, 10},
    {K::Static, IDC_STATIC, "商品説明の最大文字数(&L):", 29, 112, 97, 8},
    {K::Edit, IDC_PART_DESCRIPTION_LENGTH, "", 128, 110, 40, 14, Number},
    {K::Static, IDC_STATIC, "説明表示の横幅(&M):", 29, 128, 97, 8},
    {K::Edit, IDC_PART_WIDTH, "", 128, 126, 40, 14, Number},
    {K::Static, IDC_STATIC, "ピクセル", 172, 128, 40, 8},
    {K::GroupBox, IDC_STATIC, "閲覧ユーザーが可能な操作", 14, 148, 202, 50},
    {K::CheckBox, IDC_PART_KEYWORD_INPUT, "キーワードの入力(&W)", 21, 160, 120, 10},
    {K::CheckBox, IDC_PART_TYPE_INPUT, "検索タイプの指定(&T)", 33, 173, 120, 10},
    {K::CheckBox, IDC_PART_SORT_INPUT, "ソートの指定(&S)", 21, 186, 120, 10},
    {K::CheckBox, IDC_PART_SHOW_CREDIT, "クレジット表示をする", 14, 203, 120, 10},
    {K::GroupBox, IDC_STATIC, "検索パラメータ", 7, 224, 216, 46},
    {K::Static, IDC_STATIC, "検索キーワード(&K):", 14, 238, 84, 8},
    {K::Edit, IDC_PART_KEYWORD, "", 100, 236, 116, 14},
    {K::Static, IDC_STATIC, "検索タイプ(&A):", 14, 254, 84, 8},
    {K::ComboBox, IDC_PART_TYPE, "", 100, 252, 116, 60, DropDownList | VScroll},
    {K::DefPushButton, IDOK, "OK", 65, 277, 50, 14},
    {K::PushButton, IDCANCEL, "キャンセル", 119, 277, 50, 14},
    {K::PushButton, ID_HELP, "ヘルプ", 173, 277, 50, 14},
};

// Search conditions.
const plat::ControlTemplate k9027[] = {
    {K::Static, IDC_STATIC, "検索の種類(&R):", 9, 9, 53, 8},
    {K::ComboBox, IDC_SEARCH_TYPE, "", 64, 7, 132, 70, DropDownList | VScroll},
    {K::GroupBox, IDC_STATIC, "検索条件", 7, 26, 189, 50},
    {K::Static, IDC_STATIC, "キーワード(&K):", 15, 41, 47, 8},
    {K::Edit, IDC_SEARCH_KEYWORD, "", 64, 37, 125, 14},
    {K::Static, IDC_STATIC, "ジャンル(&G):", 15, 57, 47, 8},
    {K::ComboBox, IDC_SEARCH_GENRE, "", 64, 55, 125, 50, DropDownList | VScroll},
    {K::GroupBox, IDC_STATIC, "ソート条件(&S)", 7, 83, 189, 32},
    {K::ComboBox, IDC_SEARCH_SORT_KEY, "", 14, 94, 84, 48, DropDownList | VScroll},
    {K::ComboBox, IDC_SEARCH_SORT_ORDER, "", 103, 94, 86, 68, DropDownList | VScroll},
    {K::PushButton, IDC_SEARCH_DETAIL, "詳細設定(&D)...", 146, 122, 50, 14},
    {K::DefPushButton, IDOK, "OK", 38, 145, 50, 14},
    {K::PushButton, IDCANCEL, "キャンセル", 92, 145, 50, 14},
    {K::PushButton, ID_HELP, "ヘルプ", 146, 145, 50, 14},
};

// Product format wizard, items page.
const plat::ControlTemplate k9033[] = {
    {K::GroupBox, IDC_STATIC, "", 14, 16, 140, 48},
    {K::CheckBox, IDC_WIZARD_INCLUDE_IMAGE, "商品画像を含める(&I)", 14, 4, 110, 10},
    {K::RadioButton, IDC_WIZARD_SMALL_IMAGE, "小さい画像(&S)", 24, 28, 110, 10, Group},
    {K::RadioButton, IDC_WIZARD_LARGE_IMAGE, "大きい画像(&L)", 24, 44, 110, 10},
    {K::Picture, IDC_WIZARD_PREVIEW, "", 162, 4, 148, 60, Frame | Hidden | Group},
    {K::CheckBox, IDC_WIZARD_INCLUDE_NAME, "商品名を含める(&N):", 14, 74, 90, 10},
    {K::Edit, IDC_WIZARD_NAME, "", 106, 72, 204, 14, ReadOnly},
    {K::CheckBox, IDC_WIZARD_INCLUDE_DESCRIPTION, "商品説明を含める(&D):", 14, 92, 90, 10},
    {K::Edit, IDC_WIZARD_DESCRIPTION, "", 106, 90, 204, 46, ReadOnly | Multiline | VScroll},
};

// Detailed search conditions.
const plat::ControlTemplate k9034[] = {
    {K::GroupBox, IDC_STATIC, "詳細検索条件", 7, 7, 177, 142},
    {K::Static, IDC_STATIC, "１ページあたりの件数(1～30)(&N):", 14, 22, 108, 8},
    {K::Edit, IDC_DETAIL_HITS, "", 125, 21, 51, 13, Number},
    {K::Static, IDC_STATIC, "商品画像(&G):", 14, 39, 56, 8},
    {K::ComboBox, IDC_DETAIL_IMAGE_FLAG, "", 73, 37, 103, 45, DropDownList | VScroll},
    {K::Static, IDC_STATIC, "最大価格(&X):", 14, 56, 100, 8},
    {K::Edit, IDC_DETAIL_MAX_PRICE, "", 121, 53, 55, 13, Number},
    {K::Static, IDC_STATIC, "最小価格(&I):", 14, 72, 100, 8},
    {K::Edit, IDC_DETAIL_MIN_PRICE, "", 121, 69, 55, 13, Number},
    {K::Static, IDC_STATIC, "販売可能(&S):", 14, 88, 90, 8},
    {K::ComboBox, IDC_DETAIL_AVAILABILITY, "", 110, 85, 66, 55, DropDownList | VScroll},
    {K::Static, IDC_STATIC, "除外キーワード(&K):", 14, 104, 57, 8},
    {K::Edit, IDC_DETAIL_NG_KEYWORD, "", 73, 102, 103, 13},
    {K::GroupBox, IDC_STATIC, "表示環境", 14, 118, 162, 24},
    // The dialog keeps these two exclusive itself.
    {K::RadioButton, IDC_DETAIL_CARRIER_PC, "PCブラウザ(&P)", 21, 128, 64, 10, Manual | Group},
    {K::RadioButton, IDC_DETAIL_CARRIER_MOBILE, "携帯端末ブラウザ(&M)", 97, 128, 79, 10, Manual},
    {K::DefPushButton, IDOK, "OK", 29, 153, 50, 14, Group},
    {K::PushButton, IDCANCEL, "キャンセル", 81, 153, 50, 14},
    {K::PushButton, ID_HELP, "ヘルプ", 134, 153, 50, 14},
};

// Progress of a download.
const plat::ControlTemplate k9035[] = {
    {K::Static, IDC_LOADING_TEXT, "", 7, 7, 173, 8},
    {K::DefPushButton, IDCANCEL, "キャンセル", 68, 39, 50, 14},
};

// Existing account.
const plat::ControlTemplate k9037[] = {
    {K::Static, IDC_STATIC, "アフィリエイト設定名(&N):", 7, 10, 80, 8},
    {K::Edit, IDC_ACCOUNT_NAME, "", 89, 8, 135, 14},
    {K::GroupBox, IDC_STATIC, "設定内容", 7, 27, 217, 50},
    {K::Static, IDC_STATIC, "アフィリエイトID(&D):", 14, 41, 62, 8},
    {K::Edit, IDC_ACCOUNT_AFFILIATE_ID, "", 77, 38, 140, 14},
    {K::Static, IDC_STATIC, "デベロッパーID(&A):", 14, 60, 62, 8},
    {K::Edit, IDC_ACCOUNT_DEVELOPER_ID, "", 77, 57, 140, 14},
    {K::DefPushButton, IDOK, "OK", 67, 83, 50, 14},
    {K::PushButton, IDCANCEL, "キャンセル", 121, 83, 50, 14},
    {K::PushButton, ID_HELP, "ヘルプ", 175, 83, 50, 14},
};

// Product format wizard, format and link page.
const plat::ControlTemplate k9038[] = {
    {K::GroupBox, IDC_STATIC, "挿入形式", 14, 4, 289, 50},
    {K::RadioButton, IDC_WIZARD_IN_PAGE, "ページに商品情報を挿入(&C)", 24, 18, 200, 10, Group},
    {K::RadioButton, IDC_WIZARD_POPUP, "ポップアップ表示を挿入(&P)", 24, 34, 200, 10},
    {K::GroupBox, IDC_STATIC, "リンクの方法", 14, 62, 289, 50},
    {K::RadioButton, IDC_WIZARD_PLAIN_LINK, "<A>タグでアフィリエイト リンクをつける(&S)", 24, 76, 250, 10, Group},
    {K::RadioButton, IDC_WIZARD_EVENT_LINK, "イベント処理でアフィリエイト リンクをつける(&J)", 24, 92, 250, 10},
};

// Each row gives the template ID, caption, width and height in dialog units, face name, point
// size, style and controls. Child marks the three pane tabs and the two wizard pages, which are
// embedded in another window; the others are Popup. The parts page is 195×127 and its list sits at
// 7,7 sized 181×113, leaving 195−188=7 and 127−120=7 units on the far sides. ModuleHelp's
// isModuleTemplate searches this table by ID, so a template missing here gets no help topic at
// all.
const plat::DialogTemplate kDialogs[] = {
    {IDD_PRODUCT_PAGE, "商品検索", 147, 103, kShellDlg, 8, DialogStyle::Child, k102},
    {IDD_SETUP, "アフィリエイト設定", 187, 161, kUiGothic, 9, DialogStyle::Popup, k2000},
    {IDD_PART_PAGE, "部品", 195, 127, kUiGothic, 9, DialogStyle::Child, k2002},
    {IDD_HISTORY_PAGE, "挿入履歴", 195, 127, kUiGothic, 9, DialogStyle::Child, k2004},
    {IDD_PROVIDER, "サービス プロバイダ選択", 239, 53, kUiGothic, 9, DialogStyle::Popup, k2005},
    {IDD_ACCOUNT_NEW, "アフィリエイト設定の追加 (楽天アフィリエイト) ", 231, 190, kPGothic, 9, DialogStyle::Popup, k2006},
    {IDD_PART_CONDITION, "アフィリエイト部品の条件設定", 230, 298, kPGothic, 9, DialogStyle::Popup, k2010},
    {IDD_SEARCH_CONDITION, "商品検索条件 (楽天アフィリエイト) ", 203, 166, kPGothic, 9, DialogStyle::Popup, k9027},
    {IDD_WIZARD_ITEMS, "アフィリエイト商品の挿入 (項目の指定)", 317, 143, kPGothic, 9, DialogStyle::Child, k9033},
    {IDD_DETAIL_CONDITION, "商品検索条件 (楽天アフィリエイト) ", 191, 174, kPGothic, 9, DialogStyle::Popup, k9034},
    {IDD_LOADING, "アフィリエイト", 187, 60, kPGothic, 9, DialogStyle::Popup, k9035},
    {IDD_ACCOUNT_EDIT, "アフィリエイト設定の編集 (楽天アフィリエイト) ", 231, 105, kPGothic, 9, DialogStyle::Popup, k9037},
    {IDD_WIZARD_TYPE_LINK, "アフィリエイト商品の挿入 (形式とリンク方法の指定)", 317, 143, kPGothic, 9, DialogStyle::Child, k9038},
};

} // namespace

// The span refers to the static table, so it stays valid while the library is loaded.
// moduleResources and the help lookup both read it.
std::span<const plat::DialogTemplate> moduleDialogs()
{
    return kDialogs;
}

} // namespace tovaff
