/*
 * Keeps the session's language state in one function-local State: cached translations, the
 * language code, and suite objects created on first use. ResText wraps Translate so that any
 * exception falls back to the text as written and a pending error survives. ResetState drops
 * everything, so the next call reads the language again and creates fresh objects.
 */
#include "MMTS.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

#include "Edition.h"
#include "MParse.h"
#include "Publics.h"
#include "Strings.h"
#include "Text.h"
#include "com/activation.h"
#include "com/error.h"
#include "com/forms/form.h"
#include "com/forms/form_object.h"

namespace ledger::MMTS {
namespace {

// translations is keyed by the full input text, including its outer spaces and quotes.
struct State {
  std::optional<std::string> language;
  std::map<std::string, std::string> translations;
  com::Variant loader;
  com::Variant look_kit;
  com::Variant help;
  com::Variant lang_info;
};

State& state() {
  static State s;
  return s;
}

bool IsBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

std::string Translate(const std::string& text) {
  // The language is read on each call here rather than through CachedLanguage. A cached empty
  // result is ignored, so that text is looked up again.
  if (IsBlank(text) || Upper(MParse::GetPropValue("Language")) == "CHS") return text;
  State& s = state();
  auto cached = s.translations.find(text);
  if (cached != s.translations.end() && !cached->second.empty()) return cached->second;

  // Example: "  'Name' " gives lead 2, trail 1 and core "'Name'" with quotes on both sides. The
  // quotes become spaces and trimming leaves "Name", so the result is "  '" + loaded + "' ". The
  // text is not blank here, so core is never empty.
  std::size_t lead = text.find_first_not_of(' ');
  std::size_t trail = text.size() - 1 - text.find_last_not_of(' ');
  std::string core = text.substr(lead, text.size() - lead - trail);
  bool quote_before = core.front() == '\'';
  bool quote_after = core.back() == '\'';
  std::replace(core.begin(), core.end(), '\'', ' ');
  std::size_t b = core.find_first_not_of(' ');
  core = b == std::string::npos ? "" : core.substr(b, core.find_last_not_of(' ') - b + 1);

  // The loader keeps the language it was created with until ResetState.
  if (s.loader.IsEmpty()) {
    com::Variant loader = com::CreateObject(Strings::kResourceLoader);
    com::Put(loader, "ResFileBaseName", Strings::kResFileBaseName);
    com::Put(loader, "LanguageID", Upper(MParse::GetPropValue("Language")));
    s.loader = loader;
  }
  std::string loaded = com::Call(s.loader, "LoadString", core).ToString();
  std::string result = std::string(lead, ' ') + (quote_before ? "'" : "") + loaded +
                       (quote_after ? "'" : "") + std::string(trail, ' ');
  s.translations[text] = result;
  return result;
}

}  // namespace

std::string ResText(const std::string& text) {
  if (!ThisEdition().translated) return text;
  // The error state is saved first and restored afterwards, so a failure inside the lookup does
  // not replace the caller's pending error.
  com::ErrorInfo pending = com::Err().Save();
  std::string result = text;
  try {
    result = Translate(text);
  } catch (const std::exception&) {
    // Whatever failed (the loader, the session lookup), the text stays as written.
    result = text;
    // Caching the original means the next call for the same non-empty text answers from the cache
    // without another attempt.
    state().translations[text] = text;
  }
  com::Err().Restore(pending);
  return result;
}

// The template is translated before FillArgs receives it, followed by args in order.
std::string ResTextFmt(const std::string& templ, const std::vector<com::Variant>& args) {
  std::vector<com::Variant> call{com::Variant(ResText(templ))};
  call.insert(call.end(), args.begin(), args.end());
  return com::Invoke(Publics::SuiteUtility(), "FillArgs", com::kMethod, call).ToString();
}

std::string CachedLanguage() {
  State& s = state();
  if (!s.language) s.language = MParse::GetPropValue("Language");
  return *s.language;
}

void SetFormFont(com::Form& form) {
  if (!ThisEdition().translated) return;
  State& s = state();
  if (s.look_kit.IsEmpty()) s.look_kit = com::CreateObject(Strings::kLookKitLoader);
  com::Call(s.look_kit, "SetFrmFont", com::FormObject(form), CachedLanguage());
}

// Answers false for other keys or when untranslated, leaving the key to the caller.
bool ShowHelp(int key_code, int help_context) {
  if (key_code != 112 || !ThisEdition().translated) return false;
  State& s = state();
  if (s.help.IsEmpty()) s.help = com::CreateObject(Strings::kHelp);
  com::Call(s.help, "ShowHELP", help_context, 0, "", 0, "", 0);
  return true;
}

com::Variant GetLangInfo() {
  State& s = state();
  if (s.lang_info.IsEmpty()) s.lang_info = com::CreateObject(Strings::kLangInfo);
  return s.lang_info;
}

void ResetState() { state() = State{}; }

}  // namespace ledger::MMTS
