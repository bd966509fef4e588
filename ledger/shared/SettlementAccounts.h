#pragma once
// The four account boxes of the settlement centre's interest page (interest tax and the three
// discounted-bill accounts): the id behind the number typed, the look-up buttons, and the
// resolution a save needs when a box was left unresolved.
#include <functional>
#include <set>
#include <string>

namespace com {
class Form;
class TextBox;
}  // namespace com

namespace ledger {

class SettlementAccounts {
 public:
  // reveal brings the page holding the boxes to the front; mark_changed marks the dialog changed.
  SettlementAccounts(com::Form& form, std::function<void()> reveal,
                     std::function<void()> mark_changed);

  // Sets the boxes' change and lost-focus handlers and the look-up buttons' clicks.
  void Wire();
  // Every box shows the account its tag names.
  void Loaded() { unresolved_.clear(); }
  // Before a save: each box changed since its id was last found is resolved now. False after
  // refusing a number that names no account (page shown, message, focus in the box).
  bool ResolveChanged();

 private:
  bool Resolve(com::TextBox& box);
  void LookUp(com::TextBox& box);
  void Put(com::TextBox& box, const std::string& text);

  com::Form& form_;
  std::function<void()> reveal_;
  std::function<void()> mark_changed_;
  // Boxes whose text changed since their tag was set.
  std::set<std::string> unresolved_;
};

}  // namespace ledger
