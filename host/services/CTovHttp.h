#pragma once
// Helpers of the host's web cache: where the host keeps its copy of a web resource,
// so that its views show the pictures of a page without fetching them again.
#include <QString>

class CTovHttp {
public:
    struct BaseExt {
        QString base; // file name without its extension
        QString ext;  // extension without the dot; empty when there is none
    };

    // The cache file of an http or https URL, in the module's path form: below the
    // download cache's "web" folder, by host (and port when not the default), path and
    // query. With create, its folder is made too. Empty for any other URL, or for one
    // whose name would not stay inside the cache.
    static QString getCachePath(const QString& url, bool create);
    // The base name and extension of the last component of a path or URL ("\" or "/"
    // separated); a query ("?...") or fragment ("#...") is not part of the name.
    static BaseExt getBaseExt(const QString& path);
    // Non-zero when url begins with protocol ("http:"), compared without regard to case.
    static int is_protocol(const QString& url, const QString& protocol);
};
