/*
 * Counts a view's current rows by index between a first() and a last(), either per style or as a
 * plain record total.
 */
#include "maintenance/StatisticsCount.h"

#include <numeric>

#include "catalogue/CatalogueTables.h"
#include "catalogue/RecordView.h"

namespace maintenance {

int StyleTally::total() const { return std::accumulate(counts.begin(), counts.end(), 0); }

StyleTally countStyles(catalogue::RecordView& films, const std::vector<std::string>& styles) {
    namespace field = catalogue::tables::field;
    films.first();
    StyleTally tally;
    tally.counts.assign(styles.size(), 0);
    const int rows = films.rowCount();
    for (int row = 0; row < rows; ++row) {
        const std::string style = films.rowText(row, field::ESTILO);
        for (size_t i = 0; i < styles.size(); ++i) {
            if (style == styles[i]) {
                ++tally.counts[i];
                // The first match ends the search, so a film counts once even if a style is given
                // twice; the later entry stays 0.
                break;
            }
        }
    }
    tally.films = rows;
    films.last();
    return tally;
}

int countRecords(catalogue::RecordView& view) {
    view.first();
    const int records = view.rowCount();
    view.last();
    return records;
}

}  // namespace maintenance
