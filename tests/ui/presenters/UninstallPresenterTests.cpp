/*
 * Drives the uninstall presenters against a real view model over a POSIX file system in a
 * temporary directory. Background and main-queue work runs only when a test asks. addApp writes a
 * minimal bundle whose Info.plist holds the identifier. settle runs both queues until neither has
 * work, so results posted back from background jobs arrive. Texts are expected in Vietnamese
 * unless a ScopedDesktopTexts switches them to English for its scope, and the free tests check
 * texts and rows that need no view model.
 */
#include "ui/presenters/UninstallDetailPresenter.hpp"
#include "ui/presenters/UninstallPresenter.hpp"

#include "platform/files/PosixFileSystem.hpp"
#include "platform/text/ByteCountFormatter.hpp"

#include "doubles/ManualExecutor.hpp"
#include "doubles/ManualMainQueue.hpp"
#include "doubles/ScopedDesktopTexts.hpp"
#include "doubles/TempDir.hpp"

#include <gtest/gtest.h>

namespace zentrel::ui {
namespace {

using Content = UninstallContent;

// Expected sizes go through the same formatter in file style, so assertions do not depend on its
// exact output.
std::string fileSize(std::int64_t bytes) { return platform::formatByteCount(bytes, platform::ByteCountStyle::file); }

class UninstallPresenterTest : public ::testing::Test {
protected:
    // Returns the app with its name, identifier and bundle path, and an empty last field.
    model::InstalledApp addApp(const std::string& name, const std::string& bundleID) {
        dir.write("sys/Applications/" + name + ".app/Contents/Info.plist",
                  R"(<?xml version="1.0"?><plist version="1.0"><dict><key>CFBundleIdentifier</key><string>)" +
                      bundleID + "</string></dict></plist>");
        return {name, bundleID, (dir / "sys/Applications" / (name + ".app")).string(), ""};
    }
    void settle() {
        // Loops while either queue ran anything, because a background job posts to main and main
        // work can schedule more background work.
        while (background.runAll() + main.drain() > 0) {
        }
    }
    // An open application with its bundle and two leftovers of known size.
    void openWithLeftovers() {
        const auto app = addApp("Alpha", "com.example.alpha");
        dir.write("home/Library/Caches/com.example.alpha", std::string(3000, 'c'));
        dir.write("home/Library/Preferences/com.example.alpha.plist", std::string(500, 'p'));
        vm.selectApp(app);
        settle();
        // Three items: the bundle and the two leftovers.
        ASSERT_EQ(vm.items().size(), 3u);
        // Sizes on disk depend on the file system: fix them.
        vm.items.modify([](auto& items) {
            // By position the sizes become 1000, 2000 and 3000, for a total of 6000.
            for (std::size_t i = 0; i < items.size(); ++i) items[i].sizeBytes = static_cast<std::int64_t>(i + 1) * 1000;
        });
    }

