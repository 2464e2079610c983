#pragma once
// The product search condition of the shopping service. Read from the options store
// when made, written back when destroyed.
#include "CTovAffiliateConditionIF.h"

#define RAKUTEN_CONDITION_OPERATION "RAKUTEN_CONDITION_OPERATION"
#define RAKUTEN_CONDITION_VERSION "RAKUTEN_CONDITION_VERSION"
#define RAKUTEN_CONDITION_KEYWORD "RAKUTEN_CONDITION_KEYWORD"
#define RAKUTEN_CONDITION_GENRE "RAKUTEN_CONDITION_GENRE"
#define RAKUTEN_CONDITION_SORT "RAKUTEN_CONDITION_SORT"
#define RAKUTEN_CONDITION_MIN_PRICE "RAKUTEN_CONDITION_MIN_PRICE"
#define RAKUTEN_CONDITION_MAX_PRICE "RAKUTEN_CONDITION_MAX_PRICE"
#define RAKUTEN_CONDITION_NUMBER_PAGE "RAKUTEN_CONDITION_NUMBER_PAGE"
#define RAKUTEN_CONDITION_PRODUCT_IMAGE "RAKUTEN_CONDITION_PRODUCT_IMAGE"
#define RAKUTEN_CONDITION_POSSIBLE_SALE "RAKUTEN_CONDITION_POSSIBLE_SALE"
#define RAKUTEN_CONDITION_SHOPCODE "RAKUTEN_CONDITION_SHOPCODE"
#define RAKUTEN_CONDITION_EXCLUDE_KEYWORD "RAKUTEN_CONDITION_EXCLUDE_KEYWORD"
// The stored name ends in MEMT; existing option stores use it.
#define RAKUTEN_CONDITION_ENVIRONMEMT "RAKUTEN_CONDITION_ENVIRONMEMT"

class CTovAffiliateRakutenCondition : public CTovAffiliateConditionIF {
public:
    CTovAffiliateRakutenCondition();
    ~CTovAffiliateRakutenCondition() override;

    int showConditionDialog() override;
    QString getQuery() const override;
    // One product; without a keyword, genre or shop of the user's, kCheckKeyword.
    QString getCheckQuery() const override;
    void setUser(CTovAffiliateUser* user) override { m_pUser = user; }
    void setHits(int hits) override { m_nHits = hits; }
    int getHits() const override { return m_nHits; }

    // The service searches only within a keyword, a genre or a shop.
    static constexpr const char* kCheckKeyword = "商品";

    // Each byte of the text's UTF-8 other than A-Z, a-z and 0-9 as %XX (upper case).
    static QString percentEncode(const QString& text);

    // The fields the condition dialogs edit in place.
    QString m_strOperation = QStringLiteral("ItemSearch");
    QString m_strVersion = QStringLiteral("2009-04-15");
    QString m_strKeyword;
    QString m_strGenreId = QStringLiteral("0");
    QString m_strSort = QStringLiteral("%2BupdateTimestamp");
    int m_nMinPrice = -1;
    int m_nMaxPrice = -1;
    int m_nHits = 30;
    int m_nImageFlag = 0;
    int m_nAvailability = 1;
    QString m_strShopCode;
    QString m_strNGKeyword;
    int m_nCarrier = 0;
    CTovAffiliateUser* m_pUser = nullptr;

private:
    QString query(const QString& keyword, int hits) const;
};
