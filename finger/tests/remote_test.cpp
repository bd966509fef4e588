// The settings object's remote calls: how buffers are read in each format, buffers too short,
// handles too wide, and the proxy and stub joined by a channel that crosses no process, with the
// proxy's counts raced from several threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "module/module_lock.h"
#include "remote/property_sheet_extension_proxy.h"
#include "remote/property_sheet_extension_stub.h"
#include "remote/wire.h"

namespace {

using namespace finger::remote;

// Builds a wire buffer by hand: a 4-byte format word in host byte order, then the given bytes
// unchanged. This lets tests pick formats and lengths the encoders do not make. For example,
// Buffer(kFormatSwapped, {2}) is 5 bytes long.
Binary Buffer(std::uint32_t format, std::vector<std::uint8_t> values) {
  Binary buffer(4 + values.size());
  std::memcpy(buffer.data(), &format, 4);
  std::copy(values.begin(), values.end(), buffer.begin() + 4);
  return buffer;
}

// Reads the eight bytes as the host itself stores a 64-bit value, so the expected handle for the
// unswapped cases holds on either byte order.
std::uint64_t Native(const std::array<std::uint8_t, 8>& bytes) {
  std::uint64_t value = 0;
  std::memcpy(&value, bytes.data(), 8);
  return value;
}

// Only kFormatSwapped reads the eight bytes most significant first. For example, low gives
// 0x00010203 because its first five bytes are zero. The other words in the table, including
// kFormatUnaligned, an arbitrary value and zero, read the bytes in host order.
TEST(RemoteWire, FormatWordDecidesHowAHandleIsRead) {
  const std::array<std::uint8_t, 8> low = {0, 0, 0, 0, 0, 1, 2, 3};
  const std::array<std::uint8_t, 8> mixed = {1, 2, 3, 4, 5, 6, 7, 8};
  struct Case {
    std::uint32_t format;
    std::array<std::uint8_t, 8> bytes;
    std::uint64_t handle;
  } cases[] = {
      {kFormatSwapped, low, 0x00010203},    {kFormatSwapped, mixed, 0x0102030405060708},
      {kFormatUnaligned, low, Native(low)}, {kFormatUnaligned, mixed, Native(mixed)},
      {0x5B481310, mixed, Native(mixed)},   {0, mixed, Native(mixed)},
  };
  // Each case is checked twice: through Decode64 directly and through a whole Show request built
  // with the same format word.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.format << " " << c.handle);
    EXPECT_EQ(Decode64(c.format, c.bytes.data()), c.handle);
    EXPECT_EQ(DecodeShowRequest(Buffer(c.format, {c.bytes.begin(), c.bytes.end()})), c.handle);
  }
}

// kFormatUnaligned gives back the position as it is. The other words round the position up to a
// multiple of the value's size: 1 with size 8 gives 8, 9 with size 4 gives 12, and 5 with size 2
// gives 6. A size of 1, or an already aligned 16, stays where it is.
TEST(RemoteWire, OnlyTheUnalignedWordReadsValuesWhereTheyStart) {
  struct Case {
    std::uint32_t format;
    std::size_t position, size, offset;
  } cases[] = {
      {kFormatUnaligned, 1, 8, 1}, {kFormatUnaligned, 3, 4, 3}, {kFormatSwapped, 1, 8, 8},
      {kFormatSwapped, 9, 4, 12},  {0x12345678, 5, 2, 6},       {0x12345678, 5, 1, 5},
      {0x12345678, 16, 8, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.format << std::dec << " at " << c.position);
    EXPECT_EQ(ValueOffset(c.format, c.position, c.size), c.offset);
  }
}

// 0xFFFFFFFF, the largest value that fits in 32 bits, passes unchanged. 0x100000000 and a value
// with only its top and bottom bits set each raise one layer with code kWideHandle and empty text.
TEST(RemoteWire, HandleWiderThan32BitsIsRefused) {
  EXPECT_EQ(NarrowHandle(0xFFFFFFFFull), 0xFFFFFFFFu);
  EXPECT_EQ(NarrowHandle(0), 0u);
  for (std::uint64_t wide : {0x100000000ull, 0x8000000000000001ull}) {
    try {
      NarrowHandle(wide);
      ADD_FAILURE() << "accepted " << std::hex << wide;
    } catch (const Error& error) {
      ASSERT_EQ(error.Layers().size(), 1u);
      EXPECT_EQ(error.Layers()[0].code, kWideHandle);
      EXPECT_TRUE(error.Layers()[0].text.empty());
    }
  }
}

