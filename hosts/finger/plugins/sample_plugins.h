#pragma once
// The entries finger-host uses to configure the sample settings plug-ins, by these names.
namespace sample_plugins {

// Defines a plug-in (discovery order is definition order) or changes one. Keys: "order",
// "available", "pages" (page titles separated by commas), "getpages" ("ok" or "fail"),
// "reboot" (OnSheetClosed's answer), "create" ("ok" or "fail"), "killbox" (a question its pages ask
// when the sheet asks them to let go; No keeps the page), "applyfail" (its pages raise an Error
// when applied), "closed" ("ok" or "fail": OnSheetClosed raises). False for an unknown key or
// value.
using Set = bool (*)(const char* plugin, const char* key, const char* value);
inline constexpr const char* kSet = "SamplePlugins_Set";

// Every call the module makes into a plug-in is reported as one line.
using SetLog = void (*)(void (*log)(const char* line));
inline constexpr const char* kSetLog = "SamplePlugins_SetLog";

}  // namespace sample_plugins
