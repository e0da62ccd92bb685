// Little-endian fixed-size record packing for the stored drawings: 32-bit
// integers (L), singles (F), 16-bit integers (I), byte flags (B), space-filled
// one-byte texts (Tn) and reserved bytes. Used by the demo's item drawings and
// profile sections, and by the metafile builder.
#pragma once

#include <QByteArray>
#include <QString>

namespace noxinstall {

class Records
{
public:
    Records &l(qint32 value);
    Records &f(float value);
    Records &i(qint16 value);
    Records &u(quint16 value);
    Records &b(bool value);
    // Text of `width` bytes: Latin-1, cut or filled out with spaces.
    Records &t(const QString &text, int width);
    Records &reserved(int width);

    const QByteArray &bytes() const { return m_bytes; }
    int size() const { return int(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

} // namespace noxinstall
