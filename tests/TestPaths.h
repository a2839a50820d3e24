// Where the tests find the source's assets, the built game and the folder for screenshots.
// Every test program has this header forced in and gets the paths from a small source that the
// build writes for it (tess_test_target in CMakeLists.txt): no compile line names a folder of
// one checkout, so a compiler cache serves every checkout alike.
#pragma once

const char* tessTestAssetDir();
const char* tessTestExe();
const char* tessTestShotDir();

#define TESSARINE_ASSET_DIR tessTestAssetDir()
#define TESSARINE_EXE tessTestExe()
#define TESSARINE_SHOT_DIR tessTestShotDir()
