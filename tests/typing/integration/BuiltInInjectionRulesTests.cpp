/*
 * Checks the built-in injection rule table: its entries in declared order with their names,
 * priorities, profiles and program-list sizes, the pattern strings and match modes some entries
 * carry, the order the catalog tries them in, and which rule the engine picks for sample focus
 * contexts. The resolution tests build contexts from a program name, an optional window title and
 * focused-field attributes. They resolve each context over the whole table and compare the
 * winner's id, name and profile with the table's own entry. A final test feeds Linux program and
 * window-class names, family by family.
 */
#include "typing/integration/BuiltInInjectionRules.hpp"
#include "typing/integration/InjectionRuleCatalog.hpp"
#include "typing/integration/InjectionRuleEngine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentrel::typing {
namespace {

TEST(BuiltInInjectionRulesTest, TableInOrderWithNamesPrioritiesAndProfiles) {
    // These three profiles are spelled out field by field rather than taken from a named profile,
    // and are compared whole, so a change to any field of these rules in the table must be
    // mirrored here.
    const InjectionProfile notionCode{InjectionTiming::slow, TextSendingMode::oneByOne,       {12000, 25000, 12000},
                                      false,                 false,                           InjectionDeliveryMode::cgEvent,
                                      InputPolicy::enable};
    const InjectionProfile sheets{InjectionTiming::fast, TextSendingMode::chunked,        {0, 0, 0}, true,
                                  false,                 InjectionDeliveryMode::cgEvent, InputPolicy::enable};
    const InjectionProfile figma{InjectionTiming::slow, TextSendingMode::oneByOne,        {5000, 10000, 8000}, false,
                                 false,                 InjectionDeliveryMode::cgEvent, InputPolicy::enable};
    // One expected table entry; rows follow the table's declaration order, which is not priority
    // order (word-online at 290 follows vscode-terminal at 185).
    struct Row {
        std::string id;
        std::string name;
        std::int64_t priority;
        InjectionProfile profile;
        std::size_t bundlePatterns;  // the other system's identifiers, which come first
    };
    const std::vector<Row> rows = {
        {"secure-input", "Ô mật khẩu (Secure Input)", 1000, InjectionProfile::passthrough, 0},
        {"google-docs", "Google Docs", 300, InjectionProfile::webEditor, 0},
        {"browser-address-bar", "Thanh địa chỉ trình duyệt", 295, InjectionProfile::browserAddressBar, 5},
        {"notion-code-block", "Notion — khối code", 210, notionCode, 1},
        {"vscode-terminal", "VS Code — terminal tích hợp", 185, InjectionProfile::terminal, 2},
        {"word-online", "Word Online", 290, InjectionProfile::webEditor, 0},
        {"google-sheets", "Google Sheets", 280, sheets, 0},
        {"telegram-web", "Telegram Web", 195, InjectionProfile::webPopupSelection, 0},
        {"web-popup", "Web popup / autocomplete", 165, InjectionProfile::webPopupSelection, 0},
        {"figma", "Figma", 200, figma, 1},
        {"terminals", "Terminal / iTerm / Warp", 180, InjectionProfile::terminal, 6},
        {"remote-desktop", "Remote desktop", 170, InjectionProfile::remotePaste, 3},
        {"spotlight-overlay", "Spotlight / Raycast", 160, InjectionProfile::spotlightAX, 3},
        {"electron-apps", "Electron / Chromium apps", 100, InjectionProfile::electron, 13},
        {"native-cocoa", "App native macOS", 50, InjectionProfile::nativeChunked, 1},
        {"default", "Mặc định", 0, InjectionProfile::defaultProfile, 0},
    };
    const auto& table = BuiltInInjectionRules::all();
    // ASSERT stops the test on a size mismatch, so the index loop never reads past either vector.
    ASSERT_EQ(table.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const auto& rule = table[i];
        EXPECT_EQ(rule.id, row.id);
        EXPECT_EQ(rule.name, row.name) << row.id;
        EXPECT_EQ(rule.priority, row.priority) << row.id;
        EXPECT_EQ(rule.profile, row.profile) << row.id;
        // Only a minimum, since more program names may follow the counted ones. The next check
        // pins down zero, so a rule expected to match by program lists at least one name and the
        // others list none.
        EXPECT_GE(rule.programPatterns.size(), row.bundlePatterns) << row.id;
        EXPECT_EQ(rule.programPatterns.empty(), row.bundlePatterns == 0) << row.id;
        EXPECT_TRUE(rule.enabled) << row.id;
        // No built-in id may pass the catalog's user-rule id test.
        EXPECT_FALSE(InjectionRuleCatalog::isUserRuleID(rule.id));
    }
    // all() returns the same table object on every call, so pointers into it stay comparable;
    // secureInput() and find() hand out addresses inside it.
    EXPECT_EQ(&BuiltInInjectionRules::all(), &table);
    EXPECT_EQ(&BuiltInInjectionRules::secureInput(), &table.front());
    // Index 9 is figma's place in declaration order. Lookup by id is exact, so a capitalised id
    // finds nothing and yields nullptr.
    EXPECT_EQ(BuiltInInjectionRules::find("figma"), &table[9]);
    EXPECT_EQ(BuiltInInjectionRules::find("Figma"), nullptr);
}

// Pattern strings are compared verbatim as stored; their match mode decides whether the engine
// reads them as a regex or as a substring.
TEST(BuiltInInjectionRulesTest, PatternsAsGiven) {
    const auto& docs = *BuiltInInjectionRules::find("google-docs");
    EXPECT_EQ(docs.titlePattern, "Google (Docs|Tài liệu)|Google Docs");
    EXPECT_EQ(docs.titleMatchMode, RuleMatchMode::regex);
    EXPECT_EQ(BuiltInInjectionRules::find("word-online")->titlePattern, "\\.docx|Word Online");
    EXPECT_EQ(BuiltInInjectionRules::find("google-sheets")->titlePattern, "Google (Sheets|Trang tính)|\\.xlsx");
    EXPECT_EQ(BuiltInInjectionRules::find("telegram-web")->titleMatchMode, RuleMatchMode::contains);
    const auto& notion = *BuiltInInjectionRules::find("notion-code-block");
    EXPECT_EQ(notion.axDOMClassPattern, "notranslate");
    EXPECT_EQ(notion.axMatchMode, RuleMatchMode::contains);
    const auto& address = *BuiltInInjectionRules::find("browser-address-bar");
    EXPECT_EQ(address.axIdentifierPattern, "urlbar|address|search|location");
    EXPECT_EQ(address.axMatchMode, RuleMatchMode::regex);
    // at() throws on a short list, so a missing fifth name fails the test instead of reading past
    // the end.
    EXPECT_EQ(address.programPatterns.at(4), "com.apple.Safari");
    EXPECT_EQ(BuiltInInjectionRules::find("vscode-terminal")->axDescriptionPattern,
              "Terminal|terminal|Integrated Terminal");
    EXPECT_EQ(BuiltInInjectionRules::find("web-popup")->axDescriptionPattern,
              "popover|popup|autocomplete|suggestion|combo");
    EXPECT_EQ(BuiltInInjectionRules::find("figma")->titlePattern, "Figma");
    EXPECT_EQ(BuiltInInjectionRules::find("native-cocoa")->programPatterns.front(), "com.apple.*");
    const auto& electron = *BuiltInInjectionRules::find("electron-apps");
    EXPECT_EQ(electron.programPatterns.front(), "com.google.Chrome");
    EXPECT_EQ(electron.programPatterns.at(12), "com.apple.dt.Xcode");
    // Rules chosen by program list alone, by the secure-input flag, or as the fallback carry no
    // title or accessibility pattern, so each optional pattern field must test false.
    for (const char* id : {"secure-input", "terminals", "remote-desktop", "spotlight-overlay", "default"}) {
        const auto& rule = *BuiltInInjectionRules::find(id);
        EXPECT_FALSE(rule.titlePattern || rule.axRolePattern || rule.axDescriptionPattern ||
                     rule.axIdentifierPattern || rule.axDOMClassPattern)
            << id;
    }
}

// With both arguments empty, the catalog yields just the built-ins by descending priority (1000,
// 300, 295, 290, 280, 210, 200 and on down to default at 0), unlike the table's declared order.
TEST(BuiltInInjectionRulesTest, TriedInPriorityOrder) {
    std::vector<std::string> ids;
    for (const auto& rule : InjectionRuleCatalog::effectiveRules({}, {})) ids.push_back(rule.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"secure-input", "google-docs", "browser-address-bar", "word-online",
                                             "google-sheets", "notion-code-block", "figma", "telegram-web",
                                             "vscode-terminal", "terminals", "remote-desktop", "web-popup",
                                             "spotlight-overlay", "electron-apps", "native-cocoa", "default"}));
}

