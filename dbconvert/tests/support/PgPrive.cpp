/*
 * Runs a private PostgreSQL cluster for one test. The constructor finds the programs, writes the
 * password file, hands the folder to the server's user, runs initdb, picks a port and starts the
 * server; the first failure leaves its reason in m_error and ready() false. stop() and start() can
 * then alternate on the same data and port, with m_running telling which state holds. Every server
 * program goes through run(), which changes user when the test runs as root.
 */
#include "PgPrive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QVersionNumber>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace banc {

namespace {

// The folder of the newest installed PostgreSQL's programs, empty when none.
QString dossierBinaires()
{
    QString best;
    QVersionNumber bestVersion;
    for (const QString &v : QDir("/usr/lib/postgresql").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString bin = "/usr/lib/postgresql/" + v + "/bin";
        const QVersionNumber version = QVersionNumber::fromString(v);
        // Versions are compared as numbers: 10 beats 9.6, which text order would reverse. A folder
        // whose name is no number gives a null version, never greater than the starting one, and
        // is passed over.
        if (QFileInfo(bin + "/initdb").isExecutable() && version > bestVersion) {
            best = bin;
            bestVersion = version;
        }
    }
    if (best.isEmpty()) {
        const QString initdb = QStandardPaths::findExecutable("initdb");
        // The canonical path follows symbolic links, so the folder is the one where initdb really
        // lies, with pg_ctl expected beside it.
        if (!initdb.isEmpty())
            best = QFileInfo(initdb).canonicalPath();
    }
    return best;
}

// A TCP port of the loopback interface that nothing listens on right now.
int portLibre()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    int port = 0;
    // The port in `addr` is still 0, which makes the system choose a free one; getsockname then
    // reads it back. A failure returns 0.
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &length) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

// Under root the server runs as "postgres", which must own its folder.
bool donnerAuServeur(const QString &folder)
{
    if (::geteuid() != 0)
        return true;
    const passwd *pw = ::getpwnam("postgres");
    if (!pw)
        return false;
    QStringList paths{folder};
    // One level is enough because this runs before initdb, when the folder holds only the password
    // file. What initdb adds later already belongs to the user it runs as.
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
        paths << f.absoluteFilePath();
    for (const QString &p : paths) {
        if (::chown(QFile::encodeName(p).constData(), pw->pw_uid, pw->pw_gid) != 0)
            return false;
    }
    return true;
}

} // namespace

PgPrive::PgPrive()
{
    m_bin = dossierBinaires();
    if (m_bin.isEmpty()) {
        m_binariesMissing = true;
        m_error = "no PostgreSQL server programs (initdb, pg_ctl) are installed";
        return;
    }
    if (!m_dir.isValid()) {
        m_error = "no temporary folder";
        return;
    }
    const QString pwfile = m_dir.filePath("pw");
    QFile pw(pwfile);
    if (!pw.open(QIODevice::WriteOnly) || pw.write("nox_test\n") < 0) {
        m_error = "cannot write " + pwfile;
        return;
    }
    // Closing writes out the buffered password before initdb reads the file.
    pw.close();
    if (!donnerAuServeur(m_dir.path())) {
        m_error = "cannot give the folder to the postgres user";
        return;
    }
    QString out;
    if (!run("initdb",
             {"-D", m_dir.filePath("data"), "-U", "nox_test", "--auth=scram-sha-256", "--pwfile=" + pwfile, "-E",
              "UTF8", "--no-locale"},
             &out)) {
        m_error = "initdb: " + out;
        return;
    }
    // Chosen once, here, so that a restart keeps the port already given out in connection strings.
    m_port = portLibre();
    start();
}

bool PgPrive::start()
{
    if (m_running)
        return true;
    // The socket goes in the private folder, away from other servers' sockets. fsync is off for
    // speed, as the data need not survive a machine crash.
    const QString options =
        QString("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off").arg(m_port).arg(m_dir.path());
    QString out;
    if (!run("pg_ctl",
             {"-D", m_dir.filePath("data"), "-l", m_dir.filePath("log"), "-w", "-t", "60", "-o", options, "start"},
             &out)) {
        m_error = "pg_ctl start: " + out;
        return false;
    }
    m_running = true;
    return true;
}

PgPrive::~PgPrive()
{
    if (m_running)
        stop();
}

bool PgPrive::stop()
{
    if (!m_running)
        return false;
    QString out;
    const bool ok = run("pg_ctl", {"-D", m_dir.filePath("data"), "-m", "immediate", "-w", "stop"}, &out);
    // A failed stop leaves the server marked as running, so the destructor tries again before
    // m_dir removes the folder.
    m_running = !ok;
    return ok;
}

QString PgPrive::odbcString() const
{
    return QString("DRIVER={PostgreSQL Unicode};Server=127.0.0.1;Port=%1;Database=postgres;Uid=nox_test;Pwd=nox_test")
        .arg(m_port);
}

QString PgPrive::udlText() const
{
    // The ODBC string holds semicolons of its own, so it is quoted to remain one property.
    return "[oledb]\r\nProvider=MSDASQL.1;Persist Security Info=True;Extended Properties=\"" + odbcString() + "\"\r\n";
}

bool PgPrive::run(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(m_dir.path());
    const QString path = m_bin + "/" + program;
    // PostgreSQL's programs refuse to run as root. The "--" ends runuser's own options, so that -D
    // and the rest reach the program.
    if (::geteuid() == 0)
        p.start("runuser", QStringList{"-u", "postgres", "--", path} + arguments);
    else
        p.start(path, arguments);
    // Two minutes leaves room for pg_ctl's own 60-second wait. A program that cannot be started
    // also fails here, with empty output.
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return ok;
}

} // namespace banc
