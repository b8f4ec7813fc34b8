/*
 * Passes the command line and standard streams to runTool, returning its status.
 */
#include <iostream>

#include "tools/dbf/Tool.h"

int main(int argc, char** argv) { return dbftool::runTool(argc, argv, std::cout, std::cerr); }
