/*
 * Builds, once, the table of built-in injection rules, each pairing ways to recognise the focused
 * program or field with an injection profile and a priority. `rule` and `titleRule` fill the
 * shared fields, and `withLinux` appends Linux-side names to each program list, drawing on shared
 * name groups for browsers, code editors and Electron apps. `makeTable` pushes the rows in a fixed
 * order, and `all()` keeps the result in a function-local static. As a result, `find()` and
 * `secureInput()` hand out pointers and references into that one vector, and these stay valid for
 * the rest of the program. `secureInput()` depends on the secure-input row being pushed first.
 */
#include "typing/integration/BuiltInInjectionRules.hpp"

#include "platform/text/Localization.hpp"

#include <algorithm>
#include <initializer_list>

namespace zentrel::typing {

namespace {

// Title mode contains and accessibility mode regex unless a rule says otherwise.
InjectionRule rule(std::string id, std::string name, std::vector<std::string> programs, std::int64_t priority,
                   const InjectionProfile& profile) {
    // Starts from a default-constructed rule, so any field not set here or by the caller
    // afterwards keeps whatever `InjectionRule` initialises it to.
    InjectionRule made;
    made.id = std::move(id);
    made.name = std::move(name);
    made.programPatterns = std::move(programs);
    made.priority = priority;
    made.profile = profile;
    return made;
}

InjectionRule titleRule(std::string id, std::string name, std::string title, RuleMatchMode mode,
                        std::int64_t priority, const InjectionProfile& profile) {
    // The program list is empty, so the window title set below is the only pattern this helper
    // gives the rule.
    auto made = rule(std::move(id), std::move(name), {}, priority, profile);
    made.titlePattern = std::move(title);
    made.titleMatchMode = mode;
    return made;
}

// The same applications on a Linux desktop, named as the typing integration
// names the focused application there: the program's file name (its first
// argument), and the WM_CLASS instance and class of its windows. They follow
// the other system's identifiers, so each table serves both.
using Names = std::vector<std::string>;

Names withLinux(Names patterns, std::initializer_list<Names> linux) {
    // Groups are appended in the order given, after the existing identifiers, and nothing is
    // deduplicated. For example, `withLinux({"notion.id"}, {{"notion-app", "notion-app-enhanced",
    // "Notion"}})` yields four entries with "notion.id" first.
    for (const auto& names : linux) patterns.insert(patterns.end(), names.begin(), names.end());
    return patterns;
}

const Names& browsers() {
    // A function-local static is built on first call and shared by reference, so several rules can
    // reuse the group without copying it at each call site.
    static const Names names = {"firefox", "firefox-esr", "Firefox", "Firefox-esr", "Navigator", "chromium",
                                "Chromium", "chrome", "google-chrome", "Google-chrome", "brave", "brave-browser",
                                "Brave-browser", "msedge", "microsoft-edge", "Microsoft-edge", "vivaldi-bin",
                                "vivaldi-stable", "Vivaldi-stable", "epiphany", "Epiphany", "org.gnome.Epiphany",
                                "librewolf", "LibreWolf"};
    return names;
}

const Names& codeEditors() {
    static const Names names = {"code", "Code", "code-oss", "Code - OSS", "codium", "VSCodium", "cursor", "Cursor"};
    return names;
}

const Names& electronApps() {
    // Entries are program patterns rather than only literal names, so some, such as
    // "jetbrains-.*", carry wildcards.
    static const Names names = {"slack",        "Slack",       "discord", "Discord",    "signal-desktop", "Signal",
                                "obsidian",     "teams-for-linux", "element-desktop", "Element", "notion-app",
                                "Notion",       "figma-linux", "jetbrains-.*", "idea",   "pycharm", "webstorm",
                                "goland",       "clion"};
    return names;
}

std::vector<InjectionRule> makeTable() {
    // Positional aggregate initialisation: each value lands in `InjectionProfile`'s fields in
    // declaration order, so reordering that struct's fields would silently change these three
    // profiles.
    const InjectionProfile notionCode{InjectionTiming::slow,          TextSendingMode::oneByOne,
                                      {12000, 25000, 12000},          false,
                                      false,                          InjectionDeliveryMode::cgEvent,
                                      InputPolicy::enable};
    const InjectionProfile sheets{InjectionTiming::fast, TextSendingMode::chunked,        InjectionDelays::fast, true,
                                  false,                 InjectionDeliveryMode::cgEvent, InputPolicy::enable};
    const InjectionProfile figma{InjectionTiming::slow, TextSendingMode::oneByOne,       InjectionDelays::webEditor,
                                 false,                 false,                           InjectionDeliveryMode::cgEvent,
                                 InputPolicy::enable};

    std::vector<InjectionRule> table;
    // Must stay the first row, because `secureInput()` returns `front()`. It sets no program,
    // title or accessibility pattern here, and its 1000 is the largest priority in the table.
    table.push_back(rule("secure-input", N_("Ô mật khẩu (Secure Input)"), {}, 1000, InjectionProfile::passthrough));
    // The regex alternation accepts either of two words after "Google", or plain "Google Docs",
    // anywhere in the title.
    table.push_back(titleRule("google-docs", N_("Google Docs"), "Google (Docs|Tài liệu)|Google Docs", RuleMatchMode::regex,
                              300, InjectionProfile::webEditor));

    // Combines macOS bundle identifiers with the whole shared browser group, Firefox-family names
    // included.
    auto addressBar = rule("browser-address-bar", N_("Thanh địa chỉ trình duyệt"),
                           withLinux({"com.google.Chrome", "com.microsoft.edgemac", "com.brave.Browser",
                                      "org.mozilla.firefox", "com.apple.Safari"},
                                     {browsers()}),
                           295, InjectionProfile::browserAddressBar);
    // The alternation matches any of four words, so an identifier such as "urlbar" or "location"
    // qualifies.
    addressBar.axIdentifierPattern = "urlbar|address|search|location";
    table.push_back(std::move(addressBar));

    auto notion = rule("notion-code-block", N_("Notion — khối code"),
                       withLinux({"notion.id"}, {{"notion-app", "notion-app-enhanced", "Notion"}}), 210, notionCode);
    notion.axDOMClassPattern = "notranslate";
    // Overrides the default mode, so "notranslate" is looked for as a plain substring of the DOM
    // class.
    notion.axMatchMode = RuleMatchMode::contains;
    table.push_back(std::move(notion));

    // Reuses the shared code-editor group that the electron-apps rule also includes, at 185
    // against that rule's 100.
    auto vscode = rule("vscode-terminal", N_("VS Code — terminal tích hợp"),
                       withLinux({"com.microsoft.VSCode", "com.todesktop.*"}, {codeEditors()}), 185,
                       InjectionProfile::terminal);
    vscode.axDescriptionPattern = "Terminal|terminal|Integrated Terminal";
    table.push_back(std::move(vscode));

    // The raw string lets the backslash reach the regex, where `\.` matches a literal dot, so a
    // title like "report.docx" matches.
    table.push_back(titleRule("word-online", N_("Word Online"), R"(\.docx|Word Online)", RuleMatchMode::regex, 290,
                              InjectionProfile::webEditor));
    table.push_back(titleRule("google-sheets", N_("Google Sheets"), R"(Google (Sheets|Trang tính)|\.xlsx)",
                              RuleMatchMode::regex, 280, sheets));
    // Contains mode: any title holding "Telegram" matches, with no program restriction.
    table.push_back(titleRule("telegram-web", N_("Telegram Web"), "Telegram", RuleMatchMode::contains, 195,
                              InjectionProfile::webPopupSelection));

    // No program or title is set, so only the accessibility description can identify this rule.
    auto popup = rule("web-popup", N_("Web popup / autocomplete"), {}, 165, InjectionProfile::webPopupSelection);
    popup.axDescriptionPattern = "popover|popup|autocomplete|suggestion|combo";
    table.push_back(std::move(popup));

    auto figmaRule = rule("figma", N_("Figma"), withLinux({"com.figma.Desktop"}, {{"figma-linux"}}), 200, figma);
    // Sets both a program list and a title pattern on one rule, and leaves the title match mode at
    // its default.
    figmaRule.titlePattern = N_("Figma");
    table.push_back(std::move(figmaRule));

    // The Linux group lists several terminals under more than one name (lower-case program,
    // capitalised class, or reverse-domain id), so whichever name is reported can match.
    table.push_back(rule("terminals", N_("Terminal / iTerm / Warp"),
                         withLinux({"com.apple.Terminal", "com.googlecode.iterm2", "com.github.wez.wezterm",
                                    "dev.warp.Warp-Stable", "org.alacritty", "net.kovidgoyal.kitty"},
                                   {{"gnome-terminal-server", "gnome-terminal", "Gnome-terminal", "kgx",
                                     "org.gnome.Console", "konsole", "xfce4-terminal", "Xfce4-terminal",
                                     "mate-terminal", "Mate-terminal",
                                     "lxterminal", "Lxterminal", "qterminal", "terminator", "Terminator", "tilix",
                                     "Tilix", "xterm", "XTerm", "uxterm", "UXTerm", "urxvt", "URxvt", "rxvt",
                                     "alacritty", "Alacritty", "kitty", "wezterm-gui", "org.wezfurlong.wezterm",
                                     "foot", "guake", "Guake", "yakuake", "tilda", "sakura", "st", "warp-terminal"}}),
                         180, InjectionProfile::terminal));
    // The remote-desktop group gives several clients more than one spelling, such as "rustdesk"
    // and "RustDesk".
    table.push_back(rule("remote-desktop", N_("Remote desktop"),
                         withLinux({"com.carriez.rustdesk", "com.teamviewer.TeamViewer", "com.apple.ScreenSharing"},
                                   {{"remmina", "org.remmina.Remmina", "Remmina", "vinagre", "Vinagre", "krdc",
                                     "gnome-connections", "xfreerdp", "wlfreerdp", "sdl-freerdp", "rdesktop",
                                     "vncviewer", "xtightvncviewer", "xvnc4viewer", "gvncviewer", "remote-viewer",
                                     "virt-viewer", "rustdesk", "RustDesk", "TeamViewer", "anydesk", "Anydesk"}}),
                         170, InjectionProfile::remotePaste));
    table.push_back(rule("spotlight-overlay", N_("Spotlight / Raycast"),
                         withLinux({"com.apple.Spotlight", "com.raycast.macos", "com.runningwithcrayons.Alfred"},
                                   {{"krunner", "ulauncher", "Ulauncher", "albert", "rofi", "Rofi", "wofi",
                                     "synapse", "kupfer", "dmenu"}}),
                         160, InjectionProfile::spotlightAX));
    // Lists only Chromium-family browsers, unlike the address-bar rule's shared group, plus
    // editors and Electron apps, at priority 100 below the address bar's 295.
    table.push_back(rule("electron-apps", N_("Electron / Chromium apps"),
                         withLinux({"com.google.Chrome", "com.microsoft.edgemac", "com.brave.Browser",
                                    "com.microsoft.VSCode", "com.todesktop.*", "com.tinyspeck.slackmacgap", "notion.id",
                                    "com.figma.Desktop", "com.jetbrains.intellij", "com.jetbrains.pycharm",
                                    "com.jetbrains.WebStorm", "com.jetbrains.goland", "com.apple.dt.Xcode"},
                                   {{"chromium", "Chromium", "chrome", "google-chrome", "Google-chrome", "brave",
                                     "brave-browser", "Brave-browser", "msedge", "microsoft-edge", "Microsoft-edge"},
                                    codeEditors(), electronApps()}),
                         100, InjectionProfile::electron));
    // The desktop's own toolkit applications.
    table.push_back(rule("native-cocoa", N_("App native macOS"),
                         withLinux({"com.apple.*"},
                                   {{"org.gnome.*", "org.kde.*", "gedit", "Gedit", "gnome-text-editor", "nautilus",
                                     "Nautilus", "kate", "kwrite", "dolphin", "mousepad", "Mousepad", "pluma", "xed",
                                     "thunar", "Thunar", "nemo", "Nemo", "evolution", "Evolution", "soffice.bin",
                                     "libreoffice"}}),
                         50, InjectionProfile::nativeChunked));
    // Sets no patterns and has priority 0, the lowest in the table, and is pushed last.
    table.push_back(rule("default", N_("Mặc định"), {}, 0, InjectionProfile::defaultProfile));
    return table;
}

}  // namespace

const std::vector<InjectionRule>& BuiltInInjectionRules::all() {
    // Local static initialisation runs `makeTable` exactly once, on whichever of `all`, `find` or
    // `secureInput` is called first, and C++11 makes that first initialisation thread-safe.
    static const std::vector<InjectionRule> table = makeTable();
    return table;
}

const InjectionRule* BuiltInInjectionRules::find(std::string_view id) {
    const auto& table = all();
    // This is a linear search on exact id equality, so the first row with that id wins.
    auto found = std::find_if(table.begin(), table.end(), [id](const InjectionRule& r) { return r.id == id; });
    // Returns nullptr for an id not in the table. Otherwise it returns a pointer into the static
    // vector, which is never modified after it is built.
    return found == table.end() ? nullptr : &*found;
}

// Reordering `makeTable` so that secure-input is not pushed first would make this return a
// different rule.
const InjectionRule& BuiltInInjectionRules::secureInput() {
    // The table's first row.
    return all().front();
}

}  // namespace zentrel::typing
