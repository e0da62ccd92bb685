// Stored numbers out of range in an item's tables; see
// MontantsHorsLimites.h.
#include "printing/dossier/MontantsHorsLimites.h"

#include "datalayer/project/ProjectDatabases.h"
#include "framework/Translation.h"
#include "framework/data/kav_DATA.h"
#include "framework/forms/MessageBox.h"
#include "platform/db/Recordset.h"
#include "platform/os/MessageSink.h"
#include "printing/dossier/SectionHelpers.h"
#include "printing/engine/FieldText.h"

#include <algorithm>

namespace printing {

// Entries are keyed by caption, so two columns with the same caption share one message. The
// montant flag of the first note stays; later notes add row names only.
void MontantsHorsLimites::noter(const QString &colonne, bool montant)
{
    auto it = std::find_if(colonnes_.begin(), colonnes_.end(), [&](const Colonne &c) { return c.nom == colonne; });
    if (it == colonnes_.end())
        it = colonnes_.insert(colonnes_.end(), Colonne{colonne, {}, montant});
    // Runs of spaces and line breaks collapse to one space, which keeps the message on one line
    // and lets names that differ only in spacing count as one row.
    const QString ligne = ligne_.simplified();
    if (!ligne.isEmpty() && !it->lignes.contains(ligne))
        it->lignes << ligne;
}

QString MontantsHorsLimites::texte(const framework::Montant &montant, const QString &colonne, int decimales,
                                   bool groupes)
{
    if (montant.horsLimites())
        noter(colonne, true);
    return montant.format(decimales, groupes);
}

QString MontantsHorsLimites::texte(const framework::Decimal &valeur, const QString &colonne, int decimales,
                                   bool groupes)
{
    // The conversion to Montant serves the range test alone; the text is made from valeur itself,
    // so the conversion cannot alter its printed digits.
    if (framework::Montant::of(valeur).horsLimites())
        noter(colonne, true);
    return framework::Montant::formatValeur(valeur, decimales, groupes);
}

QString MontantsHorsLimites::texte(const framework::NombreChamp &nombre, const QString &colonne, bool videSiZero)
{
    // Tested before the zero check, so videSiZero cannot blank a cell that should show the marker.
    if (nombre.horsLimites())
        return marque(colonne, false);
    if (videSiZero && nombre.nombre() == 0)
        return QString();
    return TexteChamp(nombre.valeur());
}

QString MontantsHorsLimites::chiffres(const framework::NombreChamp &nombre, const QString &colonne, int decimales)
{
    // A number that passes this test still goes through the Decimal overload and its currency
    // range check, which would note the column as an amount's.
    return nombre.horsLimites() ? marque(colonne, false) : texte(nombre.decimal(), colonne, decimales);
}

QString MontantsHorsLimites::marque(const QString &colonne, bool montant)
{
    noter(colonne, montant);
    return framework::Montant::MarqueHorsLimites;
}

// With nothing noted it returns before the query, so calling it after each cell costs little.
void MontantsHorsLimites::signaler()
{
    if (colonnes_.isEmpty())
        return;
    // The item by its name, as the title strip shows it; its number when it
    // has none. The project's own rows (the project sheet's) by the
    // project's name.
    QString repere = QString::number(idElevation_);
    // The flag picks both the statement and its parameters, which must agree in number: one for a
    // project, two for an item. Both statements name their result tNom, so the reading below
    // serves either.
    const bool projet = idElevation_ == RepereProjet;
    platform::RecordsetPtr rs = platform::Recordset::openPrepared(
        datalayer::CnProjet,
        projet ? QStringLiteral("SELECT tNomProjet AS tNom FROM tbl_Projet WHERE IdProjet = ?")
               : QStringLiteral("SELECT tNomElevation AS tNom FROM tbl_Elevation WHERE PtrIdProjet = ? AND "
                                "iIdElevation = ?"),
        projet ? QVariantList{idProjet_} : QVariantList{idProjet_, idElevation_});
    // A missing row and an empty or Null name all keep the number set above.
    if (!rs->eof() && !rs->value(QStringLiteral("tNom")).toString().isEmpty())
        repere = rs->value(QStringLiteral("tNom")).toString();
    framework::kavData().CloseRecordset(rs);
    // The names go in as the replacement, so that a "#" in them stays.
    for (const Colonne &colonne : std::as_const(colonnes_)) {
        // Item "F1", column "Prix" and rows "A" and "B" give "F1 / Prix (marker) : A, B", with the
        // real marker in the parentheses; without named rows the text stops after them.
        QString ou = repere + QStringLiteral(" / ") + colonne.nom + QStringLiteral(" (") +
                     framework::Montant::MarqueHorsLimites + QLatin1Char(')');
        if (!colonne.lignes.isEmpty())
            ou += QStringLiteral(" : ") + colonne.lignes.join(QStringLiteral(", "));
        framework::frm_Message(framework::trd_Traduire(colonne.montant ? QStringLiteral("Montant hors limites : #")
                                                                       : QStringLiteral("Valeur hors limites : #")),
                               ou, platform::MsgExclamation);
    }
    // Emptied so that a later call reports just what was noted since; the current row name is
    // kept.
    colonnes_.clear();
}

} // namespace printing