TEST(BuiltInInjectionRulesTest, ContextsResolveToTheirRules) {
    struct Case {
        const char* what;
        IMEContext context;
        std::string ruleID;
    };
    // Builds a context holding only a program name and an optional window title; each with* helper
    // takes a copy and sets one focused-field attribute on it.
    auto app = [](std::string bundle, std::optional<std::string> title = std::nullopt) {
        IMEContext context;
        context.program = std::move(bundle);
        context.windowTitle = std::move(title);
        return context;
    };
    auto withIdentifier = [](IMEContext context, std::string identifier) {
        context.focusedIdentifier = std::move(identifier);
        return context;
    };
    auto withDescription = [](IMEContext context, std::string description) {
        context.focusedDescription = std::move(description);
        return context;
    };
    auto withClasses = [](IMEContext context, std::string classes) {
        context.focusedDOMClassList = std::move(classes);
        return context;
    };
    // The secure flag sits on a context whose program also fits native-cocoa's com.apple.*
    // pattern; secure-input's priority of 1000 makes it win anyway.
    auto secure = app("com.apple.Safari", "Sign in");
    secure.isSecureInput = true;
    // Several cases pit two rules against each other. A title match at 300 beats an address-bar
    // identifier at 295, and the last electron-apps name, at 100, beats native-cocoa's com.apple.*
    // at 50. Matching ignores case, as .DOCX meets \\.docx and NOTRANSLATE meets notranslate. The
    // notion-code-block and figma rules need their program name as well as their class or title,
    // so either one alone falls through to electron-apps.
    const std::vector<Case> cases = {
        {"Safari address bar", withIdentifier(app("com.apple.Safari"), "URLBar"), "browser-address-bar"},
        {"Chrome page field", withIdentifier(app("com.google.Chrome"), "comment-box"), "electron-apps"},
        {"Docs in any browser", app("org.mozilla.firefox", "Kế hoạch - Google Tài liệu"), "google-docs"},
        {"Docs title beats the address bar", withIdentifier(app("com.apple.Safari", "Notes - Google Docs"), "urlbar"),
         "google-docs"},
        {"Word document", app("com.apple.Safari", "Báo cáo.DOCX"), "word-online"},
        {"Sheets", app("com.google.Chrome", "Budget - Google Sheets"), "google-sheets"},
        {"Telegram anywhere", app("org.example.Unknown", "Telegram Web"), "telegram-web"},
        {"Notion code block", withClasses(app("notion.id"), "line-numbers NOTRANSLATE"), "notion-code-block"},
        {"Notion text", withClasses(app("notion.id"), "notion-page-content"), "electron-apps"},
        {"Code block class elsewhere", withClasses(app("com.google.Chrome"), "notranslate"), "electron-apps"},
        {"VS Code terminal", withDescription(app("com.microsoft.VSCode"), "Terminal 1"), "vscode-terminal"},
        {"Cursor-like terminal", withDescription(app("com.todesktop.230313mzl4w4u92"), "integrated terminal"),
         "vscode-terminal"},
        {"VS Code editor", withDescription(app("com.microsoft.VSCode"), "Editor"), "electron-apps"},
        {"Terminal", app("com.apple.Terminal"), "terminals"},
        {"iTerm", app("com.googlecode.iterm2"), "terminals"},
        {"Screen sharing", app("com.apple.ScreenSharing"), "remote-desktop"},
        {"Web popup", withDescription(app("org.example.Browser"), "Search suggestions"), "web-popup"},
        {"Spotlight", app("com.apple.Spotlight"), "spotlight-overlay"},
        {"Figma window", app("com.figma.Desktop", "Landing page – Figma"), "figma"},
        {"Figma without title", app("com.figma.Desktop"), "electron-apps"},
        {"Xcode", app("com.apple.dt.Xcode"), "electron-apps"},
        {"Finder", app("com.apple.finder"), "native-cocoa"},
        {"Unknown app", app("org.example.Unknown"), "default"},
        {"No app", IMEContext::empty(), "default"},
        {"Password field", secure, "secure-input"},
    };
    // The expected rule is fetched from the same table the engine resolves over, so the name and
    // profile are checked against the table entry rather than restated.
    InjectionRuleEngine engine(BuiltInInjectionRules::all(), true);
    for (const auto& c : cases) {
        auto resolved = engine.resolve(c.context);
        const auto* expected = BuiltInInjectionRules::find(c.ruleID);
        // ASSERT stops at a misspelt expected id before it is dereferenced.
        ASSERT_NE(expected, nullptr) << c.what;
        EXPECT_EQ(resolved.matchedRuleID, c.ruleID) << c.what;
        EXPECT_EQ(resolved.matchedRuleName, expected->name) << c.what;
        EXPECT_EQ(resolved.profile, expected->profile) << c.what;
    }
}

