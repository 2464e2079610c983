/*
 * Holds the shopping service's search condition: each field is read from the user's options store
 * when the object is made and written back when it is destroyed. showConditionDialog hands the
 * object itself to the dialog, which edits the public fields in place. getQuery and getCheckQuery
 * both build their text through query, which joins the "&name=value" parameters in a fixed order
 * and percent-encodes the free-text fields. So whatever the dialog leaves in the fields is what
 * the next request sends and what the destructor stores.
 */
#include "CTovAffiliateRakutenCondition.h"

#include "CFileEngineer.h"
#include "CTovAffRakutenSearchConditionDlg.h"
#include "CommandIds.h"
#include "DecimalText.h"
#include "CRegistryBase.h"
#include "CTqmCommon.h"

CTovAffiliateRakutenCondition::CTovAffiliateRakutenCondition()
{
    // Each read passes the field's default as its fallback, so a store without the value leaves
    // the field as the header sets it.
    const CRegistryBase reg(CTqmCommon::getHKCUTovpageOptions(), 0, 0);
    auto dword = [&](const char* name, int fallback) {
        // A price of -1 passes through quint32 and back to int as -1, which query reads as no
        // limit.
        return int(reg.GetValueDWORD(QString::fromLatin1(name), quint32(fallback), 0));
    };
    auto text = [&](const char* name, const QString& fallback) {
        return reg.GetValueString(QString::fromLatin1(name), fallback, 0);
    };
    // The order of the reads is the store's documented order.
    m_nCarrier = dword(RAKUTEN_CONDITION_ENVIRONMEMT, 0);
    m_nAvailability = dword(RAKUTEN_CONDITION_POSSIBLE_SALE, 1);
    m_nImageFlag = dword(RAKUTEN_CONDITION_PRODUCT_IMAGE, 0);
    m_nHits = dword(RAKUTEN_CONDITION_NUMBER_PAGE, 30);
    m_strSort = text(RAKUTEN_CONDITION_SORT, QStringLiteral("%2BupdateTimestamp"));
    m_strOperation = text(RAKUTEN_CONDITION_OPERATION, QStringLiteral("ItemSearch"));
    m_strGenreId = text(RAKUTEN_CONDITION_GENRE, QStringLiteral("0"));
    m_nMaxPrice = dword(RAKUTEN_CONDITION_MAX_PRICE, -1);
    m_nMinPrice = dword(RAKUTEN_CONDITION_MIN_PRICE, -1);
    m_strShopCode = text(RAKUTEN_CONDITION_SHOPCODE, QString());
    m_strKeyword = text(RAKUTEN_CONDITION_KEYWORD, QString());
    m_strNGKeyword = text(RAKUTEN_CONDITION_EXCLUDE_KEYWORD, QString());
}

CTovAffiliateRakutenCondition::~CTovAffiliateRakutenCondition()
{
    CRegistryBase reg(CTqmCommon::getHKCUTovpageOptions(), 1, 1);
    auto dword = [&](const char* name, int value) { reg.SetValueDWORD(QString::fromLatin1(name), quint32(value)); };
    auto text = [&](const char* name, const QString& value) { reg.SetValueString(QString::fromLatin1(name), value); };
    dword(RAKUTEN_CONDITION_ENVIRONMEMT, m_nCarrier);
    dword(RAKUTEN_CONDITION_POSSIBLE_SALE, m_nAvailability);
    dword(RAKUTEN_CONDITION_PRODUCT_IMAGE, m_nImageFlag);
    dword(RAKUTEN_CONDITION_NUMBER_PAGE, m_nHits);
    text(RAKUTEN_CONDITION_SORT, m_strSort);
    text(RAKUTEN_CONDITION_OPERATION, m_strOperation);
    text(RAKUTEN_CONDITION_GENRE, m_strGenreId);
    text(RAKUTEN_CONDITION_VERSION, m_strVersion);
    dword(RAKUTEN_CONDITION_MAX_PRICE, m_nMaxPrice);
    dword(RAKUTEN_CONDITION_MIN_PRICE, m_nMinPrice);
    text(RAKUTEN_CONDITION_SHOPCODE, m_strShopCode);
    text(RAKUTEN_CONDITION_KEYWORD, m_strKeyword);
    text(RAKUTEN_CONDITION_EXCLUDE_KEYWORD, m_strNGKeyword);
}

