#pragma once
// Reading and writing the page a host window edits. Every failure comes back as a
// reason the window can show; a failed save leaves the file on disk as it was and the
// document untouched, so nothing the user did is lost.
#include "Document.h"

#include <QString>
#include <memory>

class PageFile {
public:
    enum class Status { Ok, Missing, Unreadable, NotHtml, ReadOnly, WriteFailed };

    struct Loaded {
        std::unique_ptr<Document> document; // null unless status is Ok
        Status status = Status::Ok;
        QString detail;                     // the system's reason, when there is one
    };

    // A new page with an empty head and body.
    static std::unique_ptr<Document> newPage();
    // Reads a page file. A file holding no markup at all, or binary bytes, is not a page.
    static Loaded load(const QString& path);
    // Writes the page's markup to path through a temporary file renamed over it, so a
    // full disk or a crash never leaves half a page. A file the user may not write is
    // refused rather than replaced.
    static Status save(const Document& page, const QString& path, QString* detail = nullptr);
    // The page's markup as it is written to its file.
    static QString source(const Document& page);

    // The message a user sees for a failure with a file.
    static QString message(Status status, const QString& path, const QString& detail);
};
