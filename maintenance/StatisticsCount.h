#pragma once

#include <string>
#include <vector>

namespace catalogue {
class RecordView;
}

// The counts behind the statistics panel, over record views.
namespace maintenance {

// How many films of the walked view have each style, and how many films were walked.
struct StyleTally {
    std::vector<int> counts;  // one per style, in the order the styles were given
    int films = 0;

    // The total of films: the sum of the counts, in order.
    int total() const;
    // Films whose style is none of those given (a different spelling, a blank, another style).
    int others() const { return films - total(); }
};

// Walks `films` from its first record to its end and counts, for each of `styles`
// (Windows-1252), the records whose ESTILO equals it byte for byte. The view's current rows are
// walked, so a filter in force limits the count.
//
// As a walk by first() and next(): the move to the first record completes a pending change
// (a changed film is stored) and the view is left on its last record with its end flag set.
// The rows are read in place rather than by moving to each, so the view's bound controls hear
// of two moves instead of one per film. A closed view, or a view without ESTILO when it holds
// a record, throws the view's error; nothing is counted then and the view stays on its first
// record.
StyleTally countStyles(catalogue::RecordView& films, const std::vector<std::string>& styles);

// The number of records of `view` from its first to its end; it is left on its last record
// with its end flag set, as a walk by first() and next() leaves it. A closed view throws.
int countRecords(catalogue::RecordView& view);

}  // namespace maintenance