TEST(RemoteWire, BuffersTooShortRaiseAndNeverReadPastTheEnd) {
  // The lengths cut a Show request inside its format word (0, 3), right after it (4), or inside
  // its eight handle bytes (5, 11).
  for (std::size_t size : {0, 3, 4, 5, 11}) {
    SCOPED_TRACE(size);
    Binary request = EncodeShowRequest(0x1234);
    request.resize(size);
    request.shrink_to_fit();  // so a sanitizer sees a read past the end
    EXPECT_THROW(DecodeShowRequest(request), Error);
  }
  // These lengths leave the IsAvailable reply without the answer byte that comes after the format
  // word.
  for (std::size_t size : {0, 2, 4}) {
    SCOPED_TRACE(size);
    Binary reply = EncodeIsAvailableReply(true);
    reply.resize(size);
    reply.shrink_to_fit();
    EXPECT_THROW(DecodeIsAvailableReply(reply), Error);
  }
  // What the writer makes, the reader takes back; a reply byte other than 1 is false.
  EXPECT_EQ(DecodeShowRequest(EncodeShowRequest(0x1234)), 0x1234u);
  EXPECT_TRUE(DecodeIsAvailableReply(EncodeIsAvailableReply(true)));
  EXPECT_FALSE(DecodeIsAvailableReply(EncodeIsAvailableReply(false)));
  // A hand-made reply byte of 2 reads as false, so only 1 means true.
  EXPECT_FALSE(DecodeIsAvailableReply(Buffer(kFormatSwapped, {2})));
}

// The real object behind the stub.
class FakeSettings final : public Gui::PropertySheetExtension {
 public:
  // The lifetime methods do nothing and AddRef reports success. The object is a fixture member, so
  // it lives and dies with the test, not with any count.
  bool AddRef() override { return true; }
  BaseFace* QueryFace(const wchar_t*) override { return this; }
  std::uint64_t GetIdentity() override { return 1; }
  void AttachWeakReference(WeakReference*) override {}
  void Release() override {}
  void DetachWeakReference(WeakReference*) override {}

  Gui::PageHandles GetPages() override { return {}; }
  // Every parent window is recorded before the failure is decided, so a failing call still shows
  // it reached the object. The two-layer error, with the first layer's flag set, checks that
  // layers come back through the stub and proxy intact.
  void Show(std::uint32_t parentWindow) override {
    shown.push_back(parentWindow);
    if (showFails) throw Error(0x80004005, L"cause", true).AddLayer(0xE7210002, L"", false);
  }
  bool IsAvailable() override { return available; }

  std::vector<std::uint32_t> shown;
  bool available = true;
  bool showFails = false;
};

// A channel inside the process: hands each call to the stub.
class Loopback final : public Object::Remote::CallTarget {
 public:
  explicit Loopback(Object::Remote::Stub* stub) : stub_(stub) {}

  // The count goes up before dispatch, so a proxy that raises without calling leaves calls at
  // zero. The stub writes its reply straight into the proxy's buffer.
  void Call(std::uint32_t method, const Binary& request, Binary* reply) override {
    ++calls;
    stub_->Dispatch(method, request, reply);
  }
  // Operation 0 counts as asking whether the remote side still holds a reference, and any other
  // value counts as a release. Both are answered with remoteHeld.
  bool RemoteRefs(int operation) override {
    (operation == 0 ? asked : released)++;
    return remoteHeld;
  }
  // Counts each face the proxy passes on rather than answering itself, and answers none of them.
  BaseFace* QueryRemote(const wchar_t*) override {
    ++queried;
    return nullptr;
  }

  std::atomic<int> calls{0}, asked{0}, released{0}, queried{0};
  bool remoteHeld = true;

 private:
  Object::Remote::Stub* stub_;
};

