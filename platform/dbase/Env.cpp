#include "platform/dbase/Env.h"

#include "platform/dbase/PosixEnv.h"
#include "platform/dbase/TableCache.h"

namespace dbase {

Env::Env() : m_tables(std::make_unique<TableCache>(*this)) {}

Env::~Env() = default;

Env& Env::posix() {
    static PosixEnv env;
    return env;
}

}  // namespace dbase
