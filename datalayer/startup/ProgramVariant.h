// Which of the three child programs links the data layer.
//
// Foliopress, Lotcourier and Tariffeed share this library but differ in four
// places: only Foliopress reads the price-calculation precision at start-up,
// only Foliopress opens all nineteen indexed tables of the parameter database
// (the others stop after the fourteenth), Lotcourier and Tariffeed give a
// shorter joined text for the decor variables 500 and 501, and only Tariffeed
// writes its databases (prices into the parameter database): the other two
// open theirs read-only, so that a run that only reads never writes a
// journal or a log back into them. Each program's
// main() calls setProgramVariant() before z_InitApplication(); the library
// reads the choice through Variant and never tests a program name itself.
#pragma once

#include <QString>

namespace datalayer {

enum class Program { Foliopress, Lotcourier, Tariffeed };

struct ProgramVariant {
    Program program = Program::Foliopress;
    QString name;                         // program name, for messages and tests
    bool readsPricePrecision = true;      // start-up reads "E_Prix_Caclul_Precision"
    int parameterTables = 19;             // indexed table opens of the parameter database
    bool decorJoinedIsColourOnly = false; // variables 500/501 joined: "DC" text alone
    bool writesDatabases = false;         // parameter, project, fabrication, miscellaneous opened writable
};

// The variant of a program.
ProgramVariant variantOf(Program program);

// The running program's variant; Foliopress's until a program sets its own.
extern ProgramVariant Variant;

void setProgramVariant(Program program);

// Back to Foliopress (tests).
void resetProgramVariant();

} // namespace datalayer
