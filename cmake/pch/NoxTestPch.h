// The precompiled header of the test programs (cmake/NoxFolder.cmake): the
// libraries' one, plus GoogleTest and what the tests' fixtures use most.
#pragma once

#include "NoxPch.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
