// Rows grouped by item; see LignesParRepere.h.
#include "export/LignesParRepere.h"

#include "framework/kav_DATA.h"

namespace projectexport {

// Fills the map in one pass: the field names first, then each row as a list of values in field
// order, filed under its item number.
void LignesParRepere::charger(const platform::DatabasePtr &db, const QString &sql, const QString &champRepere)
{
    // Starting from empty makes a second call replace the earlier rows and names instead of adding
    // to them.
    vider();
    platform::RecordsetPtr rs = framework::kavData().OpenRecordset(db, sql, 0);
    for (int i = 0; i < rs->fieldCount(); ++i)
        m_champs << rs->fieldName(i);
    const int repere = rs->fieldIndex(champRepere);
    // The statement must select champRepere, because its position picks the key out of each row.
    Q_ASSERT(repere >= 0);
    for (; !rs->eof(); rs->moveNext()) {
        QVariantList valeurs;
        valeurs.reserve(m_champs.size());
        for (int i = 0; i < m_champs.size(); ++i)
            valeurs << rs->value(i);
        // toInt gives 0 for a Null or non-numeric value, so such rows gather under item 0.
        m_lignes[valeurs.at(repere).toInt()].append(valeurs);
    }
    framework::kavData().CloseRecordset(rs);
    m_charge = true;
}

platform::RecordsetPtr LignesParRepere::lignes(int repere) const
{
    // value() gives an empty list for an unknown item and adds no entry to the map.
    return platform::Recordset::fromRows(m_champs, m_lignes.value(repere));
}

void LignesParRepere::vider()
{
    m_charge = false;
    m_champs.clear();
    m_lignes.clear();
}

} // namespace projectexport
