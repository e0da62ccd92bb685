// Print queues through libcups (see PrintQueues.h).
#include "platform/print/PrintQueues.h"

#include "platform/os/MessageSink.h"
#include "platform/os/ProgramInfo.h"

#include <cups/cups.h>
#include <cups/pwg.h>

#include <QByteArray>
#include <QFile>
#include <QPrinterInfo>
#include <QSysInfo>
#include <cmath>
#include <memory>

namespace platform {
namespace {

constexpr double TwipsPerHundredthMm = 1440.0 / 2540.0;

// The print server asks for a password: the suite asks its user through its
// own dialog, or answers none when no one is there, so that the request
// fails with the server's refusal instead of waiting for an answer. The
// answer stays valid until the next question, as the library expects.
const char *askServerPassword(const char *, http_t *, const char *, const char *resource, void *)
{
    static QByteArray answer;
    const std::optional<QString> password = askPassword(
        programTitle(),
        QStringLiteral("Mot de passe de %1 pour %2").arg(QString::fromUtf8(cupsUser()), QString::fromUtf8(resource)));
    if (!password || password->isEmpty())
        return nullptr;
    answer = password->toUtf8();
    return answer.constData();
}

// The callback is per thread: ours is set again before every request, should
// Qt's print support have been loaded on this thread since (a program that
// did not call takePrintServerPasswords first).
void useOwnPasswordCallback()
{
    cupsSetPasswordCB2(askServerPassword, nullptr);
}

struct Dests {
    cups_dest_t *list = nullptr;
    int count = 0;
    Dests() { count = cupsGetDests2(CUPS_HTTP_DEFAULT, &list); }
    ~Dests() { cupsFreeDests(count, list); }
    Dests(const Dests &) = delete;
    Dests &operator=(const Dests &) = delete;
    cups_dest_t *find(const QString &name) const
    {
        const QByteArray n = name.toUtf8();
        return cupsGetDest(n.constData(), nullptr, count, list);
    }
};

// The queue's own words on its state: the reason it was given when it was
// made to refuse jobs, or what its printer last said; "" when it says
// nothing. The queue list does not carry them, so the queue is asked.
QString queueStateMessage(const cups_dest_t &dest)
{
    const char *uri = cupsGetOption("printer-uri-supported", dest.num_options, dest.options);
    if (!uri)
        return QString();
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-state-message");
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QString message;
    if (response) {
        if (ipp_attribute_t *attr = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
            message = QString::fromUtf8(ippGetString(attr, 0, nullptr)).trimmed();
        ippDelete(response);
    }
    return message;
}

// The server's own default queue, whatever the user's settings name.
QString serverDefault()
{
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QString name;
    if (response) {
        if (ipp_attribute_t *attr = ippFindAttribute(response, "printer-name", IPP_TAG_NAME))
            name = QString::fromUtf8(ippGetString(attr, 0, nullptr));
        ippDelete(response);
    }
    return name;
}

// The user's choice: LPDEST, else PRINTER ("lp" there means no choice, as
// for the system's own commands), else the lpoptions default.
QString userDefault(const Dests &dests)
{
    QByteArray named = qgetenv("LPDEST");
    if (named.isEmpty()) {
        named = qgetenv("PRINTER");
        if (named == "lp")
            named.clear();
    }
    if (!named.isEmpty())
        return QString::fromUtf8(named);
    for (int i = 0; i < dests.count; ++i) {
        if (dests.list[i].is_default && !dests.list[i].instance)
            return QString::fromUtf8(dests.list[i].name);
    }
    return QString();
}

// The sheet's size in hundredths of a millimetre.
int hundredths(double twips)
{
    return int(std::lround(twips / TwipsPerHundredthMm));
}

} // namespace

void takePrintServerPasswords()
{
    // The client's server is a setting of this thread: pointed at a socket
    // that cannot exist, the one request Qt's print support makes while it
    // loads (the default printer's name) fails at once, and no server is
    // touched. Without an application Qt installs no password window at all.
    cupsSetServer("/nonexistent/nox-no-print-server");
    (void)QPrinterInfo::defaultPrinterName();
    cupsSetServer(nullptr);
    useOwnPasswordCallback();
}

QStringList printQueueNames()
{
    useOwnPasswordCallback();
    Dests dests;
    QStringList names;
    for (int i = 0; i < dests.count; ++i) {
        if (!dests.list[i].instance && !names.contains(QString::fromUtf8(dests.list[i].name)))
            names << QString::fromUtf8(dests.list[i].name);
    }
    return names;
}

QString defaultPrintQueue(QString *missing)
{
    useOwnPasswordCallback();
    if (missing)
        missing->clear();
    Dests dests;
    if (dests.count == 0)
        return QString();
    const QString user = userDefault(dests);
    if (!user.isEmpty()) {
        if (dests.find(user))
            return user;
        if (missing)
            *missing = user;
    }
    const QString server = serverDefault();
    return !server.isEmpty() && dests.find(server) ? server : QString();
}

bool printQueueAccepts(const QString &name, QString *reason)
{
    useOwnPasswordCallback();
    Dests dests;
    cups_dest_t *dest = dests.find(name);
    if (!dest) {
        if (reason)
            *reason = QStringLiteral("no queue named %1").arg(name);
        return false;
    }
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    if (accepting && (qstrcmp(accepting, "false") == 0 || qstrcmp(accepting, "0") == 0)) {
        if (reason) {
            const QString state = queueStateMessage(*dest);
            *reason = !state.isEmpty() ? state : QStringLiteral("the queue does not accept jobs");
        }
        return false;
    }
    return true;
}

QString printServerPlace()
{
    const QString server = QString::fromUtf8(cupsServer());
    return server.startsWith(QLatin1Char('/')) ? QSysInfo::machineHostName() : server;
}

double printQueueBottomBorder(const QString &name, const QSizeF &paper)
{
    useOwnPasswordCallback();
    Dests dests;
    cups_dest_t *dest = dests.find(name);
    if (!dest)
        return 0;
    std::unique_ptr<cups_dinfo_t, decltype(&cupsFreeDestInfo)> info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest),
                                                                    &cupsFreeDestInfo);
    if (!info)
        return 0;
    cups_size_t size;
    if (!cupsGetDestMediaBySize(CUPS_HTTP_DEFAULT, dest, info.get(), hundredths(paper.width()),
                                hundredths(paper.height()), CUPS_MEDIA_FLAGS_DEFAULT, &size))
        return 0;
    return size.bottom * TwipsPerHundredthMm;
}

