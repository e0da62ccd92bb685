// Mail and shell routines through the desktop opener (see MailRoutines.h).
#include "printing/engine/MailRoutines.h"

#include "framework/forms/MessageBox.h"
#include "platform/os/DesktopOpener.h"
#include "platform/os/MessageSink.h"

#include <QRegularExpression>
#include <QUrl>

namespace printing {

namespace {

// The error number of a mail application that cannot be created.
constexpr qint32 ErreurCreationObjet = 429;

// A helper that started and then failed (no application for the file or the
// address, a composer that refused the mail) is said when it ends: what was
// handed over, the helper's own words and its status.
platform::DesktopFailure direEchec(const QString &programme, const QString &cible)
{
    return [programme, cible](int statut, const QString &erreur) {
        QString texte = programme + QStringLiteral(" : ") + cible;
        if (!erreur.isEmpty())
            texte += QLatin1Char('\n') + erreur;
        texte += QStringLiteral("\n(%1)").arg(statut);
        framework::frm_Message(texte, QString(), platform::MsgCritical);
    };
}

void ouvrir(const QString &cible)
{
    const QString programme = QStringLiteral("xdg-open");
    if (!platform::desktopOpenDocument(cible, direEchec(programme, cible)).started)
        framework::frm_Message(programme + QStringLiteral(" : ") + cible, QString(), platform::MsgCritical);
}

QString encode(const QString &valeur, const QByteArray &garder = QByteArray())
{
    return QString::fromLatin1(QUrl::toPercentEncoding(valeur, garder));
}

// A list of addresses as the recipients of a mailto address: split at ";"
// and ",", each address percent-encoded but for its "@", joined by ",". A
// "?", "&" or "=" inside an address is then part of that address and can
// never start a header of its own (an attachment, a hidden recipient); a
// leading "mailto:" is dropped, as the scheme is not part of an address.
QString adresses(const QString &liste)
{
    static const QRegularExpression separateurs(QStringLiteral("[;,]"));
    QStringList encodees;
    for (QString adresse : liste.split(separateurs)) {
        adresse = adresse.trimmed();
        if (adresse.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
            adresse = adresse.mid(7).trimmed();
        if (!adresse.isEmpty())
            encodees << encode(adresse, "@");
    }
    return encodees.join(QLatin1Char(','));
}

// Line ends of a mail body as a mailto address carries them.
QString finsDeLigne(const QString &texte)
{
    QString t = texte;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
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
    QString requete;
    const auto ajouter = [&requete](const char *cle, const QString &valeur) {
        if (!valeur.isEmpty())
            requete += QLatin1Char(requete.isEmpty() ? '?' : '&') + QLatin1String(cle) + valeur;
    };
    ajouter("CC=", adresses(cc));
    ajouter("BCC=", adresses(bcc));
    ajouter("Subject=", encode(subject));
    ajouter("Body=", encode(body));
    if (!attachment.isEmpty())
        framework::frm_Message(QStringLiteral("&Attach / &Attachment pas supportés !"));
    ouvrir(QStringLiteral("mailto:") + adresses(to) + requete);
}

qint32 EnvoyerMailOutlook(const QString &to, const QString &cc, const QString &bcc, const QString &subject,
                          const QString &body, const QStringList &attachments)
{
    // The recipients, subject and body travel in one mailto address built
    // here, every value encoded; only the attachments go through xdg-email's
    // own option, which checks that each file exists.
    QString requete;
    const auto ajouter = [&requete](const char *cle, const QString &valeur) {
        if (!valeur.isEmpty())
            requete += QLatin1Char(requete.isEmpty() ? '?' : '&') + QLatin1String(cle) + valeur;
    };
    ajouter("cc=", adresses(cc));
    ajouter("bcc=", adresses(bcc));
    ajouter("subject=", encode(subject));
    ajouter("body=", encode(finsDeLigne(body)));
    const QString adresse = QStringLiteral("mailto:") + adresses(to) + requete;

    QStringList arguments{QStringLiteral("--utf8")};
    for (const QString &chemin : attachments)
        if (!chemin.isEmpty())
            arguments << QStringLiteral("--attach") << chemin;
    arguments << adresse;
    const QString programme = QStringLiteral("xdg-email");
    // Handed over and not waited for: a composer shows the mail in its own
    // window and may live on long after; a failure is said when it ends.
    if (!platform::desktopOpen(programme, arguments, false, direEchec(programme, adresse)).started) {
        framework::frm_Message(programme + QStringLiteral(" : ") + adresse, QString(), platform::MsgCritical);
        return ErreurCreationObjet;
    }
    return 0;
}

} // namespace printing
