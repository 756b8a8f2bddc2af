/*
 * Implements PrivacyCookieStore. Discovery walks the table's Safari stores, each Chromium-family
 * user-data folder's profile folders and each Firefox profile folder, and turns a readable store
 * that holds tracker hosts, or one a browser is using, into a CookieProfile. Every store path must
 * pass isStoreInsideHome before it is read or changed, so a path that is not a regular file or
 * resolves outside the resolved home is skipped or refused. SQLite stores go through
 * sqliteProfile, which asks storeUse whether a browser holds the store before opening it. The
 * removals then either rewrite Safari's file atomically or delete rows through
 * SQLiteCookieDatabase.
 */
#include "scanners/privacy/PrivacyCookieStore.hpp"

#include "platform/files/AtomicFile.hpp"
#include "platform/files/FileNames.hpp"
#include "platform/text/Localization.hpp"
#include "platform/text/LosslessText.hpp"
#include "platform/text/Warnings.hpp"
#include "scanners/privacy/BinaryCookieFile.hpp"
#include "scanners/privacy/FirefoxProfilesIni.hpp"
#include "scanners/privacy/PrivacyScanner.hpp"
#include "scanners/privacy/RunningBrowser.hpp"

#include <filesystem>
#include <set>
#include "scanners/privacy/PrivacySweepError.hpp"
#include "scanners/privacy/SQLiteCookieDatabase.hpp"
#include "scanners/privacy/TrackerHosts.hpp"

#include <filesystem>
#include <stdexcept>

