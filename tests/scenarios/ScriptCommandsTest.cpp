// The command table's reports, which the page also asks: they answer as the runner does and
// leave the game where it was.
#include <gtest/gtest.h>

#include <sstream>

#include "app/GameDriver.h"
#include "app/ScriptArgs.h"
#include "app/ScriptCommands.h"
#include "scenarios/ScenarioWorld.h"

using tess::ScriptCommands;
using tess::testing::ask;

TEST(ScriptCommands, ReportsAnswerAsTheRunnerDoesAndMoveNothingOn) {
    tess::testing::TempDataDir dir;
    tess::ScriptRunner r(tess::testing::quietOptions(dir.str()));
    ask(r, "frames 20");
    ask(r, "tap PlayButton");
    ask(r, "frames 60");
    // The sounds and the spoken lines so far are taken, as both answer what came since.
    ask(r, "played");
    ask(r, "said");
    tess::GameDriver driver(*r.app());
    ScriptCommands::Context context{nullptr, r.app(), &driver};
    int reports = 0;
    for (const ScriptCommands::Command& c : ScriptCommands::all()) {
        if (c.kind != ScriptCommands::Kind::Report) continue;
        ++reports;
        const std::string name(c.name);
        const std::uint64_t frame = driver.frameCount();
        const std::string before = driver.stateLine() + ask(r, "board") + ask(r, "tray");
        const std::string fromRunner = ask(r, name);
        ASSERT_EQ(driver.frameCount(), frame) << name;
        tess::ScriptArgs args(c.name, "");
        std::ostringstream out;
        c.run(context, args, out);
        EXPECT_TRUE(args.ok()) << name;
        EXPECT_EQ(out.str(), fromRunner) << name;
        EXPECT_EQ(driver.frameCount(), frame) << name;
        EXPECT_EQ(driver.stateLine() + ask(r, "board") + ask(r, "tray"), before) << name;
    }
    EXPECT_GT(reports, 0);
}
