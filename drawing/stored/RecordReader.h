// Reading the compressed columns of the stored drawings and of the profile
// layers, their fixed-size little-endian records, and loading a whole column
// into a table.
//
// A reader covers exactly one record; every field is read at its offset within
// it, so a record can never be read past its end. Used by StoredDrawing.cpp
// and ProfileLibrary.cpp.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <cstring>
#include <functional>

#include "drawing/model/DrawingTable.h"
#include "platform/db/Recordset.h"
#include "platform/os/TextDecoding.h"

namespace drawing {

class RecordReader
{
public:
    RecordReader(const char *record, int size) : m_data(record), m_size(size) {}

    qint32 l(int offset) const { return qFromLittleEndian<qint32>(at(offset, 4)); }
    qint16 i(int offset) const { return qFromLittleEndian<qint16>(at(offset, 2)); }
    quint8 b(int offset) const { return quint8(*at(offset, 1)); }
    float f(int offset) const
    {
        const quint32 bits = qFromLittleEndian<quint32>(at(offset, 4));
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    // A text of `width` one-byte characters of the ANSI code page, without its
    // leading and trailing spaces.
    QString t(int offset, int width) const
    {
        QByteArray bytes(at(offset, width), width);
        int first = 0, last = width;
        while (first < last && bytes.at(first) == ' ')
            ++first;
        while (last > first && bytes.at(last - 1) == ' ')
            --last;
        return platform::decodeWindows1252(bytes.mid(first, last - first));
    }

private:
    const char *at(int offset, int width) const
    {
        Q_ASSERT(offset >= 0 && offset + width <= m_size);
        return m_data + offset;
    }
    const char *m_data;
    int m_size;
};

// Loads the whole records of `bytes` into `table` (emptied first to
// `initialHighest`), each through `read`; a trailing part record is dropped.
// The highest index grows by `step` past the record being stored whenever the
// record reaches it, so a zero row always follows the last record.
template <typename Row, typename Read>
void chargeEnregistrements(DrawingTable<Row> &table, qint32 initialHighest, qint32 step, const QByteArray &bytes,
                           int size, Read read)
{
    table.recreate(initialHighest);
    const qsizetype whole = bytes.size() / size;
    for (qsizetype k = 0; k < whole; ++k) {
        const qint32 index = qint32(k) + 1;
        if (index >= table.highestIndex())
            table.growTo(index + step);
        read(RecordReader(bytes.constData() + k * size, size), table[index]);
        table.count = index;
    }
}

// A column (or profile layer) by name and the loading of its uncompressed bytes.
struct ChargeurColonne {
    const char *nom;
    std::function<void(const QByteArray &)> charger;
};

// The loader named `nom` (without regard to case) in `chargeurs`, nullptr when none.
template <size_t N> const ChargeurColonne *chargeurNomme(const ChargeurColonne (&chargeurs)[N], const QString &nom)
{
    for (const ChargeurColonne &c : chargeurs)
        if (nom.compare(QLatin1String(c.nom), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// The bytes of column `colonne` of the current row of `rs`, uncompressed. No
// recordset, no current row, a missing, empty or null column give no bytes;
// a column that does not uncompress gives no bytes and reports
// "Erreur <routine> " with the component's error code through the drawing's
// one-message trace (DrawingErrors.h), and sets `illisible` when given.
QByteArray lireColonneDessin(const platform::RecordsetPtr &rs, const QString &colonne, const QString &routine,
                             bool *illisible = nullptr);

} // namespace drawing
