// Rows to a desktop file: one prepared INSERT per set of columns filled, run
// once a row on the connection's own engine handle (inside the table's
// transaction). Values are bound as Qt's SQLite driver binds them, so the
// file holds the same values, of the same storage classes.
#include "dbconvert/Connexions.h"
#include "dbconvert/Lignes.h"

#include <QDateTime>
#include <QHash>
#include <QSqlError>
#include <QTime>
#include <sqlite3.h>

namespace dbconvert {

namespace {

class EcritureBureau : public EcrivainLignes
{
public:
    EcritureBureau(platform::JetDatabase &db, sqlite3 *moteur, const QString &table, const QSqlRecord &colonnes)
        : db_(db), moteur_(moteur), table_(table), colonnes_(colonnes)
    {}

    ~EcritureBureau() override
    {
        for (const Instruction &i : std::as_const(instructions_))
            sqlite3_finalize(i.stmt);
    }

    void ajouter(const QList<QVariant> &valeurs, const QList<bool> &fournis) override
    {
        QByteArray masque(valeurs.size(), '0');
        for (qsizetype i = 0; i < valeurs.size(); ++i)
            masque[i] = fournis[i] ? '1' : '0';
        const Instruction &ins = instruction(masque);
        int numero = 0;
        for (qsizetype i = 0; i < valeurs.size(); ++i) {
            if (fournis[i])
                verifier(lier(ins.stmt, ++numero, valeurs[i]));
        }
        avantInstruction(db_, ins.texte);
        const int rc = sqlite3_step(ins.stmt);
        sqlite3_reset(ins.stmt);
        if (rc != SQLITE_DONE)
            echouer(rc);
    }

    void vider() override {} // every row is written when given

private:
    struct Instruction {
        sqlite3_stmt *stmt = nullptr;
        QString texte;
    };

    const Instruction &instruction(const QByteArray &masque)
    {
        auto it = instructions_.find(masque);
        if (it != instructions_.end())
            return it.value();
        Instruction ins;
        ins.texte = texteInsertion(table_, colonnes_, masque);
        const int rc = sqlite3_prepare16_v2(moteur_, ins.texte.utf16(), int(ins.texte.size() * 2), &ins.stmt, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(ins.stmt);
            echouer(rc);
        }
        return instructions_.insert(masque, ins).value();
    }

    // As Qt's SQLite driver binds a value.
    static int lier(sqlite3_stmt *stmt, int n, const QVariant &v)
    {
        if (valeurNulle(v))
            return sqlite3_bind_null(stmt, n);
        switch (v.typeId()) {
        case QMetaType::QByteArray: {
            const QByteArray *b = static_cast<const QByteArray *>(v.constData());
            return sqlite3_bind_blob(stmt, n, b->constData(), int(b->size()), SQLITE_STATIC);
        }
        case QMetaType::Int:
        case QMetaType::Bool:
            return sqlite3_bind_int(stmt, n, v.toInt());
        case QMetaType::Double:
            return sqlite3_bind_double(stmt, n, v.toDouble());
        case QMetaType::UInt:
        case QMetaType::LongLong:
            return sqlite3_bind_int64(stmt, n, v.toLongLong());
        case QMetaType::QString: {
            const QString *s = static_cast<const QString *>(v.constData());
            return sqlite3_bind_text16(stmt, n, s->utf16(), int(s->size() * 2), SQLITE_STATIC);
        }
        default: {
            const QString s = v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODateWithMs)
                              : v.typeId() == QMetaType::QTime   ? v.toTime().toString(u"hh:mm:ss.zzz")
                                                                 : v.toString();
            return sqlite3_bind_text16(stmt, n, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
        }
        }
    }

    void verifier(int rc) const
    {
        if (rc != SQLITE_OK)
            echouer(rc);
    }

    // The engine's refusal as Qt's driver reports it.
    [[noreturn]] void echouer(int rc) const
    {
        throw platform::DbException(db_.errorOf(QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(moteur_)),
                                                          QSqlError::StatementError, QString::number(rc))));
    }

    platform::JetDatabase &db_;
    sqlite3 *moteur_;
    QString table_;
    QSqlRecord colonnes_;
    QHash<QByteArray, Instruction> instructions_;
};

} // namespace

std::unique_ptr<EcrivainLignes> ecrireLignesBureau(platform::JetDatabase &db, const QString &table,
                                                   const QSqlRecord &colonnes)
{
    sqlite3 *h = db.nativeHandle();
    if (!h)
        return nullptr;
    return std::make_unique<EcritureBureau>(db, h, table, colonnes);
}

} // namespace dbconvert
