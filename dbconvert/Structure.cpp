// "Structure": reads each desktop schema and sends its statements, one by one,
// through ExecuteDb to the server or the script file.
#include "dbconvert/Structure.h"

#include "dbconvert/Connexions.h"
#include "dbconvert/ServerSchema.h"
#include "dbconvert/Settings.h"
#include "platform/os/FileNames.h"
#include "platform/db/SchemaReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dbconvert {

namespace {

// Where the statements go: the open script file, or the server.
struct Destination {
    // creerStructure sets one of the two pointers and leaves the other null. Both are borrowed:
    // the file and the connection belong to creerStructure and must outlive every statement sent.
    QFile *script = nullptr;
    platform::JetDatabase *serveur = nullptr;
};

// Logs the statement, then writes it as one line of the script or runs it.
void ExecuteDb(OperationView &view, const Destination &destination, const QString &statement)
{
    // Logged before it is run, so when the server refuses a statement the log already shows which
    // one.
    view.wAddInfo(statement);
    if (destination.script) {
        const QByteArray line = statement.toUtf8() + '\n';
        // A short write counts as a failure. QFile buffers, so a full disk may only show when the
        // file is closed, which creerStructure checks again.
        if (destination.script->write(line) != line.size())
            throw OperationStopped{"Écriture impossible dans '" + destination.script->fileName() +
                                   "' : " + destination.script->errorString()};
        return;
    }
    executer(*destination.serveur, statement);
}

// Sends the whole schema of one desktop file: the tables in the order read, then the relations. A
// file that cannot be read stops the operation before any of its statements goes out.
void creerBase(OperationView &view, const Destination &destination, Cible cible, const QString &chemin,
               const QString &suffix, bool sansTablesDeTravail)
{
    view.wAddInfo(chemin);
    QString erreur;
    const std::optional<platform::DatabaseSchema> schema = platform::readSchema(chemin, &erreur);
    if (!schema)
        throw OperationStopped{erreur};
    const ExecuteDbFn executeDb = [&](const QString &sql) { ExecuteDb(view, destination, sql); };
    for (const platform::TableDef &table : schema->tables) {
        // The attributes are a bit mask; the engine's own tables are not recreated.
        if (table.attributes & platform::TableSystemObject)
            continue;
        // Work tables of the fabrication data are rebuilt by the programs; they have no place on the server.
        if (sansTablesDeTravail && table.name.startsWith(QLatin1String("tbl_wrk"), Qt::CaseInsensitive))
            continue;
        view.setTrace(table.name);
        if (cible == Cible::SqlServer)
            CreerTableSQLServer(table, executeDb, suffix);
        else
            CreerTableORACLE(table, executeDb, suffix);
    }
    // Foreign keys wait until the loop is over, because a key can only be created once both of its
    // tables exist.
    if (cible == Cible::SqlServer)
        CreerRelationsSQLServer(*schema, executeDb, suffix);
    else
        CreerRelationsORACLE(*schema, executeDb, suffix);
}

} // namespace

// Only the folder "Trf" is looked up without regard to case; the file name is used exactly as
// written here.
QString cheminScript()
{
    return platform::resolveNoCase(CheminProgramme() + "Trf") + "/CreateDb.TXT";
}

void creerStructure(OperationView &view, const OptionsStructure &options)
{
    view.wInitInfos(debutJournal());
    // The script needs no server, so an empty data-link path is refused only when the statements
    // are to be run.
    if (options.fichierUDL.isEmpty() && !options.versFichier) {
        message(QStringLiteral("Fichier UDL existe pas !"));
        return;
    }
    // Done once for both databases, not before each: their tables go to the same Oracle schema, so
    // a name used by the first must still be known when the second is created.
    resetNomsOracle();
    Destination destination;
    QFile script;
    platform::DatabasePtr serveur;
    if (options.versFichier) {
        const QString chemin = cheminScript();
        view.wAddInfo(chemin);
        QDir().mkpath(QFileInfo(chemin).path());
        script.setFileName(chemin);
        if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw OperationStopped{"Création impossible de '" + chemin + "' : " + script.errorString()};
        destination.script = &script;
    } else {
        serveur = ouvrirServeur(options.fichierUDL);
        view.wAddInfo(texteConnexionServeur(options.fichierUDL));
        destination.serveur = serveur.get();
    }

    // sys_KAV is in both files; the suffix keeps the two apart, as sys_KAV_SaiNOX and
    // sys_KAV_FabNOX in the copy.
    creerBase(view, destination, options.cible, platform::resolveNoCase(options.cheminDonnees + "SAInox.MDB"),
              QStringLiteral("SaiNOX"), false);
    creerBase(view, destination, options.cible, platform::resolveNoCase(options.cheminDonnees + "FABnox.MDB"),
              QStringLiteral("FabNOX"), true);

    if (options.versFichier) {
        script.close();
        // Closing flushes what is still buffered, and a failed flush leaves its error set. Without
        // this test a truncated script would be announced as finished.
        if (script.error() != QFileDevice::NoError)
            throw OperationStopped{"Écriture impossible dans '" + script.fileName() + "' : " + script.errorString()};
        message(script.fileName());
    } else {
        serveur->close();
    }
    view.wAddInfo(finJournal());
    message(QStringLiteral("Terminé !"));
}

} // namespace dbconvert
