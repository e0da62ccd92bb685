// Bounded-memory line reading with encoding detection; see TextLineReader.h.
#include "platform/os/TextLineReader.h"

#include "platform/os/SafeOpen.h"
#include "platform/os/SystemError.h"
#include "platform/os/TextDecoding.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

constexpr qint64 kChunk = 256 * 1024;

} // namespace

bool TextLineReader::open(const QString &path)
{
    m_file.close();
    const SafeOpenResult opened = openForReading(path);
    if (!opened.opened()) {
        m_refusal =
            opened.refused() ? safeOpenRefusalText(path, opened.refusal) : platform::systemErrorText(opened.error);
        return false;
    }
    m_file.setFileName(path);
    return start(opened.fd, QFileDevice::AutoCloseHandle);
}

bool TextLineReader::open(int fd)
{
    m_file.close();
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        m_refusal = platform::systemErrorText(errno);
        return false;
    }
    return start(fd, QFileDevice::DontCloseHandle);
}

bool TextLineReader::start(int fd, QFileDevice::FileHandleFlags handle)
{
    m_file.close();
    m_refusal.clear();
    m_buffer.clear();
    m_head.clear();
    m_start = m_scan = 0;
    m_atEnd = m_failed = m_cutting = m_lineTooLong = false;
    m_lineNumber = 0;
    if (!m_file.open(fd, QIODevice::ReadOnly, handle)) {
        if (handle == QFileDevice::AutoCloseHandle)
            ::close(fd);
        return false;
    }
    if (!settleEncoding()) {
        m_failed = true;
        return false;
    }
    return true;
}

bool TextLineReader::settleEncoding()
{
    const QByteArray head = m_file.peek(3);
    qint64 mark = 0;
    if (head.startsWith("\xEF\xBB\xBF")) {
        m_encoding = Encoding::Utf8;
        mark = 3;
    } else if (head.startsWith("\xFF\xFE")) {
        m_encoding = Encoding::Utf16LE;
        mark = 2;
    } else if (head.startsWith("\xFE\xFF")) {
        m_encoding = Encoding::Utf16BE;
        mark = 2;
    } else {
        // No mark: UTF-8 only when the whole file is.
        // Decoded into one buffer, reused: a text made per chunk cost more
        // than the decoding itself.
        QStringDecoder utf8(QStringConverter::Utf8);
        QString decoded(utf8.requiredSpace(kChunk) + 4, Qt::Uninitialized); // room for bytes held over
        bool valid = true;
        while (valid && !m_file.atEnd()) {
            const QByteArray chunk = m_file.read(kChunk);
            if (chunk.isEmpty() && m_file.error() != QFileDevice::NoError)
                return false;
            utf8.appendToBuffer(decoded.data(), chunk);
            valid = !utf8.hasError();
        }
        // A sequence cut short by the end of the file is invalid too: the
        // decoder keeps it pending until a byte that cannot continue it.
        if (valid) {
            const QString end = utf8.decode(QByteArrayView("\n"));
            valid = !utf8.hasError();
        }
        m_encoding = valid ? Encoding::Utf8 : Encoding::Windows1252;
        if (!m_file.seek(0))
            return false;
    }
    if (mark > 0 && m_file.read(mark).size() != mark)
        return false;
    switch (m_encoding) {
    case Encoding::Utf8:
        m_decoder = QStringDecoder(QStringConverter::Utf8);
        break;
    case Encoding::Utf16LE:
        m_decoder = QStringDecoder(QStringConverter::Utf16LE);
        break;
    case Encoding::Utf16BE:
        m_decoder = QStringDecoder(QStringConverter::Utf16BE);
        break;
    case Encoding::Windows1252:
        break;
    }
    return true;
}

bool TextLineReader::fill()
{
    const QByteArray chunk = m_file.read(kChunk);
    if (chunk.isEmpty()) {
        if (m_file.error() != QFileDevice::NoError)
            m_failed = true;
        m_atEnd = true;
        return false;
    }
    // What was handed out goes before more is read, so the buffer holds at
    // most the current line and one chunk.
    m_buffer.remove(0, m_start);
    m_scan -= m_start;
    m_start = 0;
    if (m_encoding == Encoding::Windows1252) {
        m_buffer += decodeWindows1252(chunk);
        return true;
    }
    // Decoded straight into the buffer, whose room stays from chunk to chunk.
    const qsizetype kept = m_buffer.size();
    m_buffer.resize(kept + m_decoder.requiredSpace(chunk.size()) + 4); // room for bytes held over
    const QChar *end = m_decoder.appendToBuffer(m_buffer.data() + kept, chunk);
    m_buffer.resize(end - m_buffer.constData());
    return true;
}

void TextLineReader::handOut(QString &line, qsizetype end)
{
    ++m_lineNumber;
    m_lineTooLong = m_cutting || end - m_start > m_maxLine;
    if (m_cutting)
        line = std::exchange(m_head, QString());
    else
        line = m_buffer.mid(m_start, std::min(end - m_start, m_maxLine));
    m_cutting = false;
}

bool TextLineReader::readLine(QString &line)
{
    for (;;) {
        const QChar *text = m_buffer.constData();
        const qsizetype size = m_buffer.size();
        qsizetype i = m_scan;
        for (; i < size; ++i) {
            const QChar c = text[i];
            if (c != u'\n' && c != u'\r')
                continue;
            // A CR at the end of what was read may be the first half of CR LF.
            if (c == u'\r' && i + 1 == size && !m_atEnd)
                break;
            handOut(line, i);
            m_start = i + 1;
            if (c == u'\r' && m_start < size && text[m_start] == u'\n')
                ++m_start;
            m_scan = m_start;
            return true;
        }
        if (m_atEnd) {
            if ((m_start >= size && !m_cutting) || m_failed)
                return false;
            handOut(line, size);
            m_start = m_scan = size;
            return true;
        }
        m_scan = i; // the search goes on from here once more is read
        // A line past the bound keeps its head; what was read of the rest
        // goes with the next fill.
        if (!m_cutting && m_scan - m_start > m_maxLine) {
            m_head = m_buffer.mid(m_start, m_maxLine);
            m_cutting = true;
        }
        if (m_cutting)
            m_start = m_scan;
        if (!fill() && m_failed)
            return false;
    }
}

} // namespace platform
