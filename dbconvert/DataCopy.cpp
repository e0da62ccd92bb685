// Data copy and purge. Rows go from the source's reader to the target's
// writer (Lignes.h), inside one transaction per table. Database errors travel
// as platform::DbException up to the table being done, which turns them into
// the operation's stop, naming the table.
#include "dbconvert/DataCopy.h"

#include "dbconvert/Connexions.h"
#include "dbconvert/Lignes.h"
#include "dbconvert/ServerNames.h"
#include "dbconvert/VerrouCible.h"
#include "platform/db/ConnectionState.h"
#include "platform/db/JetSqlRewrite.h"
#include "platform/db/Transaction.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <limits>

namespace dbconvert {

namespace {

const QString VersionBureau = QStringLiteral("sys_KAV");

// The row trace changes at most this often: each change lets window events run.
constexpr qint64 IntervalleTraceMs = 100;

// The table's name as the database's catalog spells it; empty when missing.
QString nomReel(platform::JetDatabase &db, const QString &table)
{
    for (const QString &nom : listeTables(db)) {
        if (memeNomServeur(nom, table))
            return nom;
    }
    return {};
}

[[noreturn]] void echec(platform::JetDatabase &db, const QSqlQuery &q)
{
    throw platform::DbException(db.errorOf(q));
}

QSqlQuery lire(platform::JetDatabase &db, const QString &sql)
{
    avantInstruction(db, sql);
    QSqlQuery q(db.sqlDatabase());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        echec(db, q);
    return q;
}

// After the last next(): false may also mean the read broke off.
void verifierLecture(platform::JetDatabase &db, const QSqlQuery &q)
{
    if (q.lastError().isValid())
        echec(db, q);
}

qint64 compter(platform::JetDatabase &db, const QString &table)
{
    QSqlQuery q = lire(db, "SELECT COUNT(*) AS Nombre FROM " + cite(table));
    if (!q.next())
        verifierLecture(db, q);
    return q.value(0).toLongLong();
}

void ajouterUneFois(QStringList &liste, const QString &table)
{
    if (!liste.contains(table))
        liste << table;
}

// Runs one table's work on its databases; a database error stops the
// operation, recorded in the result with the table's name and the cause (a
// server found gone is the cause, whatever step noticed it first).
template <typename Fn>
void surTable(Bilan &bilan, const QString &table, std::initializer_list<const platform::JetDatabase *> bases,
              Fn &&travail)
{
    try {
        travail();
    } catch (const platform::DbException &e) {
        const bool perdue =
            std::any_of(bases.begin(), bases.end(), [](const auto *db) { return platform::isConnectionLost(*db); });
        bilan.echec = table + " : " + texteErreur(e.error(), perdue, fichierBureau(bases));
        bilan.tableEchec = table;
        throw OperationStopped{bilan.echec};
    } catch (const OperationStopped &stop) {
        // A refusal of the copy's own (a column the target lacks): the table too
        // is as it was (its text becomes the failure where the work ends).
        bilan.tableEchec = table;
        throw;
    }
}

// A value as the target column (of type `typeCible`) takes it: dates travel
// as the desktop's ISO text on one side and as date values on the server.
QVariant pourCible(const QVariant &valeur, int typeCible, bool cibleBureau)
{
    const int type = valeur.metaType().id();
    if (cibleBureau) {
        if (type == QMetaType::QDateTime)
            return platform::jetDateText(valeur.toDateTime());
        if (type == QMetaType::QDate)
            return platform::jetDateText(valeur.toDate().startOfDay());
        return valeur;
    }
    if (type == QMetaType::QString && (typeCible == QMetaType::QDateTime || typeCible == QMetaType::QDate)) {
        const QDateTime date = platform::parseJetDateText(valeur.toString());
        if (date.isValid())
            return date;
    }
    return valeur;
}

// Deletes every row of the table (its name as the catalog spells it).
void supprimerLignes(platform::JetDatabase &db, const QString &table)
{
    db.setCommandTimeout(0);
    const QString sql = "DELETE FROM " + cite(table);
    avantInstruction(db, sql);
    QSqlQuery q(db.sqlDatabase());
    if (!q.exec(sql))
        echec(db, q);
}

// After a failed write to a desktop file: a write the engine could not
// finish (a full disk) leaves its journal, and the file grown, until the
// file's next read plays the journal back; that read is made now, so the
// file is as it was before the table's copy once the operation stops.
void reprendreBureau(OperationView &view, platform::JetDatabase &db)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM sqlite_master");
    QSqlQuery q(db.sqlDatabase());
    if (!q.exec(sql) || !q.next())
        view.wAddInfo(db.path() + " : " + texteErreur(db.errorOf(q), false, db.path()));
}

bool colonneFlottante(const QSqlField &champ)
{
    const int type = champ.metaType().id();
    return type == QMetaType::Double || type == QMetaType::Float;
}

// A floating-point value as a number: a server's single-precision column
// comes as its text, where the infinities and NaN are words ("Infinity",
// "-Infinity", "NaN"); kept as text they would reach the target as text.
QVariant nombreFlottant(const QVariant &valeur)
{
    if (valeur.typeId() != QMetaType::QString || valeur.isNull())
        return valeur;
    bool ok = false;
    const double nombre = valeur.toDouble(&ok);
    if (ok)
        return nombre;
    const QString texte = valeur.toString().trimmed();
    if (texte.compare(QLatin1String("Infinity"), Qt::CaseInsensitive) == 0 ||
        texte.compare(QLatin1String("inf"), Qt::CaseInsensitive) == 0)
        return std::numeric_limits<double>::infinity();
    if (texte.compare(QLatin1String("-Infinity"), Qt::CaseInsensitive) == 0 ||
        texte.compare(QLatin1String("-inf"), Qt::CaseInsensitive) == 0)
        return -std::numeric_limits<double>::infinity();
    if (texte.compare(QLatin1String("NaN"), Qt::CaseInsensitive) == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return valeur;
}

// The columns that name a row in messages: the target's primary key, else
// the source's order field.
QList<int> colonnesCle(platform::JetDatabase &cible, const QString &tableCible, const QSqlRecord &enTeteSource,
                       int colonneOrdre)
{
    QList<int> cle;
    const QSqlIndex primaire = cible.sqlDatabase().primaryIndex(tableCible);
    for (int k = 0; k < primaire.count(); ++k) {
        for (int i = 0; i < enTeteSource.count(); ++i) {
            if (memeNomServeur(enTeteSource.fieldName(i), primaire.fieldName(k)) ||
                memeNomServeur(primaire.fieldName(k), enTeteSource.fieldName(i)))
                cle << i;
        }
    }
    if (cle.isEmpty() && colonneOrdre >= 0)
        cle << colonneOrdre;
    return cle;
}

// A row in messages: its key ("IdProjet = 10", named as in `enTete`), or its
// number in the copy.
QString texteCle(const LecteurLignes &lignes, const QSqlRecord &enTete, const QList<int> &cle, qint64 numero)
{
    QStringList parties;
    for (int i : cle)
        parties << enTete.fieldName(i) + " = " + lignes.valeur(i).toString();
    return parties.isEmpty() ? QString::number(numero) : parties.join(", ");
}

void copierLignes(OperationView &view, platform::JetDatabase &source, platform::JetDatabase &cible,
                  const QString &tableSource, const QString &tableCible, const QString &ordre, bool remplacer)
{
    const QSqlRecord enTeteSource = lire(source, "SELECT * FROM " + cite(tableSource) + " WHERE 1 = 0").record();
    const QSqlRecord enTeteCible = lire(cible, "SELECT * FROM " + cite(tableCible) + " WHERE 1 = 0").record();
    const bool cibleBureau = cible.isDesktop();

    // The target column of each source column, and which are memo fields
    // (named "m..." on the desktop; a server may have changed the case).
    QSqlRecord colonnesCible;
    QList<bool> memo;
    int colonneOrdre = -1;
    for (int i = 0; i < enTeteSource.count(); ++i) {
        const QString nom = enTeteSource.fieldName(i);
        if (nom.compare(ordre, Qt::CaseInsensitive) == 0)
            colonneOrdre = i;
        int j = -1;
        for (int k = 0; k < enTeteCible.count() && j < 0; ++k) {
            const QString autre = enTeteCible.fieldName(k);
            if (cibleBureau ? memeNomServeur(nom, autre) : memeNomServeur(autre, nom))
                j = k;
        }
        if (j < 0)
            throw OperationStopped{tableCible + "." + nom + " : Existe pas !"};
        colonnesCible.append(enTeteCible.field(j));
        memo << (cibleBureau ? enTeteCible.fieldName(j) : nom).startsWith('m');
    }

    // Per column: the target's type, whether it holds bytes, and whether
    // either side holds floating-point numbers.
    QList<int> typesCible;
    QList<bool> octetsCible, flottants;
    for (int i = 0; i < colonnesCible.count(); ++i) {
        typesCible << colonnesCible.field(i).metaType().id();
        octetsCible << (typesCible.last() == QMetaType::QByteArray);
        flottants << (colonneFlottante(enTeteSource.field(i)) || colonneFlottante(colonnesCible.field(i)));
    }
    const QList<int> cle = cibleBureau ? colonnesCle(cible, tableCible, enTeteSource, colonneOrdre) : QList<int>{};

    QString sql = "SELECT * FROM " + cite(tableSource);
    if (colonneOrdre >= 0)
        sql += " ORDER BY " + cite(enTeteSource.fieldName(colonneOrdre));
    std::unique_ptr<LecteurLignes> lignes = lireLignes(source, tableSource, sql, enTeteSource);

    platform::Transaction transaction(cible);
    try {
        if (remplacer) {
            view.wAddInfo("DELETE FROM " + tableCible);
            supprimerLignes(cible, tableCible);
        }
        std::unique_ptr<EcrivainLignes> insertion = ecrireLignes(cible, tableCible, colonnesCible);
        QList<QVariant> valeurs(enTeteSource.count());
        QList<bool> fournis(enTeteSource.count());
        qint64 numero = 0;
        QElapsedTimer trace;
        while (lignes->suivante()) {
            ++numero;
            if (!trace.isValid() || trace.elapsed() >= IntervalleTraceMs) {
                view.setTrace((colonneOrdre >= 0 ? lignes->valeur(colonneOrdre).toString() : QString()) + " [" +
                              QString::number(numero) + "]");
                trace.start();
            }
            for (int i = 0; i < enTeteSource.count(); ++i) {
                const QVariant v = lignes->valeur(i);
                const bool binaire = v.metaType().id() == QMetaType::QByteArray || octetsCible[i];
                if (memo[i]) {
                    // Memo fields: an empty text is stored as Null.
                    const bool vide = v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty());
                    valeurs[i] = vide ? QVariant(QMetaType(typesCible[i])) : v;
                    fournis[i] = true;
                } else if (binaire) {
                    fournis[i] = !v.isNull() && !v.toByteArray().isEmpty();
                    valeurs[i] = v;
                } else if (flottants[i]) {
                    fournis[i] = !v.isNull();
                    valeurs[i] = nombreFlottant(v);
                    // The desktop engine stores NaN as Null: the row is refused rather than changed.
                    if (cibleBureau && valeurs[i].typeId() == QMetaType::Double && std::isnan(valeurs[i].toDouble()))
                        throw platform::DbException(platform::EngineFailure,
                                                    "NaN refusé : " + tableCible + "." + colonnesCible.fieldName(i) +
                                                        ", ligne " + texteCle(*lignes, colonnesCible, cle, numero));
                } else {
                    fournis[i] = !v.isNull();
                    valeurs[i] = pourCible(v, typesCible[i], cibleBureau);
                }
            }
            insertion->ajouter(valeurs, fournis);
        }
        insertion->vider();
        transaction.commit();
    } catch (...) {
        // The first error is the one to report; a rollback that fails too (a
        // server gone cannot roll back, it drops the transaction itself) is logged.
        try {
            transaction.rollback();
        } catch (const platform::DbException &e) {
            view.wAddInfo("ROLLBACK : " + texteErreur(e.error(), platform::isConnectionLost(cible)));
        }
        if (cibleBureau)
            reprendreBureau(view, cible);
        throw;
    }
}

struct Connexions {
    platform::DatabasePtr source, cible;
};

} // namespace

