// Mail and shell routines through the desktop opener (see MailRoutines.h).
#include "printing/engine/MailRoutines.h"

#include "framework/forms/MessageBox.h"
#include "platform/os/DesktopOpener.h"
#include "platform/os/MessageSink.h"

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

// The addresses of a list, split at the "," and ";" between them and never
// at one inside a quoted display name ("Dupont, Jo" <jo@x.be>), an angle
// address or a comment, as mail addresses are written (RFC 5322); a "\"
// inside quotes or a comment escapes the next character.
QStringList separerAdresses(const QString &liste)
{
    QStringList adresses;
    QString courante;
    bool guillemets = false;
    bool chevrons = false;
    int commentaires = 0;
    for (qsizetype i = 0; i < liste.size(); ++i) {
        const QChar c = liste[i];
        if (guillemets || commentaires > 0) {
            courante += c;
            if (c == QLatin1Char('\\') && i + 1 < liste.size())
                courante += liste[++i];
            else if (guillemets)
                guillemets = c != QLatin1Char('"');
            else if (c == QLatin1Char('('))
                ++commentaires; // comments nest
            else if (c == QLatin1Char(')'))
                --commentaires;
            continue;
        }
        if (!chevrons && (c == QLatin1Char(',') || c == QLatin1Char(';'))) {
            adresses << courante;
            courante.clear();
            continue;
        }
        courante += c;
        if (c == QLatin1Char('"'))
            guillemets = true;
        else if (c == QLatin1Char('('))
            commentaires = 1;
        else if (c == QLatin1Char('<'))
            chevrons = true;
        else if (c == QLatin1Char('>'))
            chevrons = false;
    }
    adresses << courante;
    return adresses;
}

// A list of addresses as the recipients of a mailto address: split as
// above, each address (display name included) percent-encoded but for its
// "@", joined by ",". A "?", "&", "=" or "," inside an address is then part
// of that address and can never start a header of its own (an attachment, a
// hidden recipient) or another recipient; a leading "mailto:" is dropped, as
// the scheme is not part of an address.
QString adresses(const QString &liste)
{
    QStringList encodees;
    for (QString adresse : separerAdresses(liste)) {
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
