// Sprite names in the scene builders: a name the art catalogue does not hold stops the start.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/backend/HeadlessBackend.h"
#include "scenes/SceneKit.h"
#include "scenes/StartupErrors.h"

TEST(SceneSprites, ANameTheCatalogueDoesNotHoldIsAStartErrorNamingIt) {
    eng::HeadlessBackend backend;
    eng::Engine engine(backend);
    tess::scenes::defineSprites();
    tess::scenes::clearStartupError();
    EXPECT_NE(tess::scenes::sprite("button"), nullptr);
    EXPECT_EQ(tess::scenes::startupError(), "");

    engine.scenes().setImmediateLoads(true);
    engine.scenes().registerBuilder("Scenes/S", [](eng::Scene& s) {
        EXPECT_EQ(tess::scenes::image(s.createRoot("Icon"), "icon_setings").sprite, nullptr);
    });
    engine.scenes().loadAdditive("Scenes/S");
    const std::string why = tess::scenes::startupError();
    EXPECT_NE(why.find("sprite \"icon_setings\" is not in the art catalogue"), std::string::npos) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos);
    tess::scenes::clearStartupError();
}
