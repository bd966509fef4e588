// The suite's global UI and utility objects.
#include "com/error.h"
#include "objects.h"
#include "suite.h"
#include "ui/message_box.h"

namespace suite {
namespace {

// The suite titles its own boxes.
constexpr const char* kSuiteTitle = "泓岳提示";

// Give the component its common UI and utility objects. The message methods show a box under the
// suite's own title; ShowErrorInfo also traces the error object's Number, Description and Source,
// yet shows only its Description. Utility answers Null defaults, fills numbered marks in a
// template and reads the suite's settings.
class UIObject final : public com::AutoObject {
 public:
  UIObject() : AutoObject("UI") {
    DefineMethod("ShowMessage", [](com::Args& a) {
      ui::message_box(kSuiteTitle, a[0].ToString(), ui::Icon::Information);
      return com::Variant();
    });
    DefineMethod("ShowErrorInfo", [](com::Args& a) {
      com::Variant number = com::Get(a[0], "Number");
      com::Variant description = com::Get(a[0], "Description");
      com::Variant source = com::Get(a[0], "Source");
      Suite::Get().Trace("ShowErrorInfo", {number, description, source});
      ui::message_box(kSuiteTitle, description.ToString(), ui::Icon::Stop);
      return com::Variant();
    });
    DefineMethod("SelectAllText", [](com::Args& a) {
      com::Put(a[0], "SelStart", 0);
      // SelLength gets the byte count of the Text string, which is fewer characters than that when
      // the text is multibyte.
      com::Put(a[0], "SelLength", static_cast<int>(com::Get(a[0], "Text").ToString().size()));
      return com::Variant();
    });
    // Does nothing and answers Empty.
    DefineMethod("PrepareForm", [](com::Args&) { return com::Variant(); });
  }

 private:
  ~UIObject() override = default;
};

class Utility final : public com::AutoObject {
 public:
  Utility() : AutoObject("Utility") {
    DefineMethod("NullDefault", [](com::Args& a) { return a[0].IsNull() ? a[1] : a[0]; });
    // FillArgs (template, arg1, arg2, ...): "%1", "%2", ... in order.
    DefineMethod("FillArgs", [](com::Args& a) {
      std::string text = a[0].ToString();
      // Marks are filled from the highest index down, so with ten arguments "%10" is filled before
      // "%1" could match its first two characters. The search goes on past each inserted value, so
      // a value holding its own mark is not replaced again, but "%1" inside the value for "%2" is
      // replaced when the turn of "%1" comes.
      for (std::size_t i = a.size(); i-- > 1;) {
        const std::string mark = "%" + std::to_string(i);
        const std::string value = a[i].ToString();
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + value.size()))
          text.replace(at, mark.size(), value);
      }
      return com::Variant(text);
    });
    // GetSetting (section, key [, default]): the suite's own setting, the default ("" when left
    // out) while the suite has none.
    DefineMethod("GetSetting", [](com::Args& a) {
      const auto& settings = Suite::Get().settings;
      // Section and key match without regard to case, through NoCaseLess.
      auto it = settings.find({a[0].ToString(), a[1].ToString()});
      if (it != settings.end()) return com::Variant(it->second);
      // A given default comes back as text, whatever its type.
      return a.Has(2) ? com::Variant(a[2].ToString()) : com::Variant(std::string());
    });
  }

 private:
  ~Utility() override = default;
};

}  // namespace

com::Ptr<com::Dispatch> MakeUIObject() { return com::MakePtr<UIObject>(); }
com::Ptr<com::Dispatch> MakeUtility() { return com::MakePtr<Utility>(); }

}  // namespace suite
