/*
 * Creates a test's databases in a temporary folder, opens them as the data layer's shared handles
 * and records what the code under test shows. Rows and SQL go straight to the files, outside the
 * data layer, and the opening methods then connect those same files to globals such as CnProjet
 * and DbParametres. SetUp installs a message sink and an end hook that write into the running test
 * object. TearDown drops the handles and clears both hooks, so nothing carries over to the next
 * test.
 */
#include "ProjectDbTest.h"

#include "datalayer/descriptions/Descriptions.h"
#include "datalayer/project/ItemWrites.h"
#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectRecordsets.h"
#include "datalayer/startup/SystemDatabase.h"

#include "framework/data/DataLayerLink.h"
#include "framework/StartupState.h"
#include "framework/Translation.h"
#include "framework/tests/support/WidgetsApp.h"

#include "platform/db/DataLink.h"
#include "platform/db/JetDatabase.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "platform/db/Recordset.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace dltest {

namespace {

// Returns an open database or throws with the driver's description, so a test stops at the opening
// instead of on a null handle further on. The second access writes a data-link file naming `path`,
// reads it back and opens the link it describes.
platform::DatabasePtr ouvrir(const QString &path, Acces acces, const QString &dir)
{
    platform::DbError error;
    platform::DatabasePtr db;
    if (acces == Acces::Bureau) {
        db = platform::JetDatabase::openFile(path, false, &error);
    } else {
        // A new name for each opening keeps the links of two databases in the same folder from
        // overwriting each other.
        const QString udl = dir + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".udl");
        QFile file(udl);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the data-link file");
        file.write(QByteArrayLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"));
        file.write(
            QStringLiteral("Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=\"DRIVER={SQLite3};"
                           "Database=%1\"\r\n")
                .arg(path)
                .toUtf8());
        // The text must be on disk before DataLink::read opens the file by its name; until the
        // close it may still sit in Qt's buffer.
        file.close();
        const auto link = platform::DataLink::read(udl, &error);
        if (link)
            db = link->open(&error);
    }
    if (!db)
        throw std::runtime_error(("cannot open " + path + ": " + error.description).toStdString());
    return db;
}

} // namespace

// GoogleTest puts this text in the test's name and accepts only letters, digits and underscores
// there.
std::string nomAcces(const ::testing::TestParamInfo<Acces> &info)
{
    return info.param == Acces::Bureau ? "Bureau" : "LienDonnees";
}

void ProjectDbTest::SetUp()
{
    // As in the programs: the application object sets the process locale,
    // which the ODBC driver uses to convert statement text (a "C" locale
    // loses every character outside ASCII on the data-link path).
    ensureWidgetsApp();
    platform::setMessageSink([this](const platform::Message &m) {
        messages << m.title + QLatin1Char('|') + m.text;
        return reponses.isEmpty() ? platform::defaultAnswer(m.style) : reponses.takeFirst();
    });
    // The hook only counts; the exception a test sees at an end of the program is not thrown here.
    platform::setEndHook([this](int) { ++fins; });
    framework::LangueEcran = 1;
    framework::LangueAlternative = 0;
    framework::CheminTmp = fx.dir() + QStringLiteral("Tmp/");
    // An empty captions database: texts come back as written, without the
    // warning a missing one gives.
    fichier(schema::Kind::Captions);
    framework::CheminMdb = fx.dir() + QStringLiteral("System/Mdb/");
}

// Recordsets and descriptions are reset before the databases. The sink and the hook go last, and
// must go, since both hold `this`. The fixture member `fx` is destroyed only after this method.
void ProjectDbTest::TearDown()
{
    datalayer::resetProjectRecordsets();
    datalayer::resetDescriptions();
    datalayer::TauxRemisesMarges = {};
    datalayer::resetProjectDatabases();
    datalayer::resetParameterDatabase();
    datalayer::resetSystemDatabase();
    framework::resetTranslation();
    framework::resetStartupState();
    framework::resetDataLayerLink();
    platform::setMessageSink({});
    platform::setEndHook({});
}

QString ProjectDbTest::fichier(schema::Kind kind)
{
    // The file on disk is the only record of its creation, so rows, SQL and openings can come in
    // any order and earlier rows are kept.
    const QString path = fx.path(kind);
    if (!QFile::exists(path))
        fx.create(kind);
    return path;
}

void ProjectDbTest::lignes(schema::Kind kind, const QString &table, const QList<QVariantMap> &rows)
{
    fx.insert(fichier(kind), table, rows);
}

void ProjectDbTest::sql(schema::Kind kind, const QString &statements)
{
    fx.exec(fichier(kind), statements);
}

// Reads through its own connection with a unique name, apart from the data layer's handles. Rows
// 1, Null and 3 give "1|NULL|3"; no row gives an empty string.
QString ProjectDbTest::requete(schema::Kind kind, const QString &query)
{
    const QString name = QUuid::createUuid().toString();
    QStringList values;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(fichier(kind));
        db.open();
        QSqlQuery q(db);
        if (!q.exec(query))
            throw std::runtime_error(("query failed: " + query).toStdString());
        while (q.next())
            values << (q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString());
    }
    // The block above has already destroyed the query and the QSqlDatabase; Qt warns that a
    // connection is still in use when either outlives its removal.
    QSqlDatabase::removeDatabase(name);
    return values.join(QLatin1Char('|'));
}

// `acces()` is virtual, so the parameterised fixture chooses the path here. ModeServeur follows
// it, and the data layer then runs in server mode although the file is the same SQLite one.
void ProjectDbTest::ouvrirProjet()
{
    datalayer::CnProjet = ouvrir(fichier(schema::Kind::Projet), acces(), fx.dir());
    framework::ModeServeur = acces() == Acces::LienDonnees;
}

void ProjectDbTest::ouvrirDivers()
{
    datalayer::CnDivers = ouvrir(fichier(schema::Kind::Divers), acces(), fx.dir());
}

// Opened as a desktop file whatever `acces()` says, so a run on the data link changes the access
// of the project and miscellaneous databases alone.
void ProjectDbTest::ouvrirParametres()
{
    datalayer::DbParametres = ouvrir(fichier(schema::Kind::Parametres), Acces::Bureau, fx.dir());
}

void ProjectDbTest::ouvrirMessagesSysteme()
{
    datalayer::DbSysteme = ouvrir(fichier(schema::Kind::System), Acces::Bureau, fx.dir());
    datalayer::RsMessageKAV =
        platform::Recordset::openTable(datalayer::DbSysteme, QStringLiteral("tbl_MessageKAV"), true);
    // A table recordset seeks on its current index, so the index by message number is chosen
    // before the first lookup.
    datalayer::RsMessageKAV->setIndex(QStringLiteral("Cle_IdMessage"));
}

// The match minds case and covers the whole "title|text" entry, so a part found in the title
// counts too.
bool ProjectDbTest::affiche(const QString &part) const
{
    for (const QString &m : messages)
        if (m.contains(part))
            return true;
    return false;
}

} // namespace dltest
