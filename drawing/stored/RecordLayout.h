// The layout of a fixed-size binary record stated once: each record kind is a
// struct naming its size and a `champs` function that walks its fields in
// order (l, f, i, b, t and reserved bytes, as RecordWriter packs them). The
// same walk reads a record (LecteurChamps, each field at the offset reached so
// far) and writes one (RecordWriter), so a reader and a writer cannot disagree
// on a field's offset or type.
//
// Used by StoredDrawing.cpp and ProfileLibrary.cpp to load columns and by
// StoredDrawingWriter.cpp and ProfileSectionWriter.cpp to write them.
#pragma once

#include <QString>

#include "drawing/stored/RecordReader.h"
#include "drawing/stored/RecordWriter.h"

namespace drawing {

// Reads the fields of one record in the order a layout walks them.
class LecteurChamps
{
public:
    explicit LecteurChamps(const RecordReader &r) : m_r(r) {}

    void l(qint32 &v) { v = m_r.l(avance(4)); }
    void f(float &v) { v = m_r.f(avance(4)); }
    void i(qint16 &v) { v = m_r.i(avance(2)); }
    void b(quint8 &v) { v = m_r.b(avance(1)); }
    void b(char &v) { v = char(m_r.b(avance(1))); }
    void t(QString &v, int width) { v = m_r.t(avance(width), width); }
    void reserved(int width) { avance(width); }

    int position() const { return m_position; }

private:
    int avance(int width)
    {
        const int at = m_position;
        m_position += width;
        return at;
    }
    RecordReader m_r;
    int m_position = 0;
};

// Record `row` of layout `Enr` read from `r`, which covers exactly one record.
template <typename Enr, typename Row> void lireEnregistrement(const RecordReader &r, Row &row)
{
    LecteurChamps lecteur(r);
    Enr::champs(lecteur, row);
    Q_ASSERT(lecteur.position() == Enr::taille);
}

// Record `row` of layout `Enr` appended to `w`.
template <typename Enr, typename Row> void ecrireEnregistrement(RecordWriter &w, const Row &row)
{
    [[maybe_unused]] const int debut = w.size();
    Enr::champs(w, row);
    Q_ASSERT(w.size() - debut == Enr::taille);
}

// Loads the records of `bytes` of layout `Enr` into `table` (see
// chargeEnregistrements in RecordReader.h).
template <typename Enr, typename Row>
void chargeEnregistrements(DrawingTable<Row> &table, qint32 initialHighest, qint32 step, const QByteArray &bytes)
{
    chargeEnregistrements(table, initialHighest, step, bytes, Enr::taille,
                          [](const RecordReader &r, Row &row) { lireEnregistrement<Enr>(r, row); });
}

} // namespace drawing
