/*
 * Stores the product format as six DWORD values under the host's per-user options key, and opens a
 * fresh store object on each call. Each value that is read falls back on its own to the struct's
 * default, and flags are written as 0 or 1 and read back as true when nonzero.
 */
#include "COptionEngineer.h"

#include "CRegistryBase.h"
#include "CTqmCommon.h"

namespace {
const QString kFormat = QStringLiteral("AffiliateProductFormat");
const QString kImage = QStringLiteral("AffiliateProductImage");
const QString kLargeImage = QStringLiteral("AffiliateProductLargeImage");
const QString kName = QStringLiteral("AffiliateProductName");
const QString kDescription = QStringLiteral("AffiliateProductDescription");
const QString kPlainLink = QStringLiteral("AffiliateProductPlainLink");
} // namespace

COptionEngineer* COptionEngineer::getInstance()
{
    static COptionEngineer engineer;
    return &engineer;
}

COptionEngineer::ProductFormat COptionEngineer::getProductFormat() const
{
    // Opened without create or write; a missing or non-DWORD value returns the field of the
    // default-constructed d.
    const CRegistryBase reg(CTqmCommon::getHKCUTovpageOptions(), 0, 0);
    const ProductFormat d;
    ProductFormat f;
    // A negative format survives the round trip through quint32: -1 is written as 4294967295 and
    // converts back to -1.
    f.format = int(reg.GetValueDWORD(kFormat, quint32(d.format), 0));
    f.includeImage = reg.GetValueDWORD(kImage, d.includeImage, 0) != 0;
    f.useLargeImage = reg.GetValueDWORD(kLargeImage, d.useLargeImage, 0) != 0;
    f.includeName = reg.GetValueDWORD(kName, d.includeName, 0) != 0;
    f.includeDescription = reg.GetValueDWORD(kDescription, d.includeDescription, 0) != 0;
    f.plainLink = reg.GetValueDWORD(kPlainLink, d.plainLink, 0) != 0;
    return f;
}

bool COptionEngineer::setProductFormat(const ProductFormat& f)
{
    CRegistryBase reg(CTqmCommon::getHKCUTovpageOptions(), 1, 1);
    // The && chain stops at the first failed write, leaving later values as they were; the store
    // is flushed when reg is destroyed on return.
    return reg.SetValueDWORD(kFormat, quint32(f.format)) && reg.SetValueDWORD(kImage, f.includeImage)
        && reg.SetValueDWORD(kLargeImage, f.useLargeImage) && reg.SetValueDWORD(kName, f.includeName)
        && reg.SetValueDWORD(kDescription, f.includeDescription) && reg.SetValueDWORD(kPlainLink, f.plainLink);
}
