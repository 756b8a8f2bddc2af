#pragma once
// A session D-Bus service file ("NAME.service" in a "dbus-1/services"
// folder): the bus name it answers to and the command its Exec runs when
// that name is called. Desktop entries that are D-Bus activatable and the
// services no entry owns are both read here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentrel::services {

struct DBusServiceFile {
    std::string name;                  // the bus name, as written
    std::vector<std::string> command;  // the words of its Exec

    // Reads the "D-BUS Service" group; nullopt when there is none, or no
    // Exec, or an Exec a shell could not split.
    [[nodiscard]] static std::optional<DBusServiceFile> parse(std::string_view text);
};

}  // namespace zentrel::services