namespace zentrel::scanners {

namespace {

using model::BrowserKind;

// Joined to the home by chromiumProfiles to find a browser's user-data folder from its relative
// folder.
constexpr std::string_view kApplicationSupport = "Library/Application Support";
constexpr std::string_view kSafariProfileName = "Safari";
// Where a Chromium-family profile keeps its store: current versions, then older ones.
constexpr std::string_view kChromiumStores[] = {"Network/Cookies", N_("Cookies")};

// Firefox gets its own table layout; every other kind, Safari included, gets the Chromium one,
// though only the SQLite paths ask for a layout.
CookieTableLayout layoutFor(BrowserKind browser) {
    return browser == BrowserKind::firefox ? kFirefoxCookieTable : kChromiumCookieTable;
}

// "Default" must match exactly, and the prefix includes the space, so "Profile 1" matches while
// "Profiles" or "System Profile" do not.
bool isChromiumProfileFolder(std::string_view name) { return name == "Default" || name.starts_with("Profile "); }

}  // namespace

// Builds the macOS host table for this home and delegates, so both constructors fill the same
// fields.
PrivacyCookieStore::PrivacyCookieStore(const platform::FileSystem& fileSystem, std::string home,
                                       std::chrono::milliseconds busyTimeout)
    : PrivacyCookieStore(fileSystem, platform::HostTable::macos(platform::HostLayout::forHome(home, {})),
                         busyTimeout) {}

PrivacyCookieStore::PrivacyCookieStore(const platform::FileSystem& fileSystem, const platform::HostTable& table,
                                       std::chrono::milliseconds busyTimeout)
    : fileSystem_(fileSystem),
      home_(table.home),
      safariStores_(table.safariCookieStores),
      firefoxProfileFolders_(table.firefoxProfileFolders),
      firefoxProfilesListed_(table.firefoxProfilesListed),
      busyTimeout_(busyTimeout) {
    // A raw browser name the model does not know is dropped without a warning; the rest keep the
    // table's order.
    for (const auto& [raw, userData] : table.chromiumBrowsers) {
        if (auto browser = model::browserKindFromRaw(raw)) chromiumBrowsers_.emplace_back(*browser, userData);
    }
}

// Only chrome, arc and edge have a folder here; chromium and brave get nothing, just as safari and
// firefox.
std::optional<std::string_view> PrivacyCookieStore::chromiumFolder(BrowserKind browser) {
    switch (browser) {
        case BrowserKind::chrome:
            return "Google/Chrome";
        case BrowserKind::arc:
            return "Arc/User Data";
        case BrowserKind::edge:
            return "Microsoft Edge";
        case BrowserKind::safari:
        case BrowserKind::firefox:
        case BrowserKind::chromium:
        case BrowserKind::brave:
            break;
    }
    return std::nullopt;
}

std::string PrivacyCookieStore::homePath(std::string_view relative) const {
    return platform::appendingPathComponent(home_, relative);
}

// Both sides are resolved before comparing. The "/" appended to the home keeps a sibling such as
// "/home/u2" from passing for the home "/home/u". A missing or non-regular path, or one of the two
// that cannot be resolved, gives false.
bool PrivacyCookieStore::isStoreInsideHome(const std::string& path) const {
    const auto attributes = fileSystem_.attributes(path);
    if (!attributes || !attributes->isRegularFile()) return false;
    const auto realHome = fileSystem_.realPath(home_);
    const auto realStore = fileSystem_.realPath(path);
    if (!realHome || !realStore) return false;
    // A home that already ends in "/", such as "/", is used as it is.
    const std::string prefix = realHome->ends_with('/') ? *realHome : *realHome + "/";
    return realStore->starts_with(prefix);
}

// A store whose attributes cannot be read reports 0 bytes instead of failing the listing.
std::int64_t PrivacyCookieStore::fileSize(const std::string& path) const {
    const auto attributes = fileSystem_.attributes(path);
    return attributes ? attributes->size : 0;
}

// Safari first, then the Chromium browsers in the table's order, then Firefox; nothing is sorted
// or merged.
std::vector<PrivacyCookieStore::CookieProfile> PrivacyCookieStore::allProfiles() const {
    std::vector<CookieProfile> profiles = safariProfiles();
    for (const auto& [browser, userData] : chromiumBrowsers_) {
        for (auto& profile : chromiumProfilesIn(browser, userData)) profiles.push_back(std::move(profile));
    }
    for (auto& profile : firefoxProfiles()) profiles.push_back(std::move(profile));
    return profiles;
}

// Safari stores are never asked about use, so their profiles are never busy. A store that cannot
// be read yields no hosts and so no trackers, and is skipped like one without trackers.
std::vector<PrivacyCookieStore::CookieProfile> PrivacyCookieStore::safariProfiles() const {
    std::vector<CookieProfile> profiles;
    for (const auto& path : safariStores_) {
        if (!isStoreInsideHome(path)) continue;
        const auto cookies = readBinaryCookieHosts(path);
        auto trackers = trackerHosts(cookies);
        if (trackers.empty()) continue;
        const auto count = trackerCookieCount(cookies);
        auto perDomain = cookiesPerHost(trackers, cookies);
        profiles.push_back({BrowserKind::safari, std::string(kSafariProfileName), path, std::move(trackers), count,
                            fileSize(path), false, std::move(perDomain)});
    }
    return profiles;
}

std::vector<PrivacyCookieStore::CookieProfile> PrivacyCookieStore::chromiumProfiles(BrowserKind browser,
                                                                                   std::string_view folder) const {
    // Resolves the folder under the home's "Library/Application Support" and lists it like any
    // user-data folder.
    return chromiumProfilesIn(browser, platform::appendingPathComponent(homePath(kApplicationSupport), folder));
}

std::vector<PrivacyCookieStore::CookieProfile> PrivacyCookieStore::chromiumProfilesIn(BrowserKind browser,
                                                                                     const std::string& base) const {
    std::vector<CookieProfile> profiles;
    // An empty base is never listed; a base that cannot be listed yields no profiles.
    const auto names = base.empty() ? std::nullopt : fileSystem_.contentsOfDirectory(base);
    if (!names) return profiles;
    for (const auto& name : *names) {
        if (!isChromiumProfileFolder(name)) continue;
        // Both store locations are tried for each profile folder, so a folder that still holds the
        // older store beside the current one can yield two profiles.
        for (auto relative : kChromiumStores) {
            const std::string store = platform::appendingPathComponent(base, name) + "/" + std::string(relative);
            if (!isStoreInsideHome(store)) continue;
            if (auto profile = sqliteProfile(browser, name, store)) profiles.push_back(std::move(*profile));
        }
    }
    return profiles;
}

// Without a listing every entry of the folder is a candidate, files included; firefoxProfiles
// later drops those without a "cookies.sqlite". With a listing, "profiles.ini" is read up to 1 <<
// 20 = 1048576 bytes, and a missing file gives empty text and so no profiles.
std::vector<PrivacyCookieStore::ListedProfile> PrivacyCookieStore::listedFirefoxProfiles(const std::string& base) const {
    std::vector<ListedProfile> profiles;
    if (!firefoxProfilesListed_) {
        for (const auto& name : fileSystem_.contentsOfDirectory(base).value_or(std::vector<std::string>{}))
            profiles.push_back({name, platform::appendingPathComponent(base, name), {}});
        return profiles;
    }
    std::set<std::string> seen;
    for (const auto& profile : firefoxProfilesOfIni(fileSystem_.readFile(base + "/profiles.ini", 1 << 20).value_or(""))) {
        // Any path containing "..", even inside a name such as "a..b", is skipped.
        if (profile.path.empty() || profile.path.find("..") != std::string::npos) continue;
        // "./a.default", "a.default/" and "a.default" name one folder, listed once.
        auto folder = std::filesystem::path(profile.isRelative ? platform::appendingPathComponent(base, profile.path)
                                                               : profile.path)
                          .lexically_normal();
        // Normalizing "base/a.default/" keeps the trailing separator and leaves an empty filename;
        // its parent is "base/a.default" itself.
        if (!folder.has_filename()) folder = folder.parent_path();
        // A path that normalizes to a bare root has no filename and is skipped, as is every later
        // entry naming a folder already listed.
        if (folder.filename().empty() || !seen.insert(folder.string()).second) continue;
        profiles.push_back({folder.filename().string(), folder.string(), profile.name});
    }
    return profiles;
}

// Each base's listed profiles are checked in order; those without a regular "cookies.sqlite" are
// dropped quietly, while one lying outside the home is dropped with a warning.
std::vector<PrivacyCookieStore::CookieProfile> PrivacyCookieStore::firefoxProfiles() const {
    std::vector<CookieProfile> profiles;
    std::set<std::string> seen;  // a folder reached from two places is one profile
    for (const auto& base : firefoxProfileFolders_) {
        if (base.empty()) continue;
        for (const auto& [name, folder, title] : listedFirefoxProfiles(base)) {
            const std::string store = folder + "/cookies.sqlite";
            const auto attributes = fileSystem_.attributes(store);
            if (!attributes || !attributes->isRegularFile()) continue;
            if (!isStoreInsideHome(store)) {
                platform::warn(platform::localizedFormat("Skipped the Firefox profile %@ (%@): it lies outside the home folder",
                                                         {platform::escapedInvalidUtf8(name), platform::escapedInvalidUtf8(folder)}));
                continue;
            }
            // Deduplication uses the resolved store path, falling back to the path as built, so a
            // profile reached from two bases counts once.
            if (!seen.insert(fileSystem_.realPath(store).value_or(store)).second) continue;
            if (auto profile = sqliteProfile(BrowserKind::firefox, name, store)) {
                // Without a name from "profiles.ini" the title is empty, which leaves the field as
                // it was.
                if (title != name) profile->title = title;
                profiles.push_back(std::move(*profile));
            }
        }
    }
    return profiles;
}

// Unlike "profiles.ini", the whole file is read with no size limit.
std::vector<std::string> PrivacyCookieStore::readBinaryCookieHosts(const std::string& path) const {
    auto contents = fileSystem_.readFile(path);
    if (!contents) return {};
    return BinaryCookieFile(std::move(*contents)).cookieHosts();
}

std::optional<PrivacyCookieStore::CookieProfile> PrivacyCookieStore::sqliteProfile(BrowserKind browser,
                                                                                  std::string profileName,
                                                                                  const std::string& storePath) const {
    // A missing store is not asked about use. A busy profile carries no hosts, a count of 0 and
    // the other computer the lock names, if any.
    if (const auto use = fileSystem_.exists(storePath) ? storeUse(storePath) : StoreUse{}; use.inUse) {
        return CookieProfile{.browser = browser, .profileName = std::move(profileName), .storePath = storePath,
                             .storeSizeBytes = fileSize(storePath), .isBusy = true, .busyOnHost = use.otherHost};
    }
    // A database that stays locked past the busy timeout also gives a busy profile, but with no
    // other host; any other failure gives no profile.
    const auto read = SQLiteCookieDatabase(layoutFor(browser), busyTimeout_).readHosts(storePath);
    if (read.status == CookieStoreHosts::Status::busy) {
        return CookieProfile{browser, std::move(profileName), storePath, {}, 0, fileSize(storePath), true};
    }
    if (read.status != CookieStoreHosts::Status::read) return std::nullopt;
    auto trackers = trackerHosts(read.hosts);
    if (trackers.empty()) return std::nullopt;
    const auto count = trackerCookieCount(read.hosts);
    auto perDomain = cookiesPerHost(trackers, read.hosts);
    return CookieProfile{browser,         std::move(profileName), storePath, std::move(trackers), count,
                         fileSize(storePath), false,                  std::move(perDomain)};
}

// Steps in order: an empty set returns 0 before the file is touched; containment and reading must
// succeed; a file shorter than the format's minimum is left alone and returns 0; an intact file is
// required; then the domains are normalized and only an actual removal writes.
std::int64_t PrivacyCookieStore::removeTrackerCookiesFromBinaryCookies(const std::string& path,
                                                                       const std::set<std::string>& domains) const {
    if (domains.empty()) return 0;
    if (!isStoreInsideHome(path)) throw PrivacySweepError::cookieStoreOpenFailed(path);
    auto contents = fileSystem_.readFile(path);
    if (!contents) throw PrivacySweepError::cookieStoreOpenFailed(path);
    if (contents->size() < BinaryCookieFile::kMinimumSize) return 0;
    const BinaryCookieFile file(std::move(*contents));
    if (!file.isIntact()) throw PrivacySweepError::cookieStoreDamaged(path);

    std::set<std::string> normalized;
    for (const auto& domain : domains) normalized.insert(normalizedCookieDomain(domain));
    auto rewrite = file.removingHosts(normalized);
    if (rewrite.removedCount < 1) return 0;
    std::error_code ignored;
    // The mode is read before the atomic write replaces the file, since afterwards it would be the
    // new file's.
    const auto mode = std::filesystem::status(path, ignored).permissions();
    if (auto error = platform::writeFileAtomically(path, rewrite.contents)) throw std::runtime_error(*error);
    // The rewritten store keeps the mode the browser gave it.
    std::filesystem::permissions(path, mode & std::filesystem::perms::mask, ignored);
    return rewrite.removedCount;
}

// Use is checked before the database is opened, so a store held by a running browser is refused
// without waiting for the busy timeout.
std::int64_t PrivacyCookieStore::removeTrackerCookiesFromSQLite(const std::string& path,
                                                                const std::vector<std::string>& domains,
                                                                BrowserKind browser) const {
    if (domains.empty()) return 0;
    if (!isStoreInsideHome(path)) throw PrivacySweepError::cookieStoreOpenFailed(path);
    if (const auto use = storeUse(path); use.inUse)
        throw PrivacySweepError::cookieStoreBusy(path, storeInUseNotice(browser, use.otherHost));
    try {
        return SQLiteCookieDatabase(layoutFor(browser), busyTimeout_).deleteHosts(path, domains);
    } catch (const PrivacySweepError& error) {
        // A database the browser holds locked is in use, in the same words.
        if (error.kind() != PrivacySweepError::Kind::cookieStoreBusy) throw;
        // Only a busy error is rewritten, with the notice that names no other computer; every
        // other error passes on unchanged.
        throw PrivacySweepError::cookieStoreBusy(path, storeInUseNotice(browser));
    }
}

}  // namespace zentrel::scanners
