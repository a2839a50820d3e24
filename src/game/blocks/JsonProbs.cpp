// Reads and checks the probability tables, and draws block kinds for a score from them.
#include "game/blocks/JsonProbs.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "game/blocks/BlockDimensions.h"
#include "game/context/GameContext.h"

namespace tess {

namespace {
using nlohmann::json;

// Values are appended to out as they are read, so after a failure it may hold the first part of
// the array, and parse then drops the whole table. The error pointer must not be null. The where
// text is put in front of each message to say which band or group broke the rule.
bool readInts(const json& j, const char* key, std::vector<std::int32_t>& out, std::string* error,
              const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) {
        *error = where + "missing key \"" + key + "\"";
        return false;
    }
    if (!it->is_array()) {
        *error = where + "\"" + key + "\" must be an array of integers";
        return false;
    }
    for (const auto& v : *it) {
        if (!v.is_number_integer()) {
            *error = where + "\"" + key + "\" must be an array of integers";
            return false;
        }
        // Read whole before narrowing: 4294967297 must not turn into 1.
        const bool fits = v.is_number_unsigned()
                              ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                              : v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX;
        if (!fits) {
            *error = where + "\"" + key + "\" holds " + v.dump() + ", beyond the whole numbers a table can use";
            return false;
        }
        // The range test has already bounded the value, so neither the signed read nor the
        // narrowing can change it, even for a number stored as unsigned.
        out.push_back(static_cast<std::int32_t>(v.get<std::int64_t>()));
    }
    return true;
}
}  // namespace

JsonProbs::JsonProbs() : blockDimensions(BlockDimensions::table()) {}

// Checks only the shape of the text: keys, types and integer range. Rules about the values, such
// as order and known kinds, are left to validate, so a parsed table must pass through it before
// any draw.
std::optional<Probabilities> JsonProbs::parse(const std::string& text, std::string* error) {
    // The last argument turns exceptions off, so malformed text gives a discarded value that the
    // next test catches.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        *error = "not valid JSON";
        return std::nullopt;
    }
    if (!root.is_object()) {
        *error = "the root must be an object";
        return std::nullopt;
    }
    Probabilities table;
    if (!readInts(root, "scores", table.scores, error, "")) return std::nullopt;
    auto probs = root.find("probs");
    if (probs == root.end() || !probs->is_array()) {
        *error = probs == root.end() ? "missing key \"probs\"" : "\"probs\" must be an array of bands";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < probs->size(); ++i) {
        const json& band = (*probs)[i];
        std::string where = "band " + std::to_string(i) + ": ";
        if (!band.is_object()) {
            *error = where + "a band must be an object";
            return std::nullopt;
        }
        Prob p;
        auto blocks = band.find("blocks");
        if (blocks == band.end() || !blocks->is_array()) {
            *error = where +
                     (blocks == band.end() ? "missing key \"blocks\"" : "\"blocks\" must be an array of groups");
            return std::nullopt;
        }
        for (std::size_t g = 0; g < blocks->size(); ++g) {
            const json& group = (*blocks)[g];
            if (!group.is_object()) {
                *error = where + "group " + std::to_string(g) + " must be an object with the key \"block\"";
                return std::nullopt;
            }
            BlockAr ar;
            // The nested prefix makes messages such as: band 0: group 2: missing key "block".
            if (!readInts(group, "block", ar.block, error, where + "group " + std::to_string(g) + ": "))
                return std::nullopt;
            p.blocks.push_back(std::move(ar));
        }
        if (!readInts(band, "allBlocks", p.allBlocks, error, where)) return std::nullopt;
        if (!readInts(band, "probabilities", p.probabilities, error, where)) return std::nullopt;
        table.probs.push_back(std::move(p));
    }
    return table;
}

// The probabilities are cumulative, inclusive upper bounds, and the first one not below r wins.
// With [20, 60, 100], r = 20 gives group 0, r = 21 gives group 1 and r = 61 gives group 2. A draw
// above the last bound falls to the last group. An empty list would give -1, which validate rules
// out by asking for one entry per group.
int JsonProbs::groupFor(const Prob& band, int r) {
    for (std::size_t k = 0; k < band.probabilities.size(); ++k)
        if (band.probabilities[k] >= r) return static_cast<int>(k);
    return static_cast<int>(band.probabilities.size()) - 1;
}

// Runs groupFor over every possible draw, so validate judges the same groups that the real draws
// can give. With [20, 20, 100] the answer is 0 and 2, because the second bound never wins.
std::vector<int> JsonProbs::reachableGroups(const Prob& band) {
    std::set<int> seen;
    for (int r = 0; r < 100; ++r) seen.insert(groupFor(band, r));
    return {seen.begin(), seen.end()};
}

