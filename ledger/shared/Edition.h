#pragma once
// What differs between the two builds of this library. Both link the modules of shared/; each
// links exactly one definition of ThisEdition() (full/ or older/) and only its own folder, so no
// module tests a build flag and what one build lacks is a null entry here.
#include <memory>
#include <string>
#include <vector>

#include "com/registration.h"

namespace ledger {

class AdjustPeriodPage;
class SystemProfilesPages;
class frmSystemProfiles;
struct ProfileBinding;

// How the system-parameters dialog checks the profit account and looks it up.
struct AccountCheck {
  // The check runs only when the box changed since it last ran; otherwise on every leaving of
  // the box, after every pick and at the start of every save.
  bool only_after_change;
  // The distribution account may not be the same, a top-level failure quotes the account through
  // the template, and item accounting below the account is warned of.
  bool full_tests;
  // A pick the check refuses opens the look-up again on that pick, until one passes or the look-up
  // is cancelled; otherwise the box gets its text back.
  bool retry_failed_pick;
};

struct Edition {
  // Type-library version written for the class and the library ("1.1", "1.0").
  std::string type_library_version;
  // The interfaces the class answers and registers, its own first.
  std::vector<com::InterfaceRegistration> interfaces;
  // Shows the adjusting-period dialog; null: AdjustPeriodOpen is an unknown name.
  void (*show_adjust_periods)();
  // Makes the system-parameters dialog's adjusting-period tab; null: the dialog has none.
  std::unique_ptr<AdjustPeriodPage> (*adjust_period_page)(frmSystemProfiles& form);

  // Captions and messages pass through the translation, dialogs take the language's font and F1
  // opens help; off, every text stays the Chinese it is written in (the lock conflict's text too).
  bool translated;
  // The entries the system-parameters dialog binds, in their load and save order.
  const std::vector<ProfileBinding>& (*profile_bindings)();
  // Makes the dialog's tabs, layout and the rules and checks that come with them.
  std::unique_ptr<SystemProfilesPages> (*system_profiles_pages)(frmSystemProfiles& form);
  // Whether this session has the settlement centre: its tabs, its entries, its checks.
  bool (*settlement_centre)();
  AccountCheck account_check;
  // Title of the closing question, translated; null: the application's own title.
  const char* question_title;
  // What a successful save refreshes once the cached suite objects are dropped.
  void (*refresh_after_save)();
};

const Edition& ThisEdition();

// FileVersion and ProductVersion of the version data, a constant: the data is set up while the
// library loads, before the interface ids are.
extern const char kEditionFileVersion[];

}  // namespace ledger
