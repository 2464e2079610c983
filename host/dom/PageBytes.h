#pragma once
// The bytes a page file held, the text they read as, and where in the bytes each
// character of that text came from. Saving copies the bytes of every span no edit touched
// instead of encoding its text again: bytes the encoding cannot read (shown as U+FFFD)
// and characters with two codes (the NEC and IBM rows of Shift_JIS and EUC-JP) go back
// to the file exactly as they came.
#include "MarkupWriter.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class PageBytes {
public:
    // Reads bytes in encoding (an iconv name; UTF-8 when empty). A byte that is no text in
    // the encoding reads as U+FFFD, one for each byte.
    PageBytes(QByteArray bytes, QByteArray encoding);

    const QByteArray& bytes() const { return m_bytes; }
    const QByteArray& encoding() const { return m_encoding; }
    const QString& text() const { return m_text; }
    int undecodable() const { return m_undecodable; }

    // The offset in bytes() of the character at offset in text() (text().size() gives
    // bytes().size()); -1 where the encoding keeps a state across characters or offset
    // lies inside a character.
    qsizetype byteOffset(qsizetype offset) const;

    // Text in an encoding as browsers read it back: a character the encoding lacks, or
    // holds only in a form browsers decode differently (EUC-JP's three-byte 0x8F
    // sequences, a code that reads back as another character), is written as "&#N;".
    static QByteArray encode(QStringView text, const QByteArray& encoding);
    // Whether the encoding keeps a shift state (ISO-2022-JP) or is not a superset of
    // ASCII (UTF-16): its bytes cannot be cut at markup.
    static bool isStateful(const QByteArray& encoding);

private:
    QByteArray m_bytes;
    QByteArray m_encoding;
    QString m_text;
    int m_undecodable = 0;
    bool m_mapped = false;
    // (character, byte) where each chunk read on its own began, in order.
    std::vector<std::pair<qsizetype, qsizetype>> m_marks;
};

// Where the text a page was last read from came from: runs of it that are the file's
// text as read (the rest was typed). The page's nodes share `text` (SourceSpan), which
// is how the writer's spans are told apart from markup written afresh.
struct PageOrigin {
    struct Run {
        qsizetype from = 0;     // in text
        qsizetype size = 0;
        qsizetype fileFrom = 0; // in file->text()
    };
    std::shared_ptr<const PageBytes> file;
    QString text;
    std::vector<Run> runs;

    // The whole file's text, every character from the file.
    static std::shared_ptr<const PageOrigin> ofFile(std::shared_ptr<const PageBytes> file);
    // The origin of markup written from a page read from this origin: the stretches the
    // writer copied from text, where they are the file's text.
    PageOrigin ofWriting(const MarkupWriter::CopyLog& copies, const QString& written) const;
    // The file's bytes for the markup written from this origin: every run as the bytes it
    // was read from, the rest encoded (PageBytes::encode) in encoding.
    QByteArray bytesOf(const QString& written, const QByteArray& encoding) const;
    // Follows a rewrite of removed characters at position as piece (the origin of the
    // markup written in their place, PageOrigin::ofWriting).
    void replace(qsizetype position, qsizetype removed, const PageOrigin& piece);
    // Follows an edit of the text (removed characters at position replaced by added
    // ones, as the source view reports it): the runs after it move, the ones it touched
    // shrink or split. The caller sets text to the edited text.
    void edit(qsizetype position, qsizetype removed, qsizetype added);
};
