// The object codes that the start-up loads from the system database: one
// global per object kind the programs name, each group x 100 + type (or the
// bare group number for a group), 0 when the system database has no row of
// that name.
//
// sys_Init fills them once, in a fixed order, right after the temporary
// folder is settled; CodesObjetsCharges tells that it ran. Other modules
// read CodeTraversesDormant, CodeTraversesOuvrant, CodePTB, CodeProfilPTB
// (member positions) and CodePoteauFictif (parameter lookups).
#pragma once

#include <QString>

namespace datalayer {

extern int CodeDormantsFrappe;         // "Dormants frappe"
extern int CodeDormantsCoulissant;     // "Dormants coulissant"
extern int CodeTraversesDormant;       // "Traverses dormant"
extern int CodeOuvrantsFrappe;         // "Ouvrants frappe"
extern int CodeOuvrantsCoulissant;     // "Ouvrants coulissant"
extern int CodeTraversesOuvrant;       // "Traverses ouvrant"
extern int CodeIntermediaires;         // "Intermediaires"
extern int CodeHabillages;             // "Habillages"
extern int CodeBTC;                    // "BTC"
extern int CodeProfilsComplementaires; // "Profils complementaires"
extern int CodeProfilsAccessoires;     // "Profils accessoires"
extern int CodeParclEtElarg;           // "Parcl. et Elarg."
extern int CodeJoints;                 // "Joints"
extern int CodeRemplissages;           // "Remplissages"
extern int CodeAccessoires;            // "Accessoires"
extern int CodeRenforts;               // "Renforts"
extern int CodeProfilsMurRideau;       // "Profils Mur rideau"
extern int CodePoteaux;                // "Poteaux"
extern int CodeProfilesVolet;          // "Profiles volet"
extern int CodeProfilesRemplissage;    // "Profiles remplissage"
extern int CodeStructures;             // "Structures"
extern int CodePTB;                    // "PTB"
extern int CodeDorTravNormal;          // "Dor Trav normal"
extern int CodeDorTravSansFeuillure;   // "Dor trav sans feuillure"
extern int CodeDorTravDisymetrique;    // "Dor Trav disymetrique"
extern int CodeDorTravRenforceINT;     // "Dor trav renforce INT"
extern int CodeDorTravRenforceEXT;     // "Dor trav renforce EXT"
extern int CodeDorTravVoletIntegre;    // "Dor trav volet integre"
extern int CodeOuvTravNormal;          // "Ouv trav normal"
extern int CodeOuvTravCoulissant;      // "Ouv trav coulissant"
extern int CodeOuvTravDisymetrique;    // "Ouv Trav disymetrique"
extern int CodeProfilComp;             // "Profil comp"
extern int CodeProfilAcc;              // "Profil acc"
extern int CodeAccessoire;             // "Accessoire"
extern int CodeAccessoireAvecDim;      // "Accessoire avec dim"
extern int CodeRenfort;                // "Renfort"
extern int CodeSeuil;                  // "Seuil"
extern int CodeChicane;                // "Chicane"
extern int CodeOuvMontantDeTete;       // "Ouv montant de tete"
extern int CodeOuvTraverseHauteBasse;  // "Ouv traverse haute basse"
extern int CodeReducteur;              // "Reducteur"
extern int CodeEpine;                  // "Epine"
extern int CodeClips;                  // "Clips"
extern int CodeRenfortExterieur;       // "Renfort Exterieur"
extern int CodeRenfortInterieur;       // "Renfort Interieur"
extern int CodeIsolateur;              // "Isolateur"
extern int CodeSerreur;                // "Serreur"
extern int CodeCapot;                  // "Capot"
extern int CodeCoffre;                 // "Coffre"
extern int CodeCoulisseSimple;         // "Coulisse simple"
extern int CodeCoulisseDouble;         // "Coulisse double"
extern int CodeCoffreVoletIntegre;     // "Coffre volet integre"
extern int CodeLame;                   // "Lame"
extern int CodeLameFinale;             // "Lame Finale"
extern int CodeAerateur;               // "Aerateur"
extern int CodeLatte;                  // "Latte"
extern int CodeLameJalousie;           // "Lame jalousie"
extern int CodeRempVitrage;            // "Remp vitrage"
extern int CodeRempPanneau;            // "Remp panneau"
extern int CodePoteauFictif;           // "ObjetPoteauFictif"
extern int CodeProfilLiaison;          // "Profil liaison"
extern int CodeProfilPTB;              // "Profil PTB"
extern int CodeProfilPTBCadre;         // "Profil PTB Cadre"

extern bool CodesObjetsCharges;

// Loads every code above by its name (sys_ObjetCode).
void sys_Init();

// The names sys_Init looks up, in its order.
QStringList objectCodeNames();

// Every code back to 0 (tests).
void resetObjectCodes();

} // namespace datalayer
