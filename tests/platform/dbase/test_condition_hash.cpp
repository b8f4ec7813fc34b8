// A lone equality is answered by a scan of the stored bytes or from the engine's hash of the
// field's values; it must answer exactly what evaluating the condition on every record answers,
// whoever changed the file.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dbase/Condition.h"
#include "platform/dbase/StringConstant.h"
#include "platform/dbase/Table.h"
#include "tests/platform/dbase/test_sql_fixture.h"

namespace dbase {
namespace {

using testing::Row;

const std::vector<std::string> kProbes = {"Ana",     "ana",   "ANA",   "Ana ", "O'Hara", "Bia",
                                          "",        " ",     "Z\xE9", "Ze",   "Novo",   "Velho",
                                          "Apagado", "Filho", "Outro", "x"};

// select() with `text` against a scan of every live record through matches(): the same
// records, in stored order, each once.
void expectSelectAgreesWithScan(Table& table, const std::vector<RecNo>& live,
                                const std::vector<Record>& records, const std::string& text,
                                const std::string& when) {
    const auto condition = Condition::parse(text);
    const auto bound = condition->bind(table.fields());
    ASSERT_TRUE(bound->equalities()) << text;  // the equality path: hashes or byte scan
    std::vector<RecNo> scanned;
    for (std::size_t i = 0; i < live.size(); ++i) {
        const auto& values = records[i].values;
        if (bound->matches([&](int f) { return std::string_view(values.at(f)); }))
            scanned.push_back(live[i]);
    }
    EXPECT_EQ(table.select(condition.get()), scanned) << when << ": " << text;
}

// For every probe, on both fields, the lone equality; for pairs of probes, equalities joined by
// or on one field and on both (a record holding both values, or one value in both fields, is
// listed once), as the consultation by actor joins its six fields.
void expectHashAgreesWithScan(Table& table, const std::string& when) {
    const auto live = table.select(nullptr);
    std::vector<Record> records;
    for (RecNo r : live) records.push_back(table.read(r));
    for (const char* field : {"NOME", "outro"}) {
        for (const auto& probe : kProbes) {
            const std::string text = std::string(field) + " = " + stringConstant(probe);
            ASSERT_TRUE(Condition::parse(text)->bind(table.fields())->singleEquality());
            expectSelectAgreesWithScan(table, live, records, text, when);
        }
    }
    for (const auto& a : kProbes) {
        for (const auto& b : {kProbes[0], kProbes[4], kProbes[7], kProbes[9], kProbes[12]}) {
            const std::string ca = stringConstant(a), cb = stringConstant(b);
            for (const std::string& text :
                 {"NOME = " + ca + " or NOME = " + cb, "NOME = " + ca + " or OUTRO = " + ca,
                  "(outro = " + cb + " or NOME = " + ca + ") or (NOME = " + cb + ")"})
                expectSelectAgreesWithScan(table, live, records, text, when);
        }
    }
}

// Runs `work` in a child process, as another program would change the file.
void inAnotherProcess(const std::function<void()>& work) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        int status = 0;
        try {
            work();
        } catch (...) {
            status = 1;
        }
        _exit(status);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's write failed";
}

Record named(Table& table, const std::string& nome, const std::string& outro) {
    Record r = table.blankRecord();
    r.values.at(0) = nome;
    r.values.at(1) = outro;
    return r;
}

class HashAgreesWithScan : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = m_dir.file("Lista.DBF");
        testing::writeCharTable(m_path, {{"NOME", 20}, {"OUTRO", 10}},
                                {Row{{"Ana", "x"}}, Row{{"ana", "Ana"}}, Row{{"O'Hara", ""}},
                                 Row{{"Apagado", "x"}, true}, Row{{"Ana", "Bia"}},
                                 Row{{"Z\xE9", "Ze"}}, Row{{"", "Outro"}}});
    }

    testing::ScratchDir m_dir;
    std::string m_path;
};