const QList<TableCopiee> &tablesSaisie()
{
    static const QList<TableCopiee> tables = {
        {"sys_KAV", "iVersion"},
        {"tbl_Clients", "tNom"},
        {"tbl_Clients_Adresses", "PtrIdClient"},
        {"tbl_Clients_Annexes", "PtrIdClient"},
        {"tbl_Projet", "tNomProjet"},
        {"tbl_Projet_Annexes", "PtrIdProjet"},
        {"tbl_Elevation", "tNomElevation"},
        {"tbl_Elevation_Exemplaire", "PtrIdProjet"},
        {"tbl_Coupe", "PtrIdProjet"},
        {"tbl_DecorImpose", "PtrIdProjet"},
        {"tbl_DessinAssocie", "PtrIdProjet"},
        {"tbl_Elevation_Annexes", "PtrIdProjet"},
        {"tbl_Elevation_Details", "PtrIdProjet"},
        {"tbl_Elevation_Element", "PtrIdProjet"},
        {"tbl_Elevation_Facette", "PtrIdProjet"},
        {"tbl_Elevation_Prix", "PtrIdProjet"},
        {"tbl_Elevation_PtBois", "PtrIdProjet"},
        {"tbl_Elevation_Traverse", "PtrIdProjet"},
        {"tbl_Elevation_Import", "PtrIdProjet"},
        {"tbl_InfoInertie", "PtrIdProjet"},
        {"tbl_Thermique", "PtrIdProjet"},
        {"tbl_Lots", "tNom"},
        {"tbl_Remises_Marges", "PtrId"},
        {"tbl_Remises_Familles", "PtrId"},
        {"tbl_SaiNclTxt", "PtrIdProjet"},
        {"tbl_SaiNclTxtLigne", "PtrIdProjet"},
        {"tbl_VariablesENV", "PtrId"},
        {"tbl_Classement", "Id"},
    };
    return tables;
}

