/*
 * Tests for the search condition: the query string it builds from its fields, the percent-encoding
 * it applies to text, and how it is written to the registry when destroyed and read back when
 * constructed. Each test that builds a condition first holds a tovtest::TempRoot for its whole
 * body. A condition made after an earlier one was destroyed therefore starts from the values that
 * earlier one stored.
 */
#include "CRegistryBase.h"
#include "CTovAffiliateRakutenCondition.h"
#include "CTqmCommon.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

namespace {

TEST(SearchCondition, InitialQueryIsExact)
{
    tovtest::TempRoot root;
    // With nothing stored, the query has an empty keyword and only the fixed parts. There is no
    // genreId, shopCode, price or NGKeyword, and the default sort appears as %2BupdateTimestamp.
    CTovAffiliateRakutenCondition c;
    EXPECT_EQ(c.getQuery(),
              "&operation=ItemSearch&version=2009-04-15&keyword=&sort=%2BupdateTimestamp&hits=30"
              "&availability=1&imageFlag=0&carrier=0");
}

TEST(SearchCondition, OptionalPartsAppearOnlyWhenSet)
{
    tovtest::TempRoot root;
    CTovAffiliateRakutenCondition c;
    c.m_strKeyword = "a b";
    // A genre of "00" is kept, while "0" drops the part (see below). A minPrice of 0 is sent but a
    // maxPrice of 0 is not.
    c.m_strGenreId = "00";
    c.m_strSort = "-itemPrice";
    c.m_nHits = 5;
    // The hyphen in the shop code is encoded as %2D, while the hyphen the sort text carries
    // appears literally in the query.
    c.m_strShopCode = "shop-1";
    c.m_nMinPrice = 0;
    c.m_nMaxPrice = 0;
    c.m_nImageFlag = 1;
    c.m_nAvailability = 0;
    // The NG keyword is sent as the percent-encoded UTF-8 bytes of its text.
    c.m_strNGKeyword = "中古";
    c.m_nCarrier = 1;
    EXPECT_EQ(c.getQuery(),
              "&operation=ItemSearch&version=2009-04-15&keyword=a%20b&genreId=00&sort=-itemPrice&hits=5"
              "&shopCode=shop%2D1&minPrice=0&availability=0&imageFlag=1&NGKeyword=%E4%B8%AD%E5%8F%A4&carrier=1");
    // With min -1 and max 1, minPrice vanishes and maxPrice=1 appears. Only the exact genre text
    // "0" suppresses genreId.
    c.m_strGenreId = "0";
    c.m_nMinPrice = -1;
    c.m_nMaxPrice = 1;
    EXPECT_TRUE(c.getQuery().contains("&sort=-itemPrice&hits=5&shopCode=shop%2D1&maxPrice=1&availability=0"));
    EXPECT_FALSE(c.getQuery().contains("genreId"));
}

TEST(SearchCondition, PercentEncodingKeepsOnlyLettersAndDigits)
{
    // Only ASCII letters and digits pass through unchanged. Every other byte, including '-', '_',
    // '.', '~' and each UTF-8 byte of non-ASCII text (four bytes for the emoji), becomes %XX in
    // upper-case hex. Empty text stays empty.
    struct Case { QString text; QString encoded; };
    const Case cases[] = {
        {"a b", "a%20b"}, {"-", "%2D"}, {"~_.", "%7E%5F%2E"}, {"Az09", "Az09"}, {"+&=%", "%2B%26%3D%25"},
        {QString::fromUtf8("時計"), "%E6%99%82%E8%A8%88"}, {QString::fromUtf8("😀"), "%F0%9F%98%80"}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTovAffiliateRakutenCondition::percentEncode(c.text), c.encoded) << c.text.toStdString();
}

TEST(SearchCondition, SavedOnDestructionAndReadBackButVersionIsNot)
{
    tovtest::TempRoot root;
    {
        // Nothing is saved explicitly; the values reach the registry when this scope ends and the
        // condition is destroyed.
        CTovAffiliateRakutenCondition c;
        c.m_strKeyword = QString::fromUtf8("腕時計");
        c.m_strGenreId = "100371";
        c.m_strSort = "random";
        c.m_nMinPrice = 0;
        c.m_nMaxPrice = 5000;
        c.m_nHits = 10;
        c.m_nImageFlag = 1;
        c.m_nAvailability = 0;
        c.m_strNGKeyword = "x";
        c.m_nCarrier = 1;
        c.m_strVersion = "1999-01-01";
    }
    {
        CRegistryBase reg(CTqmCommon::getHKCUTovpageOptions(), 0, 0);
        // The registry is read with 9 as the default, so a value the destructor failed to write
        // would fail these checks. The stored version is the one set above.
        EXPECT_EQ(reg.GetValueString(RAKUTEN_CONDITION_VERSION, "", 0), "1999-01-01");
        EXPECT_EQ(reg.GetValueDWORD(RAKUTEN_CONDITION_ENVIRONMEMT, 9, 0), 1u);
        EXPECT_EQ(reg.GetValueDWORD(RAKUTEN_CONDITION_MIN_PRICE, 9, 0), 0u);
        // A shop code written directly to the registry must appear in the next condition's query,
        // which shows the constructor reads stored values.
        CRegistryBase writer(CTqmCommon::getHKCUTovpageOptions(), 1, 1);
        writer.SetValueString(RAKUTEN_CONDITION_SHOPCODE, "s1");
    }
    CTovAffiliateRakutenCondition back;
    // The stored version 1999-01-01 is not used: the query still reports 2009-04-15.
    EXPECT_EQ(back.getQuery(),
              "&operation=ItemSearch&version=2009-04-15&keyword=%E8%85%95%E6%99%82%E8%A8%88&genreId=100371"
              "&sort=random&hits=10&shopCode=s1&minPrice=0&maxPrice=5000&availability=0&imageFlag=1&NGKeyword=x"
              "&carrier=1");
}

TEST(SearchCondition, AnUnsetPriceIsStoredAsAllBitsAndReadAsNoBound)
{
    tovtest::TempRoot root;
    { CTovAffiliateRakutenCondition c; }
    CRegistryBase reg(CTqmCommon::getHKCUTovpageOptions(), 0, 0);
    // An untouched condition stores its max price as 0xFFFFFFFF, the DWORD bit pattern of -1. A
    // new condition reads that back as -1 for both bounds, meaning no bound.
    EXPECT_EQ(reg.GetValueDWORD(RAKUTEN_CONDITION_MAX_PRICE, 0, 0), 0xFFFFFFFFu);
    CTovAffiliateRakutenCondition c;
    EXPECT_EQ(c.m_nMaxPrice, -1);
    EXPECT_EQ(c.m_nMinPrice, -1);
}

} // namespace
