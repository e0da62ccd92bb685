// A private CUPS scheduler for the printing tests: cupsd started on its own
// configuration folder and local socket, with cups-pdf queues whose files go
// to a private folder. Programs reach it through CUPS_SERVER = socket().
//
// cups-pdf reads its settings from /etc/cups only ("cups-pdf-<instance>.conf"
// for a device "cups-pdf:/<instance>"), and its backend may be run by a root
// scheduler only; so the server starts only as root, with a settings file of
// its own instance that it removes again. Filters run as the "lp" user, so
// the folders are open to it.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>

class CupsServer
{
public:
    ~CupsServer()
    {
        if (cupsd_.state() != QProcess::NotRunning) {
            cupsd_.terminate();
            if (!cupsd_.waitForFinished(10000)) {
                cupsd_.kill();
                cupsd_.waitForFinished();
            }
        }
        if (!instanceConf_.isEmpty())
            QFile::remove(instanceConf_);
    }

    // Starts the scheduler; false with the reason when this machine cannot.
    bool start(QString *why)
    {
        if (::geteuid() != 0)
            return fail(why, "cups-pdf's backend runs only under a root cupsd and reads its settings from /etc/cups");
        for (const char *file : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/lib/cups/backend/cups-pdf",
                                 "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"})
            if (!QFile::exists(QString::fromLatin1(file)))
                return fail(why, QStringLiteral("%1 is missing (scripts/setup installs it)").arg(file));
        if (!dir_.isValid())
            return fail(why, "no temporary folder");
        const QString root = dir_.path();
        for (const char *sub : {"conf", "spool", "spool/tmp", "cache", "state", "log", "out", "cpspool"})
            QDir().mkpath(root + '/' + sub);
        for (const char *sub : {"", "/conf", "/cache", "/state", "/log", "/out", "/cpspool"})
            ::chmod(QFile::encodeName(root + sub).constData(), 0755);
        ::chmod(QFile::encodeName(root + "/spool/tmp").constData(), 01777);
        write(root + "/conf/cupsd.conf",
              "Listen " + socket().toUtf8() +
                  "\nLogLevel warn\nAccessLogLevel all\nPreserveJobFiles Yes\nWebInterface No\nBrowsing No\n"
                  "DefaultAuthType None\n"
                  "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                  "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n"
                  // Queues under this policy take a job only from a user who gives a password.
                  "<Policy password>\n<Limit Create-Job Print-Job Print-URI Send-Document>\nAuthType Basic\n"
                  "Require valid-user\nOrder deny,allow\n</Limit>\n<Limit All>\nOrder deny,allow\n</Limit>\n"
                  "</Policy>\n"
                  // Queues under this one answer no request, not even for their settings, without a password.
                  "<Policy locked>\n<Limit All>\nAuthType Basic\nRequire user @SYSTEM\nOrder deny,allow\n</Limit>\n"
                  "</Policy>\n");
        const QByteArray r = root.toUtf8();
        write(root + "/conf/cups-files.conf",
              "ServerRoot " + r + "/conf\nRequestRoot " + r + "/spool\nCacheDir " + r + "/cache\nStateDir " + r +
                  "/state\nTempDir " + r + "/spool/tmp\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n" +
                  "AccessLog " + r + "/log/access_log\nErrorLog " + r + "/log/error_log\nPageLog " + r +
                  "/log/page_log\nUser lp\nGroup lp\nSystemGroup root\n"
                  // A client on the local socket would otherwise be known by its user id, without a password.
                  "PeerCred off\n");
        instance_ = QStringLiteral("noxtest%1").arg(QCoreApplication::applicationPid());
        instanceConf_ = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(instance_);
        if (!write(instanceConf_, "Out " + r + "/out\nAnonDirName " + r + "/out\nSpool " + r + "/cpspool\nLog " + r +
                                      "/log\nUserPrefix \n")) {
            instanceConf_.clear();
            return fail(why, "/etc/cups is not writable");
        }
        cupsd_.start(QStringLiteral("/usr/sbin/cupsd"),
                     {"-f", "-c", root + "/conf/cupsd.conf", "-s", root + "/conf/cups-files.conf"});
        if (!cupsd_.waitForStarted(10000))
            return fail(why, "cupsd does not start: " + cupsd_.errorString());
        for (int i = 0; i < 100; ++i) {
            if (tool("lpstat", {"-r"}).contains("is running"))
                return true;
            QThread::msleep(100);
        }
        return fail(why, "cupsd does not answer: " + QString::fromUtf8(cupsd_.readAllStandardError()));
    }

    QString socket() const { return dir_.path() + "/cups.sock"; }
    // The file the server received for a job (kept in its spool folder).
    QString jobFile(int job) const
    {
        return dir_.path() + QStringLiteral("/spool/d%1-001").arg(job, 5, 10, QChar('0'));
    }
    // How many requests the server has answered so far.
    int requestCount() const
    {
        QFile log(dir_.path() + "/log/access_log");
        return log.open(QIODevice::ReadOnly) ? int(log.readAll().count('\n')) : 0;
    }
    // Where the cups-pdf queues write their files.
    QString outFolder() const { return dir_.path() + "/out"; }

    // Which requests of a queue need a password.
    enum class Password { Never, ForJobs, ForEverything };

    // Adds a cups-pdf queue, taking jobs or refusing them, and asking a
    // password as told.
    void addQueue(const QString &name, bool accepting = true, Password password = Password::Never)
    {
        QStringList args{
            "-p", name, "-E", "-v", "cups-pdf:/" + instance_, "-P", "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"};
        if (password != Password::Never)
            args << "-o" << (password == Password::ForJobs ? "printer-op-policy=password" : "printer-op-policy=locked");
        tool("lpadmin", args);
        if (!accepting)
            tool("cupsreject", {name});
    }
    void setDefault(const QString &name) { tool("lpadmin", {"-d", name}); }

    // Runs a CUPS command on this server; its standard output.
    QString tool(const QString &program, const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CUPS_SERVER", socket());
        p.setProcessEnvironment(env);
        p.start(program, args);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private:
    static bool fail(QString *why, const QString &text)
    {
        if (why)
            *why = text;
        return false;
    }
    static bool write(const QString &path, const QByteArray &text)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
    }

    QTemporaryDir dir_{QDir::tempPath() + "/noxcups-XXXXXX"};
    QString instance_, instanceConf_;
    QProcess cupsd_;
};
