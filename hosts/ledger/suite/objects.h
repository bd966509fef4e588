#pragma once
// Constructors of the suite's objects; RegisterSuiteClasses serves them by ProgID.
#include "com/dispatch.h"

namespace suite {

com::Ptr<com::Dispatch> MakeShareProps();
com::Ptr<com::Dispatch> MakeGLData();
com::Ptr<com::Dispatch> MakeGLView();
com::Ptr<com::Dispatch> MakeProfileReader();
com::Ptr<com::Dispatch> MakeProfileWriter();
com::Ptr<com::Dispatch> MakeSecurityInfo();
com::Ptr<com::Dispatch> MakeAccountInfo();
com::Ptr<com::Dispatch> MakeInitializeBalance();
com::Ptr<com::Dispatch> MakeResourceLoader();
com::Ptr<com::Dispatch> MakeLookKitLoader();
com::Ptr<com::Dispatch> MakeLangInfo();
com::Ptr<com::Dispatch> MakeHelp();
com::Ptr<com::Dispatch> MakeUIObject();
com::Ptr<com::Dispatch> MakeUtility();
com::Ptr<com::Dispatch> MakeDictionary();
com::Ptr<com::Dispatch> MakeAdjustPeriodInfo();
com::Ptr<com::Dispatch> MakeAdjustPeriodUpdate();
com::Ptr<com::Dispatch> MakeHostApplication();

// An account of the chart, or Nothing: looked up by number when key is text, else by id.
com::Variant FindAccount(const com::Variant& key);

}  // namespace suite
