#include "ui/message_box.h"

#include <gtest/gtest.h>

namespace {

// A question nobody answers is never a Yes: the test that forgot its handler fails with the box's
// text; any other build answers the button that confirms nothing. A note just shows.
TEST(MessageBox, WithoutAHandlerNoQuestionIsConfirmed) {
  ui::set_message_box_handler(nullptr);
  EXPECT_EQ(ui::message_box("", "保存成功"), ui::Answer::Ok);
  try {
    ui::message_box("确认信息", "确认删除?", ui::Icon::Question, ui::Buttons::YesNo);
    ADD_FAILURE() << "answered";
  } catch (const ui::UnansweredQuestion& e) {
    EXPECT_NE(std::string(e.what()).find("确认删除?"), std::string::npos) << e.what();
  }
  const struct {
    ui::Buttons buttons;
    ui::Answer answer;
  } cases[] = {{ui::Buttons::Ok, ui::Answer::Ok},
               {ui::Buttons::OkCancel, ui::Answer::Cancel},
               {ui::Buttons::YesNo, ui::Answer::No},
               {ui::Buttons::YesNoCancel, ui::Answer::Cancel}};
  for (const auto& c : cases) {
    SCOPED_TRACE(ui::buttons_name(c.buttons));
    EXPECT_EQ(ui::safe_answer(c.buttons), c.answer);
    if (c.buttons != ui::Buttons::Ok) {
      EXPECT_THROW(ui::message_box("t", "x", ui::Icon::Question, c.buttons),
                   ui::UnansweredQuestion);
    }
  }
}

}  // namespace
