// Connections of Basemover over the suite's database layer.
#include "dbconvert/Connexions.h"

#include "dbconvert/Operation.h"
#include "platform/DataLink.h"
#include "platform/FileNames.h"

namespace dbconvert {

QString texteConnexionServeur(const QString &fichierUDL)
{
    return QStringLiteral("File Name=") + fichierUDL;
}

platform::DatabasePtr ouvrirServeur(const QString &fichierUDL)
{
    platform::DbError erreur;
    const std::optional<platform::DataLink> lien = platform::DataLink::read(fichierUDL, &erreur);
    platform::DatabasePtr db = lien ? lien->open(&erreur) : nullptr;
    if (!db)
        throw OperationStopped{erreur.description};
    return db;
}

platform::DatabasePtr ouvrirBureau(const QString &chemin)
{
    platform::DbError erreur;
    platform::DatabasePtr db = platform::JetDatabase::openFile(platform::resolveNoCase(chemin), false, &erreur);
    if (!db)
        throw OperationStopped{erreur.description};
    return db;
}

void executer(platform::JetDatabase &db, const QString &sql)
{
    try {
        db.execute(sql);
    } catch (const platform::DbException &e) {
        throw OperationStopped{e.error().description};
    }
}

} // namespace dbconvert
