/*
 * Runs the binary named by the FILMOTECA_DBF_TOOL macro, passing the arguments unchanged.
 */
#include "tests/tools/ToolRun.h"

ProcessResult runTool(const std::vector<std::string>& args) {
    return runProcess(FILMOTECA_DBF_TOOL, args);
}
