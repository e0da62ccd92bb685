// The "Structure" scripts of the demo installation, read by an outside SQL
// parser (sqlfluff) in the dialect of each target: what the golden scripts
// cannot show, that the statements are SQL the target's grammar accepts.
// Runs where sqlfluff is installed (scripts/setup installs it), else skips.
#include "dbconvert/Settings.h"
#include "dbconvert/Structure.h"
#include "support/Banc.h"
#include "tools/noxinstall/Installer.h"

#include "platform/os/tests/QtPrinters.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dbconvert;

namespace {

struct Dialecte {
    Cible cible;
    const char *sqlfluff;
};

class ScriptDemo : public ::testing::TestWithParam<Dialecte>
{
protected:
    void TearDown() override { setCheminProgramme(QString()); }
};

} // namespace

TEST_P(ScriptDemo, parsesInItsTargetsDialect)
{
    const QString sqlfluff = QStandardPaths::findExecutable("sqlfluff");
    if (sqlfluff.isEmpty())
        GTEST_SKIP() << "sqlfluff is not installed";
    QTemporaryDir dir;
    noxinstall::Options installation;
    installation.dir = dir.filePath("demo");
    installation.demo = true;
    QString erreur;
    ASSERT_TRUE(noxinstall::install(installation, &erreur)) << erreur.toStdString();
    setCheminProgramme(installation.dir);

    banc::Messages messages;
    banc::Journal journal;
    OptionsStructure options;
    options.cible = GetParam().cible;
    options.versFichier = true;
    options.cheminDonnees = GetCheminDonnees();
    creerStructure(journal, options);
    ASSERT_EQ(messages.textes().last(), "Terminé !") << messages.textes().join('\n').toStdString();

    // The script holds one statement per line without terminator, as the
    // server takes them one by one; the parser wants them terminated.
    QFile script(cheminScript());
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QStringList lignes = QString::fromUtf8(script.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(lignes.size(), 50);
    const QString fichier = dir.filePath("script.sql");
    QFile sql(fichier);
    ASSERT_TRUE(sql.open(QIODevice::WriteOnly));
    sql.write((lignes.join(";\n") + ";\n").toUtf8());
    sql.close();

    // sqlfluff skips a file over 20000 bytes unless told otherwise.
    const QString config = dir.filePath("sqlfluff.cfg");
    QFile cfg(config);
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write("[sqlfluff]\nlarge_file_skip_byte_limit = 0\n");
    cfg.close();

    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(sqlfluff, {"parse", "--config", config, "--dialect", GetParam().sqlfluff, fichier});
    ASSERT_TRUE(p.waitForFinished(540000));
    const QString sortie = QString::fromUtf8(p.readAll());
    EXPECT_EQ(p.exitCode(), 0) << sortie.mid(sortie.indexOf("==== parsing violations")).left(4000).toStdString();
    EXPECT_FALSE(sortie.contains("unparsable"));
    EXPECT_FALSE(sortie.contains("Skipping")) << sortie.left(2000).toStdString();
    EXPECT_TRUE(sortie.contains("create_table_statement"));
}

INSTANTIATE_TEST_SUITE_P(Cibles, ScriptDemo,
                         ::testing::Values(Dialecte{Cible::SqlServer, "tsql"}, Dialecte{Cible::Oracle, "oracle"}),
                         [](const auto &info) { return std::string(info.param.sqlfluff); });
