// Width and height in tiles of every block kind; the block shapes must span exactly these.
#include "game/blocks/BlockDimensions.h"

namespace tess {

const std::map<int, std::pair<int, int>>& BlockDimensions::table() {
    static const std::map<int, std::pair<int, int>> t = {
        {1, {1, 1}},  {2, {2, 1}},  {3, {2, 1}},  {4, {3, 2}},  {5, {2, 2}},  {6, {3, 2}},  {7, {2, 2}},  {8, {2, 2}},
        {9, {1, 2}},  {10, {3, 1}}, {11, {3, 2}}, {12, {3, 2}}, {13, {1, 3}}, {14, {2, 3}}, {15, {2, 3}}, {16, {4, 1}},
        {17, {2, 2}}, {18, {2, 3}}, {19, {2, 3}}, {20, {1, 4}}, {21, {5, 1}}, {22, {1, 5}}, {23, {3, 3}}, {24, {3, 3}},
        {25, {3, 3}}, {26, {3, 3}}, {27, {4, 2}}, {28, {4, 2}}, {29, {3, 3}}, {30, {2, 3}}, {31, {2, 3}},
    };
    return t;
}

}  // namespace tess
