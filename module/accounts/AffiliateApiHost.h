#pragma once
#include <QString>

// Host name of the shopping service's REST endpoint: the ServerName of every account,
// the name under which the service's server is listed in the catalogue, and the test by
// which the service's search condition and part insertion are chosen.
inline QString affiliateApiHost()
{
    return QStringLiteral("api.rakuten.co.jp");
}
