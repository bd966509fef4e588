#pragma once

namespace Gui::Settings {

// Whether the process runs elevated, as far as the sheet cares: on an operating system whose
// major version is not 6 there is no elevation to offer, which counts as elevated. A token that
// cannot be read counts as not elevated.
bool IsProcessElevated();

}  // namespace Gui::Settings
