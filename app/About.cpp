#include "About.h"

#include <curl/curl.h>
#include <libxml/parser.h>
#include <libxml/xmlversion.h>

#include <QtGlobal>

namespace about {

namespace {

// libxml2 says its run-time version as one number, 20914 for 2.9.14.
QString libxml2Version()
{
    bool ok = false;
    const int number = QString::fromLatin1(xmlParserVersion).toInt(&ok);
    if (!ok)
        return QString::fromLatin1(xmlParserVersion);
    return QStringLiteral("%1.%2.%3").arg(number / 10000).arg(number / 100 % 100).arg(number % 100);
}

} // namespace

QString text()
{
    const curl_version_info_data* curl = curl_version_info(CURLVERSION_NOW);
    return QStringLiteral("tovhost %1\n"
                          "アフィリエイト モジュールのページ ホスト\n\n"
                          "Qt %2\n"
                          "libcurl %3\n"
                          "libxml2 %4\n\n"
                          "MIT License. Copyright (c) 2026 tovaffiliate developers")
        .arg(QStringLiteral(TOV_VERSION), QString::fromLatin1(qVersion()),
             QString::fromLatin1(curl && curl->version ? curl->version : "?"), libxml2Version());
}

} // namespace about
