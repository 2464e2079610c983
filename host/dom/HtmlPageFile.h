#pragma once
// Page files: a page is read in the character encoding it declares and written back in
// it, so that an unchanged page is saved byte for byte.
#include <QByteArray>
#include <QString>

#include <functional>

class Document;

class HtmlPageFile {
public:
    enum Status {
        Ok,
        NotFound,    // no such file
        Unreadable,  // it exists but cannot be read (access, a folder, an I/O error)
        NotText,     // binary content, or text without any markup: not a page
        ReadOnly,    // no one may write the file (or this user may not): it is not replaced
        Unwritable,  // the file cannot be written; the old file is unchanged
        NotAFile,    // a folder, a named pipe, a device: only regular files are pages
        FolderUnwritable, // the folder takes no new file, and there is no file to write in place
        DiskFull,    // no room on the disk (or over the size a file may have); the old file is unchanged
    };
    struct Result {
        Status status = Ok;
        QString detail;          // the system's reason, for the message the host shows
        QByteArray encoding;     // the encoding read or written in
        int undecodable = 0;     // bytes that were not text in that encoding (read as U+FFFD)
        QString backup;          // a failed write in place left the old content here
        bool ok() const { return status == Ok; }
    };

    // Reads the page file at path into page, an empty page document, and remembers its
    // encoding in the document. The encoding is the one a byte order mark, a meta
    // charset, a meta Content-Type or an XML declaration gives; without one, UTF-8 when
    // the bytes are UTF-8, else the Japanese encoding they read best in.
    static Result load(Document* page, const QString& path);
    // Writes the page to path in its encoding: every stretch copied from the file the page
    // was read from as the bytes it was read from, what was inserted or typed encoded, a
    // character the encoding cannot hold as browsers read it as a character reference.
    // An existing file keeps its mode, owner and group: it is replaced by a new file only
    // once the whole page is written and when the new file can take them; otherwise (a
    // file of another user, a folder that takes no new file) it is written in place, with
    // a copy of the old content kept until the write has succeeded and put back if it
    // fails. A file no one may write is not written, whoever saves.
    static Result save(const Document* page, const QString& path);
    // Writes a page's bytes (in encoding, made by pageBytes once the file may be written)
    // to path as save does.
    static Result saveBytes(const std::function<QByteArray()>& pageBytes, const QByteArray& encoding,
                            const QString& path);
    // The bytes save writes for a page.
    static QByteArray bytesOf(const Document* page);

    // The encoding of a page's bytes as load chooses it (an iconv name).
    static QByteArray detectEncoding(const QByteArray& bytes);
    // The iconv name of a declared charset label; empty when the label is unknown.
    static QByteArray encodingForLabel(const QString& label);
    // The text of bytes in an encoding; undecodable counts the bytes read as U+FFFD.
    static QString decode(const QByteArray& bytes, const QByteArray& encoding, int* undecodable = nullptr);
    // The bytes of text in an encoding, characters it lacks (as browsers read it) as "&#N;".
    static QByteArray encode(const QString& text, const QByteArray& encoding);
};
