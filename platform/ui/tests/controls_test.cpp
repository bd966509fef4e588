/*
 * Checks the ui controls through their public calls: the on_clicked, on_modified and
 * on_selection_changed handlers fire from the *_by_user calls, while the setters used here change
 * state without them. Each test attaches counting or recording lambdas to a control's handlers,
 * drives it, then checks both state and the recorded events. TreeView tests cover populating on
 * first expansion, selection and deletion, focus, single-expand and double clicks. The last test
 * runs MaskedEdit acceptance over a table of masks and texts.
 */
#include <gtest/gtest.h>

#include "ui/drop_down_list.h"
#include "ui/edit.h"
#include "ui/toggle.h"
#include "ui/tree_view.h"
#include "ui/window.h"

namespace {

TEST(RadioButton, GroupIsExclusiveAndOnlyUserClicksRaiseEvents) {
  ui::Window w("w");
  auto* a = w.add<ui::RadioButton>("a", "g1");
  auto* b = w.add<ui::RadioButton>("b", "g1");
  auto* other = w.add<ui::RadioButton>("c", "g2");
  int clicks = 0;
  b->on_clicked = [&] { ++clicks; };
  a->set_checked(true);
  other->set_checked(true);
  // The click unchecks a, which shares group "g1", and leaves c in "g2" alone; the later
  // set_checked(false) adds no click, so the count stays 1.
  b->click_by_user();
  EXPECT_FALSE(a->checked());
  EXPECT_TRUE(b->checked());
  EXPECT_TRUE(other->checked()) << "another group is untouched";
  b->set_checked(false);
  EXPECT_EQ(clicks, 1);
}

TEST(CheckBox, UserClickTogglesBeforeTheEvent) {
  ui::CheckBox box("cbx");
  bool seen = false;
  // The handler reads checked() itself, so seen being true proves the toggle happened before the
  // event.
  box.on_clicked = [&] { seen = box.checked(); };
  box.click_by_user();
  EXPECT_TRUE(seen);
}

TEST(Edit, ModifiedOnlyWhenTheTextChanges) {
  ui::SingleLineEdit e("sle");
  int modified = 0;
  e.on_modified = [&] { ++modified; };
  // set_text is silent. Typing "a" over "a" changes nothing, "b" counts 1, and "xyz" under limit 2
  // is cut to "xy" and counts 2, so typing replaces the text.
  e.set_text("a");
  e.type_by_user("a");
  e.type_by_user("b");
  e.set_limit(2);
  e.type_by_user("xyz");
  EXPECT_EQ(modified, 2);
  EXPECT_EQ(e.text(), "xy");
}

TEST(DropDownList, ChoosingSetsTextAndRaisesTheEvent) {
  ui::DropDownList d("ddlb");
  d.add_item("one");
  d.add_item("two");
  int chosen = 0;
  d.on_selection_changed = [&](int i) { chosen = i; };
  // Programmatic select raises nothing. Items are numbered from 1, so 2 is "two", and 3 is past
  // the two items and throws.
  d.select(1);
  EXPECT_EQ(chosen, 0);
  d.choose_by_user(2);
  EXPECT_EQ(chosen, 2);
  EXPECT_EQ(d.text(), "two");
  EXPECT_THROW(d.select(3), std::out_of_range);
}

TEST(DropDownList, TypingOnlyWithAllowEditAndSelectsTheEqualItem) {
  ui::DropDownList d("ddlb");
  d.add_item("one");
  d.add_item("two");
  int modified = 0, chosen = 0;
  d.on_modified = [&] { ++modified; };
  d.on_selection_changed = [&](int i) { chosen = i; };
  // Without allow_edit, typing is refused with an exception.
  EXPECT_THROW(d.type_by_user("new"), std::invalid_argument);
  d.set_allow_edit(true);
  d.type_by_user("two");
  EXPECT_EQ(d.selected(), 2);
  // Retyping "two" changes nothing. "three" matches no item, so the selection falls to 0; modified
  // counts only "two" and "three".
  d.type_by_user("two");
  d.type_by_user("three");
  EXPECT_EQ(d.selected(), 0);
  EXPECT_EQ(d.text(), "three");
  EXPECT_EQ(modified, 2);
  EXPECT_EQ(chosen, 0) << "typing is no choice from the list";
}

TEST(TreeView, PopulatesOnFirstExpansionOnly) {
  ui::TreeView tv("tv");
  long root = tv.insert_item_last(0, {"root", "1"});
  int populated = 0;
  // The handler runs before expanded_once is set. Expanding again after the collapse does not
  // populate a second time.
  tv.on_item_populate = [&](long h) {
    EXPECT_FALSE(tv.item(h).expanded_once) << "handler sees the flag clear";
    ++populated;
    tv.insert_item_last(h, {"child", "101"});
  };
  tv.expand_item(root);
  tv.collapse_item(root);
  tv.expand_item(root);
  EXPECT_EQ(populated, 1);
  EXPECT_TRUE(tv.item(root).expanded_once);
  EXPECT_EQ(tv.find_by_data("101"), tv.find_item(ui::TreeRelation::Child, root));
}

TEST(TreeView, SelectionEventsAndDeletingTheSelectedItem) {
  ui::TreeView tv("tv");
  long root = tv.insert_item_last(0, {"root", "1"});
  long child = tv.insert_item_last(root, {"child", "101"});
  long sibling = tv.insert_item_last(root, {"sibling", "102"});
  std::vector<std::pair<long, long>> changes;
  tv.on_selection_changed = [&](long o, long n) { changes.emplace_back(o, n); };
  tv.select_item(child);
  // Selecting the item already selected records nothing; each change is recorded as (old, new),
  // with 0 for no selection.
  tv.select_item(child);
  EXPECT_EQ(changes, (std::vector<std::pair<long, long>>{{0, child}}));
  EXPECT_EQ(tv.find_item(ui::TreeRelation::Next, child), sibling);
  EXPECT_EQ(tv.find_item(ui::TreeRelation::Previous, sibling), child);
  // Deleting the selected child moves the selection to its parent without raising the event.
  tv.delete_item(child);
  EXPECT_EQ(tv.selected(), root);
  EXPECT_TRUE(tv.item(root).selected);
  EXPECT_FALSE(tv.exists(child));
  EXPECT_EQ(changes.size(), 1u);
}

TEST(TreeView, TakingTheFocusSelectsTheFirstItemOnlyWithoutASelection) {
  ui::TreeView tv("tv");
  int changes = 0;
  tv.on_selection_changed = [&](long, long) { ++changes; };
  // The count of 2 comes from the second set_focus selecting first and from select_item(second);
  // the third set_focus keeps the existing selection.
  tv.set_focus();  // empty tree: nothing to select
  long first = tv.insert_item_last(0, {"first", "1"});
  long second = tv.insert_item_last(0, {"second", "2"});
  tv.set_focus();
  EXPECT_EQ(tv.selected(), first);
  tv.select_item(second);
  tv.set_focus();
  EXPECT_EQ(tv.selected(), second);
  EXPECT_EQ(changes, 2);
}

TEST(TreeView, SingleExpandKeepsOneBranchOpen) {
  ui::TreeView tv("tv");
  tv.set_single_expand(true);
  long root = tv.insert_item_last(0, {"root", "1"});
  long a = tv.insert_item_last(root, {"a", "101"});
  long a1 = tv.insert_item_last(a, {"a1", "10101"});
  long b = tv.insert_item_last(root, {"b", "102"});
  tv.expand_item(root);
  tv.expand_item(a);
  tv.expand_item(a1);
  EXPECT_TRUE(tv.item(root).expanded && tv.item(a).expanded && tv.item(a1).expanded);
  // Expanding b collapses the other branch, a with its descendant a1, while its ancestor root
  // stays open.
  tv.expand_item(b);
  EXPECT_TRUE(tv.item(root).expanded) << "the path to the expanded item stays open";
  EXPECT_TRUE(tv.item(b).expanded);
  EXPECT_FALSE(tv.item(a).expanded);
  EXPECT_FALSE(tv.item(a1).expanded);
}

TEST(TreeView, DoubleClickSelectsTogglesThenRaisesItsEvent) {
  ui::TreeView tv("tv");
  long root = tv.insert_item_last(0, {"root", "1"});
  std::vector<std::string> events;
  tv.on_selection_changed = [&](long, long) { events.push_back("selected"); };
  tv.on_item_populate = [&](long) { events.push_back("populate"); };
  tv.on_double_clicked = [&](long h) {
    events.push_back(tv.item(h).expanded ? "double open" : "double closed");
  };
  // The first double click selects, expands and populates before the event; the second only
  // collapses, with no new selection or populate.
  tv.double_click_by_user(root);
  tv.double_click_by_user(root);
  EXPECT_EQ(events,
            (std::vector<std::string>{"selected", "populate", "double open", "double closed"}));
}

TEST(Control, PropertiesByName) {
  ui::CheckBox box("cbx");
  // Properties read and write booleans as "1" text; other text throws.
  box.property("checked")->set("1");
  EXPECT_TRUE(box.checked());
  EXPECT_EQ(box.property("enabled")->get(), "1");
  EXPECT_THROW(box.property("enabled")->set("maybe"), std::invalid_argument);
  std::vector<std::string> heard;
  box.on_changed = [&](const ui::Control&, const std::string& p) { heard.push_back(p); };
  // The box is already checked from the property write, so only the enable change is heard.
  box.set_checked(true);  // unchanged: silent
  box.set_enabled(false);
  EXPECT_EQ(heard, std::vector<std::string>{"enabled"});
}

}  // namespace

