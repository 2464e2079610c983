#pragma once
// The module's resource numbers by name: dialog templates, control IDs, string-table
// entries, menus and their commands, bitmaps, and the host's numbers the module uses.
// Code and resource tables use these names; the numbers are those the module's stored
// settings and the host agree on, so they never change.
//
// Control IDs are per dialog: the same number means different controls in different
// templates (2051 is a check box of the part dialog and the text of the progress dialog).
#include "CommandIds.h"
#include "HostResources.h"

namespace tovaff {

// Dialog templates.
inline constexpr int IDD_PRODUCT_PAGE = 102;        // results tab
inline constexpr int IDD_SETUP = 2000;              // settings list
inline constexpr int IDD_PART_PAGE = 2002;          // parts tab
inline constexpr int IDD_HISTORY_PAGE = 2004;       // history tab
inline constexpr int IDD_PROVIDER = 2005;           // service provider choice
inline constexpr int IDD_ACCOUNT_NEW = 2006;        // new account
inline constexpr int IDD_PART_CONDITION = 2010;     // affiliate part conditions
inline constexpr int IDD_SEARCH_CONDITION = 9027;   // search conditions
inline constexpr int IDD_WIZARD_ITEMS = 9033;       // product format wizard, items page
inline constexpr int IDD_DETAIL_CONDITION = 9034;   // detailed search conditions
inline constexpr int IDD_LOADING = 9035;            // progress of a download
inline constexpr int IDD_ACCOUNT_EDIT = 9037;       // existing account
inline constexpr int IDD_WIZARD_TYPE_LINK = 9038;   // product format wizard, format and link page

// The pane's controls.
inline constexpr int IDC_PANE_ACCOUNT = 1000;
inline constexpr int IDC_PANE_SHEET = 1001;
inline constexpr int IDC_PANE_PREV = 1002;
inline constexpr int IDC_PANE_NEXT = 1003;
inline constexpr int IDC_PANE_VIEW = 1004;
inline constexpr int IDC_PANE_SEARCH = 1005;
inline constexpr int IDC_PANE_INSERT = 1006;
inline constexpr int IDC_PANE_VIEW_MENU = 1007;
inline constexpr int IDC_PANE_SETTINGS = 1008;

// The pages' lists.
inline constexpr int IDC_PART_LIST = 2038;
inline constexpr int IDC_PRODUCT_LIST = 2039;
inline constexpr int IDC_HISTORY_LIST = 2040;

// Settings list (IDD_SETUP).
inline constexpr int IDC_SETUP_ADD = 2001;
inline constexpr int IDC_SETUP_EDIT = 2002;
inline constexpr int IDC_SETUP_DELETE = 2003;
inline constexpr int IDC_SETUP_LIST = 2004;

// Service provider choice (IDD_PROVIDER).
inline constexpr int IDC_PROVIDER_LIST = 2006;

// Account dialogs (IDD_ACCOUNT_NEW, IDD_ACCOUNT_EDIT).
inline constexpr int IDC_ACCOUNT_DEVELOPER_ID = 2007;
inline constexpr int IDC_ACCOUNT_AFFILIATE_ID = 2008;
inline constexpr int IDC_ACCOUNT_NAME = 2019;
inline constexpr int IDC_ACCOUNT_AFFILIATE_PAGE = 2053;
inline constexpr int IDC_ACCOUNT_DEVELOPER_PAGE = 2054;

// Affiliate part conditions (IDD_PART_CONDITION).
inline constexpr int IDC_PART_NUMBER = 2009;
inline constexpr int IDC_PART_DESCRIPTION_LENGTH = 2010;
inline constexpr int IDC_PART_INTERVAL = 2011;
inline constexpr int IDC_PART_DIRECTION = 2012;
inline constexpr int IDC_PART_IMAGE_FORMAT = 2013;
inline constexpr int IDC_PART_KEYWORD = 2014;
inline constexpr int IDC_PART_TYPE = 2015;
inline constexpr int IDC_PART_KEYWORD_INPUT = 2016;
inline constexpr int IDC_PART_TYPE_INPUT = 2017;
inline constexpr int IDC_PART_SORT_INPUT = 2018;
inline constexpr int IDC_PART_WIDTH = 2021;
inline constexpr int IDC_PART_SHOW_DESCRIPTION = 2051;
inline constexpr int IDC_PART_SHOW_CREDIT = 2052;

// Search conditions (IDD_SEARCH_CONDITION).
inline constexpr int IDC_SEARCH_TYPE = 2022;
inline constexpr int IDC_SEARCH_KEYWORD = 2023;
inline constexpr int IDC_SEARCH_GENRE = 2024;
inline constexpr int IDC_SEARCH_SORT_KEY = 2027;
inline constexpr int IDC_SEARCH_SORT_ORDER = 2030;
inline constexpr int IDC_SEARCH_DETAIL = 4;

// Detailed search conditions (IDD_DETAIL_CONDITION).
inline constexpr int IDC_DETAIL_MAX_PRICE = 2025;
inline constexpr int IDC_DETAIL_HITS = 2028;
inline constexpr int IDC_DETAIL_IMAGE_FLAG = 2031;
inline constexpr int IDC_DETAIL_MIN_PRICE = 2032;
inline constexpr int IDC_DETAIL_AVAILABILITY = 2033;
inline constexpr int IDC_DETAIL_NG_KEYWORD = 2035;
inline constexpr int IDC_DETAIL_CARRIER_PC = 2036;
inline constexpr int IDC_DETAIL_CARRIER_MOBILE = 2037;

// Product format wizard (IDD_WIZARD_ITEMS, IDD_WIZARD_TYPE_LINK).
inline constexpr int IDC_WIZARD_IN_PAGE = 2042;
inline constexpr int IDC_WIZARD_POPUP = 2043;
inline constexpr int IDC_WIZARD_PLAIN_LINK = 2044;
inline constexpr int IDC_WIZARD_EVENT_LINK = 2045;
inline constexpr int IDC_WIZARD_INCLUDE_IMAGE = 2046;
inline constexpr int IDC_WIZARD_SMALL_IMAGE = 2047;
inline constexpr int IDC_WIZARD_LARGE_IMAGE = 2048;
inline constexpr int IDC_WIZARD_INCLUDE_NAME = 2049;
inline constexpr int IDC_WIZARD_INCLUDE_DESCRIPTION = 2050;
inline constexpr int IDC_WIZARD_NAME = 2051;
inline constexpr int IDC_WIZARD_DESCRIPTION = 2052;
inline constexpr int IDC_WIZARD_PREVIEW = 2053;

// Progress of a download (IDD_LOADING).
inline constexpr int IDC_LOADING_TEXT = 2051;

// Menus and their commands.
inline constexpr int IDR_HISTORY_MENU = 9027;
inline constexpr int IDR_VIEW_MENU = 9030;
inline constexpr int ID_HISTORY_DELETE = 32773;
inline constexpr int ID_HISTORY_DELETE_ALL = 32774;
inline constexpr int ID_VIEW_LIST = 32777;
inline constexpr int ID_VIEW_THUMBNAIL = 32778;

// Bitmaps.
inline constexpr int IDB_ROW_STATES = 9028;       // large image list: waiting, failed, empty
inline constexpr int IDB_ROW_STATES_SMALL = 9029; // small image list: waiting, failed, empty
inline constexpr int IDB_VIEW_ARROW = 9034;

// The host's numbers.
inline constexpr int IDB_HOST_BAR = tov::kBarPictureStrip; // the host's bar pictures
inline constexpr int ID_HOST_AFFILIATE_SETUP = 52025; // posted to the main window by Settings
inline constexpr int ID_WIZFINISH = plat::ID_WIZFINISH; // a wizard's DoModal after Finish

// String table.
inline constexpr int IDS_PREV = 9001;
inline constexpr int IDS_NEXT = 9002;
inline constexpr int IDS_VIEW = 9003;
inline constexpr int IDS_SEARCH = 9004;
inline constexpr int IDS_INSERT = 9005;
inline constexpr int IDS_ENTER_SETTING_NAME = 9006;
inline constexpr int IDS_CONFIRM_DELETE_ACCOUNT = 9007;
inline constexpr int IDS_CHOOSE_SERVER = 9008;
inline constexpr int IDS_COLUMN_NAME = 9009;
inline constexpr int IDS_COLUMN_KIND = 9010;
inline constexpr int IDS_COLUMN_TIME = 9011;
inline constexpr int IDS_ACCOUNT_ADD_TITLE = 9012;
inline constexpr int IDS_ACCOUNT_EDIT_TITLE = 9013;
inline constexpr int IDS_PART_INSERT_FAILED = 9014;
inline constexpr int IDS_PROVIDER_UNSUPPORTED = 9015;
inline constexpr int IDS_FILE_UNREADABLE = 9016;
inline constexpr int IDS_FILE_WITHOUT_PARTS = 9017;
inline constexpr int IDS_RAKUTEN_AFFILIATE = 9018;
inline constexpr int IDS_CONFIRM_DELETE_HISTORY = 9019;
inline constexpr int IDS_ENTER_DEVELOPER_ID = 9020;
inline constexpr int IDS_ENTER_AFFILIATE_ID = 9021;
inline constexpr int IDS_NO_SERVERS = 9022;
inline constexpr int IDS_CONFIRM_DELETE_ALL_HISTORY = 9023;
inline constexpr int IDS_DOWNLOADING_PRODUCTS = 9024;
inline constexpr int IDS_DOWNLOADING_IMAGES = 9025;
inline constexpr int IDS_DOWNLOADING_GENRES = 9026;
inline constexpr int IDS_CONNECTION_FAILED = 9027;
inline constexpr int IDS_NOT_FOUND = 9028;
inline constexpr int IDS_MAX_PRICE_NOT_ABOVE_MIN = 9029;
inline constexpr int IDS_MAX_PRICE_RANGE = 9030;
inline constexpr int IDS_HITS_RANGE = 9031;
inline constexpr int IDS_ENTER_KEYWORD = 9032;
inline constexpr int IDS_MIN_PRICE_RANGE = 9033;
inline constexpr int IDS_WRONG_IDS = 9034;
inline constexpr int IDS_SETTING_NAME_IN_USE = 9035;
inline constexpr int IDS_WRONG_AFFILIATE_ID = 9036;
inline constexpr int IDS_WRONG_DEVELOPER_ID = 9037;
inline constexpr int IDS_PART_KEYWORD_REQUIRED = 9038;
inline constexpr int IDS_IN_TEXT_AFFILIATE = 9039;
inline constexpr int IDS_PART_DISPLAY_NAME = 9040;
inline constexpr int IDS_SEARCH_TYPE = 9041;
inline constexpr int IDS_TYPE_ITEM_SEARCH = 9042;
inline constexpr int IDS_TYPE_BOOKS_SEARCH = 9043;
inline constexpr int IDS_TYPE_CD_SEARCH = 9044;
inline constexpr int IDS_TYPE_DVD_SEARCH = 9045;
inline constexpr int IDS_SORT_RATE_ASC = 9046;
inline constexpr int IDS_SORT_RATE_DESC = 9047;
inline constexpr int IDS_SORT_REVIEWS_ASC = 9048;
inline constexpr int IDS_SORT_REVIEWS_DESC = 9049;
inline constexpr int IDS_SORT_PRICE_ASC = 9050;
inline constexpr int IDS_SORT_PRICE_DESC = 9051;
inline constexpr int IDS_SORT_UPDATED_ASC = 9052;
inline constexpr int IDS_SORT_UPDATED_DESC = 9053;
inline constexpr int IDS_SORT_RANDOM = 9054;
inline constexpr int IDS_DIRECTION_VERTICAL = 9055;
inline constexpr int IDS_DIRECTION_HORIZONTAL = 9056;
inline constexpr int IDS_IMAGE_LARGE = 9057;
inline constexpr int IDS_IMAGE_SMALL = 9058;
inline constexpr int IDS_IMAGE_NONE = 9059;
inline constexpr int IDS_ALL_PRODUCTS = 9060;
inline constexpr int IDS_WITH_IMAGE_ONLY = 9061;
inline constexpr int IDS_AVAILABLE_ONLY = 9062;
inline constexpr int IDS_API_ITEM_SEARCH = 9063;
inline constexpr int IDS_API_BOOKS_SEARCH = 9064;
inline constexpr int IDS_API_CD_SEARCH = 9065;
inline constexpr int IDS_API_DVD_SEARCH = 9066;
inline constexpr int IDS_KEY_RATE = 9067;
inline constexpr int IDS_KEY_REVIEWS = 9068;
inline constexpr int IDS_KEY_PRICE = 9069;
inline constexpr int IDS_KEY_UPDATED = 9070;
inline constexpr int IDS_ORDER_ASC = 9071;
inline constexpr int IDS_ORDER_DESC = 9072;
inline constexpr int IDS_KEY_RANDOM = 9073;
inline constexpr int IDS_ALL_GENRES = 9074;
inline constexpr int IDS_CHOOSE_ITEMS = 9075;
inline constexpr int IDS_OPEN_AFFILIATE_PAGE = 9076;
inline constexpr int IDS_OPEN_DEVELOPER_PAGE = 9077;
inline constexpr int IDS_SETTINGS = 9078;
inline constexpr int IDS_AFFILIATE = 9079;
inline constexpr int IDS_VIEW_LIST = 9080;
inline constexpr int IDS_VIEW_THUMBNAIL = 9081;
inline constexpr int IDS_WIZARD_ITEMS_CAPTION = 9082;
inline constexpr int IDS_WIZARD_ITEMS_TITLE = 9083;
inline constexpr int IDS_WIZARD_ITEMS_SUBTITLE = 9084;
inline constexpr int IDS_WIZARD_TYPE_LINK_CAPTION = 9085;
inline constexpr int IDS_WIZARD_TYPE_LINK_TITLE = 9086;
inline constexpr int IDS_WIZARD_TYPE_LINK_SUBTITLE = 9087;
inline constexpr int IDS_CONFIRM_ACCOUNT_SWITCH = 9088;
// The module's own texts, numbered apart from the table above so that it keeps its numbers.
inline constexpr int IDS_CHECKING_IDS = 9100; // progress of the identifier check

} // namespace tovaff
