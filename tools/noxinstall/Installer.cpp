// Lays out an installation; see Installer.h. Every database is written in one
// transaction with prepared statements, which keeps a demo with thousands of
// items well under a second per thousand.
#include "tools/noxinstall/Installer.h"

#include "datalayer/schema/DatabaseWriter.h"
#include "datalayer/schema/Schema.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramInfo.h"
#include "platform/os/SystemError.h"
#include "tools/noxinstall/CaptionRows.h"
#include "tools/noxinstall/DemoData.h"
#include "tools/noxinstall/OfficeLayout.h"
#include "tools/noxinstall/SystemRows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <utility>

namespace noxinstall {

const QStringList &programNames()
{
    static const QStringList names = {QStringLiteral("foliopress"), QStringLiteral("lotcourier"),
                                      QStringLiteral("tariffeed"), QStringLiteral("basemover")};
    return names;
}

namespace {

// The folders only the administrator writes; the shared ones follow
// (OfficeLayout.h): every folder a program makes at start-up or for its
// archive copies is laid out here, so that no run of any user makes one.
const char *const kSystemFolders[] = {"System/Mdb", "System/Convert", "System/Reports"};

bool writeFile(const QString &path, const QByteArray &content, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit())
        return true;
    *error = QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString();
    return false;
}

// One database: created from its schema, then filled by `fill` in the same
// writer's transaction.
template <typename Fill> bool buildDatabase(schema::Kind kind, const QString &path, Fill fill, QString *error)
{
    if (!schema::createDatabase(kind, path, error))
        return false;
    schema::DatabaseWriter writer;
    if (writer.open(path) && writer.setBulkMode() && writer.begin() && fill(writer) && writer.commit())
        return true;
    *error = path + QStringLiteral(": ") + writer.lastError();
    return false;
}

// A settings file: one section holding every flag of that file with its value
// (the default unless `values` names another).
bool writeSettings(const QString &path, const QString &section, bool station, const QHash<QString, QString> &values,
                   QString *error)
{
    for (const FlagDefinition &flag : flagDefinitions()) {
        if (flag.station != station)
            continue;
        const QString name = QString::fromUtf8(flag.name);
        if (const int code = platform::writeIniValue(path, section, name,
                                                     values.value(name, QString::fromUtf8(flag.defaultValue)))) {
            *error = QStringLiteral("cannot write ") + path + QStringLiteral(": ") + platform::systemErrorText(code);
            return false;
        }
    }
    return true;
}

} // namespace

QString databasePath(const QString &dir, schema::Kind kind)
{
    const schema::KindInfo &k = schema::info(kind);
    // The temporary fabrication database lies where the main application
    // fills it for its user, in that user's temporary folder.
    if (kind == schema::Kind::FabTmp)
        return platform::userTemporaryFolder(dir) + k.fileName;
    return QDir(dir).absolutePath() + QLatin1Char('/') + k.folder + k.fileName;
}

bool install(const Options &options, QString *error)
{
    const QDir root(options.dir);
    const QString dir = root.absolutePath() + QLatin1Char('/');
    if (root.exists() && !root.isEmpty()) {
        *error = QStringLiteral("the folder is not empty: ") + dir;
        return false;
    }
    QStringList folders;
    for (const char *folder : kSystemFolders)
        folders << QLatin1String(folder);
    folders << sharedFolders();
    for (const QString &folder : folders) {
        if (!QDir().mkpath(dir + folder)) {
            *error = QStringLiteral("cannot create ") + dir + folder;
            return false;
        }
    }
    // The temporary folder of the user who lays the installation out, made
    // as the programs make it: private to that user.
    const QString userTmp = platform::userTemporaryFolder(dir);
    if (::mkdir(QFile::encodeName(userTmp).constData(), 0700) != 0) {
        *error = QStringLiteral("cannot create ") + userTmp + QStringLiteral(": ") + platform::systemErrorText(errno);
        return false;
    }

    DemoData demo(options);
    for (const schema::KindInfo &kind : schema::kinds()) {
        if (kind.kind == schema::Kind::PrixImport && !options.demo)
            continue;
        const QString path = databasePath(dir, kind.kind);
        // The desktop fabrication database holds the same rows as the
        // temporary one: a copy saves writing them twice.
        if (kind.kind == schema::Kind::Fab && options.demo) {
            const QString source = databasePath(dir, schema::Kind::FabTmp);
            if (QFile::copy(source, path))
                continue;
            *error = QStringLiteral("cannot copy ") + source + QStringLiteral(" to ") + path;
            return false;
        }
        auto fill = [&](schema::DatabaseWriter &writer) {
            switch (kind.kind) {
            case schema::Kind::System:
                return writeSystemRows(writer);
            case schema::Kind::Captions:
                return writeCaptionRows(writer);
            default:
                return !options.demo || demo.write(kind.kind, writer);
            }
        };
        if (!buildDatabase(kind.kind, path, fill, error))
            return false;
    }

    // Copy sources that the start-up copies into the data folder when missing.
    {
        schema::DatabaseWriter writer;
        const QString tracking = dir + QStringLiteral("System/Convert/TAnox.DEF");
        if (!writer.open(tracking, true) ||
            !writer.exec(QStringLiteral("CREATE TABLE sys_KAV (iVersion SHORT, oRevision BYTE);"
                                        "INSERT INTO sys_KAV VALUES (%1, %2);")
                             .arg(schema::kVersion)
                             .arg(schema::kRevision))) {
            *error = tracking + QStringLiteral(": ") + writer.lastError();
            return false;
        }
    }
    if (!writeFile(dir + QStringLiteral("System/Convert/Rights.DEF"), QByteArray(), error))
        return false;
    // The start-up copies them into the data folder when missing: laid out
    // here, no user's first run writes the data folder.
    for (const auto &[source, target] : {std::pair{"System/Convert/TAnox.DEF", "DATA/Suivi/TAnox.mdb"},
                                         std::pair{"System/Convert/Rights.DEF", "DATA/Config/Rights.NOX"}}) {
        if (!QFile::copy(dir + QLatin1String(source), dir + QLatin1String(target))) {
            *error = QStringLiteral("cannot copy ") + dir + QLatin1String(source);
            return false;
        }
    }

    // Settings files: station flags per user, company flags in the data folder.
    QHash<QString, QString> station{{QStringLiteral("S_Log_CheminPDF"), dir + QStringLiteral("PDF/")}};
    QHash<QString, QString> company = demo.companyFlags();
    if (!writeSettings(dir + QStringLiteral("DataUser/USERnox.dat"), QStringLiteral("Station flags"), true, station,
                       error) ||
        !writeSettings(dir + QStringLiteral("DATA/Config/SOCnox.dat"), QStringLiteral("Enterprise flags"), false,
                       company, error))
        return false;

    if (options.demo && !writeFile(dir + QStringLiteral("Logo.WMF"), demo.logo(), error))
        return false;

    if (!options.programsFrom.isEmpty()) {
        for (const QString &name : programNames()) {
            const QString source = QDir(options.programsFrom).filePath(name);
            if (!QFileInfo(source).isFile())
                continue;
            if (!QFile::copy(source, dir + name)) {
                *error = QStringLiteral("cannot copy ") + source;
                return false;
            }
        }
    }
    return applyLayout(dir, options.layout, options.group, error);
}

} // namespace noxinstall
