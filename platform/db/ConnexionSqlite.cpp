// A raw connection to one SQLite file; see ConnexionSqlite.h.
#include "platform/db/ConnexionSqlite.h"

#include "platform/db/RequeteSqlite.h"
#include "platform/db/SideFiles.h"

#include <QFile>
#include <sqlite3.h>

namespace platform {

ConnexionSqlite::~ConnexionSqlite()
{
    fermer();
}

bool ConnexionSqlite::ouvrir(const QString &path, Mode mode)
{
    fermer();
    m_erreurOuverture.clear();
    // One thread uses the connection: no mutex of the engine's.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Lecture:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Ecriture:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Creation:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    // A file other users may put beside it is never played back into it.
    if (const std::optional<DbError> refusal = sideFileRefusal(path, mode != Lecture)) {
        m_erreurOuverture = refusal->description;
        return false;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) == SQLITE_OK) {
        m_db = db;
        return true;
    }
    m_erreurOuverture = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    sqlite3_close(db);
    return false;
}

void ConnexionSqlite::fermer()
{
    if (m_db)
        sqlite3_close(m_db);
    m_db = nullptr;
}

void ConnexionSqlite::delaiVerrou(int millisecondes)
{
    if (m_db)
        sqlite3_busy_timeout(m_db, millisecondes);
}

bool ConnexionSqlite::executer(const QByteArray &script)
{
    return m_db && executerScript(m_db, script.constData());
}

bool ConnexionSqlite::enTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

QString ConnexionSqlite::erreur() const
{
    if (!m_db)
        return m_erreurOuverture;
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

} // namespace platform
