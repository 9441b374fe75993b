#pragma once

#include <cassert>
#include <string>
#include <string_view>

#include "engine/Callback.h"
#include "engine/Object.h"

namespace Engine {

// The ad network SDK as the game sees it: initialise once, load a placement, show it, and a banner.
// Every request completes later, on the main thread, through the listener handed in with it, as a
// phone SDK's callbacks do. One network is installed for the running Application; the game reaches
// it through current() and must cope with there being none.
class AdNetwork {
 public:
  enum class InitializationError { InternalError, InvalidArgument, NotSupported };
  enum class LoadError { NotInitialized, InvalidArgument, NoFill, Timeout, InternalError };
  enum class ShowError { NotInitialized, NotReady, AlreadyShowing, InvalidArgument, VideoPlayerError, InternalError };
  // Skipped: closed before the end; Unknown: the SDK could not tell.
  enum class ShowCompletionState { Completed, Skipped, Unknown };
  enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

  class InitializationListener {
   public:
    virtual ~InitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
  };

  class LoadListener {
   public:
    virtual ~LoadListener() = default;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, LoadError error, const std::string& message) = 0;
  };

  class ShowListener {
   public:
    virtual ~ShowListener() = default;
    virtual void OnAdShowFailure(const std::string& placementId, ShowError error, const std::string& message) = 0;
    virtual void OnAdShowStart(const std::string& placementId) = 0;
    virtual void OnAdShowClick(const std::string& placementId) = 0;
    virtual void OnAdShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
  };

  // The banner has no load result of its own; these say what happened to it on screen, each
  // bound to its receiver.
  struct BannerOptions {
    Callback<void()> clickCallback;
    Callback<void()> showCallback;
    Callback<void()> hideCallback;
  };

  virtual ~AdNetwork() = default;

  // The installed network, or null when the build has none.
  static AdNetwork* current();
  static void current(AdNetwork* network);

  // The network's product name, as its own messages spell it.
  virtual std::string_view name() const = 0;
  virtual bool isSupported() const = 0;
  virtual bool isInitialized() const = 0;

  // A listener is a scene object, the receiver of its request's callbacks: it is not called once
  // destroyed. Without one, nobody is told.
  virtual void Initialize(const std::string& gameId, bool testMode, InitializationListener* listener) = 0;
  virtual void Load(const std::string& placementId, LoadListener* listener) = 0;
  virtual void Show(const std::string& placementId, ShowListener* listener) = 0;

  virtual void SetBannerPosition(BannerPosition position) = 0;
  virtual void ShowBanner(const std::string& placementId, BannerOptions options) = 0;
  // Without destroy the banner comes back at the next ShowBanner without a new fill.
  virtual void HideBanner(bool destroy) = 0;

  // The codes' names as the SDK reports them in messages, e.g. "NO_FILL".
  static const char* Name(InitializationError error);
  static const char* Name(LoadError error);
  static const char* Name(ShowError error);
  static const char* Name(ShowCompletionState state);
  static const char* Name(BannerPosition position);

 protected:
  // What a network keeps of a request's listener; one that is no scene object is never called.
  template <class Listener>
  static Ref<Listener> Receiver(Listener* listener) {
    const bool sceneObject = dynamic_cast<const Object*>(listener) != nullptr;
    assert((!listener || sceneObject) && "An ad listener is a scene object, so that its destruction drops its calls");
    return sceneObject ? Ref<Listener>(listener) : Ref<Listener>();
  }
};

}  // namespace Engine
