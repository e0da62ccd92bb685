// Connection, purges and labour copy of the tracking database; see
// TrackingDatabase.h.
#include "datalayer/fabrication/TrackingDatabase.h"

#include "datalayer/startup/Folders.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectQueries.h"
#include "datalayer/fabrication/WriteTransaction.h"

#include "framework/data/kav_DATA.h"

#include "platform/os/MessageSink.h"
#include "platform/os/ProgramInfo.h"

#include <QSet>

namespace datalayer {

// Keeps the shared connection to the tracking database and runs deletions and one copy of labour
// rows on it. Each operation holds a SuiviOuvert guard, which opens CnSuivi if needed and closes
// it again only in that case. The deletions build their statements from one shared condition and
// hand them over as a block. The copy reads from a database given by the caller and writes inside
// its own transaction, which must end before the guard closes the connection.
platform::DatabasePtr CnSuivi;

namespace {

// Opens CnSuivi for the length of one operation when the caller has not.
class SuiviOuvert
{
public:
    // The state is noted before opening; afterwards the connection would look open in both cases
    // and the destructor could not tell whose it is.
    SuiviOuvert() : m_ouvertIci(!(CnSuivi && CnSuivi->isOpen()))
    {
        if (m_ouvertIci)
            suivi_OpenDB();
    }
    ~SuiviOuvert()
    {
        if (m_ouvertIci)
            suivi_CloseDB();
    }
    // A copy would close the connection a second time, or while the first guard still needs it.
    SuiviOuvert(const SuiviOuvert &) = delete;
    SuiviOuvert &operator=(const SuiviOuvert &) = delete;

private:
    bool m_ouvertIci;
};

// "PtrIdProjet=<id>", with " AND iPtrIdElevation=<item>" for one item.
QString conditionProjet(qint32 idProjet, int item, bool itemPositif)
{
    QString condition = QStringLiteral("PtrIdProjet=") + QString::number(idProjet);
    // The flag settles what a negative item means: -1 with itemPositif set selects the whole
    // project, without it the rows whose iPtrIdElevation is -1. An item of 0 selects the whole
    // project either way.
    if (itemPositif ? item > 0 : item != 0)
        condition += QStringLiteral(" AND iPtrIdElevation=") + QString::number(item);
    return condition;
}

bool executer(const QStringList &statements)
{
    // Must stay a named local, so that the connection lasts until the block of statements has
    // returned.
    SuiviOuvert suivi;
    return executerEnBloc(CnSuivi, statements);
}

} // namespace

void suivi_OpenDB()
{
    // Drops a connection still held, so that opening twice does not leave the first one behind.
    suivi_CloseDB();
    CnSuivi = openDesktop(CheminData, QStringLiteral("ZAVavu.MDB"));
}

void suivi_CloseDB()
{
    if (CnSuivi)
        framework::kavData().CloseConnection(CnSuivi);
    CnSuivi.reset();
}

bool suivi_DeleteSuivi(qint32 idProjet, int item)
{
    const QString condition = QStringLiteral(" WHERE ") + conditionProjet(idProjet, item, false);
    QStringList statements;
    for (const char *table : {"tbl_Trace_REP", "tbl_Suivi_REP", "tbl_SAV", "tbl_Suivi_VIT"})
        statements << QStringLiteral("DELETE FROM ") + QLatin1String(table) + condition;
    return executer(statements);
}

bool suivi_DeleteMOCalcule(qint32 idProjet, int item)
{
    return executer({QStringLiteral("DELETE FROM tbl_MO_Calcule WHERE ") + conditionProjet(idProjet, item, true)});
}

bool suivi_CopierMO(const platform::DatabasePtr &source, qint32 idProjet, int item)
{
    // Fields of the fabrication labour that the computed labour does not keep.
    static const QSet<QString> Exclus = {QStringLiteral("OTYPERECORD"), QStringLiteral("IPTRIDELEMENT"),
                                         QStringLiteral("INOSTRUCTURE"), QStringLiteral("SPRIXUNITE"),
                                         QStringLiteral("PTRIDCODEINFORMATIQUE")};
    // Declared before the transaction and therefore destroyed after it: the rollback or commit
    // still finds CnSuivi open.
    SuiviOuvert suivi;
    auto &kav = framework::kavData();
    platform::RecordsetPtr lecture;
    platform::RecordsetPtr cible;
    // Rolled back on every way out but success, a program end included.
    TransactionEcriture transaction(CnSuivi);
    if (!transaction.ouverte())
        return false;
    bool ok = true;
    try {
        lecture = ouvrirLecture(source, QStringLiteral("SELECT * FROM tbl_FabMO  WHERE oTypeRecord=0 AND ") +
                                            conditionProjet(idProjet, item, false));
        // This recordset serves only to add rows; the condition on project 0 keeps the rows
        // already stored for other projects from being selected.
        cible = ouvrirModifiable(CnSuivi, QStringLiteral("SELECT * FROM tbl_MO_Calcule WHERE PtrIdProjet=0"));
        for (; !lecture->eof(); lecture->moveNext()) {
            // When Update gives false, the same source row is begun again with AddNew and all its
            // fields; lecture moves on only after a true.
            do {
                kav.AddNew(cible);
                for (int i = 0; i < lecture->fieldCount(); ++i) {
                    const QString nom = lecture->fieldName(i);
                    // Names are compared in capitals, so entries of Exclus must be written in
                    // capitals to match.
                    if (!Exclus.contains(nom.toUpper()))
                        cible->setValue(nom, lecture->value(i));
                }
            } while (!kav.Update(cible));
        }
        // A commit that fails makes the whole copy return false.
        ok = transaction.valider();
    } catch (const platform::DbException &e) {
        // The exception may come from opening lecture, when cible is still null; otherwise a row
        // begun by AddNew is dropped before the rollback.
        if (cible)
            cible->cancelUpdate();
        platform::showMessage(platform::programTitle(), QStringLiteral("suivi_CopierMO: ") +
                                                            QString::number(e.error().number) + QStringLiteral(" -> ") +
                                                            e.error().description);
        transaction.annuler();
        ok = false;
    }
    fermer(lecture);
    fermer(cible);
    return ok;
}

void resetTrackingDatabase()
{
    CnSuivi.reset();
}

} // namespace datalayer
