/*
 * Runs a modal loop through a replaceable handler. It skips the handler when none is set or when
 * the end condition already holds.
 */
#include "ui/modal_loop.h"

namespace ui {
namespace {
ModalLoopHandler& handler() {
  static ModalLoopHandler h;
  return h;
}
}  // namespace

ModalLoopHandler set_modal_loop_handler(ModalLoopHandler h) {
  std::swap(handler(), h);
  return h;
}

void run_modal_loop(const std::function<bool()>& ended) {
  if (handler() && !ended()) handler()(ended);
}

}  // namespace ui
