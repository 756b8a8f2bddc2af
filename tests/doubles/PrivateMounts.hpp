#pragma once
// Runs a body in a forked child inside a mount namespace of its own (with a
// user namespace when not root), where it may bind and mount freely: nothing
// it mounts is seen outside, and everything goes when the child ends.
//
//   const auto run = inPrivateMounts([&] { ...; return failures; });
//   if (!run.entered) GTEST_SKIP() << run.text;
//   EXPECT_EQ(run.text, "");

#include <functional>
#include <string>

namespace zentrel::testing {

struct PrivateMountsRun {
    bool entered = false;  // whether the namespace could be made; if not, `text` says why
    std::string text;      // what the body answered: empty when all it checked held
};

[[nodiscard]] PrivateMountsRun inPrivateMounts(const std::function<std::string()>& body);

// Binds `from` onto `to` (a folder on a folder) inside the namespace; the error, or empty.
[[nodiscard]] std::string bindMount(const std::string& from, const std::string& to);
// Mounts a small file system in memory at `to`; the error, or empty.
[[nodiscard]] std::string memoryMount(const std::string& to, const std::string& options = "size=4m");

}  // namespace zentrel::testing
