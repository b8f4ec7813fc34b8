// The messages of failing view operations: the view's own, prefixed with its component name, and
// the field and engine messages, without prefix. Each failure leaves the view as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "catalogue/Catalogue.h"
#include "catalogue/ViewError.h"
#include "platform/dbase/DbfError.h"
#include "tests/catalogue/DbfFixture.h"

namespace {

using catalogue::Catalogue;
using catalogue::RecordView;

// The four texts carry no component name; each case joins it in front, so "Table2: " + kClosed is
// the whole expected message. The comparison is exact, so accents and spacing count.
const std::string kClosed = "Não é possível realizar esta operação em um arquivo fechado";
const std::string kReadOnly = "Não é possível modificar um arquivo somente de leitura";
const std::string kNotEditing = "Arquivo não está em modo de edição ou inserção";
const std::string kEmpty = "Não é possível realizar esta operação em um arquivo vazio";

// Cases are built before any test runs, when no catalogue exists yet. That is why the view and the
// operation are stored as functions: the test calls them later with the catalogue of its own
// fixture.
struct MessageCase {
    // Becomes the last part of the test's name through the lambda at the end of the suite, so it
    // must be unique and hold only letters, digits or underscores.
    const char* name;
    std::function<RecordView&(Catalogue&)> view;
    // With false the operation meets a closed view, with true a freshly opened one in Browsing.
    bool open;
    std::function<void(RecordView&)> operation;
    std::string message;
};

class ViewMessage : public ::testing::TestWithParam<MessageCase> {
protected:
    // Must stay above the catalogue: members are built in order and destroyed in reverse, so the
    // directory exists before the catalogue takes its path and outlives it.
    fixture::FixtureCatalogue dir;
    Catalogue cat{dir.path()};
};

// The reference values are taken after the optional open, so only a change made by the operation
// itself counts. Only ViewError is caught; an error of another type escapes and fails the test,
// which also pins the type of the exception.
TEST_P(ViewMessage, IsExactAndLeavesTheStateAlone) {
    RecordView& view = GetParam().view(cat);
    if (GetParam().open) view.open();
    const RecordView::State before = view.state();
    const int rowBefore = view.currentRow();
    try {
        GetParam().operation(view);
        FAIL() << "no error";
    } catch (const catalogue::ViewError& error) {
        EXPECT_EQ(error.what(), GetParam().message);
    }
    EXPECT_EQ(view.state(), before);
    EXPECT_EQ(view.currentRow(), rowBefore);
}

// These give tables and queries the same return type, RecordView&, so that one case type serves
// both kinds of view.
RecordView& films(Catalogue& c) { return c.Table2; }
RecordView& stamp(Catalogue& c) { return c.Table5; }
RecordView& actorsByName(Catalogue& c) { return c.Query1; }

// Several cases also fix which check wins when more than one applies. Posting on a closed view
// reports the missing edit, not the closed file. Assigning to a query reports the missing edit
// too, not the read-only file. A field named on a closed view is not found at all, so
// AssignOnClosedView gets the field message although the view is neither open nor editing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewMessage,
    ::testing::Values(
        MessageCase{"FirstClosed", films, false, [](RecordView& v) { v.first(); },
                    "Table2: " + kClosed},
        MessageCase{"NextClosed", films, false, [](RecordView& v) { v.next(); },
                    "Table2: " + kClosed},
        MessageCase{"LastClosedQuery", actorsByName, false, [](RecordView& v) { v.last(); },
                    "Query1: " + kClosed},
        MessageCase{"EditClosed", films, false, [](RecordView& v) { v.edit(); },
                    "Table2: " + kClosed},
        MessageCase{"AppendClosed", films, false, [](RecordView& v) { v.append(); },
                    "Table2: " + kClosed},
        MessageCase{"DeleteClosed", films, false, [](RecordView& v) { v.remove(); },
                    "Table2: " + kClosed},
        MessageCase{"LocateClosed", films, false,
                    [](RecordView& v) { v.locate("TITULO", "Casablanca"); }, "Table2: " + kClosed},
        MessageCase{"EditQuery", actorsByName, true, [](RecordView& v) { v.edit(); },
                    "Query1: " + kReadOnly},
        MessageCase{"AppendQuery", actorsByName, true, [](RecordView& v) { v.append(); },
                    "Query1: " + kReadOnly},
        MessageCase{"DeleteQuery", actorsByName, true, [](RecordView& v) { v.remove(); },
                    "Query1: " + kReadOnly},
        MessageCase{"PostBrowsing", films, true, [](RecordView& v) { v.post(); },
                    "Table2: " + kNotEditing},
        MessageCase{"PostClosed", films, false, [](RecordView& v) { v.post(); },
                    "Table2: " + kNotEditing},
        MessageCase{"AssignBrowsing", films, true,
                    [](RecordView& v) { v.setFieldText("TITULO", "x"); }, "Table2: " + kNotEditing},
        MessageCase{"AssignNumberBrowsing", films, true,
                    [](RecordView& v) { v.setFieldNumber("numero", 1); }, "Table2: " + kNotEditing},
        MessageCase{"AssignQuery", actorsByName, true,
                    [](RecordView& v) { v.setFieldText("NOME", "x"); }, "Query1: " + kNotEditing},
        MessageCase{"DeleteEmpty", stamp, true, [](RecordView& v) { v.remove(); },
                    "Table5: " + kEmpty},
        MessageCase{"UnknownField", films, true, [](RecordView& v) { v.fieldText("XYZ"); },
                    "Campo 'XYZ' não encontrado"},
        MessageCase{"UnknownFieldAsNumber", films, true,
                    [](RecordView& v) { v.fieldNumber("Nota"); }, "Campo 'Nota' não encontrado"},
        MessageCase{"FieldOfClosedView", films, false, [](RecordView& v) { v.fieldText("TITULO"); },
                    "Campo 'TITULO' não encontrado"},
        MessageCase{"AssignOnClosedView", films, false,
                    [](RecordView& v) { v.setFieldText("TITULO", "x"); },
                    "Campo 'TITULO' não encontrado"},
        MessageCase{"LocateUnknownField", films, true, [](RecordView& v) { v.locate("XYZ", "x"); },
                    "Campo 'XYZ' não encontrado"}),
    [](const auto& info) { return std::string(info.param.name); });

