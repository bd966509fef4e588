#pragma once
// Walks the binding table: sets the dialog's controls from the profile, and writes back the
// entries whose control no longer matches the stored value.
#include <string>

#include "com/variant.h"

namespace ledger {

class frmSystemProfiles;

namespace ProfileStore {

struct Session {
  std::string connection;  // the session property string
  bool settlement_centre;  // sub-system "JS"
  bool institution;        // institution accounting
};

void Load(frmSystemProfiles& form, const com::Variant& reader, const Session& session);
// Writes in table order with the writer; the reader holds the values to compare with. Errors
// propagate; entries written before them stay written.
void Save(frmSystemProfiles& form, const com::Variant& reader, const com::Variant& writer,
          const Session& session);

}  // namespace ProfileStore
}  // namespace ledger
