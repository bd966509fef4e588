#pragma once
// Modal loops as a service, like message boxes: while a modal window is open its opener waits,
// and the host keeps handing the user's actions to the windows until the modal one has closed (a
// scripted host runs its next commands, a GUI pumps its events).
#include <functional>

namespace ui {

// Runs the user's actions until `ended` is true or no action is left.
using ModalLoopHandler = std::function<void(const std::function<bool()>& ended)>;

// Installs the handler; returns the previous one.
ModalLoopHandler set_modal_loop_handler(ModalLoopHandler handler);
// Without a handler there is no user to wait for: returns at once.
void run_modal_loop(const std::function<bool()>& ended);

}  // namespace ui
