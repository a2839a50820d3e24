// The probability tables: read and checked at start, then the draws of block kinds by score.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "game/blocks/Probabilities.h"

namespace tess {

class JsonProbs : public eng::Cloneable<JsonProbs> {
public:
    // Set in the scene: asset paths of the two tables.
    std::string jsonFile1 = "tables/probs8.json";
    std::string jsonFile2 = "tables/probs_alt.json";
    int TotalBoardSize = 8;
    Probabilities propbs1, propbs2;
    std::map<int, std::pair<int, int>> blockDimensions;

    JsonProbs();
    JsonProbs(const JsonProbs&) = default;

    // Both tables were read and meet every rule; false after one warning naming file and rule.
    bool loaded() const { return loaded_; }
    const std::string& lastError() const { return lastError_; }

    int getBlockNumber(int score);
    std::vector<int> getAllPosibleRandomBlocksForScore(int score);
    std::pair<int, int> getBlockVector(int id);

    // Reads both tables; answers loaded(). onStart calls it.
    bool readTables();
    // Runs once when the scene starts: reads the tables and registers with the application
    // manager. Must not draw.
    void onStart() override;

    // The rules as plain functions over a table.
    // Parses a table text; on failure answers nothing and puts the broken rule in *error.
    static std::optional<Probabilities> parse(const std::string& text, std::string* error);
    // The first rule the table breaks for a board of `boardSize`, or an empty text.
    static std::string validate(const Probabilities& table, int boardSize,
                                const std::map<int, std::pair<int, int>>& dims);
    static int bandFor(const Probabilities& table, int score);
    // The group of a band for a draw r in 0..99.
    static int groupFor(const Prob& band, int r);
    static int groupDraw(const Prob& band, eng::Random& random);
    static int blockNumber(const Probabilities& table, int score, eng::Random& random);
    static std::vector<int> candidates(const Probabilities& table, int score, eng::Random& random);
    // Groups that some draw r in 0..99 can reach.
    static std::vector<int> reachableGroups(const Prob& band);

private:
    const Probabilities& tableInUse() const { return TotalBoardSize == 8 ? propbs1 : propbs2; }
    bool readOne(const std::string& file, Probabilities& into);

    bool loaded_ = false;
    std::string lastError_;
};

}  // namespace tess
