#pragma once

#include <stdexcept>
#include <string>

namespace catalogue {

// The record views' error type. Its message is exactly the text the user sees (UTF-8): either
// "<component>: <text>" for a view's own refusals ("Table2: Arquivo não está em modo de edição
// ou inserção"), or a text about a single field without prefix ("Campo 'XYZ' não encontrado").
// The engine's dbase::DbfError passes through the views unchanged and is not wrapped in this.
class ViewError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace catalogue
