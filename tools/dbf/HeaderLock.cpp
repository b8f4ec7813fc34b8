/*
 * Opens a table for writing and takes its header lock, which lasts as long as the object.
 */
#include "tools/dbf/HeaderLock.h"

#include <chrono>
#include <thread>

#include "platform/dbase/Env.h"
#include "platform/dbase/LockOffsets.h"
#include "tools/dbf/FileFault.h"

namespace dbftool {
namespace {

constexpr int kAttempts = 10;
constexpr auto kPause = std::chrono::milliseconds(50);

}  // namespace

HeaderLock::HeaderLock(const std::string& path) : m_file(dbase::Env::posix().open(path)) {
    if (!m_file->writable())
        throw fileFault(path, "não foi possível abrir para escrita (somente leitura)");
    // Ten tries with a 50 ms pause after each give another process about half a second to finish.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (m_file->tryLock(dbase::lockOffsets::header(), 1)) return;
        std::this_thread::sleep_for(kPause);
    }
    throw ToolError("Tabela bloqueada por outro usuário. Tabela: " + path);
}

}  // namespace dbftool
