// The resource loader, the form-font loader, the language information and the help object.
#include "com/error.h"
#include "objects.h"
#include "suite.h"

namespace suite {
namespace {

// Serve the resource, font, language and help objects, each answering from Suite state. The
// resource loader counts each construction in Suite::loaders_created and translates through
// Suite::translations, picked by its LanguageID property, so LanguageID must name a seeded
// language before LoadString succeeds; ResFileBaseName only shows up in the error text. The font
// loader sets FontName on the form it is given, the language object reports Suite::language, and
// the help object traces its arguments and answers True.
class ResourceLoader final : public com::AutoObject {
 public:
  ResourceLoader() : AutoObject("Loader") {
    ++Suite::Get().loaders_created;
    DefineProperty(
        "ResFileBaseName", [this](com::Args&) { return com::Variant(base_name_); },
        [this](com::Args&, const com::Variant& v) { base_name_ = v.ToString(); });
    DefineProperty(
        "LanguageID", [this](com::Args&) { return com::Variant(language_); },
        [this](com::Args&, const com::Variant& v) { language_ = v.ToString(); });
    // A text the table lacks comes back as it was asked; a language without a resource file
    // fails, as the real loader does when the file is missing.
    DefineMethod("LoadString", [this](com::Args& a) {
      const auto& tables = Suite::Get().translations;
      std::string text = a[0].ToString();
      // language_ starts empty, so LoadString before LanguageID is set fails unless a table is
      // seeded under the empty name.
      auto table = tables.find(language_);
      if (table == tables.end())
        throw com::ComError(53, "File not found: " + base_name_ + "." + language_,
                            "R7RESLOADER.Loader");
      auto it = table->second.find(text);
      // The match on the source text is exact and case-sensitive.
      return com::Variant(it == table->second.end() ? text : it->second);
    });
  }

 private:
  ~ResourceLoader() override = default;
  std::string base_name_;
  std::string language_;
};

class LookKitLoader final : public com::AutoObject {
 public:
  LookKitLoader() : AutoObject("LookKitLoader") {
    DefineMethod("SetFrmFont", [](com::Args& a) {
      std::string lang = a[1].ToString();
      // Only the exact upper-case "EN" and "CHT" pick their faces; any other value, "en" or ""
      // included, gets the last face.
      const char* face = lang == "EN" ? "Arial" : lang == "CHT" ? "細明體" : "宋体";
      com::Put(a[0], "FontName", face);
      return com::Variant();
    });
  }

 private:
  ~LookKitLoader() override = default;
};

class LangInfo final : public com::AutoObject {
 public:
  LangInfo() : AutoObject("LangInfo") {
    DefineProperty("CurrentLanguage",
                   [](com::Args&) { return com::Variant(Suite::Get().language); });
  }

 private:
  ~LangInfo() override = default;
};

class Help final : public com::AutoObject {
 public:
  Help() : AutoObject("ClsCHMHelp") {
    // Shows nothing: it only traces all its arguments, then reports success.
    DefineMethod("ShowHELP", [](com::Args& a) {
      Suite::Get().Trace("ShowHELP", a.values());
      return com::Variant(true);
    });
  }

 private:
  ~Help() override = default;
};

}  // namespace

com::Ptr<com::Dispatch> MakeResourceLoader() { return com::MakePtr<ResourceLoader>(); }
com::Ptr<com::Dispatch> MakeLookKitLoader() { return com::MakePtr<LookKitLoader>(); }
com::Ptr<com::Dispatch> MakeLangInfo() { return com::MakePtr<LangInfo>(); }
com::Ptr<com::Dispatch> MakeHelp() { return com::MakePtr<Help>(); }

}  // namespace suite
