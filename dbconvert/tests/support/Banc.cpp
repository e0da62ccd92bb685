/*
 * Gives the tests a throwaway program folder and takes over the program's messages while its
 * objects live. An Installation redirects the global program path and a Messages object the global
 * message sink, each from constructor to destructor, so both must exist before the form or setting
 * under test is used. The last part registers a Google Test environment that creates the
 * QApplication before the first test runs.
 */
#include "Banc.h"

#include "dbconvert/Settings.h"
#include "platform/os/IniFile.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace banc {

Installation::Installation()
{
    for (const char *sub : {"DATA", "DataUser", "Trf"})
        QDir(m_dir.path()).mkpath(sub);
    dbconvert::setCheminProgramme(programme());
}

Installation::~Installation()
{
    dbconvert::setCheminProgramme(QString());
}

QString Installation::programme() const
{
    return m_dir.path() + "/";
}

QString Installation::donnees() const
{
    return programme() + "DATA/";
}

void Installation::reglage(const QString &key, const QString &value)
{
    if (platform::writeIniValue(programme() + "DataUser/USERnox.dat", "Station flags", key, value) != 0)
        throw std::runtime_error("cannot write the settings file");
}

Messages::Messages()
{
    // The sink holds this object's address, which is why the destructor replaces it. The message
    // is recorded before it is answered, so `reponse` already finds it in `vus`.
    platform::setMessageSink([this](const platform::Message &m) {
        vus << m;
        return reponse ? reponse(m) : platform::defaultAnswer(m.style);
    });
}

Messages::~Messages()
{
    platform::setMessageSink({});
}

QStringList Messages::textes() const
{
    QStringList out;
    for (const platform::Message &m : vus)
        out << m.text;
    return out;
}

bool Messages::contient(const QString &fragment) const
{
    for (const platform::Message &m : vus) {
        if (m.text.contains(fragment))
            return true;
    }
    return false;
}

void Journal::wInitInfos(const QString &text)
{
    lignes.clear();
    if (!text.isEmpty())
        lignes << text;
}

QStringList sansHeure(const QStringList &rows)
{
    QStringList out;
    // The time takes 8 characters and " - " 3 more: "12:34:56 - Delete OK" gives "Delete OK". The
    // size test comes first so that row[2] exists; rows of 11 characters or fewer stay whole.
    for (const QString &row : rows)
        out << (row.size() > 11 && row[2] == ':' && row.mid(8, 3) == " - " ? row.mid(11) : row);
    return out;
}

} // namespace banc

// Widgets need an application object: one for the whole test program, on the
// offscreen platform unless the environment names another.
namespace {
class Application : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QCoreApplication::instance())
            m_app = new QApplication(m_argc, m_argv);
        QCoreApplication::setApplicationName("basemover");
    }

private:
    int m_argc = 1;
    char m_name[8] = "dbtests";
    // QApplication keeps references to argc and argv, so they are members that last as long as
    // this environment.
    char *m_argv[2] = {m_name, nullptr};
    QApplication *m_app = nullptr;
};
[[maybe_unused]] ::testing::Environment *const application = ::testing::AddGlobalTestEnvironment(new Application);
} // namespace
