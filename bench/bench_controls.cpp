// Speed of the title list and a drop-down over 100,000 films: painting the rows in sight,
// stepping a page, an incremental search that finds nothing (the longest: every title is
// looked at), and opening a 30-row drop-down. Smooth means well inside a 16 ms frame for the
// paint, the page step and the opening; the search miss is the one that reads every title.
// The reference paints the same rows from texts already in memory.
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchTables.h"
#include "bench/WidgetsBench.h"
#include "catalogue/TableView.h"
#include "catalogue/controls/ControlText.h"
#include "catalogue/controls/DBLookupComboBox.h"
#include "catalogue/controls/DBLookupListBox.h"
#include "catalogue/controls/LookupRows.h"

namespace {

constexpr int kFilms = 100'000;

struct Catalogue {
    bench::TempDir dir;
    std::string dbf = bench::writeFilmTable(dir.path(), kFilms);
    catalogue::TableView films{"Table2", "DataSource2", dir.path(), "Filme.DBF", true};
};

Catalogue& catalogueOf100kFilms() { return bench::keptForTheRun<Catalogue>(); }

// The title list as the window lays it out: 313 x 634, Arial 11 px bold.
struct TitleList {
    catalogue::DBLookupListBox list;
    explicit TitleList(catalogue::TableView& films) : list(films.dataSource(), "TITULO") {
        QFont font("Arial");
        font.setPixelSize(11);
        font.setBold(true);
        list.setFont(font);
        list.setColors(QColor(128, 0, 0), Qt::yellow);
        list.resize(313, 634);
        list.show();
    }
    ~TitleList() { list.unbind(); }
};

void press(QWidget& widget, Qt::Key key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void BM_TitleListPaint(benchmark::State& state) {
    Catalogue& c = catalogueOf100kFilms();
    c.films.open();
    TitleList t(c.films);
    c.films.moveToRow(kFilms / 2);
    QImage image(t.list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        t.list.viewport()->render(&image);
        benchmark::ClobberMemory();
    }
    state.counters["rows"] = t.list.visibleRows();
}
BENCHMARK(BM_TitleListPaint)->Unit(benchmark::kMillisecond);

void BM_Reference_PaintRowsFromMemory(benchmark::State& state) {
    Catalogue& c = catalogueOf100kFilms();
    c.films.open();
    TitleList t(c.films);
    const int rows = t.list.visibleRows();
    std::vector<QString> texts;
    for (int row = 0; row < rows; ++row)
        texts.push_back(QString::fromStdString(c.films.rowText(kFilms / 2 + row, "TITULO")));
    catalogue::LookupRows looks = catalogue::LookupRows::fromPalette(t.list);
    QImage image(t.list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    const int height = t.list.rowHeight();
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setFont(t.list.font());
        for (int row = 0; row < rows; ++row)
            looks.paintRow(painter, QRect(0, row * height, image.width(), height),
                           texts[size_t(row)], row == 3, false);
        painter.end();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Reference_PaintRowsFromMemory)->Unit(benchmark::kMillisecond);

void BM_TitleListPageDown(benchmark::State& state) {
    Catalogue& c = catalogueOf100kFilms();
    c.films.open();
    TitleList t(c.films);
    press(t.list, Qt::Key_Home);
    for (auto _ : state) {
        press(t.list, Qt::Key_PageDown);
        if (c.films.currentRow() == kFilms - 1) press(t.list, Qt::Key_Home);
    }
}
BENCHMARK(BM_TitleListPageDown)->Unit(benchmark::kMillisecond);

void BM_TitleListSearchMiss(benchmark::State& state) {
    Catalogue& c = catalogueOf100kFilms();
    c.films.open();
    TitleList t(c.films);
    qint64 now = 0;
    t.list.setClock([&now] { return now += 5000; });  // every key starts a new search
    for (auto _ : state) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_NumberSign, Qt::NoModifier, "#");
        QApplication::sendEvent(&t.list, &event);
    }
}
BENCHMARK(BM_TitleListSearchMiss)->Unit(benchmark::kMillisecond);

// The same over 300,000 films.
void BM_TitleListSearchMiss300k(benchmark::State& state) {
    bench::TempDir dir;
    bench::writeFilmTable(dir.path(), 300'000);
    catalogue::TableView films{"Table2", "DataSource2", dir.path(), "Filme.DBF", true};
    films.open();
    TitleList t(films);
    qint64 now = 0;
    t.list.setClock([&now] { return now += 5000; });
    for (auto _ : state) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_NumberSign, Qt::NoModifier, "#");
        QApplication::sendEvent(&t.list, &event);
    }
}
BENCHMARK(BM_TitleListSearchMiss300k)->Unit(benchmark::kMillisecond);

// The floor of that search: the same 300,000 titles laid end to end in one array of 40-byte
// fields, compared with the same case-folded prefix test, no view, no list, no engine.
void BM_Reference_SearchFlatTitles300k(benchmark::State& state) {
    constexpr std::size_t kWidth = 40;
    std::vector<char> titles(300'000 * kWidth, ' ');
    for (std::size_t n = 0; n < 300'000; ++n) {
        const std::string title = "Filme n\xFAmero " + std::to_string(n + 1);
        std::copy(title.begin(), title.end(), titles.begin() + n * kWidth);
    }
    const std::string folded = catalogue::foldCase("#");
    for (auto _ : state) {
        std::ptrdiff_t hit = -1;
        for (std::size_t n = 0; n < 300'000 && hit < 0; ++n) {
            std::string_view title(titles.data() + n * kWidth, kWidth);
            title = title.substr(0, title.find_last_not_of(' ') + 1);
            if (catalogue::startsWithFolded(title, folded)) hit = static_cast<std::ptrdiff_t>(n);
        }
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_Reference_SearchFlatTitles300k)->Unit(benchmark::kMillisecond);

void BM_DropDownOpen30Rows(benchmark::State& state) {
    Catalogue& c = catalogueOf100kFilms();
    c.films.open();
    catalogue::DBLookupComboBox picker(c.films.dataSource(), "TITULO", 30);
    picker.resize(313, 23);
    picker.show();
    for (auto _ : state) {
        picker.dropDown();
        picker.closeUp();
    }
    picker.unbind();
}
BENCHMARK(BM_DropDownOpen30Rows)->Unit(benchmark::kMillisecond);

}  // namespace
