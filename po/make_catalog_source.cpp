// Writes the C++ source of the built-in catalogs from translators' .po files:
//   make_catalog_source OUT.cpp LANGUAGE.po...
// Fuzzy, obsolete and untranslated messages are left out, so the lookup
// falls back to English, then to the key. Stops on a file libgettextpo cannot read.

#include "platform/text/BuiltInCatalogs.hpp"

#include <gettext-po.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Reads each .po file named after the output path with libgettextpo and, for each, writes a
// plural-choosing function and a key-sorted constexpr array of its translated messages, adding one
// row per language to a table. main then closes the table and defines builtInCatalogs() to return
// it. The output file is opened only after every .po file has been read, so a failing file leaves
// it untouched. The error handlers set failed on any error above a warning, and it stays set, so
// the next check in writeCatalog stops the run.
bool failed = false;

// Warnings are printed but do not fail the run; the message and column arguments go unused.
void reportError(int severity, po_message_t, const char* filename, size_t lineno, size_t, int, const char* text) {
    std::cerr << filename << ":" << lineno << ": " << text << "\n";
    if (severity != PO_SEVERITY_WARNING) failed = true;
}

void reportError2(int severity, po_message_t, const char* filename1, size_t lineno1, size_t, int, const char* text1,
                  po_message_t, const char*, size_t, size_t, int, const char* text2) {
    std::cerr << filename1 << ":" << lineno1 << ": " << text1 << " " << text2 << "\n";
    if (severity != PO_SEVERITY_WARNING) failed = true;
}

// A C++ string literal of `text`: every byte outside plain ASCII as an octal escape.
std::string literal(const char* text) {
    std::string out = "\"";
    for (const unsigned char c : std::string(text)) {
        // '?' is escaped so no two question marks can form a trigraph. A non-ASCII byte such as
        // 0xC3 becomes \303, and three fixed digits keep a following digit from joining the
        // escape.
        if (c == '"' || c == '\\' || c == '?' || c < 0x20 || c >= 0x7f) {
            char escaped[5];
            // Five bytes hold the backslash, at most three octal digits (0377 for 255) and the
            // terminator.
            std::snprintf(escaped, sizeof escaped, "\\%03o", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string headerField(po_file_t file, const char* name) {
    // A file without a header gives empty fields, which writeCatalog rejects as missing Language
    // or Plural-Forms.
    const char* header = po_file_domain_header(file, nullptr);
    if (header == nullptr) return {};
    char* value = po_header_field(header, name);
    if (value == nullptr) return {};
    std::string result(value);
    // po_header_field hands back a malloc'd copy, so it is freed once copied.
    std::free(value);
    return result;
}

// "nplurals=2; plural=(n != 1);" gives "(n != 1)".
std::string pluralExpression(const std::string& pluralForms) {
    const auto at = pluralForms.find("plural=");
    if (at == std::string::npos) return {};
    auto end = pluralForms.find(';', at);
    // Seven is the length of "plural=". With no ';' after it, the rest of the text is taken.
    return pluralForms.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7);
}

bool writeCatalog(const char* path, std::size_t index, std::ostream& out, std::string& catalogs) {
    const po_xerror_handler handler{reportError, reportError2};
    po_file_t file = po_file_read(path, &handler);
    // The read can return a file and still have reported errors through the handlers, so failed is
    // checked too.
    if (file == nullptr || failed) return false;
    const auto language = headerField(file, "Language");
    const auto plural = pluralExpression(headerField(file, "Plural-Forms"));
    if (language.empty() || plural.empty()) {
        std::cerr << path << ": the header needs Language and Plural-Forms\n";
        return false;
    }
    const auto name = "catalog" + std::to_string(index);
    // The Plural-Forms expression is pasted verbatim as C++ over an unsigned long long n.
    // [[maybe_unused]] covers expressions such as "0" that never use n.
    out << "std::size_t " << name << "Plural([[maybe_unused]] unsigned long long n) { return static_cast<std::size_t>("
        << plural << "); }\n\n";
    // Each message's key and its entry, written in key order so the programs look keys up without sorting them.
    std::vector<std::pair<std::string, std::string>> entries;
    po_message_iterator_t messages = po_message_iterator(file, nullptr);
    while (po_message_t message = po_next_message(messages)) {
        const std::string key = po_message_msgid(message);
        // The empty msgid is the header entry, not a message.
        if (key.empty() || po_message_is_obsolete(message) || po_message_is_fuzzy(message)) continue;
        std::vector<std::string> forms;
        if (po_message_msgid_plural(message) == nullptr) {
            forms.push_back(po_message_msgstr(message));
        } else {
            // Plural forms are collected until the library returns null for the next index.
            for (int i = 0; const char* form = po_message_msgstr_plural(message, i); ++i) forms.push_back(form);
        }
        if (forms.size() > zentrel::platform::kMostPluralForms) {
            std::cerr << path << ": \"" << key << "\" has more than " << zentrel::platform::kMostPluralForms
                      << " plural forms\n";
            return false;
        }
        // A message with no forms, or any empty form, is left out, so lookup falls back for it.
        bool translated = !forms.empty();
        for (const auto& form : forms) translated = translated && !form.empty();
        if (!translated) continue;
        std::string entry = "    CatalogMessage{" + literal(key.c_str()) + ", {";
        for (const auto& form : forms) entry += literal(form.c_str()) + ", ";
        entries.emplace_back(key, entry + "}},\n");
    }
    po_message_iterator_free(messages);
    po_file_free(file);
    // The sort is stable, so messages with equal keys keep their order in the .po file.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out << "constexpr std::array<CatalogMessage, " << entries.size() << "> " << name << "Messages{\n";
    for (const auto& [key, entry] : entries) out << entry;
    out << "};\n\n";
    catalogs += "    {" + literal(language.c_str()) + ", " + name + "Plural, " + name + "Messages},\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: make_catalog_source OUT.cpp LANGUAGE.po...\n";
        return 2;
    }
    std::ostringstream out;
    out << "// Made by make_catalog_source from the .po files; edit those instead.\n"
           "#include \"platform/text/BuiltInCatalogs.hpp\"\n\n#include <array>\n\nnamespace zentrel::platform {\nnamespace {\n\n";
    std::string catalogs;
    for (int i = 2; i < argc; ++i) {
        // Catalogs are numbered from 0 in argument order. The first bad file stops the run before
        // anything is written.
        if (!writeCatalog(argv[i], static_cast<std::size_t>(i - 2), out, catalogs)) return 1;
    }
    out << "constexpr Catalog kCatalogs[] = {\n" << catalogs << "};\n\n}  // namespace\n\n"
        << "std::span<const Catalog> builtInCatalogs() { return kCatalogs; }\n\n}  // namespace zentrel::platform\n";
    std::ofstream file(argv[1]);
    file << out.str();
    // A failed open or write leaves the stream failed, giving exit status 1.
    return file ? 0 : 1;
}
