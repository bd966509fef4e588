// The module as the framework sees it: exports, static lists, start and stop, the unload query
// and the two factories.
#include "win32/module.h"

#include <gtest/gtest.h>

#include "infzr2/error.h"
#include "infzr2/framework.h"
#include "infzr2/gui.h"
#include "infzr2/object.h"
#include "win32/kernel.h"
#include "win32/version.h"

// The framework's create entry, declared here so that tests can call it directly.
extern "C" BaseFace* Object_CreateObject_2_zr2(const wchar_t* classId, const wchar_t* interfaceId);

namespace {

using GetStaticList = void* (*)(int);
using IsUnlocked = int (*)(unsigned);

// Fixed tick at load time. Tests move the tick relative to it.
constexpr win32::DWORD kLoadTick = 100000;

class ModuleTest : public ::testing::Test {
 protected:
  // Loads the module once for the suite through the framework. LoadLibraryEx adds a second
  // reference and gives the handle used to look up the exports.
  static void SetUpTestSuite() {
    win32::SetTickCountForTesting(kLoadTick);
    std::string error;
    ASSERT_TRUE(infzr2::LoadModule(FINGER_MODULE, &error)) << error;
    module_ = win32::LoadLibraryEx(FINGER_MODULE, 0);
    getStaticList_ = reinterpret_cast<GetStaticList>(
        win32::GetProcAddress(module_, "Module_GetStaticList_2_zr2"));
    isUnlocked_ =
        reinterpret_cast<IsUnlocked>(win32::GetProcAddress(module_, "Module_IsUnlocked_2_zr2"));
  }
  // Tests move the tick, so each test starts again at the load tick.
  void SetUp() override {
    ASSERT_NE(getStaticList_, nullptr);
    ASSERT_NE(isUnlocked_, nullptr);
    win32::SetTickCountForTesting(kLoadTick);
  }

  // Walks list 0 as a linked list whose items each hold a factory. The returned pointers are
  // borrowed, not owned.
  static std::vector<Object::Factory*> Factories() {
    std::vector<Object::Factory*> factories;
    for (auto* item = static_cast<Module::ListItemType*>(getStaticList_(0)); item != nullptr;
         item = item->next) {
      factories.push_back(item->factory.get());
    }
    return factories;
  }

  // Returns the first factory whose enumerated records contain classId, or null if none do.
  static Object::Factory* FactoryOf(const BaseString& classId) {
    for (Object::Factory* factory : Factories()) {
      std::vector<Object::ClassRecord> records;
      factory->EnumClasses(&records);
      for (auto& record : records) {
        if (record.classId == classId) return factory;
      }
    }
    return nullptr;
  }

  // The FacePtr takes over the reference returned by the create entry.
  static FacePtr<BaseFace> Create(const wchar_t* classId, const wchar_t* interfaceId) {
    return FacePtr<BaseFace>(Object_CreateObject_2_zr2(classId, interfaceId));
  }