namespace {
using Dims = std::map<int, std::pair<int, int>>;

// A block kind a table may name: one of the 31, with a known size.
bool knownKind(int kind, const Dims& dims) { return kind >= 1 && kind <= BlockDimensions::kKinds && dims.count(kind); }

// The rule a band's chances break, or "": one percentage per group, ascending.
std::string chancesRule(const Prob& band) {
    if (band.blocks.empty()) return "needs at least one group";
    if (band.probabilities.size() != band.blocks.size()) return "needs one \"probabilities\" entry per group";
    for (std::size_t k = 1; k < band.probabilities.size(); ++k)
        if (band.probabilities[k] < band.probabilities[k - 1]) return "\"probabilities\" must be ascending";
    for (int p : band.probabilities)
        if (p < 0 || p > 100) return "\"probabilities\" are chances in percent, 0..100; found " + std::to_string(p);
    return {};
}

// The rule a band's block kinds break, or "": known kinds only, no empty group, and enough
// candidates that a list keeps three kinds after the dealer's removals.
std::string kindsRule(const Prob& band, const Dims& dims) {
    for (int kind : band.allBlocks)
        if (!knownKind(kind, dims))
            return "\"allBlocks\" holds block kind " + std::to_string(kind) + ", not one of 1..31";
    for (std::size_t g = 0; g < band.blocks.size(); ++g) {
        if (band.blocks[g].block.empty()) return "group " + std::to_string(g) + " is empty";
        for (int kind : band.blocks[g].block)
            if (!knownKind(kind, dims)) return "block kind " + std::to_string(kind) + " is not one of 1..31";
    }
    std::size_t need = band.blocks.size() / 4 + 4;
    if (band.allBlocks.size() < need)
        return "\"allBlocks\" must hold at least " + std::to_string(need) +
               " entries (groups / 4 + 4) so that a candidate list has three kinds";
    return {};
}

// Whether three of `sizes`, repeats allowed, add up to within one of the board's size.
bool threeSpanTheBoard(const std::set<int>& sizes, int boardSize) {
    for (int a : sizes)
        for (int b : sizes)
            for (int c : sizes) {
                int sum = a + b + c;
                if (sum >= boardSize - 1 && sum <= boardSize + 1) return true;
            }
    return false;
}

// The rule the empty-board hand breaks, or "". That hand draws three kinds until their widths
// or heights span the board; only groups a draw can reach count, or the dealer would draw for ever.
std::string emptyBoardHandRule(const Prob& band, int boardSize, const Dims& dims) {
    std::set<int> widths, heights;
    for (int g : JsonProbs::reachableGroups(band))
        for (int kind : band.blocks[static_cast<std::size_t>(g)].block) {
            widths.insert(dims.at(kind).first);
            heights.insert(dims.at(kind).second);
        }
    if (threeSpanTheBoard(widths, boardSize) || threeSpanTheBoard(heights, boardSize)) return {};
    return "no three kinds it can draw have widths or heights adding up to " + std::to_string(boardSize - 1) + ".." +
           std::to_string(boardSize + 1) + " (empty-board hand)";
}
}  // namespace

std::string JsonProbs::validate(const Probabilities& table, int boardSize, const Dims& dims) {
    if (table.scores.empty()) return "\"scores\" must not be empty";
    if (table.scores.size() != table.probs.size()) return "\"scores\" and \"probs\" must be equally long";
    for (std::size_t i = 1; i < table.scores.size(); ++i)
        if (table.scores[i] < table.scores[i - 1]) return "\"scores\" must be ascending";
    for (std::size_t i = 0; i < table.probs.size(); ++i) {
        const Prob& band = table.probs[i];
        std::string rule = chancesRule(band);
        if (rule.empty()) rule = kindsRule(band, dims);
        if (rule.empty()) rule = emptyBoardHandRule(band, boardSize, dims);
        if (!rule.empty()) return "band " + std::to_string(i) + ": " + rule;
    }
    return {};
}

// Each score is the inclusive upper end of its band. With scores [100, 500], a score of 100 gives
// band 0, 101 gives band 1, and 900 stays in the last band. An empty table gives -1, so callers
// need a validated one.
int JsonProbs::bandFor(const Probabilities& table, int score) {
    for (std::size_t i = 0; i < table.scores.size(); ++i)
        if (table.scores[i] >= score) return static_cast<int>(i);
    return static_cast<int>(table.scores.size()) - 1;
}

int JsonProbs::groupDraw(const Prob& band, eng::Random& random) { return groupFor(band, random.range(0, 100)); }

