
/*
 * Keeps one table per language behind a process-wide, mutex-guarded instance: hand-added
 * single-form translations sit over a stack of compiled catalogs, newest first, which are read in
 * place through key-sorted indexes. Every lookup goes through find, which records the key, tries
 * the current language then English, and falls back to the key itself. localizedFormat takes the
 * count from the value in the key's last number slot, looks up that plural form, then fills
 * numbered slots or else plain ones in order.
 */
#include "platform/text/Localization.hpp"
#include <algorithm>
#include <optional>

namespace zentrel::platform {

namespace {

// English's rule, for languages given without a catalog.
std::size_t oneOrMany(unsigned long long count) { return count == 1 ? 0 : 1; }

// A key as itself, or the key of a catalog's message by its index.
std::string_view keyOf(const Catalog&, std::string_view key) { return key; }
// The two overloads let one generic comparator take a key or a catalog index in either argument
// position, as binary_search and upper_bound require.
std::string_view keyOf(const Catalog& catalog, std::uint32_t index) { return catalog.messages[index].key; }

}  // namespace

Localization& Localization::shared() {
    static Localization instance;
    return instance;
}

// Each text becomes a one-form message, so a counted lookup clamps to it whatever the plural rule
// says; the language's rule is left as it was.
void Localization::addTranslations(std::string_view language, const std::map<std::string, std::string>& table) {
    std::lock_guard lock(mutex_);
    auto& target = tables_[std::string(language)];
    for (const auto& [key, text] : table) target.messages.insert_or_assign(key, std::vector<std::string>{text});
}

void Localization::addCatalog(const Catalog& catalog) {
    IndexedCatalog indexed{&catalog, std::vector<std::uint32_t>(catalog.messages.size())};
    // The index starts as 0, 1, 2 and is sorted stably by key, so repeats of a key keep their
    // catalog order and the last one ends its run.
    for (std::uint32_t i = 0; i < indexed.byKey.size(); ++i) indexed.byKey[i] = i;
    // Of one key, the last message counts. The built-in catalogs come in key order already.
    const auto byKeyOrder = [&](std::uint32_t a, std::uint32_t b) { return catalog.messages[a].key < catalog.messages[b].key; };
    if (!std::is_sorted(indexed.byKey.begin(), indexed.byKey.end(), byKeyOrder))
        std::stable_sort(indexed.byKey.begin(), indexed.byKey.end(), byKeyOrder);
    std::lock_guard lock(mutex_);
    auto& target = tables_[std::string(catalog.language)];
    // The newest catalog's rule replaces the old one even when it is null; counted lookups then
    // use oneOrMany.
    target.pluralForm = catalog.pluralForm;
    // Added translations whose key the new catalog also has are dropped, so its messages win over
    // them; keys it lacks keep overriding every catalog.
    for (auto added = target.messages.begin(); added != target.messages.end();) {
        const bool replaced = std::binary_search(indexed.byKey.begin(), indexed.byKey.end(), added->first,
                                                 [&](const auto& a, const auto& b) { return keyOf(catalog, a) < keyOf(catalog, b); });
        added = replaced ? target.messages.erase(added) : std::next(added);
    }
    target.catalogs.insert(target.catalogs.begin(), std::move(indexed));
}

// An added message is taken as it is; otherwise catalogs are searched newest first, upper_bound
// lands just past the key's run and its predecessor is that key's last message. A message whose
// forms are all empty gives an empty list, which hasEntry counts but find and lookupIn pass over.
std::optional<std::vector<std::string_view>> Localization::formsIn(const Table& table, std::string_view key) {
    if (const auto added = table.messages.find(key); added != table.messages.end())
        return std::vector<std::string_view>(added->second.begin(), added->second.end());
    for (const auto& [catalog, byKey] : table.catalogs) {
        const auto& source = *catalog;  // Clang's lambdas cannot capture a structured binding
        const auto found = std::upper_bound(byKey.begin(), byKey.end(), key, [&](const auto& a, const auto& b) {
            return keyOf(source, a) < keyOf(source, b);
        });
        if (found == byKey.begin() || catalog->messages[*std::prev(found)].key != key) continue;
        std::vector<std::string_view> forms;
        for (const auto form : catalog->messages[*std::prev(found)].forms)
            if (!form.empty()) forms.push_back(form);
        return forms;
    }
    return std::nullopt;
}

// The record of looked-up keys survives a clear.
void Localization::clear() {
    std::lock_guard lock(mutex_);
    tables_.clear();
    language_ = "en";
}

// No table is required: find skips a language without one and falls back to English.
void Localization::setLanguage(std::string_view language) {
    std::lock_guard lock(mutex_);
    language_ = std::string(language);
}

std::string Localization::language() const {
    std::lock_guard lock(mutex_);
    return language_;
}

std::string Localization::find(std::string_view key, const std::function<std::size_t(const Table&)>& form) const {
    std::lock_guard lock(mutex_);
    if (lookedUp_.find(key) == lookedUp_.end()) lookedUp_.emplace(key);
    // A text the language's catalog leaves out is shown as English shows it, else as its key.
    for (const std::string_view language : {std::string_view(language_), std::string_view("en")}) {
        auto table = tables_.find(language);
        if (table == tables_.end()) continue;
        const auto forms = formsIn(table->second, key);
        if (!forms || forms->empty()) continue;
        // The rule comes from the matched table, and an index past the forms takes the last one: a
        // rule answering 3 for a two-form message gives form 1.
        return std::string((*forms)[std::min(form(table->second), forms->size() - 1)]);
    }
    return std::string(key);
}

std::string Localization::lookup(std::string_view key) const {
    return find(key, [](const Table&) { return std::size_t{0}; });
}

std::string Localization::lookup(std::string_view key, unsigned long long count) const {
    return find(key, [count](const Table& table) { return (table.pluralForm ? table.pluralForm : oneOrMany)(count); });
}

// Unlike find, it neither falls back to English nor records the key.
std::string Localization::lookupIn(std::string_view language, std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto table = tables_.find(language);
    if (table == tables_.end()) return std::string(key);
    const auto forms = formsIn(table->second, key);
    return !forms || forms->empty() ? std::string(key) : std::string(forms->front());
}

bool Localization::hasEntry(std::string_view language, std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto table = tables_.find(language);
    return table != tables_.end() && formsIn(table->second, key).has_value();
}

std::set<std::string, std::less<>> Localization::lookedUpKeys() const {
    std::lock_guard lock(mutex_);
    return lookedUp_;
}

namespace {

// "%2$@" or "%1$lld" at `at`: the value index, the slot's length and
// whether it is a number; none otherwise.
struct PositionalSlot {
    std::size_t index;
    std::size_t length;
    bool isNumber;
};
// Digits from 1 after the '%', then '$' and "@" or "lld": "%2$@" gives index 1, length 4, not a
// number; "%1$lld" gives index 0, length 6; "%0$@" gives none.
std::optional<PositionalSlot> positionalSlot(const std::string& text, std::size_t at) {
    std::size_t end = at + 1;
    std::size_t number = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') number = number * 10 + (text[end++] - '0');
    if (end == at + 1 || number == 0 || end >= text.size() || text[end] != '$') return std::nullopt;
    for (std::string_view kind : {"@", "lld"}) {
        if (text.compare(end + 1, kind.size(), kind) == 0) return PositionalSlot{number - 1, end + 1 + kind.size() - at, kind != "@"};
    }
    return std::nullopt;
}

// The value index of the key's last number slot, which counts what the text names.
std::optional<std::size_t> countSlot(const std::string& key) {
    std::optional<std::size_t> last;
    std::size_t sequential = 0;
    for (auto at = key.find('%'); at != std::string::npos; at = key.find('%', at + 1)) {
        if (const auto slot = positionalSlot(key, at)) {
            if (slot->isNumber) last = slot->index;
        } else if (key.compare(at, 4, "%lld") == 0) {
            last = sequential++;
        } else if (key.compare(at, 2, "%@") == 0) {
            ++sequential;
        }
    }
    return last;
}

// The count a value stands for: its digits ("1,204" is 1204); none without digits.
std::optional<unsigned long long> countOf(std::string_view value) {
    std::optional<unsigned long long> count;
    for (const char c : value) {
        if (c >= '0' && c <= '9') count = count.value_or(0) * 10 + static_cast<unsigned long long>(c - '0');
        else if (c != ',' && c != '.' && c != ' ' && !(c == '-' && !count)) break;
    }
    return count;
}

// Fills numbered slots ("%2$@ of %1$@"), which a translation may reorder;
// false when the text has none.
bool fillNumberedSlots(std::string& text, const std::vector<std::string>& values) {
    bool filled = false;
    // The search resumes after the inserted value, so a '%' inside a value is never read as a
    // slot; a slot numbered past the values stays in the text.
    for (auto at = text.find('%'); at != std::string::npos; at = text.find('%', at)) {
        const auto slot = positionalSlot(text, at);
        if (!slot || slot->index >= values.size()) {
            ++at;
            continue;
        }
        const auto& value = values[slot->index];
        text.replace(at, slot->length, value);
        at += value.size();
        filled = true;
    }
    return filled;
}

}  // namespace

// The count slot is found in the key, not the translation, so a translation may move it; without a
// count only the first form is looked up.
std::string localizedFormat(std::string_view key, const std::vector<std::string>& values) {
    const std::string keyText(key);
    const auto slot = countSlot(keyText);
    const auto count = slot && *slot < values.size() ? countOf(values[*slot]) : std::nullopt;
    auto text = count ? Localization::shared().lookup(key, *count) : localized(key);
    // Once any numbered slot is filled, plain slots are left as they are.
    if (fillNumberedSlots(text, values)) return text;
    std::size_t from = 0;
    for (const auto& value : values) {
        const auto object = text.find("%@", from);
        const auto number = text.find("%lld", from);
        if (object == std::string::npos && number == std::string::npos) break;
        // Each value fills whichever of "%@" or "%lld" comes first after the last insertion; extra
        // values are dropped and slots beyond the values stay.
        const bool isNumber = object == std::string::npos || (number != std::string::npos && number < object);
        const auto at = isNumber ? number : object;
        text.replace(at, isNumber ? 4 : 2, value);
        from = at + value.size();
    }
    return text;
}

}  // namespace zentrel::platform
