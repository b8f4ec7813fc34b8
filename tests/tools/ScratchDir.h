#pragma once

#include "tests/support/TempDir.h"

// A fresh folder under the system's temporary folder, removed with everything in it.
using ScratchDir = testsupport::TempDir;