  static inline win32::HMODULE module_ = nullptr;
  static inline GetStaticList getStaticList_ = nullptr;
  static inline IsUnlocked isUnlocked_ = nullptr;
};

TEST_F(ModuleTest, StaticListsByIndex) {
  EXPECT_NE(getStaticList_(0), nullptr);
  EXPECT_NE(getStaticList_(1), nullptr);
  // Only indexes 0 and 1 have lists. Other indexes, negative ones included, give null.
  for (int index : {2, 3, -1}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(getStaticList_(index), nullptr);
  }
  auto second = reinterpret_cast<GetStaticList>(
      win32::GetProcAddress(module_, "Module_GetStaticList2_2_zr2"));
  // The second export is expected to be the very same function.
  EXPECT_EQ(second, getStaticList_);
  EXPECT_EQ(Factories().size(), 2u);
  // List 1 holds a single initializer.
  auto* initializer = static_cast<Object::ModuleInitializer*>(getStaticList_(1));
  EXPECT_EQ(initializer->next, nullptr);
  EXPECT_EQ(win32::GetVersionString(module_, "InfraClassFactory"), "1");
}

TEST_F(ModuleTest, StartedThroughListOneAndStoppedAtUnload) {
  EXPECT_EQ(infzr2::RunningModuleCount(), 1);
  // A second start changes nothing.
  static_cast<Object::ModuleInitializer*>(getStaticList_(1))->Start();
  EXPECT_EQ(infzr2::RunningModuleCount(), 1);
  // Releases the reference taken in SetUpTestSuite, so an unload with zero idle time is expected
  // to remove the module.
  win32::FreeLibrary(module_);  // the test's own reference
  EXPECT_EQ(infzr2::UnloadIdleModules(0), 1);
  EXPECT_EQ(infzr2::RunningModuleCount(), 0);
  EXPECT_EQ(infzr2::LoadedModuleCount(), 0u);
}

TEST_F(ModuleTest, UnloadQueryMeasuresIdleTimeSinceLoad) {
  // isUnlocked_(t) gives 1 only if no object holds the module and at least t ticks have passed
  // since the stamp made at load. Zero ticks pass for t = 0, and t = 50 first passes at load + 50.
  EXPECT_EQ(isUnlocked_(0), 1);
  EXPECT_EQ(isUnlocked_(50), 0);
  win32::SetTickCountForTesting(kLoadTick + 49);
  EXPECT_EQ(isUnlocked_(50), 0);
  win32::SetTickCountForTesting(kLoadTick + 50);
  EXPECT_EQ(isUnlocked_(50), 1);
}

TEST_F(ModuleTest, UnloadQueryAnswersZeroWhileAnObjectLives) {
  // A living object keeps the answer at 0 whatever the idle time.
  FacePtr<BaseFace> settings =
      Create(L"CID_Gui::Settings::System", L"IID_Gui::PropertySheetExtension");
  for (win32::DWORD later : {0u, 1000u, 10000000u}) {
    win32::SetTickCountForTesting(kLoadTick + later);
    EXPECT_EQ(isUnlocked_(0), 0);
  }
  win32::SetTickCountForTesting(kLoadTick + 20000);
  // Release at load + 20000 stamps again, so the elapsed time is 0 there and 1 at load + 20001.
  settings.reset();
  EXPECT_EQ(isUnlocked_(0), 1);
  EXPECT_EQ(isUnlocked_(1), 0);
  win32::SetTickCountForTesting(kLoadTick + 20001);
  EXPECT_EQ(isUnlocked_(1), 1);
  // A stamp later than the current tick count counts as no time at all.
  win32::SetTickCountForTesting(kLoadTick + 10000);
  EXPECT_EQ(isUnlocked_(0), 1);
  EXPECT_EQ(isUnlocked_(1), 0);
}

TEST_F(ModuleTest, FactoryCreateWithInterface) {
  struct Case {
    const char* name;
    const wchar_t* classId;
    const wchar_t* interfaceId;
    bool created;
  };
  static constexpr Case kCases[] = {
      {"settings object", L"CID_Gui::Settings::System", L"IID_Gui::PropertySheetExtension", true},
      {"settings object as itself", L"CID_Gui::Settings::System", nullptr, true},
      {"settings object as base", L"CID_Gui::Settings::System", L"IID_BaseFace", true},
      {"interface it does not answer", L"CID_Gui::Settings::System", L"IID_Mt::Blocker", false},
      {"unknown class", L"CID_Nothing", L"IID_BaseFace", false},
  };
  Object::Factory* settingsFactory = FactoryOf(L"CID_Gui::Settings::System");
  ASSERT_NE(settingsFactory, nullptr);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FacePtr<BaseFace> out;
    // out stays empty for an interface that is not answered or a class that is not known. A null
    // interface id still creates.
    settingsFactory->CreateWithInterface(c.classId, c.interfaceId, &out);
    EXPECT_EQ(static_cast<bool>(out), c.created);
  }
  EXPECT_EQ(isUnlocked_(0), 1);  // every created object is gone again
}

