// The saved progress record: 32 plain fields and their JSON text.
#pragma once

#include <string>

namespace tess {

struct JsonPrefs {
    float timesPlayedForVideoReward = 4.0f;
    float timesPlayed = 0.0f;
    bool firstTime = true;
    int totalScore = 0;
    int highScore = 0;
    int totalBombs = 1;
    int totalTNT = 1;
    int totalCross = 1;
    int totalCoins = 0;
    int totalLines = 0;
    int currentLines = 0;
    int nextTotalPointsForCross = 10000;
    int nextTotalPointsforBomb = 15400;
    int nextTotalPointsForTNT = 30500;
    int currentTotalPointsForTNT = 30500;
    int currentTotalPointsforBomb = 15500;
    int currentTotalPointsForCross = 10000;
    int scoreForSomeCoins = 1000;
    int scoreForMajorCoins = 5000;
    int majorCoinValue = 900;
    int someCoinValue = 100;
    int lessScoreCoins = 25;
    int coinsForVideoAd = 300;
    int scoreForLessCoins = 200;
    int lessCoinAmount = 5;
    int coinBomb = 300;
    int coinCross = 250;
    int coinTNT = 900;
    int scoreForNextLevel = 10000;
    int level = 0;
    int nextTileColorScore = 10000;
    std::string currentTileColor = "yellow";

    // One JSON object with all 32 members in field order; the float members always carry a
    // decimal point (4.0), so a reader that types by the text sees a float.
    std::string toJson() const;
    // Unknown members are ignored and missing or mistyped members keep their defaults. Text that
    // is not a JSON object answers a default record with ok = false.
    static JsonPrefs fromJson(const std::string& text, bool* ok = nullptr);

    // a + b, held at the ends of int instead of wrapping: a forged total near the top must not
    // turn negative after one more game.
    static int addSaturating(int a, long long b);
};

}  // namespace tess
