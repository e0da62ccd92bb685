// Mail and shell routines: a document or address opened by the desktop, a
// mailto address handed to the desktop's mail handler, and a mail with
// attachments handed to the desktop's mail composer.
//
// Every start goes through the desktop opener (platform/os/DesktopOpener.h):
// xdg-open and xdg-email with an argument list, nothing passed through a
// shell. Callers: documents and windows of the suite's other programs.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace printing {

// Opens the target (a path or an address) with the desktop's application
// for it; nothing for an empty target. A helper that cannot be started is
// said at once; one that finds no application for the target is said when
// it ends (from the event loop).
void OuvrirDocumentShell(QWidget *fenetre, const QString &cible);

// Opens "mailto:" + to with the non-empty parts CC, BCC, Subject and Body as
// its query. Values are percent-encoded, so an "&", "?" or "#" in a subject
// or body stays in it; to, cc and bcc are lists of addresses separated by
// ";" or "," (not one inside a quoted display name, an angle address or a
// comment), each taken as an address only. Attachments cannot travel in a
// mailto address: a non-empty one is said and left out.
void EnvoyerMailto(QWidget *fenetre, const QString &to, const QString &cc, const QString &bcc, const QString &subject,
                   const QString &body, const QString &attachment);

// Hands the mail and its attachments to the desktop's mail composer
// (xdg-email) and returns at once, without waiting for the composer: 0 when
// xdg-email started, 429 (cannot create the mail application), said, when
// it cannot be run. Recipients, subject and body travel as one mailto
// address built here (addresses as for EnvoyerMailto), attachments as
// xdg-email's --attach. A hand-over that fails later (an attachment missing,
// no composer available) is said when xdg-email ends, from the event loop.
qint32 EnvoyerMailOutlook(const QString &to, const QString &cc, const QString &bcc, const QString &subject,
                          const QString &body, const QStringList &attachments);

} // namespace printing
