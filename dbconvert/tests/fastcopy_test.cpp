// The copy's direct ways (block reads, parameters bound straight from the
// rows, the desktop's prepared statement) against Qt's row by row ways, which
// every driver takes: the same rows, of the same kinds and values, must come
// out of both, on the server and back on the desktop, whatever the mix of
// values (whole numbers and decimals in one column, texts either side of the
// long-text bound, Nulls, empty memos and pictures, texts and pictures longer
// than any bound buffer).
#include "dbconvert/DataCopy.h"
#include "dbconvert/Lignes.h"
#include "dbconvert/frmMDB2SQL.h"
#include "support/Banc.h"
#include "support/PgForme.h"

#include "datalayer/schema/Fixture.h"
#include "platform/db/ConnexionSqlite.h"
#include "platform/db/RequeteSqlite.h"
#include "platform/db/tests/PgTest.h"
#include "platform/db/tests/SqlFixture.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <gtest/gtest.h>

using namespace dbconvert;

namespace {

// Every row of a desktop table in rowid order, each value with its storage
// class and every digit (quote() keeps only 15 of a double).
QStringList lignesExactes(const QString &fichier, const QString &table)
{
    platform::ConnexionSqlite db;
    QStringList rows;
    if (!db.ouvrir(fichier, platform::ConnexionSqlite::Lecture))
        return {"cannot open " + fichier};
    const QByteArray sql = ("SELECT * FROM \"" + table + "\" ORDER BY rowid").toUtf8();
    try {
        platform::RequeteSqlite st(db.handle(), sql.constData());
        while (st.suivant()) {
            QStringList cells;
            for (int c = 0; c < st.nombreColonnes(); ++c) {
                switch (st.type(c)) {
                case platform::RequeteSqlite::Nul:
                    cells << "NULL";
                    break;
                case platform::RequeteSqlite::Entier:
                    cells << "i:" + QString::number(st.valeur(c).toLongLong());
                    break;
                case platform::RequeteSqlite::Reel:
                    cells << "r:" + QString::number(st.reel(c), 'g', 17);
                    break;
                case platform::RequeteSqlite::Texte:
                    cells << "t:" + st.texte(c);
                    break;
                case platform::RequeteSqlite::Octets:
                    cells << "b:" + QString::number(qHash(st.valeur(c).toByteArray()));
                }
            }
            rows << cells.join('|');
        }
    } catch (const platform::DbException &) {
        return {"cannot read " + table};
    }
    return rows;
}

// Every row of a server table as the server writes it, in a stable order.
QStringList lignesServeur(QSqlDatabase db, const QString &table)
{
    QSqlQuery q(db);
    QStringList rows;
    if (!q.exec("SELECT t::text FROM " + table + " t ORDER BY t::text"))
        return {q.lastError().text()};
    while (q.next())
        rows << q.value(0).toString();
    return rows;
}

QByteArray image(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 13 + i / 509) & 0xff);
    return bytes;
}

// Tables whose values cover every kind; tbl_FabProfil (no memo, no picture:
// read by blocks) gets a column of each further kind, on the server too.
const QStringList kSaisie = {"tbl_Clients", "tbl_Projet", "tbl_Elevation", "tbl_Elevation_Prix"};
const QStringList kFab = {"tbl_FabComposant", "tbl_FabProfil"};