// Two draws are spent, first for the group and then for an even pick within it, so a kind listed
// twice in its group is twice as likely there. The table must have passed validate, as neither
// index is checked.
int JsonProbs::blockNumber(const Probabilities& table, int score, eng::Random& random) {
    const Prob& band = table.probs[static_cast<std::size_t>(bandFor(table, score))];
    const auto& group = band.blocks[static_cast<std::size_t>(groupDraw(band, random))].block;
    return group[static_cast<std::size_t>(random.range(0, static_cast<int>(group.size())))];
}

// Shuffles every group, draws a group for each allBlocks entry, deals the next kind from that
// group, and at last removes some entries at random. The order of these steps fixes how the random
// draws are spent, so moving one changes the hands a given random sequence yields.
std::vector<int> JsonProbs::candidates(const Probabilities& table, int score, eng::Random& random) {
    const Prob& band = table.probs[static_cast<std::size_t>(bandFor(table, score))];
    std::vector<std::vector<int>> shuffled;
    for (const auto& group : band.blocks) {
        // The shuffle pairs each kind with a random key and sorts by the key. Groups that are
        // never drawn are shuffled too.
        std::vector<std::pair<float, int>> keyed;
        for (int kind : group.block) keyed.emplace_back(random.value(), kind);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<int> copy;
        for (const auto& [key, kind] : keyed) copy.push_back(kind);
        shuffled.push_back(std::move(copy));
    }
    std::vector<int> drawn;
    // Only the length of allBlocks counts here: it sets how many groups are drawn, and its kinds
    // are not read.
    for (std::size_t d = 0; d < band.allBlocks.size(); ++d) drawn.push_back(groupDraw(band, random));
    // Each group has its own cursor, so a group drawn again deals its next kind and starts over
    // after the last. A shuffled group [7, 3] drawn three times deals 7, 3, 7.
    std::vector<std::size_t> cursor(shuffled.size(), 0);
    std::vector<int> list;
    for (int g : drawn) {
        auto& c = cursor[static_cast<std::size_t>(g)];
        const auto& copy = shuffled[static_cast<std::size_t>(g)];
        list.push_back(copy[c]);
        c = (c + 1) % copy.size();
    }
    std::size_t remove = band.blocks.size() / 4 + 1;
    // Each removal picks from the list as it is after the previous one. The empty test keeps a
    // short list from being erased past its end.
    for (std::size_t k = 0; k < remove && !list.empty(); ++k)
        list.erase(list.begin() + random.range(0, static_cast<int>(list.size())));
    return list;
}

// Draws from the engine's shared random source and from the table that matches TotalBoardSize. A
// table that was never filled has no band to index, so the tables must have been read first.
int JsonProbs::getBlockNumber(int score) { return blockNumber(tableInUse(), score, eng::engine().random()); }

std::vector<int> JsonProbs::getAllPosibleRandomBlocksForScore(int score) {
    return candidates(tableInUse(), score, eng::engine().random());
}

// The lookup uses find, so an unknown id answers 0 by 0 and adds no entry to the map.
std::pair<int, int> JsonProbs::getBlockVector(int id) {
    auto it = blockDimensions.find(id);
    return it == blockDimensions.end() ? std::pair<int, int>{0, 0} : it->second;
}

// The target is assigned only after parsing and validation succeed, so a failed read leaves its
// earlier contents in place. Without an engine the asset counts as missing and the message goes
// only to lastError_.
bool JsonProbs::readOne(const std::string& file, Probabilities& into) {
    auto fail = [&](const std::string& rule) {
        lastError_ = file + ": " + rule;
        if (eng::Engine::exists()) eng::engine().log().warning(lastError_);
        return false;
    };
    std::optional<std::string> text = eng::Engine::exists() ? eng::engine().readAsset(file) : std::nullopt;
    if (!text) return fail("the table is missing");
    std::string error;
    auto table = parse(*text, &error);
    if (!table) return fail(error);
    std::string rule = validate(*table, TotalBoardSize, blockDimensions);
    if (!rule.empty()) return fail(rule);
    into = std::move(*table);
    return true;
}

bool JsonProbs::readTables() {
    lastError_.clear();
    // The second table is not read when the first one fails, which keeps it to a single warning.
    // If only the second fails, propbs1 is already replaced although loaded_ is false.
    loaded_ = readOne(jsonFile1, propbs1) && readOne(jsonFile2, propbs2);
    return loaded_;
}

void JsonProbs::onStart() {
    readTables();
    if (auto* gm = GameContext::instance.get()) gm->jsonProbs = this;
}

}  // namespace tess
