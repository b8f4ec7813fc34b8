#pragma once

#include "catalogue/ViewError.h"

namespace catalogue {

// A value that cannot be converted to a field's type: text that is not a number for a numeric
// field ("'abc' não é um valor de ponto flutuante válido"), or a number for a text field
// ("Campo 'TITULO' não é numérico"). Nothing has been stored when it is thrown. Bound controls
// catch it to put the focus back on the offending edit.
class ConversionError : public ViewError {
public:
    using ViewError::ViewError;
};

}  // namespace catalogue
