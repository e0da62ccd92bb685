// Mail and shell routines through the desktop opener (see MailRoutines.h).
#include "printing/MailRoutines.h"

#include "framework/MessageBox.h"
#include "platform/DesktopOpener.h"
#include "platform/MessageSink.h"

#include <QUrl>

namespace printing {

namespace {

// The error number of a mail application that cannot be created.
constexpr qint32 ErreurCreationObjet = 429;

// Every failed start ends here as one critical message naming the whole target, so callers get no
// result to test. For a mail, that target is the complete encoded mailto address.
void ouvrir(const QString &cible)
{
    if (!platform::desktopOpenDocument(cible).started)
        framework::frm_Message(QStringLiteral("xdg-open : ") + cible, QString(), platform::MsgCritical);
}

// Characters listed in `garder` stay literal; everything else outside the unreserved set becomes
// %XX of its UTF-8 bytes, so the result is pure ASCII and fromLatin1 loses nothing.
QString encode(const QString &valeur, const QByteArray &garder = QByteArray())
{
    return QString::fromLatin1(QUrl::toPercentEncoding(valeur, garder));
}

} // namespace

void OuvrirDocumentShell(QWidget *fenetre, const QString &cible)
{
    Q_UNUSED(fenetre);
    if (!cible.isEmpty())
        ouvrir(cible);
}

void EnvoyerMailto(QWidget *fenetre, const QString &to, const QString &cc, const QString &bcc, const QString &subject,
                   const QString &body, const QString &attachment)
{
    Q_UNUSED(fenetre);
    // Addresses keep their "@" and the "," between several of them.
    QString requete;
    // The first non-empty part opens the query with "?", later ones join with "&". With no CC or
    // BCC, a subject "A&B" gives "?Subject=A%26B"; empty parts leave no trace.
    const auto ajouter = [&requete](const char *cle, const QString &valeur, const QByteArray &garder) {
        if (!valeur.isEmpty())
            requete += QLatin1Char(requete.isEmpty() ? '?' : '&') + QLatin1String(cle) + encode(valeur, garder);
    };
    ajouter("CC=", cc, "@,");
    ajouter("BCC=", bcc, "@,");
    ajouter("Subject=", subject, {});
    ajouter("Body=", body, {});
    if (!attachment.isEmpty())
        framework::frm_Message(QStringLiteral("&Attach / &Attachment pas supportés !"));
    ouvrir(QStringLiteral("mailto:") + encode(to, "@,") + requete);
}

qint32 EnvoyerMailOutlook(const QString &to, const QString &cc, const QString &bcc, const QString &subject,
                          const QString &body, const QStringList &attachments)
{
    QStringList arguments{QStringLiteral("--utf8")};
    // An empty value drops the option name too; otherwise xdg-email would take the next argument
    // as its value. Empty attachment paths are skipped the same way.
    const auto option = [&arguments](const char *nom, const QString &valeur) {
        if (!valeur.isEmpty())
            arguments << QLatin1String(nom) << valeur;
    };
    option("--cc", cc);
    option("--bcc", bcc);
    option("--subject", subject);
    option("--body", body);
    for (const QString &chemin : attachments)
        option("--attach", chemin);
    // The recipient is xdg-email's positional argument, so it follows the options and has no name
    // of its own.
    if (!to.isEmpty())
        arguments << to;
    const platform::DesktopLaunch lancement = platform::desktopOpen(QStringLiteral("xdg-email"), arguments, true);
    if (!lancement.started)
        return ErreurCreationObjet;
    // Positive exit statuses pass through, so 3 comes back as 3. A negative one, such as -1,
    // becomes 429, which keeps 0 as the only success value.
    return lancement.exitCode == 0 ? 0 : (lancement.exitCode > 0 ? lancement.exitCode : ErreurCreationObjet);
}

} // namespace printing
