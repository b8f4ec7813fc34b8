/*
 * Runs the command line from end to end. dispatch answers help itself; otherwise it finds the
 * command in kCommands, checks the argument count against that entry and calls its function. A
 * command's own return value becomes the exit status, and runTool turns exceptions into a message
 * and a status.
 */
#include "tools/dbf/Tool.h"

#include <functional>
#include <string_view>

#include "platform/dbase/DbfError.h"
#include "tools/dbf/Commands.h"
#include "tools/dbf/ToolError.h"
#include "tools/dbf/UsageError.h"

namespace dbftool {
namespace {

constexpr int kAnyNumber = -1;

struct Command {
    std::string_view name;
    int minArguments;
    int maxArguments;  // kAnyNumber: no limit
    std::function<int(const Arguments&, std::ostream&, std::ostream&)> run;
};

// Gives a command that takes no error stream the three-parameter shape `run` expects. F is a
// template argument, so each command gets its own plain function.
template <int (*F)(const Arguments&, std::ostream&)>
int withoutErr(const Arguments& args, std::ostream& out, std::ostream&) {
    return F(args, out);
}

// The counts leave out the command name: "set" needs 3, the file, the record and at least one
// assignment. Since dispatch enforces them, commands can index their required arguments.
const Command kCommands[] = {
    {"info", 1, 1, withoutErr<infoCommand>},
    {"dump", 1, 1, withoutErr<dumpCommand>},
    {"check", 1, 1, checkCommand},
    {"repair", 1, 1, withoutErr<repairCommand>},
    {"append", 2, kAnyNumber, withoutErr<appendCommand>},
    {"set", 3, kAnyNumber, withoutErr<setCommand>},
    {"delete", 2, 2, withoutErr<deleteCommand>},
    {"empty", 1, 1, withoutErr<emptyCommand>},
    {"import", 2, 2, withoutErr<importCommand>},
    {"pack", 1, 1, packCommand},
};

constexpr std::string_view kUsage =
    "Uso: filmoteca-dbf COMANDO ARQUIVO [ARGUMENTOS]\n"
    "  info ARQUIVO                          nível, página de código, campos e registros\n"
    "  dump ARQUIVO                          registros não excluídos em CSV (UTF-8)\n"
    "  check ARQUIVO                         verifica cabeçalho, tamanho, campos e memos\n"
    "  repair ARQUIVO                        corrige a contagem de registros (guarda uma cópia)\n"
    "  append ARQUIVO CAMPO=VALOR...         acrescenta um registro\n"
    "  set ARQUIVO REGISTRO CAMPO=VALOR...   altera campos de um registro\n"
    "  delete ARQUIVO REGISTRO               marca um registro como excluído\n"
    "  empty ARQUIVO                         remove todos os registros\n"
    "  import ARQUIVO CSV                    acrescenta as linhas de um CSV (UTF-8) cuja\n"
    "                                        primeira linha nomeia os campos\n"
    "  pack ARQUIVO                          remove os registros excluídos e os blocos de\n"
    "                                        memo sem uso (guarda uma cópia)\n"
    "Registros contam a partir de 1, excluídos incluídos. Valores em UTF-8.\n";

// The reference stays valid because it points into the static table.
const Command& commandNamed(std::string_view name) {
    for (const auto& c : kCommands) {
        if (c.name == name) return c;
    }
    throw UsageError("comando desconhecido \"" + std::string(name) + "\"");
}

int dispatch(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    if (argc < 2) throw UsageError("falta o comando");
    const std::string_view name = argv[1];
    // Tested before the lookup, as help has no entry in kCommands; further arguments are ignored.
    if (name == "help" || name == "--help" || name == "-h") {
        out << kUsage;
        return 0;
    }
    const Command& command = commandNamed(name);
    // The argc test above guarantees that argv + 2 doesn't pass the end; with argc 2 the list is
    // empty.
    const Arguments args(argv + 2, argv + argc);
    const int count = static_cast<int>(args.size());
    if (count < command.minArguments ||
        (command.maxArguments != kAnyNumber && count > command.maxArguments))
        throw UsageError("número errado de argumentos para \"" + std::string(name) + "\"");
    return command.run(args, out, err);
}

}  // namespace

int runTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    try {
        return dispatch(argc, argv, out, err);
    } catch (const UsageError& e) {
        err << "filmoteca-dbf: " << e.what() << "\n" << kUsage;
        return 2;
    } catch (const ToolError& e) {
        err << e.what() << '\n';
    } catch (const dbase::DbfError& e) {
        err << e.what() << '\n';
    } catch (const std::exception& e) {
        err << "Erro: " << e.what() << '\n';
    }
    // Reached only after one of the handlers that don't return; a finished command has already
    // returned its own status.
    return 1;
}

}  // namespace dbftool
