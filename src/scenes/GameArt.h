// The game's sprites: every name, size and painted picture (see eng::ArtCatalogue).
#pragma once

#include "engine/render/ArtCatalogue.h"

namespace tess::scenes {

// Built on first use; lives as long as the program.
const eng::ArtCatalogue& gameArt();

}  // namespace tess::scenes
