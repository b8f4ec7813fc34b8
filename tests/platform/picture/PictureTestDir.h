#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>

#include "platform/picture/PictureError.h"
#include "platform/picture/PictureLoader.h"

namespace fixtures {

// A test with a temporary folder for its picture files.
class PictureTestDir : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    std::string at(const std::string& name) const {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }

    // The text of the PictureError that loading `path` throws ("" when it loads).
    static std::string failureOf(const std::string& path, QSize shownSize = QSize()) {
        try {
            picture::loadPicture(path, shownSize);
        } catch (const picture::PictureError& error) {
            return error.what();
        }
        return "";
    }

    static std::string jpegError(int code) { return "JPEG error #" + std::to_string(code); }

    QTemporaryDir m_dir;
};

}  // namespace fixtures
