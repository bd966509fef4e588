#pragma once
// The 4GL runtime's own controls for the Qt renderer.
namespace pb::qt {

// Registers the data-window view with the renderer; call once before rendering a window.
void register_views();

}  // namespace pb::qt
