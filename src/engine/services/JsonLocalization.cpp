// Translation tables: validated when read, looked up per frame by the localised labels.
#include "engine/services/JsonLocalization.h"

#include <algorithm>

#include <fmt/args.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace eng {

bool JsonLocalization::load(const std::string& assetPath) {
    auto reject = [&](const std::string& rule) {
        engine().log().warning("Translations " + assetPath + ": " + rule);
        return false;
    };
    auto text = engine().readAsset(assetPath);
    if (!text) return reject("file not found among the assets.");
    return loadText(*text, assetPath);
}

// Everything is checked into local tables first and the members are replaced only at the end, so a
// refusal at any step leaves the current texts usable.
bool JsonLocalization::loadText(const std::string& text, const std::string& assetPath) {
    auto reject = [&](const std::string& rule) {
        lastError_ = rule;
        engine().log().warning("Translations " + assetPath + ": " + rule);
        return false;
    };
    // The last argument turns exceptions off: bad JSON comes back as a discarded value instead.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return reject("not valid JSON.");
    if (!doc.is_object() || !doc.contains("languages") || !doc["languages"].is_array())
        return reject("\"languages\" must be an array of language names.");
    if (!doc.contains("texts") || !doc["texts"].is_object())
        return reject("\"texts\" must be an object of translation arrays.");

    std::vector<int> languages;
    for (auto& l : doc["languages"]) {
        // An entry that is not a string takes the same refusal as an unknown name.
        int code = l.is_string() ? codeOf(l.get<std::string>()) : -1;
        if (code < 0) return reject("unknown language " + l.dump() + " in \"languages\".");
        if (std::find(languages.begin(), languages.end(), code) != languages.end())
            return reject("language " + l.dump() + " is listed twice.");
        languages.push_back(code);
    }
    // setCurrent() and the end of this method fall back to the default language, so it must have a
    // column.
    if (std::find(languages.begin(), languages.end(), defaultLanguage()) == languages.end())
        return reject("the default language " + nameOf(defaultLanguage()) + " is missing from \"languages\".");

    std::unordered_map<std::string, std::vector<std::string>> texts;
    for (auto& [key, entry] : doc["texts"].items()) {
        // Equal lengths let translate() and missingText() index a row by column without a bounds
        // check.
        if (!entry.is_array() || entry.size() != languages.size())
            return reject("text \"" + key + "\" must have one entry per language (" + std::to_string(languages.size()) +
                          ").");
        std::vector<std::string> row;
        for (auto& t : entry) {
            if (!t.is_string()) return reject("text \"" + key + "\" has an entry that is not a string.");
            row.push_back(t.get<std::string>());
        }
        texts.emplace(key, std::move(row));
    }
    languages_ = std::move(languages);
    texts_ = std::move(texts);
    loaded_ = true;
    // A language chosen earlier survives a reload as long as the new file offers it.
    if (!offers(current_)) current_ = defaultLanguage();
    return true;
}

std::string JsonLocalization::missingText(const std::vector<std::string>& keys) const {
    for (const std::string& key : keys) {
        auto it = texts_.find(key);
        // Keys are the outer loop, so the first incomplete key is reported with its first lacking
        // language. With no languages loaded nothing is compared and the answer is empty.
        for (std::size_t column = 0; column < languages_.size(); ++column)
            if (it == texts_.end() || it->second[column].empty())
                return "language " + nameOf(languages_[column]) + " has no text for key " + key;
    }
    return {};
}

bool JsonLocalization::offers(int code) const {
    return std::find(languages_.begin(), languages_.end(), code) != languages_.end();
}

void JsonLocalization::setCurrent(int code) { current_ = offers(code) ? code : defaultLanguage(); }

std::string JsonLocalization::translate(const std::string& key, const std::vector<std::string>& params) const {
    auto it = texts_.find(key);
    // An unknown key is shown as itself, which is also what every lookup gives before a file is
    // loaded.
    if (it == texts_.end()) return key;
    // The place of current_ in languages_ is the column: with codes {0, 3} and 3 current, the
    // second entry of the row is taken. This relies on current_ being one of the offered codes.
    auto column = std::find(languages_.begin(), languages_.end(), current_) - languages_.begin();
    const std::string& text = it->second[static_cast<std::size_t>(column)];
    // Most labels have no placeholders and are looked up per frame, so they skip the formatter.
    if (text.find_first_of("{}") == std::string::npos) return text;
    fmt::dynamic_format_arg_store<fmt::format_context> args;
    // Parameters are passed as strings: "Level {0}" with {"7"} gives "Level 7", while a number
    // format such as {:d} throws and the raw text is answered.
    for (auto& p : params) args.push_back(p);
    try {
        return fmt::vformat(text, args);
    } catch (const fmt::format_error&) {
        // A translator's stray brace must not take the screen down with it.
        return text;
    }
}

}  // namespace eng
