// Little-endian record packing; see Records.h.
#include "tools/noxinstall/Records.h"

#include <QtEndian>
#include <cstring>

namespace noxinstall {

Records &Records::l(qint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    m_bytes.append(raw, 4);
    return *this;
}

// The float's bits go through l() unchanged, so no rounding or conversion takes place: 1.0f is
// 0x3F800000 and is stored as the bytes 00 00 80 3F.
Records &Records::f(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    return l(qint32(bits));
}

Records &Records::i(qint16 value)
{
    char raw[2];
    qToLittleEndian(value, raw);
    m_bytes.append(raw, 2);
    return *this;
}

Records &Records::u(quint16 value)
{
    return i(qint16(value));
}

Records &Records::b(bool value)
{
    m_bytes.append(char(value ? 1 : 0));
    return *this;
}

// Text longer than the width is cut and shorter text is padded with spaces, so the next field
// keeps its offset: "AB" in width 4 gives 41 42 20 20.
Records &Records::t(const QString &text, int width)
{
    QByteArray latin = text.toLatin1().left(width);
    latin.append(QByteArray(width - latin.size(), ' '));
    m_bytes.append(latin);
    return *this;
}

Records &Records::reserved(int width)
{
    m_bytes.append(QByteArray(width, '\0'));
    return *this;
}

} // namespace noxinstall