const QList<TableCopiee> &tablesFab()
{
    static const QList<TableCopiee> tables = {
        {"sys_KAV", "iVersion"},
        {"tbl_FabComposant", "PtrIdProjet"},
        {"tbl_FabComposInfo", "PtrIdProjet"},
        {"tbl_FabCad", "PtrIdProjet"},
        {"tbl_FabCadAnnexe", "PtrIdProjet"},
        {"tbl_FabAssemblage", "PtrIdProjet"},
        {"tbl_FabMO", "PtrIdProjet"},
        {"tbl_FabCadProf", "PtrIdProjet"},
        {"tbl_FabChamp", "PtrIdProjet"},
        {"tbl_FabDescExt", "PtrIdProjet"},
        {"tbl_FabPoteau", "PtrIdProjet"},
        {"tbl_FabProfil", "PtrIdProjet"},
        {"tbl_FabRemplissage", "PtrIdProjet"},
        {"tbl_FabLotsEnCours", "PtrIdLot"},
        {"tbl_FabCadDetail", "PtrIdLot"},
        {"tbl_FabComposDetail", "PtrIdLot"},
        {"tbl_FabDebit", "PtrIdLot"},
        {"tbl_FabOptimisation", "PtrIdLot"},
        {"tbl_FabOpti", "PtrIdLot"},
        {"tbl_FabPrix", "PtrIdLot"},
        {"tbl_FabUsinage", "PtrIdLot"},
        {"tbl_FabInfoRangement", "PtrIdLot"},
        {"tbl_FabRempDetail", "PtrIdLot"},
    };
    return tables;
}