class CopieDirecte : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NOX_REQUIRE_PG(serveurs[0]);
        sai = inst.donnees() + "SaiNOX.MDB";
        fab = inst.donnees() + "FABnox.MDB";
        QString error;
        ASSERT_TRUE(schema::createDatabase(schema::Kind::Projet, sai, &error)) << error.toStdString();
        ASSERT_TRUE(schema::createDatabase(schema::Kind::Fab, fab, &error)) << error.toStdString();
        platform::testing::makeSqliteFile(fab, "ALTER TABLE tbl_FabProfil ADD COLUMN dPose DATETIME;"
                                               "ALTER TABLE tbl_FabProfil ADD COLUMN curMontant CURRENCY;"
                                               "ALTER TABLE tbl_FabProfil ADD COLUMN dblValeur DOUBLE;"
                                               "ALTER TABLE tbl_FabProfil ADD COLUMN tNote TEXT(200);"
                                               "ALTER TABLE tbl_FabProfil ADD COLUMN bFait BIT;");
        ASSERT_TRUE(serveurs[1].ready()) << serveurs[1].error().toStdString();
        remplir();
    }

    // Points the data-link file at server `n` and creates its tables: each
    // way gets a fresh server, so that rows tied on the copy's order come
    // back in the same order.
    void prendreServeur(int n)
    {
        QFile udl(inst.programme() + "DataUser/VivoRAD.UDL");
        ASSERT_TRUE(udl.open(QIODevice::WriteOnly));
        udl.write(serveurs[n].udlText().toUtf8());
        udl.close();
        if (serveur.isOpen())
            serveur.close();
        serveur = QSqlDatabase();
        QSqlDatabase::removeDatabase(connexion);
        serveur = QSqlDatabase::addDatabase("QODBC", connexion);
        serveur.setDatabaseName(serveurs[n].odbcString());
        ASSERT_TRUE(serveur.open()) << serveur.lastError().text().toStdString();
        banc::creerTablesPostgres(serveur, sai, "SaiNOX");
        banc::creerTablesPostgres(serveur, fab, "FabNOX");
    }

    void TearDown() override
    {
        setVoiesDirectes(true);
        serveur.close();
        serveur = QSqlDatabase();
        QSqlDatabase::removeDatabase(connexion);
    }

    void remplir()
    {
        fx.insert(sai, "tbl_Clients",
                  {{{"IdClient", 1}, {"tNom", "Dupont"}, {"tPays", ""}, {"oLangue", 2}},
                   {{"IdClient", 2}, {"tNom", "Œuvre « Ünïcode » 漢字 😀"}, {"tLocalite", "Évreux"}}});
        fx.insert(sai, "tbl_Projet",
                  {{{"IdProjet", 10},
                    {"PtrIdClient", 1},
                    {"tNomProjet", "Villa"},
                    {"mRemarques", QString(100000, QChar(u'é'))},
                    {"dDateCreation", "2004-03-05 10:30:00"},
                    {"dCommande", "2004-03-05"},
                    {"curAcompte", 12345.6789}},
                   {{"IdProjet", 11}, {"PtrIdClient", 2}, {"tNomProjet", "Vide"}, {"mRemarques", ""}}});
        fx.insert(sai, "tbl_Elevation",
                  {{{"lIdCompteur", 1},
                    {"PtrIdProjet", 10},
                    {"iIdElevation", 1},
                    {"tNomElevation", "Fenêtre"},
                    {"bBloquerModification", true},
                    {"sLargeur", 1234.5},
                    {"binWMF", image(3 * 1024 * 1024 + 7)}},
                   {{"lIdCompteur", 2}, {"PtrIdProjet", 10}, {"iIdElevation", 2}, {"binWMF", QByteArray("")}}});
        fx.insert(
            sai, "tbl_Elevation_Prix",
            {{{"PtrIdProjet", 10}, {"iPtrIdElevation", 1}, {"curPrixBrutProfils", 0.1}, {"CurPrixBrut", 99999.9999}},
             {{"PtrIdProjet", 10}, {"iPtrIdElevation", 2}, {"curPrixBrutProfils", 7}}});
        QList<QVariantMap> composants, profils;
        for (int i = 0; i < 700; ++i) {
            // Whole numbers and decimals in the same SINGLE column, a text
            // that crosses the long-text bound, Nulls now and then.
            QVariantMap c{{"PtrIdProjet", 10 + i / 300}, {"iPtrIdElevation", i % 7}, {"iNoStructure", i}};
            c["sLongueurHT"] = i % 3 == 0 ? QVariant(i) : QVariant(i + 0.1 * (i % 10) + 1.0 / 3);
            if (i % 11 != 0)
                c["tRefSoc"] = QString("R%1-ä").arg(i);
            if (i % 50 == 7)
                c["sAngle1Ext1"] = 1e-7 * i;
            composants << c;
            QVariantMap p{
                {"PtrIdProjet", 10}, {"iPtrIdElevation", i}, {"sRayon", i % 2 ? QVariant(0.1 * i) : QVariant(i)}};
            p["dPose"] = QString("2020-%1-%2 %3:%4:05")
                             .arg(1 + i % 12, 2, 10, QChar('0'))
                             .arg(1 + i % 28, 2, 10, QChar('0'))
                             .arg(i % 24, 2, 10, QChar('0'))
                             .arg(i % 60, 2, 10, QChar('0'));
            p["curMontant"] = i * 1.2345;
            p["dblValeur"] = i % 4 ? QVariant(1.0 / (i + 1)) : QVariant();
            p["tNote"] = i % 5 == 0 ? QString(130 + i % 40, QChar(u'ß')) : QString("n%1").arg(i);
            p["bFait"] = i % 2 == 0;
            profils << p;
        }
        fx.insert(fab, "tbl_FabComposant", composants);
        fx.insert(fab, "tbl_FabProfil", profils);
    }

    // Copy to the server, empty the desktop, copy back: what the server and
    // the desktop then hold.
    QStringList allerRetour()
    {
        QStringList etat;
        frmMDB2SQL form;
        form.cmdCopySQL->click();
        etat << messages.textes().last();
        for (const QString &t : kSaisie + kFab)
            etat << t + " (server):" << lignesServeur(serveur, t);
        form.cmdDeleteAccess->click();
        etat << messages.textes().last();
        form.cmdCopyAccess->click();
        etat << messages.textes().last();
        for (const QString &t : kSaisie)
            etat << t + ":" << lignesExactes(sai, t);
        for (const QString &t : kFab)
            etat << t + ":" << lignesExactes(fab, t);
        form.cmdDeleteSQL->click();
        etat << messages.textes().last();
        return etat;
    }

    platform::testing::PgScratch serveurs[2];
    banc::Installation inst;
    banc::Messages messages;
    schema::Fixture fx;
    QString sai, fab;
    const QString connexion = "directe-" + QUuid::createUuid().toString(QUuid::Id128);
    QSqlDatabase serveur;
};

} // namespace

