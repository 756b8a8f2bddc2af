/*
 * Stands in for the workspace with a public list of applications that tests fill through add() and
 * inspect afterwards. terminate() records every call before deciding: pids in `refusing` get false
 * and never reach onTerminate, while others run the hook, if set, and get true.
 */
#pragma once
// A workspace of made-up running applications that records each quit request
// and answers as told.

#include "services/processes/Workspace.hpp"

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace zentrel::testing {

class FakeWorkspace final : public services::Workspace {
public:
    [[nodiscard]] std::vector<services::RunningApplication> runningApplications() const override {
        return applications;
    }
    bool terminate(const services::RunningApplication& application, bool force) override {
        requests.emplace_back(application.processIdentifier, force);
        if (refusing.contains(application.processIdentifier)) return false;
        if (onTerminate) onTerminate(application.processIdentifier, force);
        return true;
    }

    void add(std::int32_t pid, std::string name, std::string appID, bool isActive = false, bool ofThisSession = true) {
        services::RunningApplication application;
        application.processIdentifier = pid;
        application.localizedName = std::move(name);
        application.appID = std::move(appID);
        // The icon is derived from the pid, so pid 42 gets "icon-42" and applications can be told
        // apart by icon.
        application.icon = "icon-" + std::to_string(pid);
        application.isActive = isActive;
        application.isOfThisSession = ofThisSession;
        applications.push_back(std::move(application));
    }

    std::vector<services::RunningApplication> applications;
    std::vector<std::pair<std::int32_t, bool>> requests;  // pid, force
    std::set<std::int32_t> refusing;
    std::function<void(std::int32_t pid, bool force)> onTerminate;
};

}  // namespace zentrel::testing