TEST_F(ModuleTest, CreateInstanceLeavesTheOutReferenceAloneForAnUnknownClass) {
  for (Object::Factory* factory : Factories()) {
    // A fresh object for each factory. An unknown class must leave out holding that same object.
    FacePtr<BaseFace> out = Create(L"CID_Mt::AutoEventBasedBlocker", L"IID_BaseFace");
    BaseFace* before = out.get();
    factory->CreateInstance(L"CID_Unknown", &out);
    EXPECT_EQ(out.get(), before);
  }
}

TEST_F(ModuleTest, EnumClassesRecords) {
  std::vector<Object::ClassRecord> records;
  for (Object::Factory* factory : Factories()) factory->EnumClasses(&records);
  std::map<BaseString, std::vector<BaseString>> byClass;
  // The map keeps the last record seen for each class id.
  for (auto& record : records) byClass[record.classId] = record.interfaceIds;
  // The lists follow enumeration order and repeat IID_BaseFace for each base that lists it.
  EXPECT_EQ(byClass[L"CID_Gui::Settings::System"],
            (std::vector<BaseString>{L"IID_Gui::PropertySheetExtension", L"IID_BaseFace"}));
  EXPECT_EQ(byClass[L"CID_SystemVista::ComElevator_Creator"],
            (std::vector<BaseString>{L"IID_Creator", L"IID_BaseFace", L"IID_Object::StaticFactory",
                                     L"IID_Object::Factory", L"IID_BaseFace"}));
  EXPECT_EQ(byClass[L"Object::Remote::PROXY|IID_Gui::PropertySheetExtension"],
            (std::vector<BaseString>{L"IID_Gui::PropertySheetExtension", L"IID_BaseFace",
                                     L"IID_Object::Remote::Proxy", L"IID_BaseFace"}));
  EXPECT_EQ(byClass[L"Object::Remote::STUB|IID_Gui::PropertySheetExtension"],
            (std::vector<BaseString>{L"IID_Object::Remote::Stub", L"IID_BaseFace"}));
}

TEST_F(ModuleTest, ProxyAndStubHoldTheModuleWhileAlive) {
  struct Case {
    const wchar_t* classId;
    const wchar_t* interfaceId;
  } cases[] = {
      {L"Object::Remote::PROXY|IID_Gui::PropertySheetExtension", L"IID_Object::Remote::Proxy"},
      {L"Object::Remote::STUB|IID_Gui::PropertySheetExtension", L"IID_Object::Remote::Stub"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.classId);
    Object::Factory* factory = FactoryOf(c.classId);
    ASSERT_NE(factory, nullptr);
    FacePtr<BaseFace> object;
    factory->CreateWithInterface(c.classId, c.interfaceId, &object);
    ASSERT_TRUE(object);
    // While the proxy or stub lives, the unload query answers 0.
    EXPECT_EQ(isUnlocked_(0), 0);
    object.reset();
    EXPECT_EQ(isUnlocked_(0), 1);
  }
}

TEST_F(ModuleTest, ElevatorCreatorIsTheFactoryItself) {
  FacePtr<BaseFace> creator =
      Create(L"CID_SystemVista::ComElevator_Creator", L"IID_Object::Factory");
  std::vector<std::uint64_t> identities;
  // The created creator's identity must match one of the list-0 factories, so the object handed
  // out is that factory itself.
  for (Object::Factory* factory : Factories()) identities.push_back(factory->GetIdentity());
  EXPECT_NE(std::find(identities.begin(), identities.end(), creator->GetIdentity()),
            identities.end());
  for (const wchar_t* id : {L"IID_Creator", L"IID_Object::StaticFactory", L"IID_Object::Factory"}) {
    SCOPED_TRACE(testing::Message() << id);
    FacePtr<BaseFace> face(creator->QueryFace(id));
    EXPECT_TRUE(face);
  }
  creator.reset();
  EXPECT_EQ(isUnlocked_(0), 1);  // factories never hold the module lock
}

TEST_F(ModuleTest, UnknownInterfaceThroughTheFrameworkIsAnError) {
  // Through the framework, an unanswered interface throws instead of giving null, unlike
  // CreateWithInterface above.
  EXPECT_THROW(Create(L"CID_Gui::Settings::System", L"IID_Mt::Blocker"), Error);
}

}  // namespace
