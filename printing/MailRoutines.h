// Mail and shell routines: a document or address opened by the desktop, a
// mailto address handed to the desktop's mail handler, and a mail with
// attachments handed to the desktop's mail composer.
//
// Every start goes through the desktop opener (platform/DesktopOpener.h):
// xdg-open and xdg-email with an argument list, nothing passed through a
// shell. Callers: documents and windows of the suite's other programs.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace printing {

// Opens the target (a path or an address) with the desktop's application
// for it; nothing for an empty target. A helper that cannot be started is
// said.
void OuvrirDocumentShell(QWidget *fenetre, const QString &cible);

// Opens "mailto:" + to with the non-empty parts CC, BCC, Subject and Body as
// its query. Values are percent-encoded, so an "&", "?" or "#" in a subject
// or body stays in it. Attachments cannot travel in a mailto address: a
// non-empty one is said and left out.
void EnvoyerMailto(QWidget *fenetre, const QString &to, const QString &cc, const QString &bcc, const QString &subject,
                   const QString &body, const QString &attachment);

// Hands the mail and its attachments to the desktop's mail composer
// (xdg-email) and waits for the hand-over. 0 when the composer took it;
// 429 (cannot create the mail application) when xdg-email cannot be run;
// otherwise xdg-email's exit status (1 bad arguments, 2 an attachment
// missing, 3 no composer available, 4 the composer failed).
qint32 EnvoyerMailOutlook(const QString &to, const QString &cc, const QString &bcc, const QString &subject,
                          const QString &body, const QStringList &attachments);

} // namespace printing
