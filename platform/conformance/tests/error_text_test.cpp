// System message texts: what the fingerprint module shows for a system error's code.
#include <string>

#include "conformance/check.h"
#include "conformance/seam.h"

using namespace seam;

namespace {

struct Row {
  Dword code;
  const char* windows;  // the system's English text
  const char* wine;     // Wine's own, shorter one (empty: it has none)
};

// Every code a system error of the module or a transcript carries.
const Row kRows[] = {
    {0, "The operation completed successfully.\r\n", "Success.\r\n"},
    {2, "The system cannot find the file specified.\r\n", "File not found.\r\n"},
    {5, "Access is denied.\r\n", "Access denied.\r\n"},
    {6, "The handle is invalid.\r\n", "Invalid handle.\r\n"},
    {87, "The parameter is incorrect.\r\n", "Invalid parameter.\r\n"},
    {123, "The filename, directory name, or volume label syntax is incorrect.\r\n",
     "Invalid name.\r\n"},
    {298, "Too many posts were made to a semaphore.\r\n", "Too many posts to semaphore.\r\n"},
    {1009, "The configuration registry database is corrupt.\r\n", "Registry corrupt.\r\n"},
    {1115, "A system shutdown is in progress.\r\n", "Shutdown in progress.\r\n"},
    {1190, "A system shutdown has already been scheduled.\r\n", ""},
    {1223, "The operation was canceled by the user.\r\n", "Operation canceled by user.\r\n"},
    {1300, "Not all privileges or groups referenced are assigned to the caller.\r\n",
     "Not all privileges assigned.\r\n"},
    {1313, "A specified privilege does not exist.\r\n", "No such privilege.\r\n"},
    {1314, "A required privilege is not held by the client.\r\n", "Privilege not held.\r\n"},
};

// Under Wine its own table answers; the stand-in has the system's texts.
std::string Expected(const Row& row) { return RunsOnWine() ? row.wine : row.windows; }

}  // namespace

CONF_TEST(error_text, TextsOfTheCodesShown) {
  for (const Row& row : kRows) {
    conformance::Trace trace("code " + std::to_string(row.code));
    CHECK_EQ(SystemMessage(row.code), Expected(row));
  }
}

CONF_TEST(error_text, Win32FacilityHresultHasTheCodesText) {
  // HRESULT_FROM_WIN32: facility 7 with the code in the low word.
  for (const Row& row : kRows) {
    if (row.code == 0) continue;
    conformance::Trace trace("code " + std::to_string(row.code));
    CHECK_EQ(SystemMessage(0x80070000u | row.code), Expected(row));
  }
}

CONF_TEST(error_text, UnknownCodeHasNoText) {
  for (Dword code : {0xDEADu, 0xE7210002u, 0x80040154u}) {
    conformance::Trace trace("code " + std::to_string(code));
    SetLastError(0);
    CHECK_EQ(SystemMessage(code), std::string());
    CHECK_EQ(LastError(), static_cast<Dword>(kMessageNotFound));
  }
}
