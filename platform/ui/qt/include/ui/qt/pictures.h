#pragma once
// The project's own pictures, painted at run time rather than shipped as files: trees show a
// closed folder for an item's picture and an open folder for its selected-item picture.
#include <QIcon>
#include <string>

namespace ui::qt {

// A tree picture by its 1-based index in the tree's picture list: 1 closed folder, 2 open folder,
// any other index a document. 0 is no picture.
QIcon tree_picture(int index);
// A picture button's picture by name: an open folder for "Open!" and "Custom050!", a document for
// any other name; no name gives a null icon.
QIcon button_picture(const std::string& name);
// A window's icon by name: "AppIcon!" is the application's own; other names give a null icon.
QIcon window_picture(const std::string& name);

}  // namespace ui::qt