class RemotePair : public ::testing::Test {
 protected:
  // Once both are set, a call goes proxy, then Loopback::Call, then the stub's Dispatch, then
  // FakeSettings.
  void SetUp() override {
    stub_->SetTarget(&settings_);
    proxy_->Attach(nullptr, &channel_);
  }
  void TearDown() override {
    // The framework's own reference goes last.
    static_cast<Gui::PropertySheetExtension*>(proxy_)->Release();
    stub_.reset();
    // Once the proxy's last reference and the stub are gone, the module lock must be free again.
    EXPECT_TRUE(finger::TheModuleLock().IsFree());
  }
  // A reference as a user of the proxy holds it.
  FacePtr<Gui::PropertySheetExtension> UserReference() {
    // Gives a counted reference of the kind a user holds. proxy_ itself carries the framework's
    // reference, which TearDown drops.
    return QueryAs<Gui::PropertySheetExtension>(static_cast<Gui::PropertySheetExtension*>(proxy_),
                                                L"IID_Gui::PropertySheetExtension");
  }

  FakeSettings settings_;
  // stub_ is declared before channel_, and members are built in declaration order, so stub_.get()
  // already has a value when channel_ is made.
  FacePtr<Gui::PropertySheetExtensionStubImpl> stub_{Gui::PropertySheetExtensionStubImpl::New()};
  Loopback channel_{stub_.get()};
  Gui::PropertySheetExtensionProxyImpl* proxy_ = Gui::PropertySheetExtensionProxyImpl::New();
};

TEST_F(RemotePair, CallsCrossTheChannelAndErrorsComeBackWithTheirLayers) {
  FacePtr<Gui::PropertySheetExtension> user = UserReference();
  user->Show(0x00ABCDEF);
  EXPECT_EQ(settings_.shown, std::vector<std::uint32_t>{0x00ABCDEF});
  // After the change IsAvailable gives the fake's new value, so each call crosses the channel
  // again rather than reusing an earlier answer.
  EXPECT_TRUE(user->IsAvailable());
  settings_.available = false;
  EXPECT_FALSE(user->IsAvailable());

  settings_.showFails = true;
  try {
    user->Show(7);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    // Both layers come back in their order, with the first layer's code and flag as the fake
    // raised them.
    ASSERT_EQ(error.Layers().size(), 2u);
    EXPECT_EQ(error.Layers()[0].code, 0x80004005u);
    EXPECT_TRUE(error.Layers()[0].flag);
    EXPECT_EQ(error.Layers()[1].code, 0xE7210002u);
  }
}

TEST_F(RemotePair, GetPagesIsNotRemotableOnEitherSide) {
  FacePtr<Gui::PropertySheetExtension> user = UserReference();
  // The same not-impl error is expected from the proxy and from a direct Dispatch to the stub.
  for (auto call : std::initializer_list<std::function<void()>>{
           [&] { user->GetPages(); },
           [&] {
             Binary reply;
             stub_->Dispatch(kGetPages, EmptyRequest(), &reply);
           }}) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      ASSERT_EQ(error.Layers().size(), 1u);
      EXPECT_EQ(error.Layers()[0].code, kInternalErrorCode);
      EXPECT_EQ(error.Layers()[0].text, L"not-impl");
      EXPECT_EQ(error.Layers()[0].tag, L"optdesk");
    }
  }
  EXPECT_EQ(channel_.calls, 0);  // the proxy raised without calling
}

