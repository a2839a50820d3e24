// Free runs along the board's lines, their order, and the window search around a chosen line.
#include "game/blocks/GapAnalysis.h"

#include <algorithm>

namespace tess {

// Measures the free runs of each row and column, picks a line to fill and looks for a place for a
// shape near it. Free here means IsDirty is 0, so occupied tiles must have been marked dirty
// beforehand. The chosen line carries its index, direction and first gap into the placement
// search, which claims the tiles it finds and so changes what a later analysis sees.
void GapAnalysis::addLineGaps(const FitGrid& grid, std::vector<HVGapSize>& lineGaps, bool isVertical) {
    const int n = grid.size();
    lineGaps.assign(static_cast<std::size_t>(n), HVGapSize{});
    for (int i = 0; i < n; ++i) {
        HVGapSize rec;
        rec.isVertical = isVertical;
        rec.index = i;
        int run = 0;
        // Closes the current run. With tiles 0, 1 and 4 to 7 free on a line of 8, the record ends
        // with 2 gaps, sizes 2 and 4, 6 free tiles, and gap starts at 0 and 4.
        auto endGap = [&] {
            if (run > 0) {
                rec.totalGaps += 1;
                rec.gapSpaces.push_back(run);
                rec.totalEmptySpaces += run;
            }
            run = 0;
        };
        for (int k = 0; k < n; ++k) {
            int x = isVertical ? i : k;
            int y = isVertical ? k : i;
            if (grid.at(x, y).IsDirty != 0) {
                endGap();
            } else {
                if (run == 0) rec.gapCoords.push_back({x, y});
                run += 1;
            }
        }
        // A run that reaches the edge has no blocked tile after it to close it.
        endGap();
        lineGaps[static_cast<std::size_t>(i)] = std::move(rec);
    }
}

int GapAnalysis::CompareComp(const HVGapSize& x, const HVGapSize& y, int boardSize) {
    bool xFree = x.totalEmptySpaces == boardSize;
    bool yFree = y.totalEmptySpaces == boardSize;
    // Decided before the gap count, as an entirely free line has just one gap and would otherwise
    // sort early.
    if (xFree || yFree) return xFree == yFree ? 0 : (xFree ? 1 : -1);
    if (x.totalGaps != y.totalGaps) return x.totalGaps < y.totalGaps ? -1 : 1;
    if (x.totalEmptySpaces != y.totalEmptySpaces) return x.totalEmptySpaces < y.totalEmptySpaces ? -1 : 1;
    return 0;
}

std::optional<HVGapSize> GapAnalysis::findGaps(const FitGrid& grid, eng::Random& random) {
    const int n = grid.size();
    if (n <= 0) return std::nullopt;
    std::vector<HVGapSize> rows, columns;
    addLineGaps(grid, rows, false);
    addLineGaps(grid, columns, true);
    auto less = [n](const HVGapSize& a, const HVGapSize& b) { return CompareComp(a, b, n) < 0; };
    // Stable, so that lines the order cannot tell apart stay in index order on every platform.
    std::stable_sort(rows.begin(), rows.end(), less);
    std::stable_sort(columns.begin(), columns.end(), less);
    // Free lines sort last, so a free line in front means that all of them are free.
    if (rows[0].totalEmptySpaces == n && columns[0].totalEmptySpaces == n) return std::nullopt;

    int m = 0;
    for (int i = 0; i < n; ++i) {
        // Full lines have no gaps and come first, giving 0; the loop moves on to the first rank
        // where both lines have free tiles. With rows 0, 3 and columns 2, 5, rank 0 gives 0 and
        // rank 1 gives 3.
        m = std::min(rows[static_cast<std::size_t>(i)].totalEmptySpaces,
                     columns[static_cast<std::size_t>(i)].totalEmptySpaces);
        if (m != 0) break;
    }
    std::vector<const HVGapSize*> candidates;
    // Any line with m free tiles qualifies, whatever its rank or number of gaps. On a full board m
    // stays 0 and the full lines qualify, but the placement search turns them down for having no
    // gap.
    for (const auto& r : rows)
        if (r.totalEmptySpaces == m) candidates.push_back(&r);
    for (const auto& c : columns)
        if (c.totalEmptySpaces == m) candidates.push_back(&c);
    if (candidates.empty()) return std::nullopt;
    // Returned by value, because the candidates point into the local row and column lists.
    return *candidates[static_cast<std::size_t>(random.range(0, static_cast<int>(candidates.size())))];
}

bool GapAnalysis::doCoordsFitAtPosition(FitGrid& grid, int sx, int sy, const HVGapSize& line,
                                        const BlockCoords& objectCoords) {
    const int n = grid.size();
    if (objectCoords.empty() || line.gapCoords.empty()) return false;
    const eng::Vec2i first = line.gapCoords.front();
    auto fits = [&](int X, int Y) {
        for (const auto& s : objectCoords) {
            int x = s.x + X;
            int y = s.y + Y;
            if (x < 0 || y >= n || y < 0 || x >= n) return false;
            if (grid.at(x, y).IsDirty != 0) return false;
        }
        return true;
    };
    auto tryAt = [&](int X, int Y) {
        if (!fits(X, Y)) return false;
        // Claims only after the whole shape has fitted, so a failed position leaves no marks.
        for (const auto& s : objectCoords) grid.at(s.x + X, s.y + Y).IsDirty = 1;
        return true;
    };
    if (line.isVertical) {
        // For line index 4 and a width of 2, X runs from 2 to 5, so a place just beside the line
        // can match too. Positions reaching off the board are harmless, as fits rejects them
        // before touching a tile.
        for (int X = line.index - sx; X <= line.index + sx - 1; ++X)
            for (int Y = first.y - sy; Y <= n + sy - 1; ++Y)
                if (tryAt(X, Y)) return true;
    } else {
        // The same window with the axes swapped: Y stays near the row while X sweeps from before
        // its first gap.
        for (int Y = line.index - sy; Y <= line.index + sy - 1; ++Y)
            for (int X = first.x - sx; X <= n + sx - 1; ++X)
                if (tryAt(X, Y)) return true;
    }
    return false;
}

}  // namespace tess
