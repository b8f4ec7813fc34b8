#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/dbase/Env.h"

namespace dbftool {

// The tool's commands. Each takes the arguments after its name (the table's file first),
// writes what it has to say to `out` and returns the exit status. Faults are thrown:
// UsageError for a wrong command line, ToolError and dbase::DbfError for the rest.
using Arguments = std::vector<std::string>;

// Level, version byte, code page, update date, record count and fields, from the raw header.
int infoCommand(const Arguments& args, std::ostream& out);
// Every live record as CSV in UTF-8, after a row of field names.
int dumpCommand(const Arguments& args, std::ostream& out);
// "OK" and 0 for a sound table; 1 and the faults (on `err`) otherwise.
int checkCommand(const Arguments& args, std::ostream& out, std::ostream& err);
// checkCommand's work on the table `name`, found and read through `env`.
int checkTable(const std::string& name, dbase::Env& env, std::ostream& out, std::ostream& err);
// Sets the header count to the whole records present, after keeping a copy of the file.
int repairCommand(const Arguments& args, std::ostream& out);
int appendCommand(const Arguments& args, std::ostream& out);
int setCommand(const Arguments& args, std::ostream& out);
int deleteCommand(const Arguments& args, std::ostream& out);
int emptyCommand(const Arguments& args, std::ostream& out);

}  // namespace dbftool
