// The one reader of numbers stored in fields, for everything the programs
// print or export: amounts, lengths, quantities, units, hours, whether the
// column is Currency, Single, Double or a whole number, and whatever text a
// column holds instead of a number. A value that is not a finite number
// within its field's range (an infinite value, a NaN, a text that is not a
// number, a Single beyond single precision, a whole number beyond its
// column's width, an amount beyond the currency range) is out of range: the
// dossier prints the marker in its place and names it, the export refuses
// its file naming it; it never reads as 0 or as another value.
//
// Used by the dossier's sections (printing/dossier/MontantsHorsLimites.h)
// and by the export's files (export/ExportValues.h). Amounts are the same
// values seen as Montant (Montant::of reads texts through the same parse).
#pragma once

#include "framework/Decimal.h"
#include "framework/Montant.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QVariant>

namespace framework {

class NombreChamp
{
public:
    NombreChamp() = default;
    // The field `name` of the recordset's current record, checked against
    // its declared type (throws as Recordset::value does).
    static NombreChamp lire(const platform::Recordset &rs, const QString &name);
    static NombreChamp lire(const platform::RecordsetPtr &rs, const char *name)
    {
        return lire(*rs, QLatin1String(name));
    }
    static NombreChamp lire(const platform::Recordset &rs, int index)
    {
        return of(rs.value(index), rs.fieldInfo(index).type);
    }
    // `value` as a field of DAO type `type` (platform/db/SchemaReader.h)
    // holds it; a type that is no number's takes any finite number.
    static NombreChamp of(const QVariant &value, int type);

    bool horsLimites() const { return m_horsLimites; }
    bool isNull() const { return m_valeur.isNull() && !m_horsLimites; }
    // The value in its field's own type (a text that is a number becomes
    // that number; Null stays Null). Not for a value out of range.
    const QVariant &valeur() const { return m_valeur; }
    // 0 for Null; NaN when out of range.
    double nombre() const;
    // Out of range (of the value's sign) when the value is.
    Decimal decimal() const;
    Montant montant() const { return Montant::of(decimal()); }

private:
    QVariant m_valeur;
    bool m_horsLimites = false;
    bool m_negatif = false;
};

} // namespace framework