QStringList ordrePurge(const QList<TableCopiee> &tables)
{
    QStringList ordre;
    if (tables.isEmpty())
        return ordre;
    ordre << tables.first().table;
    for (qsizetype i = tables.size() - 1; i > 0; --i)
        ordre << tables[i].table;
    return ordre;
}

bool zTableExists(platform::JetDatabase &db, const QString &table)
{
    return !nomReel(db, table).isEmpty();
}

void zCopier(OperationView &view, platform::JetDatabase &source, platform::JetDatabase &cible,
             const QString &tableSource, const QString &tableCible, const QString &ordre, Bilan &bilan, bool remplacer)
{
    ++bilan.atteintes;
    view.setTraceBis(tableSource);
    // Named as on the server, where the two version tables differ.
    const QString nom = cible.isDesktop() ? tableSource : tableCible;
    surTable(bilan, nom, {&source, &cible}, [&] {
        const QString reelleSource = nomReel(source, tableSource);
        if (reelleSource.isEmpty()) {
            view.wAddInfo(tableSource + " : Existe pas !");
            ajouterUneFois(bilan.absentesSource, nom);
            return;
        }
        const QString reelleCible = nomReel(cible, tableCible);
        if (reelleCible.isEmpty()) {
            view.wAddInfo(tableCible + " : Existe pas !");
            ajouterUneFois(bilan.absentesCible, nom);
            return;
        }
        const qint64 nombre = compter(source, reelleSource);
        view.wAddInfo("SELECT * FROM " + cite(reelleCible) + " (" + QString::number(nombre) + ")");
        if (!remplacer && compter(cible, reelleCible) > 0) {
            view.wAddInfo(tableCible + " : Enregistrements existent déjà !");
            message(QStringLiteral("Enregistrements existent déjà !"));
            bilan.nonVides << nom;
            return;
        }
        copierLignes(view, source, cible, reelleSource, reelleCible, ordre, remplacer);
        bilan.faites << nom;
    });
}

