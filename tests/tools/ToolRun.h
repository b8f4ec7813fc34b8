#pragma once

#include <string>
#include <vector>

#include "tests/support/ProcessRun.h"
#include "tests/tools/ScratchDir.h"

using testsupport::ProcessResult;
using testsupport::runProcess;
using testsupport::runPython;

// Runs the filmoteca-dbf tool under test.
ProcessResult runTool(const std::vector<std::string>& args);
