/*
 * Writes the text files of a fake /proc tree under a root folder, so that code parsing /proc can
 * be pointed at it. Every writer goes through write(), which creates missing parent folders and
 * replaces the file whole, so calling addProcess or writeMeminfo again overwrites what was there.
 * Process folders are named by pid. removeProcess deletes one with everything below it, and
 * addProcess clears a process's old links before making new ones.
 */
#include "doubles/FakeProcTree.hpp"

#include <fstream>
#include <stdexcept>

namespace zentrel::testing {

FakeProcTree::FakeProcTree(std::filesystem::path root) : root_(std::move(root)) {
    // An existing root is kept as it is; create_directories only creates what is missing.
    std::filesystem::create_directories(root_);
}

void FakeProcTree::write(const std::filesystem::path& relative, const std::string& contents) const {
    const auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    // trunc makes a rewrite replace the whole file, so a shorter second write leaves nothing of
    // the first behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    // A stream that failed to open or to write throws, so a test stops at once rather than reading
    // a missing or cut-short file.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void FakeProcTree::writeMeminfo(const std::vector<std::pair<std::string, std::int64_t>>& kilobytes) {
    std::string text;
    // Example: {{"MemTotal", 16000}} gives "MemTotal:       16000 kB".
    for (const auto& [name, value] : kilobytes) text += name + ":       " + std::to_string(value) + " kB\n";
    write("meminfo", text);
}

void FakeProcTree::writeStat(const std::vector<std::uint64_t>& cpuTicks, int processors) {
    std::string text = "cpu ";
    // Each value is prefixed by a space, so the aggregate line has two spaces after "cpu": {10, 0,
    // 5} gives "cpu  10 0 5".
    for (auto ticks : cpuTicks) text += " " + std::to_string(ticks);
    text += "\n";
    // Only the aggregate line takes the caller's ticks; every per-processor line carries the same
    // fixed ones.
    for (int i = 0; i < processors; ++i) text += "cpu" + std::to_string(i) + " 1 0 1 10 0 0 0 0 0 0\n";
    text += "intr 12345 0 0\nctxt 987654\nbtime 1700000000\nprocesses 4242\n";
    write("stat", text);
}

void FakeProcTree::addProcess(const Process& process) {
    const std::string folder = std::to_string(process.pid);
    // Fields 3 to 24 of the format: state, ppid, pgrp, session, tty, tpgid,
    // flags, four fault counts, utime, stime, cutime, cstime, priority, nice,
    // threads, itrealvalue, starttime, vsize, rss.
    write(folder + "/stat", std::to_string(process.pid) + " (" + process.name + ") " + process.state + " " +
                                std::to_string(process.parentPid) + " " + std::to_string(process.pid) +
                                " 1 0 -1 4194304 100 0 0 0 " + std::to_string(process.userTicks) + " " +
                                std::to_string(process.systemTicks) + " 0 0 20 0 1 0 " +
                                std::to_string(process.startTicks) + " 123456789 " +
                                std::to_string(process.residentPages) + " 18446744073709551615 0 0 0\n");
    // statm's second field repeats residentPages, so it agrees with rss in stat.
    write(folder + "/statm", "30141 " + std::to_string(process.residentPages) + " 800 10 0 2000 0\n");
    write(folder + "/comm", process.name + "\n");
    write(folder + "/cmdline", process.commandLine);
    write(folder + "/environ", process.environment);
    write(folder + "/sessionid", process.sessionId);
    write(folder + "/cgroup", "0::" + process.controlGroup + "\n");
    std::filesystem::create_directories(root_ / folder / "ns");
    // remove reports false without failing when no link exists yet; clearing first keeps
    // create_symlink from throwing when a pid is added again.
    std::filesystem::remove(root_ / folder / "ns/pid");
    std::filesystem::create_symlink(process.pidNamespace, root_ / folder / "ns/pid");
    std::filesystem::remove(root_ / folder / "root");
    if (!process.root.empty()) std::filesystem::create_directory_symlink(process.root, root_ / folder / "root");
}

void FakeProcTree::removeProcess(std::int32_t pid) { std::filesystem::remove_all(root_ / std::to_string(pid)); }

std::string FakeProcTree::commandLineOf(const std::vector<std::string>& arguments) {
    std::string line;
    for (const auto& argument : arguments) {
        line += argument;
        // Each argument, the last included, ends with a NUL, so {"ls", "-l"} gives "ls\0-l\0", six
        // bytes.
        line += '\0';
    }
    return line;
}

}  // namespace zentrel::testing