    testing::TempDir dir;
    platform::PosixFileSystem fileSystem;
    // Home and system folders both live under the temporary directory.
    services::AppUninstaller uninstaller{fileSystem, platform::HostLayout::forHome(dir / "home", dir / "sys")};
    testing::ManualExecutor background;
    testing::ManualMainQueue main;
    // The view model is declared last because it takes the uninstaller and both queues.
    viewmodels::UninstallViewModel vm{uninstaller, background, main};
};

TEST_F(UninstallPresenterTest, LoadingWinsThenTheEmptyStateThenTheList) {
    // Content is empty before any load and loading while a load is pending, even with a list
    // already known. It becomes list once settled. A blank query counts as no search, and a query
    // matching nothing shows the empty state.
    EXPECT_TRUE(loadsOnAppearance(vm));
    EXPECT_EQ(uninstallContent(vm), Content::empty);
    addApp("Alpha", "com.example.alpha");
    addApp("Beta", "com.example.beta");
    vm.loadApps();
    EXPECT_EQ(uninstallContent(vm), Content::loading);
    settle();
    EXPECT_EQ(uninstallContent(vm), Content::list);
    EXPECT_FALSE(loadsOnAppearance(vm));
    vm.loadApps();  // a reload hides the known list too
    EXPECT_EQ(uninstallContent(vm), Content::loading);
    settle();

    vm.query.set("   ");
    EXPECT_EQ(uninstallContent(vm), Content::list);
    EXPECT_EQ(uninstallCountText(vm), "2 ứng dụng");
    vm.query.set("alpha");
    EXPECT_EQ(uninstallCountText(vm), "1 of 2 applications") << "a search counts what it shows";
    vm.query.set("zeta");
    EXPECT_EQ(uninstallContent(vm), Content::empty);
    EXPECT_EQ(uninstallCountText(vm), "0 of 2 applications");
}

TEST(UninstallTexts, EmptyStateQuotesTheQueryAsTyped) {
    // The query is quoted exactly as typed, keeping leading and trailing spaces and characters
    // like &.
    EXPECT_EQ(uninstallEmptyText(""), "Không tìm thấy ứng dụng nào.");
    EXPECT_EQ(uninstallEmptyText("zeta"), "Không khớp \"zeta\".");
    EXPECT_EQ(uninstallEmptyText("  "), "Không khớp \"  \".");
    EXPECT_EQ(uninstallEmptyText(" A&B "), "Không khớp \" A&B \".");
}

TEST(UninstallTexts, ResultMessageCountsFailuresOnlyWhenThereAreSome) {
    // A missing freed amount shows as zero, and the failure sentence appears only for a count
    // above zero.
    EXPECT_EQ(uninstallResultMessage(4'500'000, 0), "Đã giải phóng " + fileSize(4'500'000) + ".");
    EXPECT_EQ(uninstallResultMessage(std::nullopt, 0), "Đã giải phóng " + fileSize(0) + ".");
    EXPECT_EQ(uninstallResultMessage(0, 2), "Đã giải phóng " + fileSize(0) +
                                                ". 2 mục không xoá được (có thể cần quyền hoặc đang chạy).");
}

TEST(UninstallTexts, FailuresTakeThePluralOfTheirCountInEnglish) {
    const testing::ScopedDesktopTexts english;
    // The count picks singular or plural wording. A third argument adds a sentence about items
    // kept because another app uses them.
    EXPECT_EQ(uninstallResultMessage(0, 1),
              "Freed " + fileSize(0) + ". 1 item could not be deleted (it may need permissions or be in use).");
    EXPECT_EQ(uninstallResultMessage(0, 3),
              "Freed " + fileSize(0) + ". 3 items could not be deleted (they may need permissions or be in use).");
    EXPECT_EQ(uninstallResultMessage(0, 1, 2),
              "Freed " + fileSize(0) + ". 1 item could not be deleted (it may need permissions or be in use)." +
                  " 2 items were kept because another app uses or may use them.");
}

TEST(UninstallRows, SecondLineIsTheIdentifierOrThePath) {
    // With an identifier the second line is the identifier, without one it is the bundle path, and
    // the last field passes through.
    EXPECT_EQ(appRow({"Alpha", "com.example.alpha", "/a/Alpha.app", "2.1"}),
              (AppRowContent{"Alpha", "com.example.alpha", "2.1"}));
    EXPECT_EQ(appRow({"Loose", "", "/a/Loose.app", ""}), (AppRowContent{"Loose", "/a/Loose.app", ""}));
}

TEST(UninstallRows, IconComesFromTheDesktopEntry) {
    testing::TempDir dir;
    // The Icon value comes back as written, a theme name or an absolute path. An entry without
    // Icon, a missing file and a path that is no desktop entry all give nullopt.
    const auto named = dir.write("editor.desktop", "[Desktop Entry]\nType=Application\nName=Editor\nIcon=gedit\n");
    const auto plain = dir.write("plain.desktop", "[Desktop Entry]\nType=Application\nName=Plain\n");
    const auto file = dir.write("file.desktop", "[Desktop Entry]\nType=Application\nName=F\nIcon=/opt/f/icon.png\n");
    EXPECT_EQ(applicationIconSource(named.string()), "gedit");
    EXPECT_EQ(applicationIconSource(file.string()), "/opt/f/icon.png");
    EXPECT_EQ(applicationIconSource(plain.string()), std::nullopt);
    EXPECT_EQ(applicationIconSource((dir / "gone.desktop").string()), std::nullopt);
    EXPECT_EQ(applicationIconSource("/Applications/Alpha.app"), std::nullopt);
}

TEST_F(UninstallPresenterTest, SheetRowsFooterAndButtonFollowEveryToggle) {
    // Rows follow the item order from openWithLeftovers, so rows[1] is the 2000-byte cache. All
    // items start selected, so the footer reads 3/3 and 6000.
    openWithLeftovers();
    const auto rows = uninstallItemRows(vm);
    EXPECT_EQ(rows[0].kindLabel, "Ứng dụng");
    EXPECT_EQ(rows[0].symbol, "app.fill");
    EXPECT_EQ(rows[1].kindLabel, "Bộ nhớ đệm");
    EXPECT_EQ(rows[1].size, fileSize(2000));
    EXPECT_EQ(rows[1].checkBoxName, "Bộ nhớ đệm, " + rows[1].path + ", " + fileSize(2000)) << "the tick box carries the size";
    EXPECT_TRUE(rows[2].selected);
    EXPECT_EQ(uninstallFooter(vm), "3/3 mục · " + fileSize(6000));
    EXPECT_EQ(removeButton(vm), (RemoveButtonContent{"Gỡ " + fileSize(6000), false, true}));

    // Unticking the 1000-byte first row leaves 2/3 and 5000, and the confirmation lists only the
    // two selected paths with their sizes.
    vm.toggleItem(rows[0].id);
    EXPECT_EQ(uninstallFooter(vm), "2/3 mục · " + fileSize(5000));
    const auto confirmation = removalConfirmation(vm);
    EXPECT_EQ(confirmation.title, "Xoá vĩnh viễn 2 mục (" + fileSize(5000) + ")?");
    EXPECT_EQ(confirmation.message, "Các tệp này sẽ bị xoá vĩnh viễn, không khôi phục được.");
    EXPECT_EQ(confirmation.paths, (std::vector<std::string>{rows[1].path, rows[2].path}));
    EXPECT_EQ(confirmation.lines, (std::vector<std::string>{rows[1].path + " (" + rows[1].size + ")",
                                                            rows[2].path + " (" + rows[2].size + ")"}));
    EXPECT_EQ(confirmation.confirmLabel, "Xoá vĩnh viễn");
    EXPECT_EQ(confirmation.cancelLabel, "Huỷ");

    // Checked without settling, so the removal's background work has not run yet.
    vm.uninstallSelected();
    EXPECT_EQ(removeButton(vm), (RemoveButtonContent{"", true, false}));
}

TEST_F(UninstallPresenterTest, NothingSelectedDisablesRemovalAndNothingFoundShowsNoButton) {
    const testing::ScopedDesktopTexts english("en");
    // With no app selected there are no items: the footer says nothing is left, and the button is
    // neither shown nor enabled.
    EXPECT_EQ(uninstallFooter(vm), "Nothing of this application's is left in your folders.");
    EXPECT_FALSE(removeButton(vm).shown);
    EXPECT_FALSE(removeButton(vm).enabled);
    openWithLeftovers();
    EXPECT_TRUE(removeButton(vm).shown);
    // Toggling every row deselects all three, so the total drops to 0 and removal is disabled.
    for (const auto& row : uninstallItemRows(vm)) vm.toggleItem(row.id);
    EXPECT_EQ(uninstallFooter(vm), "0/3 items · " + fileSize(0));
    EXPECT_FALSE(removeButton(vm).enabled);
}

// A package manager's application stays installed: the button says what it removes.
TEST_F(UninstallPresenterTest, APackagesButtonRemovesTheUsersDataOnly) {
    const testing::ScopedDesktopTexts english("en");
    openWithLeftovers();
    auto app = *vm.selectedApp();
    // A package owner switches the label to removing user data and sets the fourth button field.
    // Setting the app again without one brings back the uninstall label.
    app.package = model::PackageOwner{model::PackageOwner::Manager::dpkg, "alpha"};
    vm.selectedApp.set(app);
    EXPECT_EQ(removeButton(vm), (RemoveButtonContent{"Remove user data (" + fileSize(6000) + ")", false, true, true}));
    vm.selectedApp.set(std::nullopt);
    app.package = std::nullopt;
    vm.selectedApp.set(app);
    EXPECT_EQ(removeButton(vm).label, "Uninstall " + fileSize(6000));
}

TEST_F(UninstallPresenterTest, ClosingTheSheetClearsTheApplicationAndItsItems) {
    openWithLeftovers();
    // Closing clears both the selection and the items list.
    closeUninstallSheet(vm);
    EXPECT_FALSE(vm.selectedApp().has_value());
    EXPECT_TRUE(vm.items().empty());
}

TEST(UninstallTexts, APackagesSheetNamesItsManagerAndTheRemovalCommand) {
    using Manager = model::PackageOwner::Manager;
    // The designated initializers leave package unset, so there is no notice.
    model::InstalledApp app{.name = "Inkpad", .appID = "inkpad", .path = "/usr/share/applications/inkpad.desktop"};
    EXPECT_EQ(packageNotice(app), std::nullopt);
    app.package = model::PackageOwner{Manager::dpkg, "inkpad"};
    const auto notice = packageNotice(app).value_or("");
    EXPECT_NE(notice.find("apt"), std::string::npos) << notice;
    EXPECT_NE(notice.find("sudo apt remove inkpad"), std::string::npos) << notice;
    app.package = model::PackageOwner{Manager::flatpak, "org.example.Draw"};
    EXPECT_NE(packageNotice(app).value_or("").find("flatpak uninstall org.example.Draw"), std::string::npos);
    // A package name with shell characters is single-quoted in the suggested command.
    app.package = model::PackageOwner{Manager::dpkg, "x; rm -rf ~"};
    EXPECT_NE(packageNotice(app).value_or("").find("sudo apt remove 'x; rm -rf ~'"), std::string::npos);
}

}  // namespace
}  // namespace zentrel::ui