TEST_F(HashAgreesWithScan, AfterThisProcessWrites) {
    auto table = Table::open(m_path);
    expectHashAgreesWithScan(*table, "as stored");

    table->append(named(*table, "Novo", "Ana"));
    table->append(named(*table, "Ana", "Novo"));
    expectHashAgreesWithScan(*table, "after appends");

    table->rewrite(1, named(*table, "Velho", "x"));  // "Ana" leaves NOME, "Velho" arrives
    table->rewrite(5, named(*table, "ANA", "Ze"));
    expectHashAgreesWithScan(*table, "after rewrites");

    table->markDeleted(3);  // O'Hara
    table->markDeleted(8);  // the first appended
    expectHashAgreesWithScan(*table, "after deletes");

    // A second view of the file in this process, opened afresh, writes too.
    {
        auto other = Table::open(m_path);
        expectHashAgreesWithScan(*other, "reopened");
        other->append(named(*other, "Bia", "Velho"));
        other->rewrite(2, named(*other, "O'Hara", "Ana"));
    }
    auto reopened = Table::open(m_path);
    expectHashAgreesWithScan(*reopened, "reopened after another view's writes");
    reopened.reset();
    table.reset();

    Table::emptyFile(m_path);
    table = Table::open(m_path);
    EXPECT_TRUE(table->select(nullptr).empty());
    expectHashAgreesWithScan(*table, "after emptying");
    table->append(named(*table, "Ana", "Ana"));
    expectHashAgreesWithScan(*table, "after emptying and appending");
}

TEST_F(HashAgreesWithScan, AfterAnotherProcessWrites) {
    auto table = Table::open(m_path);
    expectHashAgreesWithScan(*table, "as stored");
    const auto hashFor = [&](Table& t, const char* value) {
        const auto c = Condition::parse(std::string("NOME = ") + stringConstant(value));
        return t.select(c.get());
    };

    // Appends: the size and the count change.
    inAnotherProcess([&] {
        auto t = Table::open(m_path);
        t->append(named(*t, "Filho", "Ana"));
        t->append(named(*t, "Ana", "Filho"));
    });
    table->refresh();
    expectHashAgreesWithScan(*table, "after another process appended");
    EXPECT_EQ(hashFor(*Table::open(m_path), "Filho"), std::vector<RecNo>{8});

    // A rewrite in place and a delete: only the modification time changes.
    inAnotherProcess([&] {
        auto t = Table::open(m_path);
        t->rewrite(1, named(*t, "Velho", "x"));
        t->markDeleted(5);
    });
    table->refresh();
    expectHashAgreesWithScan(*table, "after another process rewrote and deleted");
    EXPECT_EQ(hashFor(*Table::open(m_path), "Ana"), std::vector<RecNo>{9});

    // Emptied and refilled to the same count and size: new names, same shape of file.
    table.reset();
    inAnotherProcess([&] {
        Table::emptyFile(m_path);
        auto t = Table::open(m_path);
        for (const char* n : {"x", "Bia", "Novo", "O'Hara", "Bia", "Ze", "ANA", "Ana", "Outro"})
            t->append(named(*t, n, n));
    });
    table = Table::open(m_path);
    expectHashAgreesWithScan(*table, "after another process emptied and refilled");
    EXPECT_EQ(hashFor(*table, "Bia"), (std::vector<RecNo>{2, 5}));

    // A program of another kind rewrites the file whole, same length and count.
    testing::writeCharTable(m_path, {{"NOME", 20}, {"OUTRO", 10}},
                            {Row{{"Novo", "x"}}, Row{{"Novo", "Ana"}}, Row{{"Velho", ""}},
                             Row{{"Apagado", "x"}}, Row{{"Bia", "Bia"}}, Row{{"Ze", "Ze"}},
                             Row{{"Bia", "Outro"}}, Row{{"Ana", ""}}, Row{{"", ""}, true}});
    table->refresh();
    expectHashAgreesWithScan(*table, "after the file was rewritten whole");
    EXPECT_EQ(hashFor(*Table::open(m_path), "Bia"), (std::vector<RecNo>{5, 7}));
}

}  // namespace
}  // namespace dbase
