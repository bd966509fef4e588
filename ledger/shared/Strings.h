#pragma once
// String constants of the component: ProgIDs of the suite's objects and fixed texts.

namespace ledger::Strings {

inline constexpr const char* kShareProps = "ProcBag.ShareProps";
inline constexpr const char* kGLData = "HXCGLView.GLData";
inline constexpr const char* kGLView = "HXCGLView.GLView";
inline constexpr const char* kProfileReader = "HXCGL.SystemProfile";
inline constexpr const char* kProfileWriter = "HXSBase.Systemprofile";
inline constexpr const char* kSecurityInfo = "HXSBase.SecurityInfo";
inline constexpr const char* kAccountInfo = "HXSGLAccount.AccountInfo";
inline constexpr const char* kInitializeBalance = "HXSGLInitBal.InitializeBalance";
inline constexpr const char* kResourceLoader = "R7RESLOADER.Loader";
inline constexpr const char* kLookKitLoader = "LookKit.LookKitLoader";
inline constexpr const char* kLangInfo = "R7LangInfo.LangInfo";
inline constexpr const char* kHelp = "R7CHMResTool.ClsCHMHelp";
inline constexpr const char* kSuiteUI = "ZRCommon.UI";
inline constexpr const char* kSuiteUtility = "ZRCommon.Utility";
inline constexpr const char* kSuiteDictionary = "ZRCommon.Dictionary";
inline constexpr const char* kAdjustPeriodInfo = "HXSGLPeriodic.AdjustPeriodInfo";
inline constexpr const char* kAdjustPeriodUpdate = "HXSGLPeriodic.AdjustPeriodUpdate";
inline constexpr const char* kHostApplication = "ZRNAVGL.Application";

// Where the suite's settings say whether the settlement centre is installed.
inline constexpr const char* kSettlementCentreSection = "ZRESC";
inline constexpr const char* kSettlementCentreSetup = "Setup";

// The suite's resource file that the loader reads its translations from.
inline constexpr const char* kResFileBaseName = "R7GL";
// The edition without the inter-company page.
inline constexpr const char* kExcludedEdition = "SMB";

inline constexpr const char* kQuestionTitle = "泓岳提示";
inline constexpr const char* kLockConflict = "当前使用的功能与其他用户有冲突,目前无法使用!";
inline constexpr const char* kNoRight = "没有权限！";
inline constexpr const char* kMissingName = "名称为必录项，不能为空！";

}  // namespace ledger::Strings
