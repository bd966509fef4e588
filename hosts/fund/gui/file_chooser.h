#pragma once
// The file dialog of the windows on screen. The windows name files as the platform does
// ("E:\升级\x.tag"), so the dialog opens in their current directory and hands back the chosen file
// through the drive whose folder holds it; a file outside every drive is refused and the dialog
// opens again.
#include <optional>
#include <string>

#include "ui/file_dialog.h"

namespace fundhost::gui {

std::optional<std::string> choose_file(const ui::FileDialogRequest& request);

}  // namespace fundhost::gui
