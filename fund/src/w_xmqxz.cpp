/*
 * Builds the region picker: a tree rooted at the current working region, filled from kRegionTable
 * with names only as items expand. Each selection change stores that item's code in ls_qybm, and
 * 确定 closes the dialog returning the code stored last.
 */
#include "w_xmqxz.h"

#include "classes.h"
#include "code_tree.h"
#include "host_context.h"
#include "place.h"
#include "ui/static_text.h"

namespace fund {

void w_xmqxz::create() {
  set_title("区域查询");
  set_rect({0, 0, 1605, 1468});
  set_centered(true);
  set_icon("AppIcon!");

  auto* st_1 = place(add<ui::StaticText>("st_1"), "请选择行政区域名称", {37, 24, 1100, 64});
  st_1->set_text_color(kBlue);
  st_1->set_font({"宋体", -10, false});
  tv_1 = place(add<ui::TreeView>("tv_1"), "", {37, 96, 1499, 1136}, 10);
  tv_1->set_full_row_select(true);
  cb_1 = place(add<ui::CommandButton>("cb_1"), "确定", {626, 1260, 366, 96}, 20);
  cb_1->set_default(true);

  tv_1->on_item_populate = [this](long handle) {
    populate_code_item(*tv_1, handle, kRegionTable, ItemLabel::NameOnly);
  };
  tv_1->on_selection_changed = [this](long, long handle) {
    // A handle of 0 is ignored, so ls_qybm keeps the code selected before.
    if (handle > 0) ls_qybm = tv_1->item(handle).data;
  };
  cb_1->on_clicked = [this] { close_with_return(ls_qybm); };
}

void w_xmqxz::open() {
  // Rooted at gs_userqybm, which the region-change dialog rewrites, so the picker follows the
  // working region.
  long root =
      tv_1->insert_item_last(0, code_item(global("gs_userqybm"), global("gs_userqymc"), true));
  tv_1->select_item(root);
  tv_1->expand_item(root);
}

void w_xmqxz::key(int, int) { pb::Runtime::instance().call("w_key"); }

}  // namespace fund

FUND_WINDOW_CLASS(w_xmqxz)
