/*
 * Builds the filter text the film table is narrowed with: the name becomes one comparison through
 * dbase::stringConstant, and the view mode chooses which field or fields it is attached to.
 */
#include "consultation/NameCondition.h"

#include <stdexcept>

#include "catalogue/CatalogueTables.h"
#include "catalogue/ViewMode.h"
#include "platform/dbase/StringConstant.h"

namespace consultation {

namespace field = catalogue::tables::field;

std::string nameCondition(int viewMode, const std::string& name) {
    const std::string equals = " = " + dbase::stringConstant(name);
    switch (viewMode) {
        case catalogue::viewmode::kByActor: {
            std::string condition;
            for (const std::string_view actor : catalogue::tables::kActorFields) {
                // Empty only on the first pass, so no separator leads or trails: fields A and B
                // give "A = x or B = x".
                if (!condition.empty()) condition += " or ";
                condition += std::string(actor) + equals;
            }
            return condition;
        }
        case catalogue::viewmode::kByDirector:
            return std::string(field::DIRETOR) + equals;
        case catalogue::viewmode::kByStyle:
            return std::string(field::ESTILO) + equals;
        case catalogue::viewmode::kByStudio:
            return std::string(field::ESTUDIO) + equals;
    }
    // A mode without a case leaves the switch and ends here.
    throw std::logic_error("no consultation by name in view mode " + std::to_string(viewMode));
}

}  // namespace consultation
