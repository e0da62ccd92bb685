// Amounts beyond the currency range in an item's tables; see
// MontantsHorsLimites.h.
#include "printing/dossier/MontantsHorsLimites.h"

#include "datalayer/project/ProjectDatabases.h"
#include "framework/forms/MessageBox.h"
#include "framework/Translation.h"
#include "framework/data/kav_DATA.h"
#include "platform/os/MessageSink.h"
#include "platform/db/Recordset.h"

namespace printing {

QString MontantsHorsLimites::texte(const framework::Montant &montant, const QString &colonne, int decimales,
                                   bool groupes)
{
    if (montant.horsLimites() && !colonnes_.contains(colonne))
        colonnes_ << colonne;
    return montant.format(decimales, groupes);
}

QString MontantsHorsLimites::texte(const framework::Decimal &valeur, const QString &colonne, int decimales,
                                   bool groupes)
{
    if (framework::Montant::of(valeur).horsLimites() && !colonnes_.contains(colonne))
        colonnes_ << colonne;
    return framework::Montant::formatValeur(valeur, decimales, groupes);
}

void MontantsHorsLimites::signaler()
{
    if (colonnes_.isEmpty())
        return;
    // The item by its name, as the title strip shows it; its number when it
    // has none.
    QString repere = QString::number(idElevation_);
    platform::RecordsetPtr rs = platform::Recordset::openPrepared(
        datalayer::CnProjet,
        QStringLiteral("SELECT tNomElevation FROM tbl_Elevation WHERE PtrIdProjet = ? AND iIdElevation = ?"),
        {idProjet_, idElevation_});
    if (!rs->eof() && !rs->value(QStringLiteral("tNomElevation")).toString().isEmpty())
        repere = rs->value(QStringLiteral("tNomElevation")).toString();
    framework::kavData().CloseRecordset(rs);
    // The names go in as the replacement, so that a "#" in them stays.
    for (const QString &colonne : std::as_const(colonnes_))
        framework::frm_Message(framework::trd_Traduire(QStringLiteral("Montant hors limites : #")),
                               repere + QStringLiteral(" / ") + colonne + QStringLiteral(" (") +
                                   framework::Montant::MarqueHorsLimites + QLatin1Char(')'),
                               platform::MsgExclamation);
    colonnes_.clear();
}

} // namespace printing
