// Rows to a desktop file: one prepared INSERT per set of columns filled, run
// once a row on the connection's own engine handle (inside the table's
// transaction). Values are bound as Qt's SQLite driver binds them, so the
// file holds the same values, of the same storage classes.
#include "dbconvert/Connexions.h"
#include "dbconvert/Lignes.h"
#include "platform/db/RequeteSqlite.h"

#include <QDateTime>
#include <QHash>
#include <QTime>

#include <map>
#include <memory>

namespace dbconvert {

namespace {

class EcritureBureau : public EcrivainLignes
{
public:
    EcritureBureau(platform::JetDatabase &db, const QString &table, const QSqlRecord &colonnes)
        : db_(db), table_(table), colonnes_(colonnes)
    {}

    void ajouter(const QList<QVariant> &valeurs, const QList<bool> &fournis) override
    {
        QByteArray masque(valeurs.size(), '0');
        for (qsizetype i = 0; i < valeurs.size(); ++i)
            masque[i] = fournis[i] ? '1' : '0';
        Instruction &ins = instruction(masque);
        int numero = 0;
        for (qsizetype i = 0; i < valeurs.size(); ++i) {
            if (fournis[i] && !lier(*ins.requete, ++numero, valeurs[i]))
                throw platform::DbException(ins.requete->erreurMoteur(0));
        }
        avantInstruction(db_, ins.texte);
        bool echec = false;
        if (ins.requete->suivant(&echec))
            ins.requete->terminer(); // an INSERT gives no row; ended all the same
        if (echec)
            throw platform::DbException(ins.requete->erreur());
    }

    void vider() override {} // every row is written when given

private:
    struct Instruction {
        std::unique_ptr<platform::RequeteSqlite> requete;
        QString texte;
    };

    Instruction &instruction(const QByteArray &masque)
    {
        Instruction &ins = instructions_[masque];
        if (!ins.requete) {
            const QString texte = texteInsertion(table_, colonnes_, masque);
            try {
                ins.requete = std::make_unique<platform::RequeteSqlite>(db_, texte);
            } catch (...) {
                instructions_.erase(masque);
                throw;
            }
            ins.texte = texte;
        }
        return ins;
    }

    // As Qt's SQLite driver binds a value.
    static bool lier(platform::RequeteSqlite &requete, int n, const QVariant &v)
    {
        if (valeurNulle(v))
            return requete.lierNul(n);
        switch (v.typeId()) {
        case QMetaType::QByteArray:
            return requete.lierOctets(n, v.toByteArray());
        case QMetaType::Int:
        case QMetaType::Bool:
            return requete.lier(n, qint64(v.toInt()));
        case QMetaType::Double:
            return requete.lier(n, v.toDouble());
        case QMetaType::UInt:
        case QMetaType::LongLong:
            return requete.lier(n, v.toLongLong());
        case QMetaType::QString:
            return requete.lierUtf8(n, v.toString().toUtf8());
        default: {
            const QString s = v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODateWithMs)
                              : v.typeId() == QMetaType::QTime   ? v.toTime().toString(u"hh:mm:ss.zzz")
                                                                 : v.toString();
            return requete.lierUtf8(n, s.toUtf8()); // a null text binds as an empty one
        }
        }
    }

    platform::JetDatabase &db_;
    QString table_;
    QSqlRecord colonnes_;
    std::map<QByteArray, Instruction> instructions_;
};

} // namespace

std::unique_ptr<EcrivainLignes> ecrireLignesBureau(platform::JetDatabase &db, const QString &table,
                                                   const QSqlRecord &colonnes)
{
    if (!db.nativeHandle())
        return nullptr;
    return std::make_unique<EcritureBureau>(db, table, colonnes);
}

} // namespace dbconvert