TEST_F(CopieDirecte, givesTheRowsQtsWaysGiveOnTheServerAndBackOnTheDesktop)
{
    const QString fichiers = inst.programme() + "avant/";
    ASSERT_TRUE(QDir().mkpath(fichiers));
    ASSERT_TRUE(QFile::copy(sai, fichiers + "SaiNOX.MDB") && QFile::copy(fab, fichiers + "FABnox.MDB"));

    setVoiesDirectes(false);
    prendreServeur(0);
    const QStringList parQt = allerRetour();
    ASSERT_EQ(parQt.first(), "Copy Server OK");
    for (const QString &f : {QStringLiteral("SaiNOX.MDB"), QStringLiteral("FABnox.MDB")}) {
        QFile::remove(inst.donnees() + f);
        ASSERT_TRUE(QFile::copy(fichiers + f, inst.donnees() + f));
    }
    setVoiesDirectes(true);
    prendreServeur(1);
    const QStringList directes = allerRetour();
    ASSERT_EQ(directes.size(), parQt.size());
    for (qsizetype i = 0; i < parQt.size(); ++i)
        ASSERT_EQ(directes[i].toStdString(), parQt[i].toStdString()) << "line " << i;
    EXPECT_TRUE(directes.contains("Copy Access OK"));
    EXPECT_GE(directes.size(), 2 * 700 + 10);
}
