#pragma once

#include <functional>
#include <string>
#include <vector>

#include "catalogue/DataLink.h"

namespace fixture {

// A bound control stand-in: writes "<name>:<event>" to a shared log for every notice, and runs
// an optional action on some of them (a control that moves the view, refuses, or writes text).
class RecordingLink : public catalogue::DataLink {
public:
    RecordingLink(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name)), m_log(log) {}

    void recordChanged() override { record("recordChanged"); }
    void fieldChanged(int field) override { record("fieldChanged " + std::to_string(field)); }
    void stateChanged() override { record("stateChanged"); }
    void viewOpened() override {
        record("viewOpened");
        if (onOpened) onOpened();
    }
    void viewClosed() override { record("viewClosed"); }
    void updateRecord() override {
        record("updateRecord");
        if (onUpdate) onUpdate();
    }

    std::function<void()> onOpened;
    std::function<void()> onUpdate;

private:
    void record(const std::string& event) { m_log.push_back(m_name + ":" + event); }

    std::string m_name;
    std::vector<std::string>& m_log;
};

}  // namespace fixture
