/*
 * Keeps a suite of settings in memory, loaded from a JSON file at construction and written back
 * whole after each change that alters it. load() sorts the file's entries into values_, or into
 * unknownEntries_ for forms it cannot decode, and save() writes both back. A damaged file sets
 * corrupt_; save() first moves it aside through setAside() and writes nothing while it cannot be
 * moved. value, set, remove, keys and the write-error readers take mutex_, under which save()
 * runs.
 */
#include "platform/settings/JsonFileDefaultsStore.hpp"

#include "platform/files/AtomicFile.hpp"
#include "platform/text/Base64.hpp"
#include "platform/text/BoundedJson.hpp"
#include "platform/text/Warnings.hpp"

#include <nlohmann/json.hpp>

#include <cerrno>

namespace zentrel::platform {

namespace {

using nlohmann::json;

// Settings are a flat object of small values; far deeper nesting is damage.
json parseSettings(const std::string& text) { return parseBoundedJson(text); }

// Settings are small; a file far larger than they ever grow is damage.
constexpr std::uint64_t kLongestSettings = std::uint64_t{64} * 1024 * 1024;

// Unsigned integers above INT64_MAX become reals, so 18446744073709551615 reads back as a double
// near 1.8e19; only an object holding just a "data" text that decodes as base64 becomes bytes, and
// arrays, nulls and other objects are kept as unknown entries.
std::optional<DefaultsValue> decodeValue(const json& value) {
    switch (value.type()) {
    case json::value_t::boolean:
        return value.get<bool>();
    case json::value_t::number_integer:
        return value.get<std::int64_t>();
    case json::value_t::number_unsigned: {
        auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT64_MAX)) return static_cast<double>(u);
        return static_cast<std::int64_t>(u);
    }
    case json::value_t::number_float:
        return value.get<double>();
    case json::value_t::string:
        return value.get<std::string>();
    case json::value_t::object:
        if (value.size() == 1 && value.contains("data") && value["data"].is_string()) {
            if (auto bytes = base64Decode(value["data"].get<std::string>())) return *bytes;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

json encodeValue(const DefaultsValue& value) {
    return std::visit(
        [](const auto& v) -> json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Bytes>) {
                // The inverse of decodeValue's object case, so bytes round-trip through the file.
                return json{{"data", base64Encode(v)}};
            } else {
                return json(v);
            }
        },
        value);
}

}  // namespace

JsonFileDefaultsStore::JsonFileDefaultsStore(std::filesystem::path file) : file_(std::move(file)) { load(); }

void JsonFileDefaultsStore::load() {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(file_, ec);
    // A missing file is no damage: the suite starts empty, corrupt_ stays false, and the first
    // save creates the file.
    if (!std::filesystem::exists(status)) return;
    // Read without following a link: a linked settings file is set aside as the link itself.
    auto text = readRegularFile(file_, kLongestSettings);
    if (!text) {
        corrupt_ = true;
        const auto why = std::filesystem::is_symlink(status) ? std::string("is a link") : std::string("could not be read");
        notice("The settings file " + file_.string() + " " + why + "; starting with empty settings");
        return;
    }
    json root = parseSettings(*text);
    // An array or a bare value at the top parses but is still no suite.
    if (root.is_discarded() || !root.is_object()) {
        corrupt_ = true;
        notice("The settings file " + file_.string() + " is damaged; starting with empty settings");
        return;
    }
    for (auto& [key, stored] : root.items()) {
        if (auto decoded = decodeValue(stored)) {
            values_.emplace(key, std::move(*decoded));
        } else {
            unknownEntries_.emplace(key, stored.dump());
        }
    }
}

std::optional<std::filesystem::path> JsonFileDefaultsStore::setAsideDamagedFile() {
    std::lock_guard lock(mutex_);
    return setAside();
}

std::optional<std::filesystem::path> JsonFileDefaultsStore::setAside() {
    if (!corrupt_) return std::nullopt;
    auto aside = file_;
    aside += ".corrupt";
    // Once the file has been moved, later calls report the same path without renaming again, since
    // file_ may by then hold newly written settings.
    if (corruptFileMoved_) return aside;
    // rename(2) moves the name itself: a link is set aside as the link, its target untouched.
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    // A failed rename counts only while the name still exists; once it is gone there is nothing
    // left to protect, so it is marked moved and none is returned.
    if (ec && std::filesystem::exists(std::filesystem::symlink_status(file_))) {
        writeFailure_ = ec;
        writeError_ = "Could not move the damaged settings file " + file_.string() + " aside: " + ec.message();
        warn(*writeError_ + "; settings are not saved");
        return std::nullopt;
    }
    corruptFileMoved_ = true;
    if (!ec) notice("The settings file " + file_.string() + " was set aside as " + aside.string());
    return ec ? std::nullopt : std::optional(aside);
}

void JsonFileDefaultsStore::save() {
    if (corrupt_ && !corruptFileMoved_) {
        (void)setAside();
        if (!corruptFileMoved_) return;  // kept as it is, and nothing written over it
    }
    json root = json::object();
    // The two maps never share a key, because load() puts each key in one of them and set() drops
    // the unknown entry of any key it stores.
    for (const auto& [key, text] : unknownEntries_) root[key] = json::parse(text);
    for (const auto& [key, value] : values_) root[key] = encodeValue(value);
    // Cleared so that an errno left by earlier calls is not reported as this write's cause; a
    // failure that leaves errno at zero is reported as EIO.
    errno = 0;
    // A new file renamed over the name: never written through a link put there since.
    writeError_ = writeFileAtomically(file_, root.dump(2) + "\n");
    writeFailure_ = writeError_ ? std::error_code(errno != 0 ? errno : EIO, std::generic_category()) : std::error_code();
    if (writeError_) warn(*writeError_);
}

std::optional<std::string> JsonFileDefaultsStore::lastWriteError() const {
    std::lock_guard lock(mutex_);
    return writeError_;
}

std::error_code JsonFileDefaultsStore::lastWriteFailure() const {
    std::lock_guard lock(mutex_);
    return writeFailure_;
}

std::optional<DefaultsValue> JsonFileDefaultsStore::value(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

void JsonFileDefaultsStore::set(std::string_view key, DefaultsValue value) {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    // Storing an equal value of the same type skips the write; true and 1 are different
    // alternatives of the variant, so they count as a change.
    if (found != values_.end() && found->second == value) return;
    values_.insert_or_assign(std::string(key), std::move(value));
    unknownEntries_.erase(std::string(key));
    save();
}

void JsonFileDefaultsStore::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    // Both maps are erased, and the file is rewritten only when either of them held the key.
    bool removed = values_.erase(std::string(key)) + unknownEntries_.erase(std::string(key)) > 0;
    if (removed) save();
}

std::vector<std::string> JsonFileDefaultsStore::keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> result;
    // Unknown entries are not listed, though they stay in the file.
    for (const auto& [key, value] : values_) result.push_back(key);
    return result;
}

}  // namespace zentrel::platform