int CTovAffiliateRakutenCondition::showConditionDialog()
{
    CTovAffRakutenSearchConditionDlg dialog(this, m_pUser);
    // Any other way of closing gives 0, so only a confirmed dialog counts.
    return dialog.DoModal() == plat::IDOK ? 1 : 0;
}

QString CTovAffiliateRakutenCondition::percentEncode(const QString& text)
{
    static const char hex[] = "0123456789ABCDEF";
    // Encoding works on the UTF-8 bytes, so one non-ASCII character becomes several triples: "é"
    // is C3 A9, giving "%C3%A9". A space gives "%20". Three output characters per byte is the
    // worst case, hence the reserve.
    const QByteArray utf8 = CFileEngineer::converToUTF8(text, 1);
    QString out;
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')) {
            out += QLatin1Char(char(b));
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[b >> 4]);
            out += QLatin1Char(hex[b & 0xF]);
        }
    }
    return out;
}

QString CTovAffiliateRakutenCondition::getQuery() const
{
    return query(m_strKeyword, m_nHits);
}

QString CTovAffiliateRakutenCondition::getCheckQuery() const
{
    // The service needs a keyword, genre or shop to search within. A whitespace-only keyword,
    // genre "0" and an empty shop code all count as none, and then the fixed keyword stands in.
    // The user's page size is not used: the check asks for one product.
    const bool within = !m_strKeyword.trimmed().isEmpty() || decimalPrefix(m_strGenreId) > 0 || !m_strShopCode.isEmpty();
    return query(within ? m_strKeyword : QString::fromUtf8(kCheckKeyword), 1);
}

QString CTovAffiliateRakutenCondition::query(const QString& keyword, int hits) const
{
    QString q;
    q += QStringLiteral("&operation=") + m_strOperation;
    q += QStringLiteral("&version=") + m_strVersion;
    // The keyword is always sent, even when empty, unlike genre, shop and excluded keyword.
    q += QStringLiteral("&keyword=") + percentEncode(keyword);
    // Genre "0" means no genre, so the parameter is left out.
    if (m_strGenreId != QLatin1String("0"))
        q += QStringLiteral("&genreId=") + m_strGenreId;
    q += QStringLiteral("&sort=") + m_strSort;
    q += QStringLiteral("&hits=") + QString::number(hits);
    if (!m_strShopCode.isEmpty())
        q += QStringLiteral("&shopCode=") + percentEncode(m_strShopCode);
    // The two limits differ: a minimum of 0 is sent as a real bound, but a maximum must be at
    // least 1. For example, min 0 and max 0 give "&minPrice=0" and no maxPrice; -1 leaves out
    // either.
    if (m_nMinPrice >= 0)
        q += QStringLiteral("&minPrice=") + QString::number(m_nMinPrice);
    if (m_nMaxPrice >= 1)
        q += QStringLiteral("&maxPrice=") + QString::number(m_nMaxPrice);
    // Availability, image flag and carrier are always sent as plain numbers, with no check of
    // their range.
    q += QStringLiteral("&availability=") + QString::number(m_nAvailability);
    q += QStringLiteral("&imageFlag=") + QString::number(m_nImageFlag);
    if (!m_strNGKeyword.isEmpty())
        q += QStringLiteral("&NGKeyword=") + percentEncode(m_strNGKeyword);
    q += QStringLiteral("&carrier=") + QString::number(m_nCarrier);
    return q;
}
