// Builds the platform services of a desktop run over a backend.
#pragma once

#include "engine/backend/Backend.h"
#include "engine/services/Services.h"

namespace eng {

// Fills every member of Services with its desktop implementation: the preference file
// "<data>/preferences.dat", the game in progress "<data>/game.dat" and the additions'
// statistics "<data>/progress.dat" and the daily game in progress "<data>/daily.dat" (none opened yet), the
// translation tables (not yet loaded; see JsonLocalization::defaultAsset), the house adverts with videos of
// `videoSeconds`, the notification file "<data>/notifications.json", and links opened by the backend. The run takes the
// data folder's lock; when another run holds it, the stores read but never write, and when the folder cannot be used
// saving is off (both said once, see SaveStatus). The backend must outlive the answer.
Services makeDesktopServices(Backend& backend, double videoSeconds);

}  // namespace eng
