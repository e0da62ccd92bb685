// Existence tests on the project database (true when at least one row
// matches) and the test whether an item sits in a lot past a given state.
//
// Names are compared as quoted literals, so a name holding a quote, ";",
// "[", "]" or "order by" is found like any other. None of these shows a
// message; database errors reach the caller.
#pragma once

#include <QString>

namespace datalayer {

bool sai_ClientADossiers(qint32 idClient, int typeDossier);
// A project of the client with dossier type 2 has an item with that number.
bool sai_ClientAElevationDossier(qint32 idClient, int idElevation);
// Another client (a different IdClient) has that name.
bool sai_ClientNomEnDouble(const QString &name, qint32 idClient);
bool sai_ProjetExiste(qint32 idProjet);
// Some project has it as its parent.
bool sai_ProjetAEnfants(qint32 idProjet);
// Another project (a different IdProjet) has that name.
bool sai_ProjetNomEnDouble(const QString &name, qint32 idProjet);
bool sai_ProjetADetails(qint32 idProjet);
// A detail line of kind "R" or "A" of the project uses the description id.
bool sai_DescriptionUtiliseeProjet(qint32 idProjet, qint32 idDesc);
bool sai_LotExiste(qint32 idLot);
bool sai_LotNomExiste(const QString &name, int lotType);
bool sai_ElevationExiste(qint32 idProjet, int idElevation);
bool sai_ElevationNomExiste(qint32 idProjet, const QString &name);
// Another item of the project (a different counter) has that name.
bool sai_ElevationNomEnDouble(const QString &name, qint32 idProjet, qint32 compteur);

// True when the item (every item of the project when idElevation <= 0) is
// assigned to some lot and, for a state other than 0, when one of its lots
// has a state greater than `etat`.
bool sai_ElevationDansLot(qint32 idProjet, int idElevation, int etat);

} // namespace datalayer
