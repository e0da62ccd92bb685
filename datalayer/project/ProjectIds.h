// New ids and counters of the project database and the checks that keep a
// site's new clients and projects inside its id block.
//
// Each "new" routine reads a maximum with one query (Null counting as 0) and
// returns maximum + 1; nothing is reserved, so a writer that collides with
// another station takes a fresh value and tries again. The checks only check:
// when the next id would leave the block they show "Too many client ! " or
// "Too many project ! " with that id in a plain message box and end the
// program. Lots from 9,000,000 up and items from 10000 up are reserved and
// never counted; item 32767 stands for the project itself.
#pragma once

#include <QtGlobal>

namespace datalayer {

qint32 sai_NouvelIdLot();              // highest lot id below 9,000,000 + 1
qint32 sai_NouveauCompteurElevation(); // highest lIdCompteur + 1
qint32 sai_NouvelIdClassement();       // highest tbl_Classement.Id + 1

// The next client id of the site (SiteIdMin..SiteIdMax) must fit in its block.
void sai_VerifieIdClientSite();
// The same for projects; `special` looks at the special projects
// (999,000,001 to 999,999,999) and checks nothing.
void sai_VerifieIdProjetSite(bool special);
// The next client or project id below 1,000,000 must fit.
void pub_CheckMaxClient();
void pub_CheckMaxProjet();

// The next item number of a project: highest number below 10000 + 1 (1 for
// a project without items). A project of dossier type 3 numbers its items
// together with its siblings (the projects of the same parent), so the
// number is the highest over the project and its siblings + 1. 10000 means
// that no number is left (9999 is taken).
int sai_NouveauNumeroElevation(qint32 idProjet);

} // namespace datalayer