int submitPdfJob(const QString &name, const QString &file, const QString &title, int copies, const QSizeF &paper,
                 QString *error)
{
    useOwnPasswordCallback();
    int count = 0;
    cups_option_t *options = nullptr;
    const QByteArray copyText = QByteArray::number(qMax(1, copies));
    count = cupsAddOption("copies", copyText.constData(), count, &options);
    // The sheet the document was laid out on, so that no page is scaled.
    if (pwg_media_t *media = pwgMediaForSize(hundredths(paper.width()), hundredths(paper.height())))
        count = cupsAddOption("media", media->pwg, count, &options);
    const QByteArray n = name.toUtf8(), f = QFile::encodeName(file), t = title.toUtf8();
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, n.constData(), f.constData(), t.constData(), count, options);
    cupsFreeOptions(count, options);
    if (job == 0 && error) {
        // The server's words, and the queue's own reason when it stopped
        // taking jobs since it was asked.
        *error = QString::fromUtf8(cupsLastErrorString());
        if (cupsLastError() == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
            Dests dests;
            const cups_dest_t *dest = dests.find(name);
            const QString state = dest ? queueStateMessage(*dest) : QString();
            if (!state.isEmpty())
                *error += (error->endsWith(QLatin1Char('.')) ? QStringLiteral(" ") : QStringLiteral(": ")) + state;
        }
    }
    return job;
}

} // namespace platform
