// The copy's ends through Qt's drivers: rows read one by one, rows written by
// multi-row INSERTs (one round trip to the server for many rows; Oracle, which
// has no multi-row VALUES, gets them one by one).
#include "dbconvert/Connexions.h"
#include "dbconvert/Lignes.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace dbconvert {

namespace {

[[noreturn]] void echec(platform::JetDatabase &db, const QSqlQuery &q)
{
    throw platform::DbException(db.errorOf(q));
}

class LecteurQt : public LecteurLignes
{
public:
    LecteurQt(platform::JetDatabase &db, const QString &sql) : db_(db), q_(db.sqlDatabase())
    {
        q_.setForwardOnly(true);
        if (!q_.exec(sql))
            echec(db_, q_);
    }
    bool suivante() override
    {
        if (q_.next())
            return true;
        // After the last row, false may also mean the read broke off.
        if (q_.lastError().isValid())
            echec(db_, q_);
        return false;
    }
    QVariant valeur(int colonne) const override { return q_.value(colonne); }

private:
    platform::JetDatabase &db_;
    QSqlQuery q_;
};

// Consecutive rows that fill the same columns go together in one statement.
class InsertionQt : public EcrivainLignes
{
public:
    InsertionQt(platform::JetDatabase &db, const QString &table, const QSqlRecord &colonnes)
        : db_(db), table_(table), colonnes_(colonnes),
          parPaquet_(db.provider().contains(QLatin1String("ORACLE"), Qt::CaseInsensitive)
                         ? 1
                         : std::clamp(1000 / std::max<int>(1, int(colonnes.count())), 1, 50))
    {}

    void ajouter(const QList<QVariant> &valeurs, const QList<bool> &fournis) override
    {
        QByteArray masque(valeurs.size(), '0');
        for (qsizetype i = 0; i < valeurs.size(); ++i)
            masque[i] = fournis[i] ? '1' : '0';
        if (masque != masque_)
            vider();
        masque_ = masque;
        for (qsizetype i = 0; i < valeurs.size(); ++i) {
            if (fournis[i])
                enAttente_ << valeurs[i];
        }
        // A row that fills no column is written alone, with DEFAULT VALUES.
        if (++lignes_ == parPaquet_ || !masque.contains('1'))
            vider();
    }

    void vider() override
    {
        if (lignes_ == 0)
            return;
        QSqlQuery &q = requete(masque_, lignes_);
        for (qsizetype i = 0; i < enAttente_.size(); ++i)
            q.bindValue(int(i), enAttente_[i]);
        avantInstruction(db_, q.lastQuery());
        if (!q.exec())
            echec(db_, q);
        enAttente_.clear();
        lignes_ = 0;
    }

private:
    QSqlQuery &requete(const QByteArray &masque, int lignes)
    {
        const QByteArray cle = masque + '/' + QByteArray::number(lignes);
        auto it = requetes_.find(cle);
        if (it != requetes_.end())
            return it.value();
        QSqlQuery q(db_.sqlDatabase());
        if (!q.prepare(texteInsertion(table_, colonnes_, masque, lignes)))
            echec(db_, q);
        return requetes_.insert(cle, q).value();
    }

    platform::JetDatabase &db_;
    QString table_;
    QSqlRecord colonnes_;
    int parPaquet_;
    QByteArray masque_;
    QList<QVariant> enAttente_;
    int lignes_ = 0;
    QHash<QByteArray, QSqlQuery> requetes_;
};

} // namespace

std::unique_ptr<LecteurLignes> lireLignesQt(platform::JetDatabase &db, const QString &sql)
{
    return std::make_unique<LecteurQt>(db, sql);
}

std::unique_ptr<EcrivainLignes> ecrireLignesQt(platform::JetDatabase &db, const QString &table,
                                               const QSqlRecord &colonnes)
{
    return std::make_unique<InsertionQt>(db, table, colonnes);
}

} // namespace dbconvert
