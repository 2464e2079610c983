#pragma once
// The host program's side of page files: a new page, reading one through HtmlPageFile
// (which keeps the page's encoding), and the message a user reads for each way a page
// file can fail. A failed read or save changes nothing the user has.
#include "Document.h"
#include "HtmlPageFile.h"

#include <QString>
#include <memory>

class PageFile {
public:
    struct Loaded {
        std::unique_ptr<Document> document; // null unless result.ok()
        HtmlPageFile::Result result;
    };

    // A new page with an empty head and body, written in UTF-8.
    static std::unique_ptr<Document> newPage();
    // Reads a page file into a new page document. A page with a line longer than
    // LongestLine characters is not opened: the source view lays out a whole line at
    // once, and a line of millions of characters would hold the window up for minutes.
    static Loaded load(const QString& path);
    static constexpr qsizetype LongestLine = 1000000;

    // The message a user sees for a failure with the file at path; empty for success.
    static QString message(const HtmlPageFile::Result& result, const QString& path);
    // The warning a user sees when a page was read but some of its bytes were not text in
    // its encoding (they are kept as they were on saving). Empty when every byte read.
    static QString warning(const HtmlPageFile::Result& result, const QString& path);
    // An encoding as users know it by name (the reader's tables are named otherwise).
    static QString encodingName(const QByteArray& encoding);
};