void CopierSaisie(OperationView &view, bool versServeur, const QString &cheminDonnees, const QString &fichierUDL,
                  Bilan &bilan)
{
    const QString cheminBureau = cheminDonnees + "SaiNOX.MDB";
    platform::DatabasePtr serveur = ouvrirServeur(fichierUDL);
    platform::DatabasePtr bureau = ouvrirBureau(cheminBureau);
    auto &source = versServeur ? *bureau : *serveur;
    auto &cible = versServeur ? *serveur : *bureau;
    const QString texteServeur = texteConnexionServeur(fichierUDL);
    view.wAddInfo(versServeur ? texteServeur : bureau->path());
    view.wAddInfo(versServeur ? bureau->path() : texteServeur);
    for (const TableCopiee &t : tablesSaisie()) {
        const QString nomServeur = nomTableServeur(t.table, QStringLiteral("SaiNOX"));
        zCopier(view, source, cible, versServeur ? t.table : nomServeur, versServeur ? nomServeur : t.table, t.ordre,
                bilan);
    }
    serveur->close();
    bureau->close();
}

void CopierFab(OperationView &view, bool versServeur, const QString &cheminDonnees, const QString &fichierUDL,
               Bilan &bilan)
{
    Connexions c;
    const QString cheminBureau = cheminDonnees + "FabNOX.MDB";
    if (versServeur) {
        c.source = ouvrirBureau(cheminBureau);
        c.cible = ouvrirServeur(fichierUDL);
    } else {
        c.source = ouvrirServeur(fichierUDL);
        c.cible = ouvrirBureau(cheminBureau);
    }
    for (const TableCopiee &t : tablesFab()) {
        const QString table = QString::fromLatin1(t.table);
        const QString nomServeur = nomTableServeur(table, QStringLiteral("FabNOX"));
        const QString nomSource = versServeur ? table : nomServeur;
        const QString nomCible = versServeur ? nomServeur : table;
        // The target's component information is replaced whole (emptied in
        // the transaction of its copy), once the source is known to hold it.
        zCopier(view, *c.source, *c.cible, nomSource, nomCible, t.ordre, bilan,
                table == QLatin1String("tbl_FabComposInfo"));
    }
    c.source->close();
    c.cible->close();
}

void zDelete(OperationView &view, platform::JetDatabase &db, const QString &table, Bilan &bilan)
{
    ++bilan.atteintes;
    view.setTrace(table);
    surTable(bilan, table, {&db}, [&] {
        const QString reelle = nomReel(db, table);
        if (reelle.isEmpty()) {
            view.wAddInfo(table + " : Existe pas !");
            ajouterUneFois(bilan.absentesCible, table);
            return;
        }
        view.wAddInfo("DELETE FROM " + table);
        try {
            supprimerLignes(db, reelle);
        } catch (const platform::DbException &) {
            if (db.isDesktop())
                reprendreBureau(view, db);
            throw;
        }
        bilan.faites << table;
    });
}

