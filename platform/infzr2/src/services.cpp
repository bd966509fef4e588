// Message boxes through the host's service, help through the back channel to the creating process,
// and the remote clients of both protocols.
#include "services.h"

#include <mutex>

#include "face_impl.h"
#include "frames.h"
#include "infzr2/error.h"
#include "infzr2/framework.h"
#include "infzr2/gui.h"
#include "local_client.h"

namespace infzr2 {
namespace {

// Guards both hooks below. Callers copy a hook under it and call the copy after releasing it, so a
// hook that sets a hook does not wait on itself.
std::mutex viewerMutex;
HelpViewer backChannelViewer;
MessageBoxService messageBoxService;

constexpr std::uint32_t kStopIconOk = 0x10;

class BackChannelHelp final : public detail::Implementation<Gui::ShowHelp> {
 public:
  explicit BackChannelHelp(HelpViewer viewer) : viewer_(std::move(viewer)) {}
  // Only book and topic reach the viewer; the numeric arguments are ignored.
  void ShowTopic(int, const BaseString& book, int, const BaseString& topic, int) override {
    viewer_(book, topic);
  }

 private:
  const wchar_t* InterfaceId() const override { return L"IID_Gui::ShowHelp"; }
  HelpViewer viewer_;
};

class CommonDialogsImpl final : public detail::Implementation<Gui::CommonDialogs> {
 public:
  void ShowError(std::uint32_t parentWindow, const Error& error) override {
    // The error's formatted text is shown with kStopIconOk flags, and the box's answer is
    // discarded.
    MessageBox(parentWindow, error.Format(), L"Error", kStopIconOk);
  }

  int MessageBox(std::uint32_t parentWindow, const BaseString& text, const BaseString& caption,
                 std::uint32_t flags) override {
    MessageBoxService service;
    {
      std::lock_guard lock(viewerMutex);
      service = messageBoxService;
    }
    // Raises when no service was set, or when it was set to an empty function.
    if (!service) throw Error(0x80004005u, L"no message box can be shown in this process");
    return service(parentWindow, text, caption, flags);
  }

 private:
  const wchar_t* InterfaceId() const override { return L"IID_Gui::CommonDialogs"; }
};

}  // namespace

void SetMessageBoxService(MessageBoxService service) {
  std::lock_guard lock(viewerMutex);
  messageBoxService = std::move(service);
}

void SetBackChannelHelpViewer(HelpViewer viewer) {
  std::lock_guard lock(viewerMutex);
  backChannelViewer = std::move(viewer);
}

namespace detail {

FacePtr<BaseFace> CreateCommonDialogs() { return Make<CommonDialogsImpl>(); }

FacePtr<BaseFace> CreateRemoteClient(const BaseString& classId, const wchar_t* interfaceId) {
  const BaseString prefix = L"Object::Remote::CLIENT|(";
  if (classId.rfind(prefix, 0) != 0) return {};
  std::size_t bar = classId.find(L'|', prefix.size());
  // Without a bar, close stays npos, so both malformed cases raise below.
  std::size_t close = bar == BaseString::npos ? bar : classId.find(L')', bar);
  if (close == BaseString::npos) {
    throw Error(0x80070057u, L"malformed remote class id '" + classId + L"'");
  }
  // For "Object::Remote::CLIENT|(P|E)T", protocol is P, endpoint is E (up to the first ')' after
  // the bar) and target is everything after it, T.
  BaseString protocol = classId.substr(prefix.size(), bar - prefix.size());
  BaseString endpoint = classId.substr(bar + 1, close - bar - 1);
  BaseString target = classId.substr(close + 1);
  if (protocol == L"Object::Remote::PROTOCOL_BACK" && target == L"CID_Gui::ShowHelp") {
    HelpViewer viewer;
    {
      std::lock_guard lock(viewerMutex);
      viewer = backChannelViewer;
    }
    // With no viewer set, a back-channel help request falls through to the final error.
    if (viewer) return Make<BackChannelHelp>(std::move(viewer));
  }
  // A local client needs an interface id; without one the request also ends in the error below.
  if (protocol == L"Object::Remote::PROTOCOL_LOCAL" && interfaceId != nullptr) {
    return CreateLocalClient(endpoint, target, interfaceId);
  }
  throw Error(kServerUnavailable,
              L"no server for '" + target + L"' over '" + protocol + L"' at '" + endpoint + L"'");
}

}  // namespace detail
}  // namespace infzr2
