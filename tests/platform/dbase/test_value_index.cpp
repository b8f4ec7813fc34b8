// The value index against a plain model through long runs of adds, moves between values and
// removals over many values, so that groups of one and of many, probe runs that wrap around
// the slot array and the closing of gaps after a removal are all exercised, for short values
// (kept in the index) and long ones (read back from the records).
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "platform/dbase/ValueIndex.h"

namespace {

using dbase::RecNo;

struct Model {
    std::vector<std::string> held{""};  // what each record holds now; index 0 unused
    std::map<std::string, std::set<RecNo>> groups;
};

// Each run either starts empty or starts from build() over a few thousand records (one in
// seven of them left out, as deleted records are), then goes on with adds, moves and removals.
TEST(ValueIndex, AgreesWithAModelThroughAddsMovesAndRemovals) {
    for (const bool built : {false, true})
        for (const auto& [prefix, distinct] :
             std::vector<std::pair<std::string, int>>{{"v", 3},
                                                      {"v", 40},
                                                      {"v", 3000},
                                                      {std::string(60, 'x'), 40},
                                                      {std::string(60, 'x'), 3000}}) {
            Model model;
            dbase::ValueIndex index([&model](RecNo recno, std::string&) -> std::string_view {
                return model.held[recno];
            });
            std::mt19937 random(static_cast<unsigned>(distinct));
            const auto valueFor = [&] { return prefix + std::to_string(random() % distinct); };
            if (built) {
                std::vector<RecNo> listed;
                for (RecNo recno = 1; recno <= 5000; ++recno) {
                    model.held.push_back(valueFor());
                    if (recno % 7 == 3) continue;
                    listed.push_back(recno);
                    model.groups[model.held.back()].insert(recno);
                }
                index.build(listed);
            }
            for (int step = 0; step < 20000; ++step) {
                const int kind = static_cast<int>(random() % 3);
                const RecNo count = static_cast<RecNo>(model.held.size() - 1);
                if (kind == 0 || count == 0) {
                    const std::string value = valueFor();
                    model.held.push_back(value);
                    index.add(value, count + 1);
                    model.groups[value].insert(count + 1);
                    continue;
                }
                const RecNo recno = static_cast<RecNo>(random() % count + 1);
                std::string& held = model.held[recno];
                const bool listed = model.groups.count(held) && model.groups[held].count(recno);
                if (listed) {
                    index.remove(held, recno);
                    model.groups[held].erase(recno);
                    if (model.groups[held].empty()) model.groups.erase(held);
                }
                if (kind == 1) {  // a rewrite to another value (or back in after a delete)
                    held = valueFor();
                    index.add(held, recno);
                    model.groups[held].insert(recno);
                }
            }
            for (int v = 0; v <= distinct; ++v) {
                const std::string value = prefix + std::to_string(v);
                const auto it = model.groups.find(value);
                const std::vector<RecNo> expected =
                    it == model.groups.end()
                        ? std::vector<RecNo>()
                        : std::vector<RecNo>(it->second.begin(), it->second.end());
                ASSERT_EQ(index.find(value), expected)
                    << (built ? "built, " : "") << distinct << " values, " << value.size()
                    << " bytes: " << value;
            }
        }
}

}  // namespace
