// The desktop localisation: translation tables from a JSON asset, one column per language.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/services/Services.h"

namespace eng {

// The asset holds {"languages": ["EN", ...], "texts": {"^key": ["text in EN", ...], ...}}.
class JsonLocalization : public Localization {
public:
    static constexpr const char* defaultAsset = "i18n/translations.json";

    // Reads through the engine's asset access. A bad file leaves the previous tables in place.
    bool load(const std::string& assetPath) override;
    // The same from a text already read; `name` names it in the warning.
    bool loadText(const std::string& text, const std::string& name);
    // The rule the last refused file broke, as its one warning said it.
    const std::string& lastError() const { return lastError_; }
    // "language DE has no text for key ^play" for the first of `keys` that some language of
    // the loaded file lacks or leaves empty; empty when every language has every one.
    std::string missingText(const std::vector<std::string>& keys) const;
    bool isLoaded() const override { return loaded_; }
    bool offers(int code) const override;
    int currentLanguage() const override { return current_; }
    int defaultLanguage() const override { return 0; }
    // A code the file does not offer makes the default language current, so that the current
    // language always has a column.
    void setCurrent(int code) override;
    // A text whose placeholders do not match the parameters is answered unformatted.
    std::string translate(const std::string& key, const std::vector<std::string>& params = {}) const override;

private:
    std::vector<int> languages_;  // code of each column
    std::unordered_map<std::string, std::vector<std::string>> texts_;
    int current_ = 0;
    bool loaded_ = false;
    std::string lastError_;
};

}  // namespace eng
