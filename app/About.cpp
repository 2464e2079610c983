#include "About.h"

#include <curl/curl.h>
#include <dlfcn.h>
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

// The program does not link libcurl itself (only the module does, and loading it is a large
// share of the start-up): the version comes from the libcurl the module loaded, or from the
// one the loader would give it when the module is not loaded.
const curl_version_info_data* loadedCurl()
{
    void* library = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
    if (!library)
        library = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return nullptr;
    using VersionInfo = const curl_version_info_data* (*)(CURLversion);
    const auto versionInfo = reinterpret_cast<VersionInfo>(dlsym(library, "curl_version_info"));
    // Kept loaded: the answer points into the library.
    return versionInfo ? versionInfo(CURLVERSION_NOW) : nullptr;
}

} // namespace

QString text()
{
    const curl_version_info_data* curl = loadedCurl();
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