TEST_F(RemotePair, StubRefusesBadRequestsWithoutCallingTheObject) {
  struct Case {
    const char* what;
    std::uint32_t method;
    Binary request;
    bool raises;
  } cases[] = {
      {"wide handle", kShow, EncodeShowRequest(0x100000001ull), true},
      {"short request", kShow, Buffer(kFormatUnaligned, {1, 2, 3, 4, 5, 6, 7}), true},
      {"no format word", kShow, Binary{0x00, 0x13}, true},
      {"unknown method", 3, EncodeShowRequest(1), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The reply starts as {9}, so the check below shows that a refused request leaves the caller's
    // buffer as it was.
    Binary reply{9};
    if (c.raises) {
      EXPECT_THROW(stub_->Dispatch(c.method, c.request, &reply), Error);
    } else {
      stub_->Dispatch(c.method, c.request, &reply);
    }
    EXPECT_EQ(reply, Binary{9});
  }
  // None of the bad requests reached the fake object.
  EXPECT_TRUE(settings_.shown.empty());
  // An unknown method is named, never answered with an empty reply as if it had run.
  try {
    Binary reply;
    stub_->Dispatch(7, EmptyRequest(), &reply);
    ADD_FAILURE() << "answered";
  } catch (const Error& error) {
    EXPECT_EQ(error.Format(), L"Internal error (optdesk): stub-unknown-method(7)");
  }
}

TEST_F(RemotePair, LocalReferencesAndTheRemoteSide) {
  Gui::PropertySheetExtension* proxy = proxy_;
  // Local faces are answered here; others are the remote object's.
  for (const wchar_t* id : {L"IID_Gui::PropertySheetExtension", L"IID_Object::Remote::Proxy"}) {
    // Each face is dropped at once, so the local count reaches zero after each query, which gives
    // the two releases below.
    FacePtr<BaseFace> face(proxy->QueryFace(id));
    EXPECT_TRUE(face);
  }
  EXPECT_EQ(channel_.released, 2);  // each time the last local reference went
  // On an attached proxy, IID_BaseFace goes to QueryRemote, which answers null here.
  FacePtr<BaseFace> base(proxy->QueryFace(L"IID_BaseFace"));
  EXPECT_FALSE(base);
  EXPECT_EQ(channel_.queried, 1);

  // Without a local reference a null id asks whether the remote object still holds one.
  channel_.remoteHeld = false;
  // With no local reference held and remoteHeld false, the proxy answers null. This is the first
  // time the channel is asked.
  EXPECT_EQ(proxy->QueryFace(nullptr), nullptr);
  channel_.remoteHeld = true;
  // With remoteHeld true the proxy answers with itself, and asked reaches 2.
  FacePtr<BaseFace> self(proxy->QueryFace(nullptr));
  EXPECT_EQ(self.get(), static_cast<BaseFace*>(proxy));
  EXPECT_EQ(channel_.asked, 2);
  FacePtr<BaseFace> again(proxy->QueryFace(nullptr));  // a local reference is held: not asked
  EXPECT_EQ(channel_.asked, 2);
  // self and again are still held, so the module lock stays taken.
  EXPECT_EQ(finger::TheModuleLock().IsFree(), false);
}

// A proxy with no channel answers IID_BaseFace with itself and no other face, and Show raises.
TEST(RemoteProxy, UnattachedAnswersBaseFaceItselfAndCannotCall) {
  auto* proxy = Gui::PropertySheetExtensionProxyImpl::New();
  Gui::PropertySheetExtension* face = proxy;
  {
    FacePtr<BaseFace> base(face->QueryFace(L"IID_BaseFace"));
    EXPECT_EQ(base.get(), static_cast<BaseFace*>(face));
    FacePtr<BaseFace> other(face->QueryFace(L"IID_Mt::Blocker"));
    EXPECT_FALSE(other);
    EXPECT_THROW(face->Show(1), Error);
  }
  // Drops the reference New gave, after which the module lock is free.
  face->Release();
  EXPECT_TRUE(finger::TheModuleLock().IsFree());
}

// Built for ThreadSanitizer: users take and drop references while the channel is called.
TEST_F(RemotePair, CountsHoldUnderThreads) {
  // held keeps the local count above zero while four threads each take and drop 200 references, so
  // no release reaches the channel.
  FacePtr<Gui::PropertySheetExtension> held = UserReference();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        FacePtr<Gui::PropertySheetExtension> user = UserReference();
        EXPECT_TRUE(user->IsAvailable());
        // A local reference is held, so by the earlier test this null-id query does not ask the
        // channel.
        FacePtr<BaseFace> self(user->QueryFace(nullptr));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(channel_.released, 0);  // one local reference was held throughout
  held.reset();
  // Dropping held takes the local count to zero, which causes the single release.
  EXPECT_EQ(channel_.released, 1);
}

}  // namespace
