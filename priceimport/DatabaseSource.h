// Database price sources: a desktop file (".MDB") or a server named by a
// data-link file (".UDL") holding the pending rows `tbl_ImportPrixArticles`
// and the error rows `tbl_Error_PrixArticle`.
//
// Called by the import driver. Every ready row (bReady not 0) is read into
// memory and handed on; a row that was processed is deleted, and the error
// rows written, only when the driver commits (valider(), after the price
// writes of those rows were committed), so an interrupted run neither loses
// a row nor keeps one whose prices are half written. A row that was not
// processed (its price is not a number) stays for a later run.
#pragma once

#include "platform/db/JetDatabase.h"
#include "platform/db/Recordset.h"
#include "priceimport/PriceRecord.h"

#include <QList>
#include <functional>

namespace priceimport {

class SourceBase
{
public:
    // Opens the source for reading and writing: a data-link file for "UDL",
    // else a desktop file. A source that cannot be opened ends the program
    // after its message.
    void OuvrirSource(const QString &path, const QString &kind);
    // Commits what is pending and closes the connection.
    void FermerSource();

    // Hands on each ready row, in the order the database gives them; a row
    // for which `traiter` returns true is deleted at the next valider().
    void TraiterTableImport(const std::function<bool(const EnregistrementPrix &)> &traiter);
    // Deletes one row (a failure is shown and the import goes on).
    void SupprimerLigneImport(qint64 id);
    // Adds one error row: the code, today's date and the text.
    void EcrireErreur(int code, const QString &text);

    // Deletes the rows processed since the last call and commits the
    // source's writes.
    void valider();

    const platform::DatabasePtr &connexion() const { return m_cn; }

private:
    void debuter();

    platform::DatabasePtr m_cn;
    platform::RecordsetPtr m_erreurs;
    QList<qint64> m_aSupprimer;
};

} // namespace priceimport
