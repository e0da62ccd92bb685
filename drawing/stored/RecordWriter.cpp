// Little-endian record packing; see RecordWriter.h.
#include "drawing/stored/RecordWriter.h"

#include <QtEndian>
#include <cstring>

#include "platform/os/TextDecoding.h"

namespace drawing {

RecordWriter &RecordWriter::l(qint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    m_bytes.append(raw, 4);
    return *this;
}

RecordWriter &RecordWriter::f(float value)
{
    // The bits are copied unchanged and packed by l, so singles share its byte order: 1.0 is
    // stored as 00 00 80 3F.
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    return l(qint32(bits));
}

RecordWriter &RecordWriter::i(qint16 value)
{
    char raw[2];
    qToLittleEndian(value, raw);
    m_bytes.append(raw, 2);
    return *this;
}

RecordWriter &RecordWriter::u(quint16 value)
{
    // Only the bit pattern matters: 65535 passes as -1 and is stored as FF FF.
    return i(qint16(value));
}

RecordWriter &RecordWriter::b(quint8 value)
{
    m_bytes.append(char(value));
    return *this;
}

RecordWriter &RecordWriter::t(const QString &text, int width)
{
    // Cut after encoding, so `width` counts bytes and the padding length cannot be negative: "AB"
    // in width 4 gives 41 42 20 20.
    QByteArray ansi = platform::encodeWindows1252(text).left(width);
    ansi.append(QByteArray(width - ansi.size(), ' '));
    m_bytes.append(ansi);
    return *this;
}

RecordWriter &RecordWriter::reserved(int width)
{
    m_bytes.append(QByteArray(width, '\0'));
    return *this;
}

} // namespace drawing