// The focused application on a Linux desktop is named by its program's file
// name, or by its windows' WM_CLASS; every family of built-in rules knows the
// common Debian programs by those names.
TEST(BuiltInInjectionRulesTest, LinuxProgramsResolveToTheirFamilysRule) {
    // One family of program names expected to resolve to one rule; field adds whatever
    // focused-field detail that rule needs on top of the bare program.
    struct Family {
        const char* ruleID;
        std::vector<const char*> names;
        IMEContext (*field)(IMEContext);  // the focused field the rule looks for, if any
    };
    // These lambdas capture nothing, so they convert to the plain function pointer that
    // Family::field holds.
    const auto plain = [](IMEContext context) { return context; };
    // urlbar-input contains the address-bar regex alternative urlbar. Without it, a browser name
    // that is also an electron-apps name, such as chromium, would resolve to electron-apps
    // instead.
    const auto urlBar = [](IMEContext context) {
        context.focusedIdentifier = "urlbar-input";
        return context;
    };
    // Terminal 1 contains the vscode-terminal description pattern. The same program names given no
    // description resolve to electron-apps, as code and codium do in that family.
    const auto terminalPanel = [](IMEContext context) {
        context.focusedDescription = "Terminal 1";
        return context;
    };
    const std::vector<Family> families = {
        {"terminals",
         {"gnome-terminal-server", "Gnome-terminal", "kgx", "konsole", "xfce4-terminal", "mate-terminal", "lxterminal",
          "qterminal", "terminator", "tilix", "xterm", "urxvt", "Alacritty", "alacritty", "kitty", "wezterm-gui",
          "org.wezfurlong.wezterm", "foot", "guake", "yakuake"},
         plain},
        {"remote-desktop",
         {"remmina", "org.remmina.Remmina", "vinagre", "krdc", "xfreerdp", "rdesktop", "vncviewer", "remote-viewer",
          "rustdesk", "TeamViewer", "anydesk"},
         plain},
        {"browser-address-bar",
         {"firefox-esr", "firefox", "Navigator", "chromium", "Chromium", "chrome", "google-chrome", "brave-browser",
          "msedge", "epiphany", "librewolf"},
         urlBar},
        {"vscode-terminal", {"code", "Code", "codium", "VSCodium", "code-oss", "cursor"}, terminalPanel},
        {"electron-apps",
         {"chromium", "google-chrome", "brave", "code", "codium", "slack", "Slack", "discord", "signal-desktop",
          "obsidian", "teams-for-linux", "element-desktop", "notion-app", "figma-linux", "jetbrains-idea", "pycharm"},
         plain},
        {"spotlight-overlay", {"krunner", "ulauncher", "albert", "rofi", "wofi"}, plain},
        {"native-cocoa",
         {"gedit", "gnome-text-editor", "org.gnome.TextEditor", "org.kde.kate", "kate", "nautilus", "dolphin",
          "mousepad", "thunar", "evolution", "soffice.bin"},
         plain},
    };
    InjectionRuleEngine engine(BuiltInInjectionRules::all(), true);
    for (const auto& family : families) {
        for (const char* name : family.names) {
            IMEContext context;
            context.program = name;
            // field runs on a copy before resolving, so each name is tried alone with only the
            // attributes its family needs.
            EXPECT_EQ(engine.resolve(family.field(context)).matchedRuleID, family.ruleID) << name;
        }
    }
    // A program of none of them, and a near miss of a name, keep the default.
    for (const char* name : {"gimp", "konsole-helper", "codex"}) {
        IMEContext context;
        context.program = name;
        EXPECT_EQ(engine.resolve(context).matchedRuleID, "default") << name;
    }
}

}  // namespace
}  // namespace zentrel::typing