namespace {

// Dates must exist on the calendar, and each # bounds the integer digits, as .00 bounds the
// decimals.
TEST(MaskedEdit, RefusesTextThatDoesNotFitTheMask) {
  struct Case {
    const char* mask;
    const char* text;
    bool fits;
  } cases[] = {
      {"yyyy-mm-dd", "2024-02-29", true},
      {"yyyy-mm-dd", "2023-02-29", false},
      {"yyyy-mm-dd", "2024-1-01", false},
      {"yyyy-mm-dd", "", true},
      {"###.00", "5.25", true},
      {"###.00", "5.255", false},
      {"###.00", "12", true},
      {"###.00", "abc", false},
      {"###.00", "999.99", true},
      {"###.00", "1000", false},
      {"###.00", "-5.25", true},
      {"#######", "1234567", true},
      {"#######", "12345678", false},
      {"###", "2.5", false},
      {"###,###.00", "123456.78", true},
      {"###,###.00", "1234567", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " " + c.text);
    ui::MaskedEdit em("em");
    em.set_mask(c.mask);
    EXPECT_EQ(em.accepts(c.text), c.fits);
    if (!c.fits) {
      // Text the mask refuses is also refused when typed, with an exception.
      EXPECT_THROW(em.type_by_user(c.text), std::invalid_argument);
    }
  }
}

}  // namespace
