#pragma once
// What each build adds to the system-parameters dialog around the controls its binding table
// makes: the tab controls, the labels, frames and unbound controls with their places, the rules
// between options, and the load steps and save checks that only its pages need. Each build makes
// its own through its Edition (full/ and older/frmSystemProfilesPages).
namespace ledger {

class SystemProfilesPages {
 public:
  virtual ~SystemProfilesPages() = default;

  // The tab controls, made before the bound controls so that they come first in the dialog.
  virtual void AddTabs() = 0;
  // The controls the pages add around the bound ones, and the rules between them.
  virtual void Build() = 0;
  // The dialog's size, the labels and frames, and where every control sits; runs last.
  virtual void Place() = 0;
  // The load step, once the settlement centre is known: the tabs this session shows.
  virtual void Loading(bool settlement_centre) = 0;
  // Captions (and controls) that institution accounting changes, set while loading.
  virtual void Institution(bool institution) = 0;
  // Last in the load, after every value: what only shows and what the rules enable.
  virtual void Loaded(bool administrator, bool institution, bool settlement_centre) = 0;
  // Before a save writes anything: the checks these pages need. False when refused (the
  // message shown, the page and the focus placed).
  virtual bool CheckBeforeSave(bool settlement_centre) = 0;
};

}  // namespace ledger
