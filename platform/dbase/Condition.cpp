/*
 * Parses the text into a tree and keeps both together in one shared, read-only condition.
 */
#include "platform/dbase/Condition.h"

#include "platform/dbase/ConditionParser.h"
#include "platform/dbase/ParsedCondition.h"

namespace dbase {

std::shared_ptr<const Condition> Condition::parse(std::string_view text) {
    return std::make_shared<ParsedCondition>(std::string(text), ConditionParser::parse(text));
}

}  // namespace dbase