class EngineMessages : public ::testing::Test {
protected:
    fixture::FixtureCatalogue dir;
    Catalogue cat{dir.path()};
};

TEST_F(EngineMessages, MissingFilePassesThroughWithoutPrefixAndLeavesTheViewClosed) {
    // The catalogue has already been built at this point, so the error can only come from open().
    std::filesystem::remove(dir.file("Diretor.DBF"));
    try {
        cat.Table3.open();
        FAIL() << "opened a missing file";
    } catch (const dbase::DbfError& error) {
        const std::string message = error.what();
        // rfind with position 0 looks at the start of the text only, so this fails just when the
        // message begins with the component name.
        EXPECT_NE(message.rfind("Table3", 0), 0u) << message;
        EXPECT_NE(message.find("Diretor.DBF"), std::string::npos) << message;
    }
    EXPECT_FALSE(cat.Table3.isOpen());
}

// The query reads the style file as well, so it cannot open without it. remove() does not complain
// about a name that is absent: a misspelt file name, including the case of its extension where the
// file system minds it, would leave the file in place and make the throw check fail.
TEST_F(EngineMessages, MissingStyleTableFailsItsQueryWhichStaysClosed) {
    std::filesystem::remove(dir.file("Estilo.dbf"));
    EXPECT_THROW(cat.Query3.open(), dbase::DbfError);
    EXPECT_FALSE(cat.Query3.isOpen());
}

}  // namespace
