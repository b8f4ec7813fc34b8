/*
 * Gives the table tests their input files and their Python runs, handing most of the work to
 * testsupport. DbfImage and dbt4Image fill a TableBuilder and return its finished bytes, which
 * writeAll can put on disk. havePythonPeers probes for the modules without failing a test, while
 * runPython turns a failing script into a test failure, so the probe belongs first.
 */
#include "DbaseTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/text/Windows1252.h"
#include "tests/support/ProcessRun.h"

namespace dbtest {

std::string readAll(const std::string& path) { return testsupport::readFileBytes(path); }

void writeAll(const std::string& path, const std::string& bytes) {
    testsupport::writeFileBytes(path, bytes);
}

void copyFile(const std::string& from, const std::string& to) {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    // copy_file gives a new copy the source's permissions, so a copy of a read-only file would
    // refuse later writes; the owner's rights are added to those already there.
    std::filesystem::permissions(
        to, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perm_options::add);
}

bool havePythonPeers() {
    // Being static, the import check starts Python once per test process and later calls reuse the
    // answer.
    static const bool present = testsupport::runPython("import dbf, dbfread", {}).exitCode == 0;
    return present;
}

std::string runPython(const std::string& script, const std::vector<std::string>& args) {
    const testsupport::ProcessResult python = testsupport::runPython(script, args);
    if (python.exitCode != 0) {
        ADD_FAILURE() << "python failed (" << python.exitCode << "):\n" << python.err;
        return {};
    }
    return python.out;
}

std::string toUtf8(const std::string& windows1252) { return text::windows1252ToUtf8(windows1252); }

int DbfImage::recordLength() const {
    // The count starts at 1 for the deletion flag, which precedes the fields: lengths 35 and 8
    // give 44.
    int length = 1;
    for (const auto& f : fields) length += f.length;
    return length;
}

std::string DbfImage::bytes() const {
    testsupport::TableBuilder table(version, driverId, fields);
    table.setDriverName(driverName);
    table.setLastUpdate(124, 1, 15);
    // `deleted` may be shorter than `records`; records past its end are written as live.
    for (std::size_t r = 0; r < records.size(); ++r)
        table.addRawRecord(records[r], r < deleted.size() && deleted[r]);
    return table.tableBytes();
}

std::string dbt4Image(const std::vector<std::string>& memos, std::uint32_t blockSize,
                      std::vector<std::uint32_t>* blocks) {
    testsupport::TableBuilder table(0x8B, 0, {});
    table.setMemoBlockSize(static_cast<int>(blockSize));
    for (const auto& memo : memos) {
        const std::uint32_t block = table.addMemo(memo);
        if (blocks) blocks->push_back(block);
    }
    return table.memoBytes();
}

}  // namespace dbtest