namespace {

// The names the closing message gives the tables of both lists, in the
// order the operation takes them (a purge: ordrePurge): their server names
// (a copy, a server purge) or their desktop names (a desktop purge).
QStringList nomsPrevus(bool nomsServeur, bool purge)
{
    QStringList noms;
    for (const auto &[tables, suffixe] : {std::pair{&tablesSaisie(), "SaiNOX"}, std::pair{&tablesFab(), "FabNOX"}}) {
        QStringList ordre;
        for (const TableCopiee &t : *tables)
            ordre << QString::fromLatin1(t.table);
        if (purge)
            ordre = ordrePurge(*tables);
        for (const QString &table : ordre)
            noms << (nomsServeur ? nomTableServeur(table, QLatin1String(suffixe)) : table);
    }
    return noms;
}

// Runs a copy or purge and ends it: the stop (if any) and the end time in the
// log, then the closing message, critical after a stop. Returns whether the
// operation was complete.
template <typename Fn> bool terminer(OperationView &view, const QString &operation, Bilan &bilan, Fn &&travail)
{
    try {
        travail();
    } catch (const OperationStopped &stop) {
        if (bilan.echec.isEmpty())
            bilan.echec = stop.text;
        view.wAddInfo(stop.text);
    }
    view.wAddInfo(finJournal());
    const int style = bilan.complet()          ? platform::MsgOkOnly
                      : !bilan.echec.isEmpty() ? platform::MsgCritical
                                               : platform::MsgExclamation;
    message(messageFin(operation, bilan), style);
    return bilan.complet();
}

} // namespace

bool copierDonnees(OperationView &view, bool versServeur, const QString &cheminDonnees, const QString &fichierUDL)
{
    Bilan bilan;
    bilan.prevues = nomsPrevus(true, false);
    return terminer(view, versServeur ? QStringLiteral("Copy Server") : QStringLiteral("Copy Access"), bilan, [&] {
        const VerrouCible verrou(view, versServeur, cheminDonnees, fichierUDL);
        CopierSaisie(view, versServeur, cheminDonnees, fichierUDL, bilan);
        CopierFab(view, versServeur, cheminDonnees, fichierUDL, bilan);
    });
}

bool DeleteAll(OperationView &view, bool surServeur, const QString &cheminDonnees, const QString &fichierUDL)
{
    Bilan bilan;
    bilan.prevues = nomsPrevus(surServeur, true);
    return terminer(view, QStringLiteral("Delete"), bilan, [&] {
        const VerrouCible verrou(view, surServeur, cheminDonnees, fichierUDL);
        platform::DatabasePtr db = surServeur ? ouvrirServeur(fichierUDL) : ouvrirBureau(cheminDonnees + "SaiNOX.MDB");
        view.wAddInfo(surServeur ? texteConnexionServeur(fichierUDL) : db->path());
        for (const QString &table : ordrePurge(tablesSaisie()))
            zDelete(view, *db, surServeur ? nomTableServeur(table, QStringLiteral("SaiNOX")) : table, bilan);
        if (!surServeur) {
            bilan.fichiersVides << db->path();
            db->close();
            db = ouvrirBureau(cheminDonnees + "FabNOX.MDB");
            view.wAddInfo(db->path());
        }
        for (const QString &table : ordrePurge(tablesFab()))
            zDelete(view, *db, surServeur ? nomTableServeur(table, QStringLiteral("FabNOX")) : table, bilan);
        db->close();
    });
}

QString messageFin(const QString &operation, const Bilan &bilan)
{
    if (bilan.complet())
        return operation + " OK";
    const bool copie = operation.startsWith("Copy");
    QStringList lignes{operation + (bilan.echec.isEmpty() ? " incomplet !" : " interrompu !")};
    if (!bilan.echec.isEmpty())
        lignes << "Échec : " + bilan.echec;
    if (!bilan.tableEchec.isEmpty())
        lignes << "Table laissée telle qu'elle était : " + bilan.tableEchec;
    if (!bilan.faites.isEmpty())
        lignes << QString(copie ? "Tables copiées : " : "Tables vidées : ") + bilan.faites.join(", ");
    if (!bilan.fichiersVides.isEmpty() && !bilan.echec.isEmpty())
        lignes << "Déjà vidé : " + bilan.fichiersVides.join(", ");
    if (!bilan.nonVides.isEmpty())
        lignes << "Enregistrements existent déjà : " + bilan.nonVides.join(", ");
    if (!bilan.absentesSource.isEmpty())
        lignes << "Tables absentes de la source : " + bilan.absentesSource.join(", ");
    if (!bilan.absentesCible.isEmpty())
        lignes << "Tables absentes" + QString(copie ? " de la cible : " : " : ") + bilan.absentesCible.join(", ");
    const QStringList restantes = bilan.prevues.mid(bilan.atteintes);
    if (!bilan.echec.isEmpty() && !restantes.isEmpty())
        lignes << "Tables non traitées : " + restantes.join(", ");
    return lignes.join("\r\n");
}

} // namespace dbconvert
