/*
 * Prepares and undoes the state around each data layer test. The base fixture first clears the
 * environment variables, then resets the globals, and only then hooks messages and program ends
 * into its own lists. The installation fixture builds on that with files on disk, which a test may
 * edit through the flag writers before it runs the start-up. Those files outlive a restart, so a
 * second start-up reads the same settings.
 */
#include "datalayer/tests/support/DataLayerTest.h"

#include "datalayer/divers/DiversDatabase.h"
#include "datalayer/project/EnvironmentVariables.h"
#include "datalayer/startup/Folders.h"
#include "datalayer/startup/ObjectCodes.h"
#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/parameters/ParameterIds.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/startup/Startup.h"
#include "datalayer/startup/SystemDatabase.h"

#include "framework/data/DataLayerLink.h"
#include "framework/Handover.h"
#include "framework/StartupState.h"
#include "platform/os/IniFile.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "tools/noxinstall/Installer.h"

#include <QFile>

namespace datalayertest {

namespace {
const char *const Variables[] = {"TSNAME", "TSPATH", "GtCheminTmp", "GtCheminTMP", "SSH_CONNECTION", "XRDP_SESSION"};
}

void resetDataLayer()
{
    datalayer::sys_CloseDB();
    datalayer::resetStartup();
    datalayer::resetFolders();
    datalayer::resetObjectCodes();
    datalayer::resetParameterIds();
    datalayer::resetEnvironmentVariables();
    datalayer::resetDiversDatabase();
    datalayer::resetParameterDatabase();
    datalayer::resetProjectDatabases();
    datalayer::resetProgramVariant();
    framework::resetDataLayerLink();
    framework::resetStartupState();
    framework::resetHandover();
}

void MessageTest::SetUp()
{
    for (const char *name : Variables) {
        // An empty optional marks a variable that was unset, so that TearDown removes it instead
        // of leaving it set to an empty string.
        m_environment[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
        qunsetenv(name);
    }
    resetDataLayer();
    platform::setMessageSink([this](const platform::Message &m) {
        messages << m.title + '|' + m.text;
        styles << m.style;
        return answers.isEmpty() ? platform::defaultAnswer(m.style) : answers.takeFirst();
    });
    platform::setEndHook([this](int) { ++ends; });
}

void MessageTest::TearDown()
{
    resetDataLayer();
    // The sink and the hook capture this fixture, so both must go before it is destroyed.
    platform::setMessageSink(nullptr);
    platform::setEndHook(nullptr);
    for (const auto &[name, value] : m_environment) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

// Searches the joined "title|text", so a part found in the title counts too.
bool MessageTest::shown(const QString &part) const
{
    for (const QString &m : messages)
        if (m.contains(part))
            return true;
    return false;
}

void InstallationTest::SetUp()
{
    MessageTest::SetUp();
    ASSERT_TRUE(m_dir.isValid());
    m_root = m_dir.path() + QStringLiteral("/nox/");
    noxinstall::Options options;
    options.dir = m_root;
    QString error;
    ASSERT_TRUE(noxinstall::install(options, &error)) << error.toStdString();
    // Has to follow the base SetUp, whose reset covers the folder globals.
    datalayer::CheminProgramme = m_root;
}

void InstallationTest::station(const QString &key, const QString &value)
{
    ASSERT_EQ(platform::writeIniValue(m_root + "DataUser/USERnox.dat", "Station flags", key, value), 0);
}

void InstallationTest::company(const QString &key, const QString &value)
{
    ASSERT_EQ(platform::writeIniValue(m_root + "DATA/Config/SOCnox.dat", "Enterprise flags", key, value), 0);
}

// Unused entries in `answers` stay queued for the next start-up.
void InstallationTest::restart()
{
    resetDataLayer();
    qunsetenv("GtCheminTmp");
    qunsetenv("GtCheminTMP");
    datalayer::CheminProgramme = m_root;
    messages.clear();
    styles.clear();
    ends = 0;
}

// Sets the variant on each call because a restart resets it. Only ProgramEnded is caught; other
// exceptions reach the test.
bool InstallationTest::start(datalayer::Program program)
{
    datalayer::setProgramVariant(program);
    try {
        datalayer::z_InitApplication(13);
        return true;
    } catch (const platform::ProgramEnded &) {
        return false;
    }
}

// Replaces existing content; the parent folder must exist. A failed assertion leaves only this
// function, and the caller carries on.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

} // namespace datalayertest
