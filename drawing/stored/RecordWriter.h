// Packing fixed-size little-endian records: 32-bit integers (L), singles (F),
// 16-bit integers (I), byte flags (B), space-filled one-byte texts of the
// Windows ANSI code page (Tn) and reserved bytes. The counterpart of
// RecordReader.h, used by the writers of stored drawings and profile sections
// and by the installation builder's metafiles.
#pragma once

#include <QByteArray>
#include <QString>

namespace drawing {

class RecordWriter
{
public:
    RecordWriter &l(qint32 value);
    RecordWriter &f(float value);
    RecordWriter &i(qint16 value);
    RecordWriter &u(quint16 value);
    RecordWriter &b(quint8 value); // a flag (false 0, true 1) or a raw byte
    // Text of `width` bytes, cut or filled out with spaces.
    RecordWriter &t(const QString &text, int width);
    RecordWriter &reserved(int width);

    const QByteArray &bytes() const { return m_bytes; }
    int size() const { return int(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

} // namespace drawing
