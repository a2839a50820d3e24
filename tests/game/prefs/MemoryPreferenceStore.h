// An in-memory preference store for tests: what was written, and what the last commit kept.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/services/Services.h"

namespace tess::testing {

// Keeps preferences in two maps so that a test can tell what was merely set from what was saved.
// Setters and getters work on `values`, and commit copies that map whole into `committed`. A test
// may fill `values` before the game starts, as if an earlier run had left them.
class MemoryPreferenceStore : public eng::PreferenceStore {
public:
    using Value = std::variant<int, std::string>;
    std::map<std::string, Value> values;     // the working set
    std::map<std::string, Value> committed;  // as of the last commit
    int commits = 0;
    int opens = 0;
    std::string password, salt;

    bool open(const std::string& pw, const std::string& s) override {
        // Kept so that a test can compare what the game passed in. Opening cannot fail here.
        password = pw;
        salt = s;
        ++opens;
        return true;
    }
    bool hasKey(const std::string& key) const override { return values.count(key) != 0; }
    std::string getString(const std::string& key, const std::string& fallback = "") const override {
        auto it = values.find(key);
        // A value of the other type also gives the fallback, so an int stored under the key does
        // not make std::get throw.
        if (it == values.end() || !std::holds_alternative<std::string>(it->second)) return fallback;
        return std::get<std::string>(it->second);
    }
    int getInt(const std::string& key, int fallback = 0) const override {
        auto it = values.find(key);
        if (it == values.end() || !std::holds_alternative<int>(it->second)) return fallback;
        return std::get<int>(it->second);
    }
    void setString(const std::string& key, const std::string& value) override { values[key] = value; }
    void setInt(const std::string& key, int value) override { values[key] = value; }
    bool commit() override {
        // A full copy, so a key erased from `values` disappears from `committed` too.
        committed = values;
        ++commits;
        return true;
    }
    bool remove() override {
        values.clear();
        committed.clear();
        ++removals;
        return true;
    }
    std::string keepAside() override {
        // Sets aside the last committed state; writes not yet committed are dropped. The first
        // call returns "kept-aside-1".
        keptAside.push_back(committed);
        values.clear();
        committed.clear();
        return "kept-aside-" + std::to_string(keptAside.size());
    }
    int removals = 0;
    std::vector<std::map<std::string, Value>> keptAside;
};

}  // namespace tess::testing
