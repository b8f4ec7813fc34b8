#include "consultation/NameCondition.h"

#include <stdexcept>

#include "platform/dbase/StringConstant.h"

namespace consultation {

std::string nameCondition(int viewMode, const std::string& name) {
    const std::string constant = dbase::stringConstant(name);
    switch (viewMode) {
        case 2: {
            std::string condition;
            for (const char* field : {"ATOR1", "ATOR2", "ATOR3", "ATOR4", "ATOR5", "ATOR6"}) {
                if (!condition.empty()) condition += " or ";
                condition += std::string(field) + " = " + constant;
            }
            return condition;
        }
        case 3:
            return "DIRETOR = " + constant;
        case 4:
            return "ESTILO = " + constant;
        case 5:
            return "ESTUDIO = " + constant;
    }
    throw std::logic_error("no consultation by name in view mode " + std::to_string(viewMode));
}

}  // namespace consultation
