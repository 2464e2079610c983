// The module's string table: every text the module shows, by ID.
// "&" marks a mnemonic; "%s", "%d" and "%u" are filled in by the code that shows the text.
#include "ModuleResources.h"
#include "ResourceIds.h"

namespace tovaff {

namespace {

// Placeholders are filled in order, so callers must match them. IDS_PART_DISPLAY_NAME takes %s,
// %d, %s and %s in turn, while IDS_FILE_UNREADABLE, IDS_FILE_WITHOUT_PARTS,
// IDS_SETTING_NAME_IN_USE and IDS_IN_TEXT_AFFILIATE each take one %s. Moving or adding a
// placeholder changes what every caller must pass. A \n splits a confirmation message over two
// lines. The price-range texts name 2,147,483,647 as the top, which is the largest 32-bit signed
// integer. The hits text names 1 to 30, the same range as the detail dialog's label.
const plat::StringResource kStrings[] = {
    // Pane buttons.
    {IDS_PREV, "前(&P)"},
    {IDS_NEXT, "次(&N)"},
    {IDS_VIEW, "表示(&V)"},
    {IDS_SEARCH, "検索(&R)"},
    {IDS_INSERT, "挿入(&I)"},
    // Settings dialogs.
    {IDS_ENTER_SETTING_NAME, "アフィリエイト設定名を入力してください。"},
    {IDS_CONFIRM_DELETE_ACCOUNT, "このユーザアカウントを削除してもよろしいですか。"},
    {IDS_CHOOSE_SERVER, "どれか１つのサーバーを選択してください。"},
    // History columns.
    {IDS_COLUMN_NAME, "名前"},
    {IDS_COLUMN_KIND, "種類"},
    {IDS_COLUMN_TIME, "時間"},
    {IDS_ACCOUNT_ADD_TITLE, "アフィリエイト設定の追加"},
    {IDS_ACCOUNT_EDIT_TITLE, "アフィリエイト設定の編集"},
    // Parts and installed data.
    {IDS_PART_INSERT_FAILED, "ページにアフィリエイト部品を挿入出来ませんでした。"},
    {IDS_PROVIDER_UNSUPPORTED, "本アフィリエイトプロバイダをサポートしていません。"},
    {IDS_FILE_UNREADABLE, "%sファイルの読み込みが出来ませんでした。"},
    {IDS_FILE_WITHOUT_PARTS, "%sファイルにアフィリエイトパート条件がありません。"},
    {IDS_RAKUTEN_AFFILIATE, "楽天アフィリエイト"},
    {IDS_CONFIRM_DELETE_HISTORY, "選択した挿入履歴項目を削除してもよろしいですか。"},
    {IDS_ENTER_DEVELOPER_ID, "デベロッパーIDを入力してください。"},
    {IDS_ENTER_AFFILIATE_ID, "アフィリエイトIDを入力してください。"},
    {IDS_NO_SERVERS, "すべてのサーバーが見つかりませんでした。"},
    {IDS_CONFIRM_DELETE_ALL_HISTORY, "すべての挿入履歴項目を削除しますか。"},
    // Progress dialog texts.
    {IDS_DOWNLOADING_PRODUCTS, "製品情報をダウンロード中です。"},
    {IDS_DOWNLOADING_IMAGES, "商品画像をダウンロード中です。"},
    {IDS_DOWNLOADING_GENRES, "ジャンルIDをダウンロード中です。"},
    // Search and its conditions.
    {IDS_CONNECTION_FAILED, "サーバーに接続できませんでした。インターネット接続をチェックしてください。"},
    {IDS_NOT_FOUND, "検索条件を満たした商品が見つかりませんでした。"},
    {IDS_MAX_PRICE_NOT_ABOVE_MIN, "最低価格より大きい最高価格を入力してください。"},
    {IDS_MAX_PRICE_RANGE, "1 円以上 2,147,483,647円以下の価格を入力してください。"},
    {IDS_HITS_RANGE, "1 ページあたり件数に1から30までの値を入力してください。"},
    {IDS_ENTER_KEYWORD, "検索キーワードを入力してください。"},
    {IDS_MIN_PRICE_RANGE, "0 円以上 2,147,483,647円以下の価格を入力してください。"},
    {IDS_WRONG_IDS, "アフィリエィトID または　デベロッパーIDが間違っています。"},
    {IDS_SETTING_NAME_IN_USE, "\"%s\"は既に使用されています。異なる設定名を指定してください。"},
    {IDS_WRONG_AFFILIATE_ID, "アフィリエイトIDが正しくありません。正しいアフィリエイトIDを入力してください。"},
    {IDS_WRONG_DEVELOPER_ID, "デベロッパーIDが正しくありません。正しいデベロッパーIDを入力してください。"},
    {IDS_PART_KEYWORD_REQUIRED, "検索キーワードを指定してください。"},
    // Inserted markup and parts.
    {IDS_IN_TEXT_AFFILIATE, "文中に%sのアフィリエイト"},
    {IDS_PART_DISPLAY_NAME, "アフィリエイト部品（%s %d個 \"%s\" %s）"},
    {IDS_SEARCH_TYPE, "検索タイプ"},
    {IDS_TYPE_ITEM_SEARCH, "楽天商品検索"},
    {IDS_TYPE_BOOKS_SEARCH, "楽天書籍検索"},
    {IDS_TYPE_CD_SEARCH, "楽天CD検索"},
    {IDS_TYPE_DVD_SEARCH, "楽天DVD検索"},
    {IDS_SORT_RATE_ASC, "アフィリエイト料率順（昇順）"},
    {IDS_SORT_RATE_DESC, "アフィリエイト料率順（降順）"},
    {IDS_SORT_REVIEWS_ASC, "レビュー件数順（昇順）"},
    {IDS_SORT_REVIEWS_DESC, "レビュー件数順（降順）"},
    {IDS_SORT_PRICE_ASC, "価格順（昇順）"},
    {IDS_SORT_PRICE_DESC, "価格順（降順）"},
    {IDS_SORT_UPDATED_ASC, "商品更新日時順（昇順）"},
    {IDS_SORT_UPDATED_DESC, "商品更新日時順（降順）"},
    {IDS_SORT_RANDOM, "ランダム"},
    {IDS_DIRECTION_VERTICAL, "たて並び"},
    {IDS_DIRECTION_HORIZONTAL, "よこ並び"},
    {IDS_IMAGE_LARGE, "大きい商品画像"},
    {IDS_IMAGE_SMALL, "小さい商品画像"},
    {IDS_IMAGE_NONE, "商品画像なし"},
    // Condition dialog lists.
    {IDS_ALL_PRODUCTS, "すべての商品"},
    {IDS_WITH_IMAGE_ONLY, "画像ありの商品のみを検索対象"},
    {IDS_AVAILABLE_ONLY, "販売可能商品のみ"},
    {IDS_API_ITEM_SEARCH, "楽天商品検索API"},
    {IDS_API_BOOKS_SEARCH, "楽天書籍検索API"},
    {IDS_API_CD_SEARCH, "楽天CD検索API"},
    {IDS_API_DVD_SEARCH, "楽天DVD検索API"},
    {IDS_KEY_RATE, "アフィリエイト料率順"},
    {IDS_KEY_REVIEWS, "レビュー件数順"},
    {IDS_KEY_PRICE, "価格順"},
    {IDS_KEY_UPDATED, "商品更新日時順"},
    {IDS_ORDER_ASC, "昇順"},
    {IDS_ORDER_DESC, "降順"},
    {IDS_KEY_RANDOM, "ランダム順"},
    {IDS_ALL_GENRES, "すべて"},
    // Product format wizard, service pages, pane.
    {IDS_CHOOSE_ITEMS, "表示する項目を選択してください。"},
    {IDS_OPEN_AFFILIATE_PAGE, "インターネット接続を通して、楽天アフィリエイトのページを表示します。\nよろしいですか？"},
    {IDS_OPEN_DEVELOPER_PAGE, "インターネット接続を通して、楽天ウェブサービスセンターのページを表示します。\nよろしいですか？"},
    {IDS_SETTINGS, "設定(&C)..."},
    {IDS_AFFILIATE, "アフィリエイト"},
    {IDS_VIEW_LIST, "リスト表示"},
    {IDS_VIEW_THUMBNAIL, "サムネイル表示"},
    {IDS_WIZARD_ITEMS_CAPTION, "アフィリエイト商品の挿入 (項目の指定)"},
    {IDS_WIZARD_ITEMS_TITLE, "挿入する項目の指定"},
    {IDS_WIZARD_ITEMS_SUBTITLE, "商品情報のうち、どの項目を含めるかを指定します。画像を含める場合は、小さい画像と大きい画像のどちらを使うかも選択してください。"},
    {IDS_WIZARD_TYPE_LINK_CAPTION, "アフィリエイト商品の挿入 (形式とリンク方法の指定)"},
    {IDS_WIZARD_TYPE_LINK_TITLE, "挿入形式とリンク方法の指定"},
    {IDS_WIZARD_TYPE_LINK_SUBTITLE, "アフィリエイトの挿入形式とリンク方法を指定します。ページに商品情報を挿入するか、ポップアップで表示するかを選択してください。"},
    {IDS_CONFIRM_ACCOUNT_SWITCH, "使用するアフィリエイト設定を切り替え、商品検索結果と挿入履歴をクリアします。\nよろしいですか？"},
    // The module's own texts beyond the table above.
    {IDS_CHECKING_IDS, "デベロッパーIDとアフィリエイトIDを確認中です。"},
};

} // namespace

// The span refers to the static table and stays valid while the library is loaded. moduleResources
// hands it once to the ResourceSet that joins the resource chain, and strings are then looked up
// by ID through that chain.
std::span<const plat::StringResource> moduleStrings()
{
    return kStrings;
}

} // namespace tovaff
