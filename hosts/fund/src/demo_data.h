#pragma once
// The demo database's data: demo.sql, with the first society's books moved to the month of the
// runtime's clock, so that the demo works on any day as on a working day of that society.
#include "pb/transaction.h"

namespace fundhost {

// Loads the demo data on sqlca without committing; false with sqlca's status and error text when
// a statement failed.
bool load_demo_data(pb::Transaction& sqlca);

}  // namespace fundhost
