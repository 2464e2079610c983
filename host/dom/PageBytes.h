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
    // bytes().size()); -1 where the bytes cannot be cut there (an encoding this class
    // does not follow, UTF-16 with unreadable bytes) or offset lies inside a character.
    qsizetype byteOffset(qsizetype offset) const;
    // Appends the bytes text()[from, to) was read from, as they stand on their own: in
    // ISO-2022-JP with the shift in effect at from put before them and a shift back to
    // ASCII after them where they end shifted, so that what is written before and after
    // them in the same encoding reads as it did. False (and nothing appended) where the
    // bytes cannot be cut at from or to.
    bool appendSlice(qsizetype from, qsizetype to, QByteArray& out) const;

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
    // How characters are found in the bytes: not at all, by chunks read on their own
    // (encodings that hold ASCII and keep no state), by chunks that begin with the
    // shift in effect there (ISO-2022-JP), or two bytes a code unit (UTF-16).
    enum class Map { None, Chunks, ShiftedChunks, CodeUnits } m_map = Map::None;
    struct Mark {
        qsizetype character;
        qsizetype byte;
        QByteArray shift; // the escape sequence in effect; empty for ASCII
    };
    // Where each chunk read on its own began, in order.
    std::vector<Mark> m_marks;
    void readShifted();
    // The byte offset of the character at offset and the shift in effect there.
    qsizetype locate(qsizetype offset, QByteArray* shift) const;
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
    // Parts of the page read again on their own (typing followed in one element), whose
    // nodes share piece text: which of each is the file's text.
    struct Piece {
        QString text;
        std::vector<Run> runs;
    };
    std::vector<std::shared_ptr<const Piece>> pieces;

    // The piece for piece text, whose first `size` characters (all with -1) are
    // text[from, from + size) of this origin.
    std::shared_ptr<const Piece> pieceOf(qsizetype from, const QString& piece, qsizetype size = -1) const;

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
    // The runs of text[position, position + size), counted from position.
    std::vector<Run> runsIn(qsizetype position, qsizetype size) const;
    // Characters typed at position (added, no run of the file's yet) that are again what
    // runs (as runsIn gave them) stood for: an undo bringing back what an edit removed.
    // They are the file's text once more, its bytes saved for them. False, and nothing
    // changed, where the characters differ.
    bool restore(qsizetype position, QStringView added, const std::vector<Run>& runs);
};
