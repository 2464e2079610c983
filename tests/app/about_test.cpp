#include "About.h"

#include <QStringList>
#include <curl/curl.h>
#include <libxml/xmlversion.h>
#include <gtest/gtest.h>

TEST(AboutTest, NamesTheVersionAndTheLibrariesAsLoaded)
{
    const QString text = about::text();
    const QStringList expected = {
        QStringLiteral("tovhost " TOV_VERSION),
        QStringLiteral("Qt ") + QString::fromLatin1(qVersion()),
        QStringLiteral("libcurl ") + QString::fromLatin1(curl_version_info(CURLVERSION_NOW)->version),
        // Built and run against the same libxml2 here, so the run-time number reads as this.
        QStringLiteral("libxml2 " LIBXML_DOTTED_VERSION),
    };
    for (const QString& line : expected)
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << " not in " << text.toStdString();
}
