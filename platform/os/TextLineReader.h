// Reads a text file line by line with bounded memory, whatever its size: a
// chunk of the file and the line being read are held, never the whole text.
//
// The encoding comes from a byte-order mark (UTF-8, UTF-16 little or big
// endian, the mark itself dropped); without one the file is UTF-8 when all of
// it is valid UTF-8, else Windows-1252, as older Windows installations wrote
// it (deciding that takes one pass over the file before the lines are read).
// Lines end with LF, CR LF or CR; a final line end closes the last line and
// opens no other. A line longer than maxLineLength() characters is cut: only
// its first maxLineLength() characters are kept and handed out, the rest is
// read past, so that one endless line costs no more memory than the bound.
//
// The file is opened without following a last link and without blocking,
// and read only when its descriptor shows a regular file (SafeOpen.h): a
// FIFO or a link swapped in under the name is refused, never waited on.
//
// Used by the price import for its text sources.
#pragma once

#include <QFile>
#include <QString>
#include <QStringDecoder>

namespace platform {

class TextLineReader
{
public:
    enum class Encoding { Utf8, Utf16LE, Utf16BE, Windows1252 };

    // Opens the file and settles its encoding; false when it cannot be
    // opened, is refused or cannot be read (errorString() says why).
    bool open(const QString &path);
    // The same on a regular file already open for reading (openForReading),
    // from its start; the descriptor stays the caller's, who closes it
    // once done with this reader.
    bool open(int fd);

    // Characters kept of one line; longer lines are cut (lineTooLong()).
    static constexpr qsizetype DefaultMaxLineLength = 1024 * 1024;
    void setMaxLineLength(qsizetype characters) { m_maxLine = characters; }
    qsizetype maxLineLength() const { return m_maxLine; }

    // The next line, without its end. False at the end of the file, or when
    // reading failed (failed() then tells, with errorString()).
    bool readLine(QString &line);
    // Whether the line readLine() gave last was longer than the bound (the
    // line then holds its first maxLineLength() characters only).
    bool lineTooLong() const { return m_lineTooLong; }
    // The number of that line in the file, from 1.
    qint64 lineNumber() const { return m_lineNumber; }

    bool failed() const { return m_failed; }
    QString errorString() const { return m_refusal.isEmpty() ? m_file.errorString() : m_refusal; }
    Encoding encoding() const { return m_encoding; }

private:
    bool start(int fd, QFileDevice::FileHandleFlags handle);
    bool settleEncoding();
    bool fill();
    void handOut(QString &line, qsizetype end);

    QFile m_file;
    QString m_refusal; // why the file was refused before it was opened
    Encoding m_encoding = Encoding::Utf8;
    QStringDecoder m_decoder;
    QString m_buffer;      // decoded text not yet handed out, from m_start
    qsizetype m_start = 0; // start of the next line in m_buffer
    qsizetype m_scan = 0;  // where the search for its end goes on
    bool m_atEnd = false;
    bool m_failed = false;
    qsizetype m_maxLine = DefaultMaxLineLength;
    QString m_head;         // the kept start of a line found too long, while its rest is read past
    bool m_cutting = false; // the line being read is too long
    bool m_lineTooLong = false;
    qint64 m_lineNumber = 0;
};

} // namespace platform
